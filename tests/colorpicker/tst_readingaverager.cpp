// The averaging of several readings of one colour: when a set is complete, what its average and
// spread are (of the spectra, or of the Lab values where a reading has no spectrum), which
// readings are suspect, and which readings are refused.

#include "ColorDifference.h"
#include "MeasurementConversion.h"
#include "ReadingAverager.h"

#include <Tintora.h>

#include <QtTest>

#include <cmath>

namespace {

using Lab = QVector<double>;

// A smooth reflectance on the library's grid: a light blue, raised by `offset`.
QVector<double> blueish(double offset)
{
    QVector<double> r;
    for (int i = 0; i < MeasuredSpectrum::kSampleCount; ++i) {
        const double x = (380.0 + 10.0 * i - 470.0) / 45.0;
        r << 0.30 + 0.45 * std::exp(-0.5 * x * x) + offset;
    }
    return r;
}

MeasuredSpectrum spectrumOf(const QVector<double>& reflectance)
{
    MeasuredSpectrum s;
    s.reflectance = reflectance;
    s.condition = QStringLiteral("M1");
    return s;
}

Lab labOf(const QVector<double>& reflectance)
{
    double lab[3] = {0, 0, 0};
    MeasurementConversion::labOfReflectance(reflectance, kKVIlluminantD50, lab);
    return {lab[0], lab[1], lab[2]};
}

double deltaE(const Lab& x, const Lab& y)
{
    double d = 0;
    ColorDifference::computeDeltaE(DeltaE2000, x.constData(), y.constData(), &d);
    return d;
}

} // namespace

class TestReadingAverager : public QObject
{
    Q_OBJECT

private slots:
    // Readings with Lab values only: the average is their mean, the spread the largest
    // CIEDE2000 of a reading from it; the set is complete with its last reading.
    void averageOfLabValues_data()
    {
        QTest::addColumn<QVector<Lab>>("readings");
        QTest::addColumn<Lab>("mean");
        QTest::newRow("one reading") << QVector<Lab>{{50, 10, -10}} << Lab{50, 10, -10};
        QTest::newRow("three alike") << QVector<Lab>{{62, 18, -24}, {62, 18, -24}, {62, 18, -24}} << Lab{62, 18, -24};
        QTest::newRow("three apart") << QVector<Lab>{{49.5, 10, -10}, {50, 10.6, -10}, {50.5, 9.4, -10.3}}
                                     << Lab{50, 10, -10.1};
        QTest::newRow("ten") << QVector<Lab>(10, Lab{20, 0, 0}) << Lab{20, 0, 0};
    }

    void averageOfLabValues()
    {
        QFETCH(QVector<Lab>, readings);
        QFETCH(Lab, mean);
        ReadingAverager averager;
        averager.setReadingsPerColor(readings.size());
        for (int i = 0; i < readings.size(); ++i) {
            const ReadingAverager::Step step = averager.add(readings[i].constData(), MeasuredSpectrum());
            QVERIFY(step.accepted);
            QCOMPARE(step.taken, i + 1);
            QCOMPARE(step.complete, i + 1 == readings.size());
        }
        ReadingAverager::Average average;
        QVERIFY(averager.takeAverage(kKVIlluminantD50, &average));
        for (int c = 0; c < 3; ++c)
            QVERIFY2(std::fabs(average.lab[c] - mean[c]) < 1e-9, qPrintable(QString::number(average.lab[c])));
        double spread = 0;
        for (const Lab& r : readings)
            spread = std::max(spread, deltaE(mean, r));
        QVERIFY(std::fabs(average.spectrum.spread - spread) < 1e-9);
        QCOMPARE(average.spectrum.readings, readings.size());
        QVERIFY(average.spectrum.reflectance.isEmpty());
        QCOMPARE(averager.taken(), 0); // the next set begins
    }

    // With a spectrum in every reading the spectra are averaged and the Lab is the mean
    // spectrum's; one reading without a spectrum makes it an average of Lab values.
    void averageOfSpectra_data()
    {
        QTest::addColumn<QVector<double>>("offsets"); // of the readings' reflectance; NaN: no spectrum
        QTest::addColumn<bool>("spectral");
        QTest::newRow("alike") << QVector<double>{0, 0, 0} << true;
        QTest::newRow("lower, same, higher") << QVector<double>{-0.02, 0, 0.02} << true;
        QTest::newRow("two apart") << QVector<double>{-0.05, 0.05} << true;
        QTest::newRow("one without a spectrum") << QVector<double>{-0.02, double(NAN), 0.02} << false;
    }

    void averageOfSpectra()
    {
        QFETCH(QVector<double>, offsets);
        QFETCH(bool, spectral);
        ReadingAverager averager;
        averager.setReadingsPerColor(offsets.size());
        QVector<Lab> labs;
        for (double offset : offsets) {
            const QVector<double> reflectance = blueish(std::isnan(offset) ? 0 : offset);
            labs << labOf(reflectance);
            QVERIFY(averager.add(labs.last().constData(), std::isnan(offset) ? MeasuredSpectrum() : spectrumOf(reflectance)).accepted);
        }
        ReadingAverager::Average average;
        QVERIFY(averager.takeAverage(kKVIlluminantD50, &average));
        // The offsets average to 0: the mean spectrum is the blue itself.
        const Lab expected = spectral ? labOf(blueish(0)) : Lab{(labs[0][0] + labs[1][0] + labs[2][0]) / 3,
                                                                 (labs[0][1] + labs[1][1] + labs[2][1]) / 3,
                                                                 (labs[0][2] + labs[1][2] + labs[2][2]) / 3};
        for (int c = 0; c < 3; ++c)
            QVERIFY2(std::fabs(average.lab[c] - expected[c]) < 1e-6,
                     qPrintable(QStringLiteral("%1 against %2").arg(average.lab[c]).arg(expected[c])));
        if (spectral) {
            const QVector<double> blue = blueish(0);
            QCOMPARE(average.spectrum.reflectance.size(), blue.size());
            for (int i = 0; i < blue.size(); ++i)
                QVERIFY(std::fabs(average.spectrum.reflectance[i] - blue[i]) < 1e-12);
        } else {
            QVERIFY(average.spectrum.reflectance.isEmpty());
        }
        QCOMPARE(average.spectrum.condition, QStringLiteral("M1"));
        double spread = 0;
        for (const Lab& l : labs)
            spread = std::max(spread, deltaE(Lab{average.lab[0], average.lab[1], average.lab[2]}, l));
        QVERIFY(std::fabs(average.spectrum.spread - spread) < 1e-9);
        QCOMPARE(offsets.first() != offsets.last(), average.spectrum.spread > 0.1);
    }

    // Each reading is compared with the mean of the readings before it; above ΔE00 1.5 it is
    // suspect (at L* 50 a step of 1.4 in L* is ΔE00 1.40, one of 1.6 is 1.60).
    void suspectReadings_data()
    {
        QTest::addColumn<QVector<Lab>>("readings");
        QTest::addColumn<QVector<bool>>("suspect");
        QTest::newRow("steady") << QVector<Lab>{{50, 0, 0}, {50.2, 0, 0}, {49.9, 0.1, 0}} << QVector<bool>{false, false, false};
        QTest::newRow("just within") << QVector<Lab>{{50, 0, 0}, {51.4, 0, 0}} << QVector<bool>{false, false};
        QTest::newRow("just beyond") << QVector<Lab>{{50, 0, 0}, {51.6, 0, 0}} << QVector<bool>{false, true};
        // The third against the mean of the first two (L* 50.5), not against the second.
        QTest::newRow("against the mean") << QVector<Lab>{{49, 0, 0}, {52, 0, 0}, {52.2, 0, 0}}
                                          << QVector<bool>{false, true, true};
        QTest::newRow("a different colour") << QVector<Lab>{{50, 0, 0}, {50, 0, 0}, {50, 40, 0}}
                                            << QVector<bool>{false, false, true};
    }

    void suspectReadings()
    {
        QFETCH(QVector<Lab>, readings);
        QFETCH(QVector<bool>, suspect);
        ReadingAverager averager;
        averager.setReadingsPerColor(readings.size());
        for (int i = 0; i < readings.size(); ++i) {
            const ReadingAverager::Step step = averager.add(readings[i].constData(), MeasuredSpectrum());
            QCOMPARE(step.suspect, suspect[i]);
            QCOMPARE(step.deltaE < 0, i == 0);
        }
    }

    // Readings with values that are not finite are refused and leave the set as it was.
    void refusesValuesThatAreNotNumbers_data()
    {
        QTest::addColumn<Lab>("lab");
        QTest::addColumn<double>("sample"); // one reflectance factor of its spectrum
        QTest::newRow("L* NaN") << Lab{double(NAN), 0, 0} << 0.5;
        QTest::newRow("b* infinite") << Lab{50, 0, double(INFINITY)} << 0.5;
        QTest::newRow("a* -infinite") << Lab{50, -double(INFINITY), 0} << 0.5;
        QTest::newRow("spectrum NaN") << Lab{50, 0, 0} << double(NAN);
        QTest::newRow("spectrum infinite") << Lab{50, 0, 0} << double(INFINITY);
    }

    void refusesValuesThatAreNotNumbers()
    {
        QFETCH(Lab, lab);
        QFETCH(double, sample);
        ReadingAverager averager;
        averager.setReadingsPerColor(2);
        const double good[3] = {50, 0, 0};
        QVERIFY(averager.add(good, spectrumOf(blueish(0))).accepted);
        QVector<double> reflectance = blueish(0);
        reflectance[12] = sample;
        const ReadingAverager::Step step = averager.add(lab.constData(), spectrumOf(reflectance));
        QVERIFY(!step.accepted);
        QCOMPARE(step.taken, 1);
        QVERIFY(!step.complete);
        QCOMPARE(averager.taken(), 1);
        ReadingAverager::Average average;
        QVERIFY(!averager.takeAverage(kKVIlluminantD50, &average)); // not complete
    }

    // The count is held within 1 ... 10; changing it, discarding or taking an unfinished set
    // drops the readings taken.
    void countAndDiscarding_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("held");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("-5") << -5 << 1;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("10") << 10 << 10;
        QTest::newRow("11") << 11 << 10;
        QTest::newRow("INT_MAX") << INT_MAX << 10;
    }

    void countAndDiscarding()
    {
        QFETCH(int, asked);
        QFETCH(int, held);
        ReadingAverager averager;
        QCOMPARE(averager.readingsPerColor(), 1);
        averager.setReadingsPerColor(3);
        const double lab[3] = {50, 0, 0};
        averager.add(lab, MeasuredSpectrum());
        averager.setReadingsPerColor(asked);
        QCOMPARE(averager.readingsPerColor(), held);
        QCOMPARE(averager.taken(), 0);
        for (int i = 0; i + 1 < held; ++i)
            QVERIFY(!averager.add(lab, MeasuredSpectrum()).complete);
        QCOMPARE(averager.discard(), held - 1);
        QCOMPARE(averager.discard(), 0);
        QCOMPARE(averager.add(lab, MeasuredSpectrum()).complete, held == 1);
    }
};

QTEST_MAIN(TestReadingAverager)
#include "tst_readingaverager.moc"
