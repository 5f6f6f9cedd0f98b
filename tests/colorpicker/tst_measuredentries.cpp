// Measurements that become colour entries on the page: the measurement condition they are taken
// under, the illuminant of the printer profile, colours averaged from several readings, unfinished
// colours dropped, and measured colours through their exchange files and back.

#include "MeasuringTestSupport.h"

#include "ColorDifference.h"

#include <KelvraDeviceSimulator.h>
#include <Tintora.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <cmath>

using namespace KelvraDevice;

namespace {

// A white paper whose optical brightener absorbs the violet (the panel's stored sample).
QVector<double> brightenedPaper()
{
    QVector<double> r;
    for (int i = 0; i < 36; ++i)
        r << 0.24 + 0.62 / (1.0 + std::exp(-(380.0 + 10.0 * i - 405.0) / 9.0));
    return r;
}

// A smooth reflectance (36 samples, 380 nm to 730 nm in 10 nm steps): a light blue.
QVector<double> lightBlue()
{
    QVector<double> r;
    for (int i = 0; i < 36; ++i) {
        const double x = (380.0 + 10.0 * i - 470.0) / 45.0;
        r << 0.30 + 0.45 * std::exp(-0.5 * x * x);
    }
    return r;
}

// The colour-science library's CIELAB of a 36-sample reflectance under a standard illuminant.
QVector<double> libraryLab(const QVector<double>& reflectance, int illuminant)
{
    int status = 0;
    KVColorRef color = KVColorCreate(reflectance.constData(), reflectance.size(), kKVColorSpaceSpectral, 0, &status);
    KVIlluminantRef light = KVIlluminantCreateForStandard(illuminant, &status);
    KVColorSpaceDefinitionRef lab = KVCreateColorSpaceWithSpaceIllumAndObserver(kKVColorSpaceLab, light, 0, &status);
    KVColorRef result = KVConvertColorWithColorSpaceDefinition(color, lab, &status);
    double v[3] = {0, 0, 0};
    KVColorGetCoordinates(result, v, 3, &status);
    KVColorRelease(result);
    KVColorSpaceDefinitionRelease(lab);
    KVIlluminantRelease(light);
    KVColorRelease(color);
    return {v[0], v[1], v[2]};
}

} // namespace

class TestMeasuredEntries : public QObject, public MeasuringFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { initMeasuring(); }

    void cleanup() { cleanupMeasuring(); }

    // The condition box offers what the instrument gives: M0 to M2 with the standard head, M3
    // alone with the M3 head (chosen for the user), everything while none is connected.
    void conditionsTheInstrumentGives()
    {
        support::Page p;
        auto* conditions = p.child<QComboBox>("conditionComboBox");
        auto offered = [conditions] {
            QList<bool> enabled;
            auto* model = qobject_cast<QStandardItemModel*>(conditions->model());
            for (int i = 0; i < conditions->count(); ++i)
                enabled << model->item(i)->isEnabled();
            return enabled;
        };
        QCOMPARE(offered(), (QList<bool>{true, true, true, true}));
        const int standard = attach();
        QCOMPARE(offered(), (QList<bool>{true, true, true, false}));
        KVSimulatorDetach(standard);
        QTRY_COMPARE(offered(), (QList<bool>{true, true, true, true}));
        conditions->setCurrentIndex(1);
        attach(kKVSimVireo3PlusM3);
        QTRY_COMPARE(offered(), (QList<bool>{false, false, false, true}));
        QCOMPARE(conditions->currentText(), QStringLiteral("M3"));
    }

    void measuringWithoutProfileAddsNothing()
    {
        support::Page p;
        const int id = attach();
        calibrate(p, id);
        KVSimulatorPressButton(id);
        QTRY_COMPARE(p.prompts->informations, QStringList{"Please load ICC Profile before measuring."});
        QCOMPARE(p.prompts->parents, QList<QWidget*>{nullptr});
        QCOMPARE(p.prompts->titles, QStringList{"Pravix Test"});
        QCOMPARE(p.page.colorEntries().size(), 0);
    }

    // The whole road: a sample set by Lab, measured under a D50 printer profile, becomes the
    // current entry "Measured Color <n>" within 0.5 dE2000 of the sample; the names count on.
    void measurementBecomesAnEntry_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QVector<double>>("sample");
        QTest::newRow("Vireo 3, grey") << int(kKVSimVireo3Standard) << QVector<double>{50, 0, 0};
        QTest::newRow("Vireo 3, blue") << int(kKVSimVireo3Standard) << QVector<double>{62, 18, -24};
        QTest::newRow("Vireo 3, red") << int(kKVSimVireo3Standard) << QVector<double>{48, 68, 48};
        QTest::newRow("Vireo 3, pale yellow") << int(kKVSimVireo3Standard) << QVector<double>{92, -4, 30};
        QTest::newRow("Vireo 3, yellow green") << int(kKVSimVireo3Standard) << QVector<double>{72, -30, 55};
        QTest::newRow("PLUS M3, green (M3 only)") << int(kKVSimVireo3PlusM3) << QVector<double>{55, -50, 25};
    }

    void measurementBecomesAnEntry()
    {
        QFETCH(int, variant);
        QFETCH(QVector<double>, sample);
        support::Page p;
        QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")));
        QCOMPARE(p.page.illuminant(), int(kKVIlluminantD50));
        const int id = attach(variant);
        calibrate(p, id);
        QCOMPARE(KVSimulatorSetSampleLab(id, sample[0], sample[1], sample[2]), int(kKVSimOk));
        QTRY_VERIFY(quiet());
        for (int n = 0; n < 2; ++n) {
            KVSimulatorPressButton(id);
            QTRY_COMPARE(p.page.colorEntries().size(), n + 1);
        }
        const QStringList names = p.page.colorNames();
        const int first = names[0].mid(int(strlen("Measured Color "))).toInt();
        QVERIFY(first >= 1);
        QCOMPARE(names, (QStringList{QStringLiteral("Measured Color %1").arg(first),
                                     QStringLiteral("Measured Color %1").arg(first + 1)}));
        ColorObjectWidget* entry = p.entry(1);
        QCOMPARE(p.page.currentColor(), entry);
        QCOMPARE(p.child<QListWidget>("listWidget")->item(1)->data(Qt::UserRole).toInt(), int(Measured));
        double dE = -1;
        QVERIFY(ColorDifference::computeDeltaE(5, sample.constData(), entry->cieLab, &dE));
        QVERIFY2(dE < 0.5, qPrintable(QStringLiteral("dE2000 %1: %2 %3 %4").arg(dE).arg(entry->cieLab[0])
                                          .arg(entry->cieLab[1]).arg(entry->cieLab[2])));
        // The entry's device values are the printer's, as for typed Lab.
        QVERIFY(entry->deviceCmyk[0] + entry->deviceCmyk[1] + entry->deviceCmyk[2] + entry->deviceCmyk[3] > 0);
        // It keeps the reading it came from: the spectrum on the library's grid and its condition.
        QCOMPARE(entry->measured.reflectance.size(), MeasuredSpectrum::kSampleCount);
        QCOMPARE(entry->measured.condition, QString(variant == kKVSimVireo3PlusM3 ? "M3" : "M0"));
        QCOMPARE(p.child<QWidget>("ColorValuesWidget")->findChild<QLabel*>(QStringLiteral("colorNameLabel"))->text(),
                 names[1]);
        // One reading per colour, under M0 unless the instrument has only M3: nothing more to say.
        QCOMPARE(p.page.readingsPerColor(), 1);
        QCOMPARE(entry->toolTip(), names[1]);
    }

    // Under a D65 printer profile the entry is the measured spectrum's CIELAB under D65.
    void entryFollowsTheIlluminant()
    {
        support::Page p;
        QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-RGB-Printer-D65.icc")));
        QCOMPARE(p.page.illuminant(), int(kKVIlluminantD65));
        const int id = attach();
        calibrate(p, id);
        const QVector<double> reflectance = lightBlue();
        QCOMPARE(KVSimulatorSetSampleSpectrum(id, reflectance.constData(), size_t(reflectance.size()), 380, 10),
                 int(kKVSimOk));
        QTRY_VERIFY(quiet());
        KVSimulatorPressButton(id);
        QTRY_COMPARE(p.page.colorEntries().size(), 1);
        const QVector<double> d65 = libraryLab(reflectance, kKVIlluminantD65);
        const QVector<double> d50 = libraryLab(reflectance, kKVIlluminantD50);
        const QVector<double>& kept = p.entry(0)->measured.reflectance;
        QCOMPARE(kept.size(), reflectance.size());
        for (int i = 0; i < kept.size(); ++i)
            QVERIFY2(std::fabs(kept[i] - reflectance[i]) < 1e-3, qPrintable(QStringLiteral("%1 nm: %2 against %3")
                                                                         .arg(380 + 10 * i).arg(kept[i]).arg(reflectance[i])));
        const double* lab = p.entry(0)->cieLab;
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::fabs(lab[i] - d65[i]) < 0.01, qPrintable(QStringLiteral("%1: %2 against %3").arg(i).arg(lab[i]).arg(d65[i])));
        double dE = 0;
        ColorDifference::computeDeltaE(5, d50.constData(), d65.constData(), &dE);
        QVERIFY(dE > 1); // the illuminant makes a difference for this sample
    }

    // The condition chosen is the reading the entry is made of; where the instrument has none
    // under it, M0 (else M3) is taken and the host's log says so once per instrument and choice,
    // not for the default M0.
    void conditionChoosesTheReading_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("logged");
        const int standard = kKVSimVireo3Standard;
        QTest::newRow("M0") << standard << 0 << "M0" << "";
        QTest::newRow("M1") << standard << 1 << "M1" << "";
        QTest::newRow("M2") << standard << 2 << "M2" << "";
        QTest::newRow("M3 without the M3 head")
            << standard << 3 << "M0" << "The Vireo 3 gives no M3 readings; its M0 readings are used instead.";
        QTest::newRow("M3 head, M3") << int(kKVSimVireo3PlusM3) << 3 << "M3" << "";
        QTest::newRow("M3 head, M0") << int(kKVSimVireo3PlusM3) << 0 << "M3" << "";
        QTest::newRow("M3 head, M1") << int(kKVSimVireo3PlusM3) << 1 << "M3"
                                     << "The Vireo 3 PLUS M3 gives no M1 readings; its M3 readings are used instead.";
    }

    void conditionChoosesTheReading()
    {
        QFETCH(int, variant);
        QFETCH(int, chosen);
        QFETCH(QString, used);
        QFETCH(QString, logged);
        support::Page p;
        auto* conditions = p.child<QComboBox>("conditionComboBox");
        QCOMPARE(conditions->currentText(), QStringLiteral("M0"));
        QCOMPARE(conditions->count(), 4);
        const int id = readyToMeasure(p, variant);
        const QVector<double> paper = brightenedPaper();
        QCOMPARE(KVSimulatorSetSampleSpectrum(id, paper.constData(), size_t(paper.size()), 380, 10), int(kKVSimOk));
        QCOMPARE(KVSimulatorSetSampleBrightener(id, 0.12), int(kKVSimOk));
        conditions->setCurrentIndex(chosen);
        QCOMPARE(conditions->currentText(), QStringLiteral("M%1").arg(chosen));
        QSignalSpy log(&p.page, &ColorPickerViewerPage::sgLogMessage);
        MeasuredSpectra spectra;
        for (int n = 0; n < 2; ++n)
            measure(id, spectra);
        QCOMPARE(p.page.colorEntries().size(), 2);
        QCOMPARE(texts(log), logged.isEmpty() ? QStringList() : QStringList{logged});
        const ColorObjectWidget* entry = p.entry(1);
        QCOMPARE(entry->measured.condition, used);
        const QVector<double> delivered = spectra.last.value(used);
        QCOMPARE(delivered.size(), entry->measured.reflectance.size());
        for (int i = 0; i < delivered.size(); ++i)
            QVERIFY(std::fabs(entry->measured.reflectance[i] - delivered[i]) < 1e-9);
        const QVector<double> lab = libraryLab(delivered, kKVIlluminantD50);
        for (int i = 0; i < 3; ++i)
            QVERIFY(std::fabs(entry->cieLab[i] - lab[i]) < 0.01);
    }

    // A paper with an optical brightener measured under M0 and under M1: the two entries differ
    // as the instrument's M0 and M1 spectra do, the M1 one bluer.
    void brightenedPaperUnderM0AndM1()
    {
        support::Page p;
        const int id = readyToMeasure(p);
        const QVector<double> paper = brightenedPaper();
        QCOMPARE(KVSimulatorSetSampleSpectrum(id, paper.constData(), size_t(paper.size()), 380, 10), int(kKVSimOk));
        QCOMPARE(KVSimulatorSetSampleBrightener(id, 0.12), int(kKVSimOk));
        MeasuredSpectra spectra;
        auto* conditions = p.child<QComboBox>("conditionComboBox");
        for (int condition : {0, 1}) {
            conditions->setCurrentIndex(condition);
            measure(id, spectra);
        }
        QCOMPARE(p.page.colorEntries().size(), 2);
        const QVector<double>& m0 = p.entry(0)->measured.reflectance;
        const QVector<double>& m1 = p.entry(1)->measured.reflectance;
        const QVector<double> deliveredM0 = spectra.last.value("M0");
        const QVector<double> deliveredM1 = spectra.last.value("M1");
        QCOMPARE(m0.size(), 36);
        QCOMPARE(m1.size(), 36);
        for (int i = 0; i < 36; ++i) {
            const QString at = QStringLiteral("%1 nm").arg(380 + 10 * i);
            QVERIFY2(std::fabs((m1[i] - m0[i]) - (deliveredM1[i] - deliveredM0[i])) < 1e-9, qPrintable(at));
            if (i >= 4 && i <= 9) // 420 nm to 470 nm: the brightener's blue, more of it under M1
                QVERIFY2(m1[i] - m0[i] > 0.01, qPrintable(at));
        }
        const double* lab0 = p.entry(0)->cieLab;
        const double* lab1 = p.entry(1)->cieLab;
        QVERIFY2(lab1[2] < lab0[2] - 1, qPrintable(QStringLiteral("b* M0 %1, M1 %2").arg(lab0[2]).arg(lab1[2])));
        double dE = 0;
        ColorDifference::computeDeltaE(5, lab0, lab1, &dE);
        QVERIFY(dE > 1);
    }

    // Several readings make one entry: the banner counts them, the entry has the average of
    // their spectra (the sample's Lab) and its tool tip their spread; a reading far from those
    // before it is announced in the host's log.
    void averagedReadings_data()
    {
        QTest::addColumn<QVector<QVector<double>>>("readings"); // the sample's Lab at each reading
        QTest::addColumn<bool>("suspectLast");
        using Labs = QVector<QVector<double>>;
        QTest::newRow("one sample, three readings") << Labs{{62, 18, -24}, {62, 18, -24}, {62, 18, -24}} << false;
        QTest::newRow("uneven print") << Labs{{61.6, 17.7, -24.3}, {62.4, 18.3, -23.7}, {62, 18, -24}} << false;
        QTest::newRow("two readings") << Labs{{48, 68, 48}, {48.4, 68, 48}} << false;
        QTest::newRow("slipped off the patch") << Labs{{62, 18, -24}, {62, 18, -24}, {50, 18, -24}} << true;
    }

    void averagedReadings()
    {
        QFETCH(QVector<QVector<double>>, readings);
        QFETCH(bool, suspectLast);
        support::Page p;
        const int id = readyToMeasure(p);
        p.child<QSpinBox>("readingsSpinBox")->setValue(readings.size());
        QCOMPARE(p.page.readingsPerColor(), readings.size());
        QSignalSpy log(&p.page, &ColorPickerViewerPage::sgLogMessage);
        MeasuredSpectra spectra;
        QVector<QVector<double>> labs;
        for (int n = 0; n < readings.size(); ++n) {
            QCOMPARE(KVSimulatorSetSampleLab(id, readings[n][0], readings[n][1], readings[n][2]), int(kKVSimOk));
            measure(id, spectra);
            labs << libraryLab(spectra.last.value("M0"), kKVIlluminantD50);
            if (n + 1 < readings.size()) {
                QCOMPARE(p.page.colorEntries().size(), 0);
                QCOMPARE(banner(p), QStringLiteral("Reading %1 of %2").arg(n + 1).arg(readings.size()));
            }
        }
        QCOMPARE(p.page.colorEntries().size(), 1);
        QCOMPARE(banner(p), QStringLiteral("Vireo 3 connected. Ready to measure."));
        ColorObjectWidget* entry = p.entry(0);
        QVERIFY(entry->name.startsWith(QStringLiteral("Measured Color ")));
        QCOMPARE(p.page.currentColor(), entry);
        QCOMPARE(entry->measured.readings, readings.size());
        QCOMPARE(entry->measured.condition, QStringLiteral("M0"));

        // The spread: the largest CIEDE2000 of a reading from the entry, stated in the tool tip.
        double spread = 0;
        for (const QVector<double>& lab : labs) {
            double dE = 0;
            ColorDifference::computeDeltaE(5, entry->cieLab, lab.constData(), &dE);
            spread = std::max(spread, dE);
        }
        QVERIFY(std::fabs(entry->measured.spread - spread) < 1e-6);
        const QStringList tip = entry->toolTip().split(QLatin1Char('\n'));
        QCOMPARE(tip.size(), 2);
        QCOMPARE(tip[0], entry->name);
        const QRegularExpressionMatch stated =
            QRegularExpression(QStringLiteral("^Average of (\\d+) readings; largest \u2206E 2000 of a reading from the "
                                              "average: (\\d+\\.\\d\\d)$"))
                .match(tip[1]);
        QVERIFY2(stated.hasMatch(), qPrintable(tip[1]));
        QCOMPARE(stated.captured(1).toInt(), readings.size());
        QCOMPARE(stated.captured(2), QString::number(spread, 'f', 2));

        const QString suspect = QStringLiteral("Reading %1 of %1 lies").arg(readings.size());
        QCOMPARE(texts(log).filter(suspect).size(), suspectLast ? 1 : 0);
        QCOMPARE(texts(log).size(), suspectLast ? 1 : 0);
        if (suspectLast)
            return;
        // The mean of the readings' spectra has the mean sample's Lab.
        QVector<double> mean(3, 0.0);
        for (const QVector<double>& r : readings)
            for (int i = 0; i < 3; ++i)
                mean[i] += r[i] / readings.size();
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::fabs(entry->cieLab[i] - mean[i]) < 0.1,
                     qPrintable(QStringLiteral("%1: %2 against %3").arg(i).arg(entry->cieLab[i]).arg(mean[i])));
    }

    // An unfinished colour is dropped, with a line in the host's log, when the instrument goes,
    // the printer profile changes, the condition, the number of readings or the head changes, or
    // the step is left; the next readings begin a new colour.
    void unfinishedColourIsDiscarded_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("why");
        QTest::newRow("disconnect") << "disconnect" << "the instrument was disconnected";
        QTest::newRow("profile") << "profile" << "the printer profile changed";
        QTest::newRow("condition") << "condition" << "the measurement condition changed";
        QTest::newRow("readings") << "readings" << "the number of readings changed";
        QTest::newRow("head") << "head" << "the measuring head changed";
        QTest::newRow("step left") << "hide" << "the Color Picker step was left";
    }

    void unfinishedColourIsDiscarded()
    {
        QFETCH(QString, change);
        QFETCH(QString, why);
        support::Page p;
        int id = readyToMeasure(p, change == "head" ? kKVSimVireo3Plus : kKVSimVireo3Standard);
        auto* readings = p.child<QSpinBox>("readingsSpinBox");
        readings->setValue(3);
        MeasuredSpectra spectra;
        for (int n = 0; n < 2; ++n)
            measure(id, spectra);
        QCOMPARE(p.page.readingsTaken(), 2);
        QSignalSpy log(&p.page, &ColorPickerViewerPage::sgLogMessage);
        if (change == "disconnect") {
            KVSimulatorDetach(id);
            QTRY_COMPARE(banner(p), QStringLiteral("Please connect your Vireo 3"));
        } else if (change == "profile") {
            QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-RGB-Printer-D65.icc")));
            QCOMPARE(banner(p), QStringLiteral("Vireo 3 connected. Ready to measure."));
        } else if (change == "condition") {
            p.child<QComboBox>("conditionComboBox")->setCurrentIndex(1);
        } else if (change == "head") {
            QCOMPARE(KVSimulatorChangeHead(id, kKVSimHeadM3), int(kKVSimOk));
            QTRY_VERIFY(p.page.m3Mode());
            QTRY_COMPARE(controller()->state(), int(DeviceController::NeedsCalibration));
            QTRY_VERIFY(quiet());
        } else if (change == "hide") {
            p.page.hide();
            p.page.show();
            QTRY_VERIFY(quiet());
        } else {
            readings->setValue(2);
        }
        QCOMPARE(texts(log), QStringList{QStringLiteral("Readings of an unfinished colour discarded (2 of 3): %1.").arg(why)});
        QCOMPARE(p.page.readingsTaken(), 0);
        QCOMPARE(p.page.colorEntries().size(), 0);

        // A new colour begins with the next reading.
        if (change == "disconnect")
            id = attach();
        if (change == "disconnect" || change == "head")
            calibrate(p, id);
        for (int n = 0; n < p.page.readingsPerColor(); ++n)
            measure(id, spectra);
        QCOMPARE(p.page.colorEntries().size(), 1);
        QCOMPARE(p.entry(0)->measured.readings, p.page.readingsPerColor());
        // Nothing more is discarded; a new calibration is told.
        const bool calibrated = change == "disconnect" || change == "head";
        QVERIFY2(texts(log).mid(1) == (calibrated ? QStringList{p.page.deviceName() + QStringLiteral(" calibrated.")} : QStringList()),
                 qPrintable(texts(log).join('\n')));
    }

    // Measured colours leave in a CxF3 or CGATS file and come back from it as they were: names,
    // Lab, spectra and condition, one of them the average of three readings.
    void measuredColorsComeBackFromTheirFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("CxF3") << "measured.cxf";
        QTest::newRow("CGATS") << "measured.txt";
    }

    void measuredColorsComeBackFromTheirFiles()
    {
        QFETCH(QString, file);
        support::Page p;
        const int id = readyToMeasure(p);
        MeasuredSpectra spectra;
        const QVector<QVector<double>> samples = {{62, 18, -24}, {48, 68, 48}, {72, -30, 55}};
        const int readings[] = {1, 3, 1};
        for (int i = 0; i < samples.size(); ++i) {
            p.child<QSpinBox>("readingsSpinBox")->setValue(readings[i]);
            QCOMPARE(KVSimulatorSetSampleLab(id, samples[i][0], samples[i][1], samples[i][2]), int(kKVSimOk));
            QTRY_VERIFY(quiet());
            for (int n = 0; n < readings[i]; ++n)
                measure(id, spectra);
        }
        const QVector<ColorObjectWidget*> measured = p.page.colorEntries();
        QCOMPARE(measured.size(), samples.size());
        QCOMPARE(measured[1]->measured.readings, 3);
        struct Kept
        {
            QString name;
            QVector<double> lab;
            MeasuredSpectrum spectrum;
        };
        QVector<Kept> kept;
        for (ColorObjectWidget* entry : measured)
            kept.append({entry->name, {entry->cieLab[0], entry->cieLab[1], entry->cieLab[2]}, entry->measured});

        QTemporaryDir dir;
        p.click("selectAllColorsButton");
        p.prompts->fileToSave = dir.filePath(file);
        p.click("exportColorsButton");
        QVERIFY(QFileInfo(p.prompts->fileToSave).isFile());
        p.page.removeAllColors();
        QCOMPARE(p.page.colorEntries().size(), 0);

        p.prompts->fileToOpen = p.prompts->fileToSave;
        p.click("importColorsButton");
        const QVector<ColorObjectWidget*> imported = p.page.colorEntries();
        QCOMPARE(imported.size(), kept.size());
        for (int i = 0; i < kept.size(); ++i) {
            const ColorObjectWidget* entry = imported[i];
            QCOMPARE(entry->name, kept[i].name);
            for (int c = 0; c < 3; ++c)
                QVERIFY2(std::fabs(entry->cieLab[c] - kept[i].lab[c]) < 0.01,
                         qPrintable(QStringLiteral("%1, coordinate %2: %3 against %4")
                                        .arg(kept[i].name).arg(c).arg(entry->cieLab[c]).arg(kept[i].lab[c])));
            QCOMPARE(entry->measured.condition, kept[i].spectrum.condition);
            QCOMPARE(entry->measured.reflectance.size(), kept[i].spectrum.reflectance.size());
            for (int w = 0; w < kept[i].spectrum.reflectance.size(); ++w)
                QVERIFY2(std::fabs(entry->measured.reflectance[w] - kept[i].spectrum.reflectance[w]) < 1e-5,
                         qPrintable(QStringLiteral("%1 at %2 nm").arg(kept[i].name).arg(380 + 10 * w)));
        }
    }
};

QTEST_MAIN(TestMeasuredEntries)
#include "tst_measuredentries.moc"
