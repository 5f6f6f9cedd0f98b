// Reading what spotread prints: its prompts as soon as they are complete (also when the output
// comes a byte at a time, and when a reading's spectrum follows its prompt on the same line), the
// outcomes of calibrations and readings, the ways it fails, and the spectra resampled onto the
// library's wavelengths. The texts are spotread's printf formats, filled in as it fills them.

#include "SpotreadOutput.h"

#include <QtTest>

#include <cmath>

using kvspot::SpotreadEvent;
using kvspot::SpotreadOutput;

// Registering std::vector<double> as a metatype lets resample_data add a column of that type and
// lets resample fetch it with QFETCH.
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// The prompt ends in ": " with no newline after it. The reader therefore has to recognise it from
// the text so far, not at a line end.
const char kReadingPrompt[] = "\nPlace instrument on spot to be measured,\n"
                              "and hit [A-Z] to read white and setup FWA compensation (keyed to letter)\n"
                              "[a-z] to read and make FWA compensated reading from keyed reference\n"
                              "'r' to set reference, 's' to save spectrum,\n"
                              "'f' to report cal. refresh rate, 'F' to measure refresh rate\n"
                              "'h' to toggle high res., 'k' to do a calibration\n"
                              "Hit ESC or Q to exit, any other key to take a reading: ";

// Its first text line carries the serial number. promptIsReportedBeforeItsLineEnds expects that
// line as the event's text, and all its lines joined with " / " as lastWords().
const char kCalibrationPrompt[] = "\nSpot read needs a calibration before continuing\n"
                                  "\nPlace the instrument on its reflective white reference S/N 5012345,\n"
                                  " and then hit any key to continue,\n"
                                  " or hit Esc or Q to abort: ";

// Maps an event kind to the name used in the expected lists of events_data.
QString kindName(SpotreadEvent::Kind kind)
{
    // The array is indexed by the kind's value, so its 18 names must stay in the order of
    // SpotreadEvent::Kind.
    static const char* const names[] = {"Line", "InstrumentName", "SerialNumber", "ReadingPrompt", "CalibrationPrompt",
                                        "CalibrationByClick", "CalibrationRetryPrompt", "RetryPrompt",
                                        "SavedReadingsPrompt", "CalibrationComplete", "CalibrationFailed", "Reading",
                                        "NeedsCalibration", "Misread", "CommunicationFailed", "NoInstrument",
                                        "NoReflectiveSpots", "Fatal"};
    return QString::fromLatin1(names[kind]);
}

// The events of `output` other than plain lines, fed in pieces of `piece` bytes (all at once for 0).
QStringList kinds(const QByteArray& output, int piece = 0)
{
    SpotreadOutput reader;
    std::vector<SpotreadEvent> events;
    // A piece of 0 feeds the whole output in one call. With 7 on a 20-byte output, the loop feeds
    // 7, 7 and then 6 bytes, starting at 0, 7 and 14. An empty output feeds nothing and only calls
    // finish().
    const int step = piece > 0 ? piece : output.size();
    for (int at = 0; at < output.size(); at += step) {
        const QByteArray part = output.mid(at, step);
        for (const SpotreadEvent& e : reader.feed(part.constData(), size_t(part.size())))
            events.push_back(e);
    }
    // finish() reports text left over after the last newline. The "a last line without its end"
    // row depends on it to get its Fatal event.
    for (const SpotreadEvent& e : reader.finish())
        events.push_back(e);
    // Plain Line events are dropped, so each expected list names only the recognised events, in
    // order.
    QStringList names;
    for (const SpotreadEvent& e : events)
        if (e.kind != SpotreadEvent::Line)
            names << kindName(e.kind);
    return names;
}

// A spectrum line as spotread prints it ("%g" values, ", " between them) of f(nm) in percent.
QByteArray spectrumText(double start, double end, int steps, double (*f)(double))
{
    // The header prints both ends with three decimals, e.g. "Spectrum from 380.000 to 730.000 nm
    // in 36 steps".
    QByteArray text = QByteArray("Spectrum from ") + QByteArray::number(start, 'f', 3) + " to "
                      + QByteArray::number(end, 'f', 3) + " nm in " + QByteArray::number(steps) + " steps\n";
    for (int i = 0; i < steps; ++i) {
        char value[32];
        // Value i is taken at start + (end - start) * i / (steps - 1). For 380 to 730 in 36 steps,
        // i = 1 is at 390 nm, where slope gives 0.21 and "%g" prints "21". That second value is
        // the ", 21," that reading_data removes or replaces.
        std::snprintf(value, sizeof value, "%s%g", i > 0 ? ", " : "", 100.0 * f(start + (end - start) * i / (steps - 1)));
        text += value;
    }
    return text + "\n";
}

// Rises from 0.2 at 380 nm to 0.55 at 730 nm. Being linear, it is reproduced exactly by linear
// interpolation between any of its samples.
double slope(double nm)
{
    return 0.2 + 0.001 * (nm - 380.0);
}

// Feeds the output once without calling finish() and returns the first Reading event. If there is
// none, it returns a default SpotreadEvent, whose kind the caller then compares against Reading.
SpotreadEvent onlyReading(const QByteArray& output)
{
    SpotreadOutput reader;
    for (const SpotreadEvent& e : reader.feed(output.constData(), size_t(output.size())))
        if (e.kind == SpotreadEvent::Reading)
            return e;
    return SpotreadEvent();
}

} // namespace

// Each test builds its own SpotreadOutput, so no reader state carries over between rows or tests.
class TestSpotreadOutput : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a stretch of spotread output with the names of the events it should give, in
    // order.
    void events_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QStringList>("expected");
        // The spectrum, a blank line, then the Result line. This is the text that follows a
        // reading prompt when a reading succeeds.
        const QByteArray result = spectrumText(380, 730, 36, slope)
                                  + "\n Result is XYZ: 36.331000 41.076600 56.583300, D50 Lab: 70.229600 -10.541500 -27.711900\n";
        QTest::newRow("start, calibration, reading")
            << QByteArray("Connecting to the instrument ..\nInstrument Type:   Fake Spectro\nSerial Number:     5012345\n")
                   + kCalibrationPrompt + "\nCalibration complete\n" + kReadingPrompt + result + kReadingPrompt
            << QStringList{"InstrumentName", "SerialNumber", "CalibrationPrompt", "CalibrationComplete", "ReadingPrompt",
                           "Reading", "ReadingPrompt"};
        // After "Doing a calibration" the calibration prompt comes without its usual "needs a
        // calibration" line, and it is still a CalibrationPrompt.
        QTest::newRow("calibration asked for with K")
            << QByteArray(kReadingPrompt) + "\nDoing a calibration\n\nPlace the instrument on its reflective white "
                                            "reference S/N 5012345,\n and then hit any key to continue,\n or hit Esc or Q to abort: "
            << QStringList{"ReadingPrompt", "CalibrationPrompt"};
        QTest::newRow("calibration that may be skipped")
            << QByteArray("\nSet instrument sensor to calibration position,\n and then hit any key to continue,\n"
                          " or hit Esc or Q to abort, or S to skip: ")
            << QStringList{"CalibrationPrompt"};
        QTest::newRow("calibration by clicking the instrument")
            << QByteArray("\nClick the instrument on its reflective white reference 5012345,\n or hit Esc or Q to abort: ")
            << QStringList{"CalibrationByClick"};
        QTest::newRow("calibration fails")
            << QByteArray(kCalibrationPrompt) + "\nCalibration failed with 'Measurement misread' (White reference "
                                                "reading is out of tollerance)\nHit any key to retry, or Esc or Q to abort:\n"
            << QStringList{"CalibrationPrompt", "CalibrationFailed", "CalibrationRetryPrompt"};
        QTest::newRow("reading needs a calibration")
            << QByteArray(kReadingPrompt) + "\n\nSpot read failed because instruments needs calibration.\n" + kCalibrationPrompt
            << QStringList{"ReadingPrompt", "NeedsCalibration", "CalibrationPrompt"};
        QTest::newRow("misread")
            << QByteArray(kReadingPrompt) + "\n\nSpot read failed due to misread (Measurement misread)\n"
                                            "Hit Esc or Q to give up, any other key to retry:"
            << QStringList{"ReadingPrompt", "Misread", "RetryPrompt"};
        // The wrong sensor position also counts as a Misread, followed directly by a new reading
        // prompt rather than a retry prompt.
        QTest::newRow("sensor in the wrong position")
            << QByteArray("\n\nSpot read failed due to the sensor being in the wrong position\n(Wrong Sensor Position)\n")
                   + kReadingPrompt
            << QStringList{"Misread", "ReadingPrompt"};
        QTest::newRow("communication")
            << QByteArray("\n\nSpot read failed due to communication problem.\nHit Esc or Q to give up, any other key to retry:")
            << QStringList{"CommunicationFailed", "RetryPrompt"};
        QTest::newRow("readings kept in the instrument")
            << QByteArray("\nThere are saved spot readings in the instrument.\nHit ESC or Q to exit, N to not read saved "
                          "reading,\nany other key to use reading: ")
            << QStringList{"SavedReadingsPrompt"};
        // Two differently worded failures, here and in the next row, both map to NoInstrument.
        QTest::newRow("no instrument at the port") << QByteArray("spotread: Error - No instrument at port 2\n")
                                                   << QStringList{"NoInstrument"};
        QTest::newRow("unknown instrument")
            << QByteArray("Measure spot values, Version 2.3.1\nDiagnostic: Unknown, inappropriate or no instrument "
                          "detected\nusage: spotread [-options] [logfile]\n")
            << QStringList{"NoInstrument"};
        QTest::newRow("instrument without reflective spots")
            << QByteArray("Need reflection spot reading capability,\nand instrument doesn't support it\n")
            << QStringList{"NoReflectiveSpots"};
        QTest::newRow("fatal error") << QByteArray("\n\nGot fatal error 'Communications failure' (USB read failed)\n")
                                     << QStringList{"Fatal"};
        // The output ends mid-line, so only finish() can report this text.
        QTest::newRow("a last line without its end")
            << QByteArray("\nSpot read got abort or error from calibration") << QStringList{"Fatal"};
    }

    // The same events whether the output comes at once or a byte at a time.
    void events()
    {
        QFETCH(QByteArray, output);
        QFETCH(QStringList, expected);
        // Single bytes and 7-byte pieces cut prompts and keywords mid-word. Events must not depend
        // on where a feed call ends.
        QCOMPARE(kinds(output), expected);
        QCOMPARE(kinds(output, 1), expected);
        QCOMPARE(kinds(output, 7), expected);
    }

    // Only feed() is called here, with no finish(). Since the prompt has no trailing newline, the
    // event has to come from feed itself.
    void promptIsReportedBeforeItsLineEnds()
    {
        SpotreadOutput reader;
        const QByteArray output(kCalibrationPrompt);
        std::vector<SpotreadEvent> events = reader.feed(output.constData(), size_t(output.size()));
        QVERIFY(!events.empty());
        QCOMPARE(events.back().kind, SpotreadEvent::CalibrationPrompt);
        QCOMPARE(QString::fromStdString(events.back().text),
                 QStringLiteral("Place the instrument on its reflective white reference S/N 5012345,"));
        QCOMPARE(QString::fromStdString(reader.lastWords()),
                 QStringLiteral("Place the instrument on its reflective white reference S/N 5012345, / and then hit any "
                                "key to continue, / or hit Esc or Q to abort:"));
    }

    // The problem column is the text expected within reading.problem; empty means the spectrum
    // should be accepted.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("spectrum");
        QTest::addColumn<QString>("problem");
        QTest::newRow("10 nm steps") << spectrumText(380, 730, 36, slope) << "";
        // 106 steps over 350 nm gives 350 / 105, about 3.333 nm between samples, none of them on
        // most 10 nm wavelengths.
        QTest::newRow("3.333 nm steps") << spectrumText(380, 730, 106, slope) << "";
        // 400 to 700 nm covers less than the library's 380 to 730 nm. The outer wavelengths are
        // filled from the nearest end value.
        QTest::newRow("400 to 700 nm") << spectrumText(400, 700, 31, slope) << "";
        QTest::newRow("a value missing") << spectrumText(380, 730, 36, slope).replace(", 21,", ",") << "spectrum";
        QTest::newRow("a value that is no number") << spectrumText(380, 730, 36, slope).replace(", 21,", ", nan,")
                                                   << "spectrum";
        // With no spectrum line at all, the reading still comes from the Result line, with problem
        // "no spectrum".
        QTest::newRow("no spectrum") << QByteArray() << "no spectrum";
    }

    // The reading after the prompt, on the prompt's own line: reflectance factors at the library's
    // wavelengths, and the XYZ and CIELAB as spotread printed them.
    void reading()
    {
        QFETCH(QByteArray, spectrum);
        QFETCH(QString, problem);
        // The spectrum starts right after the prompt's ": " on the same line, as spotread prints
        // it after a key press.
        const SpotreadEvent e = onlyReading(
            QByteArray("Hit ESC or Q to exit, any other key to take a reading: ") + spectrum
            + "\n Result is XYZ: 36.331000 41.076600 56.583300, D50 Lab: 70.229600 -10.541500 -27.711900\n");
        QCOMPARE(e.kind, SpotreadEvent::Reading);
        // XYZ and Lab come from the Result line, so they are checked even in rows whose spectrum
        // is rejected.
        QCOMPARE(e.reading.xyz[1], 41.0766);
        QCOMPARE(e.reading.lab[0], 70.2296);
        QCOMPARE(e.reading.lab[2], -27.7119);
        // An empty expected problem is contained in any string, so this check only constrains the
        // rows that name one.
        QVERIFY2(QString::fromStdString(e.reading.problem).contains(problem), e.reading.problem.c_str());
        if (!problem.isEmpty()) {
            // A rejected spectrum leaves the spectrum empty instead of partly filled.
            QVERIFY(e.reading.spectrum.empty());
            return;
        }
        // The library's wavelengths are the 36 from 380 to 730 nm in 10 nm steps.
        QCOMPARE(int(e.reading.spectrum.size()), 36);
        // A straight line is its own linear interpolation; held beyond the range measured.
        const bool narrow = spectrum.contains("from 400");
        for (int i = 0; i < 36; ++i) {
            // The wavelength is clamped to the measured range. For the narrow row, i = 0 (380 nm)
            // is compared with slope(400) = 0.22, and i = 35 (730 nm) with slope(700) = 0.52.
            const double nm = std::min(narrow ? 700.0 : 730.0, std::max(narrow ? 400.0 : 380.0, 380.0 + 10.0 * i));
            QVERIFY2(std::fabs(e.reading.spectrum[size_t(i)] - slope(nm)) < 1e-6, qPrintable(QString::number(380 + 10 * i)));
        }
    }

    // Each row gives samples spread evenly from start to end, whether resampling should succeed,
    // and the expected value at 550 nm when it does.
    void resample_data()
    {
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("at550"); // the resampled value at 550 nm
        // With 0 at 380 nm and 1 at 730 nm, 550 nm lies 170 of the 350 nm along, so the value is
        // 170 / 350.
        QTest::newRow("two samples") << std::vector<double>{0.0, 1.0} << 380.0 << 730.0 << true << 170.0 / 350.0;
        // 71 samples from 380 to 730 nm are 5 nm apart. All are 0.5, so any interpolation gives
        // 0.5.
        QTest::newRow("5 nm steps, 550 nm between two") << std::vector<double>(71, 0.5) << 380.0 << 730.0 << true << 0.5;
        // A single sample spans no range and is rejected.
        QTest::newRow("one sample") << std::vector<double>{0.5} << 380.0 << 730.0 << false << 0.0;
        // The samples must reach from 400 to 700 nm. This row starts at 410 nm and the next ends
        // at 690 nm, so both fail, while the 400 to 700 nm reading above passes.
        QTest::newRow("starts after 400 nm") << std::vector<double>(31, 0.5) << 410.0 << 710.0 << false << 0.0;
        QTest::newRow("ends before 700 nm") << std::vector<double>(31, 0.5) << 390.0 << 690.0 << false << 0.0;
        // A non-finite sample rejects the whole spectrum.
        QTest::newRow("infinite value") << std::vector<double>{0.5, INFINITY, 0.5} << 380.0 << 730.0 << false << 0.0;
    }

    void resample()
    {
        QFETCH(std::vector<double>, values);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(bool, valid);
        QFETCH(double, at550);
        // Seeding out with 42 shows that a rejected spectrum leaves the output vector untouched.
        std::vector<double> out{42.0};
        QCOMPARE(kvspot::resampleSpectrum(values, start, end, out), valid);
        if (!valid) {
            QCOMPARE(out, std::vector<double>{42.0});
            return;
        }
        QCOMPARE(int(out.size()), 36);
        // Index 17 is 380 + 10 * 17 = 550 nm.
        QVERIFY(std::fabs(out[17] - at550) < 1e-12);
    }
};

// The tests need no QApplication, only the test runner.
QTEST_APPLESS_MAIN(TestSpotreadOutput)
#include "tst_spotreadoutput.moc"
