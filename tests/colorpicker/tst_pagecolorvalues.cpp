// The colour picker page's values: the device values in the spin boxes and their edits, the colour
// differences and their formulas, the read-outs on hovering and numbers in the user's locale.

#include "ViewerPageFixture.h"

#include "ColorObjectWidget.h"
#include "CombinedColorsWidget.h"
#include "HoverLabel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHoverEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

using namespace support;

namespace {

QStringList readOut(CombinedColorsWidget* preview)
{
    return {preview->findChild<QLabel*>(QStringLiteral("labelL"))->text(),
            preview->findChild<QLabel*>(QStringLiteral("labelA"))->text(),
            preview->findChild<QLabel*>(QStringLiteral("labelB"))->text()};
}

} // namespace

class TestPageColorValues : public QObject, public DemoProfiles
{
    Q_OBJECT

private slots:
    void initTestCase() { installDemoProfiles(); }

    // Numbers shown to a person follow the user's locale (German: a decimal comma) with the
    // precision of their neighbours: the preview's Lab, the ΔE read-outs, the gamut warning.
    void numbersFollowTheLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        {
            Page p;
            p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
            p.add(48.52, 70.25, -100, QStringLiteral("Out of reach"));
            static const QRegularExpression germanTwoDecimals(QStringLiteral("^-?\\d+,\\d\\d$"));
            for (const QString& shown : readOut(p.preview()))
                QVERIFY2(germanTwoDecimals.match(shown).hasMatch(), qPrintable(shown));
            const QString deltaE = p.text("deviceDeltaEvalueLabel");
            QVERIFY2(deltaE.contains(QLatin1Char(',')) && !deltaE.contains(QLatin1Char('.')), qPrintable(deltaE));
            ColorObjectWidget* entry = p.entry(0);
            QVERIFY(entry->outOfGamut());
            const QString warning = entry->gamutWarning();
            QVERIFY2(warning.contains(QLatin1Char(',')) && !warning.contains(QLatin1Char('.')), qPrintable(warning));
        }
        QLocale::setDefault(before);
    }

    void rgbProfileLeavesCmykZero()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-RGB-Printer-D65.icc"));
        p.add(50, 60, 10);
        QCOMPARE(values(p.entry(0)->deviceCmyk, 4), (QList<double>{0, 0, 0, 0}));
        QCOMPARE(values(p.entry(0)->editedCmyk, 4), (QList<double>{0, 0, 0, 0}));
        QCOMPARE(p.box("gSpinBox")->value(), std::round(qBound(0.0, p.entry(0)->deviceRgb[1], 300.99) * 100) / 100);
    }

    // Every formula's caption shows whole in its label (on one line, or broken between words
    // where the row is narrow).
    void deltaECaptionsFit()
    {
        Page p;
        QComboBox* formulas = p.child<QComboBox>("cbDeltaE");
        for (int index = 0; index < formulas->count(); ++index) {
            Page::choose(formulas, index);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (const char* name : {"deviceColorLabel", "editedDeviceColorLabel"}) {
                // The row's caption, not the preview's patch of the same name.
                QLabel* caption = nullptr;
                for (QLabel* label : p.page.findChildren<QLabel*>(QLatin1String(name)))
                    if (!qobject_cast<HoverLabel*>(label))
                        caption = label;
                QVERIFY(caption);
                const QRect room = caption->contentsRect();
                const QRect lines = caption->fontMetrics().boundingRect(room, Qt::TextWordWrap, caption->text());
                bool fits = lines.height() <= room.height();
                for (const QString& word : caption->text().split(QLatin1Char(' ')))
                    fits = fits && caption->fontMetrics().horizontalAdvance(word) <= room.width();
                QVERIFY2(fits, qPrintable(caption->text()));
            }
        }
    }

    // Typing C changes only C; the others keep their unrounded values.
    void editingCmyk()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(55, 30, -25, QStringLiteral("A"));
        ColorObjectWidget* e = p.entry(0);
        const QList<double> before = values(e->editedCmyk, 4);
        Page::type(p.box("cSpinBox"), QStringLiteral("12.5"));
        QCOMPARE(e->editedCmyk[0], 12.5);
        QCOMPARE(values(e->editedCmyk + 1, 3), before.mid(1));
        QCOMPARE(values(e->deviceCmyk, 4), before);
        QVERIFY(p.tracker.count("DeviceColor", "CMYK") >= 1);

        // What LittleCMS's transicc gives (intent 3) for 55 30 -25 on the press, 33.3608
        // 55.4467 0 0, with C at 12.5: its Lab, and its sRGB on the screen; their CIEDE2000 from
        // 55 30 -25 by LittleCMS.
        const QList<double> lab = {59.4913, 39.0572, -9.7387};
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::abs(e->editedLab[i] - lab[i]) < 0.02, qPrintable(QString::number(e->editedLab[i])));
        QCOMPARE(values(p.preview()->editedLab(), 3), values(e->editedLab, 3));
        QCOMPARE(p.preview()->findChild<HoverLabel*>(QStringLiteral("editedDeviceColorLabel"))->color(),
                 QColor(201, 115, 161));
        QVERIFY2(std::abs(p.text("editedDeviceDeltaEvalueLabel").toDouble() - 10.6905) < 0.01,
                 qPrintable(p.text("editedDeviceDeltaEvalueLabel")));

        // Another entry and back: the edit is kept and shown.
        p.add(70, 0, 0, QStringLiteral("B"));
        p.click(e);
        QCOMPARE(p.box("cSpinBox")->value(), 12.5);
        QCOMPARE(values(p.preview()->editedLab(), 3), values(e->editedLab, 3));
    }

    void editingRgb()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-RGB-Printer-D65.icc"));
        p.add(55, 30, -25, QStringLiteral("A"));
        ColorObjectWidget* e = p.entry(0);
        const double g = e->deviceRgb[1], b = e->deviceRgb[2];
        Page::type(p.box("rSpinBox"), QStringLiteral("300.99"));
        QCOMPARE(e->deviceRgb[0], 300.99);
        QCOMPARE(e->deviceRgb[1], g);
        QCOMPARE(e->deviceRgb[2], b);
        QVERIFY(p.tracker.count("DeviceColor", "RGB") >= 1);
        // R beyond 255 counts as 255: LittleCMS's transicc (intent 3) gives 67.0266 46.0213
        // -4.3802 for 255 73.5720 250.0311, the printer's values of 55 30 -25.
        const QList<double> lab = {67.0266, 46.0213, -4.3802};
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::abs(e->editedLab[i] - lab[i]) < 0.02, qPrintable(QString::number(e->editedLab[i])));
        QCOMPARE(values(p.preview()->editedLab(), 3), values(e->editedLab, 3));
        QVERIFY(p.preview()->findChild<HoverLabel*>(QStringLiteral("editedDeviceColorLabel"))->color().isValid());
    }

    void formulas_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        // 55 30 -25 against what the press makes of it, 51.9482 28.0995 -20.9122 (LittleCMS's
        // transicc, intent 3, there and back); the differences by LittleCMS, but 1994 worked by
        // hand with the colour's own chroma as the reference (LittleCMS takes the mean of both
        // chromas, 3.6343).
        QTest::addColumn<double>("difference");
        QTest::newRow("1976") << 1 << 1 << QStringLiteral("\u2206E") << 5.4438;
        QTest::newRow("1994") << 2 << 4 << QStringLiteral("\u2206E\u2079\u2074") << 3.6174;
        QTest::newRow("CMC") << 3 << 3 << QStringLiteral("\u2206E CMC 1:1") << 3.4510;
        QTest::newRow("2000") << 0 << 5 << QStringLiteral("\u2206E\u2070\u2070") << 3.5711;
    }

    void formulas()
    {
        QFETCH(int, index);
        QFETCH(int, type);
        QFETCH(QString, caption);
        QFETCH(double, difference);
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(55, 30, -25);
        if (index == 0)
            Page::choose(p.child<QComboBox>("cbDeltaE"), 1);
        Page::choose(p.child<QComboBox>("cbDeltaE"), index);
        QCOMPARE(p.page.deltaEType(), type);
        QCOMPARE(p.text("deviceColorLabel"), caption);
        QCOMPARE(p.text("editedDeviceColorLabel"), caption);
        QVERIFY2(std::abs(p.text("deviceDeltaEvalueLabel").toDouble() - difference) < 0.01,
                 qPrintable(p.text("deviceDeltaEvalueLabel")));
    }

    // Hovering the device or the edited patch refreshes its own read-out only.
    void hoverRefreshes()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(55, 30, -25);
        QLabel* device = p.child<QLabel>("deviceDeltaEvalueLabel");
        QLabel* edited = p.child<QLabel>("editedDeviceDeltaEvalueLabel");
        const QString deviceValue = device->text(), editedValue = edited->text();
        device->setText(QStringLiteral("x"));
        edited->setText(QStringLiteral("y"));
        QHoverEvent enter(QEvent::HoverEnter, QPointF(2, 2), QPointF(-1, -1));
        QCoreApplication::sendEvent(p.preview()->findChild<HoverLabel*>(QStringLiteral("deviceColorLabel")), &enter);
        QCOMPARE(device->text(), deviceValue);
        QCOMPARE(edited->text(), QStringLiteral("y"));
        QCOMPARE(readOut(p.preview()).at(0), QString::number(p.preview()->deviceLab()[0], 'f', 2));
        QCoreApplication::sendEvent(p.preview()->findChild<HoverLabel*>(QStringLiteral("editedDeviceColorLabel")),
                                    &enter);
        QCOMPARE(edited->text(), editedValue);

        // Hidden, the page does not listen.
        p.page.hide();
        edited->setText(QStringLiteral("y"));
        QCoreApplication::sendEvent(p.preview()->findChild<HoverLabel*>(QStringLiteral("editedDeviceColorLabel")),
                                    &enter);
        QCOMPARE(edited->text(), QStringLiteral("y"));
    }
};

QTEST_MAIN(TestPageColorValues)
#include "tst_pagecolorvalues.moc"
