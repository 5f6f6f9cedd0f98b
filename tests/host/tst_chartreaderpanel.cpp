// The Instruments panel's chart-reader controls: which instruments get them, laying or feeding the
// small chart, taking it out and moving a table's head, as a person does with the buttons.

#include "InstrumentsPanel.h"

#include <KelvraDeviceSimulator.h>

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QtTest>

class TestChartReaderPanel : public QObject
{
    Q_OBJECT

    static KVSimInstrumentInfo info(int id)
    {
        KVSimInstrumentInfo result{};
        KVSimulatorGetInstrumentInfo(id, &result);
        return result;
    }

private slots:
    void initTestCase() { KVSimulatorSetTimeScale(0.02); }

    void cleanup()
    {
        KVSimulatorDetachAll();
        QTRY_COMPARE(KVSimulatorPendingWork(), 0);
    }

    void chartControls_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("chart"); // the chart buttons are enabled
        QTest::addColumn<bool>("head");  // the head can be moved
        QTest::newRow("Tabula") << "tabula" << true << true;
        QTest::newRow("Tabula 3 PLUS") << "tabula3-plus" << true << true;
        QTest::newRow("Strator") << "strator" << true << false;
        QTest::newRow("Vireo 3") << "vireo3" << false << false;
    }

    void chartControls()
    {
        QFETCH(QString, model);
        QFETCH(bool, chart);
        QFETCH(bool, head);
        InstrumentsPanel panel;
        int family = -1, variant = -1;
        QVERIFY(InstrumentsPanel::modelForName(model, &family, &variant));
        const int id = panel.attach(family, variant);
        QVERIFY(id > 0);
        QCOMPARE(panel.selectedInstrument(), id);
        auto* lay = panel.findChild<QPushButton*>(QStringLiteral("layChartButton"));
        auto* remove = panel.findChild<QPushButton*>(QStringLiteral("removeChartButton"));
        auto* move = panel.findChild<QPushButton*>(QStringLiteral("moveHeadButton"));
        QVERIFY(lay && remove && move);
        QCOMPARE(lay->isEnabled(), chart);
        QCOMPARE(move->isEnabled(), head);
        if (!chart)
            return;

        lay->click();
        QCOMPARE(panel.report(), QString());
        QVERIFY(info(id).chartPlaced);
        if (head) {
            panel.findChild<QDoubleSpinBox*>(QStringLiteral("headX"))->setValue(65);
            panel.findChild<QDoubleSpinBox*>(QStringLiteral("headY"))->setValue(70);
            move->click();
            QCOMPARE(info(id).headX, 65.0);
            QCOMPARE(info(id).headY, 70.0);
        }
        remove->click();
        QVERIFY(!info(id).chartPlaced);
        // Laid again, the chart is set up anew.
        lay->click();
        QVERIFY(info(id).chartPlaced);
        QCOMPARE(panel.report(), QString());
    }

    void unpluggedInstrumentIsReported()
    {
        InstrumentsPanel panel;
        const int id = panel.attach(kKVSimFamilyTabula, kKVSimTabulaVireoGen2);
        QVERIFY(id > 0);
        QCOMPARE(KVSimulatorDetach(id), int(kKVSimOk));
        // The list still shows it until the next refresh: the panel says what went wrong.
        panel.findChild<QPushButton*>(QStringLiteral("layChartButton"))->click();
        QVERIFY(!panel.report().isEmpty());
    }
};

QTEST_MAIN(TestChartReaderPanel)
#include "tst_chartreaderpanel.moc"
