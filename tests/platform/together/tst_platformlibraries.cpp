// The three platform libraries share one C namespace: a program includes all their headers and
// links all of them (as the plug-in does) without a clash of names.

#include "AdobeColor.h"
#include "KelvraDevice.h"
#include "Tintora.h"

#include <QtTest>

class TestPlatformLibraries : public QObject
{
    Q_OBJECT
private slots:
    void linkTogether()
    {
        int status = -1;
        KVBufferRef buffer = KVBufferCreate("x", 1, &status);
        QCOMPARE(status, 0);
        QCOMPARE(KVBufferGetLength(buffer), size_t(1));
        KVBufferRelease(buffer);

        KVDataRef data = KVDataCreate(reinterpret_cast<const uint8_t*>("xy"), 2);
        QCOMPARE(KVDataGetLength(data), size_t(2));
        KVRelease(data);

        ACPaletteRef palette = ACPaletteCreate();
        QCOMPARE(ACPaletteGetColorCount(palette), 0);
        ACPaletteRelease(palette);
    }
};

QTEST_GUILESS_MAIN(TestPlatformLibraries)
#include "tst_platformlibraries.moc"
