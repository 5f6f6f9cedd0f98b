// Measured colours: spectra with their measured range and their library samples, and the
// measured colour of an instrument measurement grouped by illumination condition, with the
// reports and notices of representations that cannot be taken.

#include "ReportRecorder.h"

#include "Color.h"
#include "LabColorValue.h"
#include "MeasuredColor.h"
#include "MeasuredColorValue.h"
#include "Patch.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include "CommandResponse.h"
#include "DeviceCenter.h"
#include "Measurement.h"
#include "MeasurementRep.h"

#include <KelvraDeviceSimulator.h>

#include <QtTest>

#include <cmath>
#include <memory>

using namespace KVCT;

namespace {

using Coordinates = QVector<double>;

// One representation as an instrument reports it. A spectrum gives its range; illumination is
// the value of the illumination attribute (none when empty).
struct Rep
{
    // Checks how instrument measurements become colour values. A spectrum keeps its measured range
    // and samples while offering 36 samples on the library's 380-to-730 nm grid. A measured colour
    // groups representations into one element per illumination condition, a refused representation
    // stops the whole measurement after a fixed chain of reports, and spectrumOf picks one
    // spectrum by wanted conditions. Rep rows describe representations, and the helpers turn them
    // into library objects, passing the created references on with Adopt without releasing them.
    // The last test drives a simulated instrument through the shared device centre and compares
    // the page's conversions with the instrument's values.
    const char* colorSpace;
    // For a spectrum the count must match the range, (end - start) / interval + 1 samples, or the
    // spectral value refuses it.
    std::vector<double> values;
    const char* illumination = "";
    // Only spectral rows give a range; the others keep 0, and createColor passes the three numbers
    // either way.
    double start = 0.0;
    double end = 0.0;
    double interval = 0.0;
};

// With no illumination name the attributes stay null, so the representation has no illumination
// attribute at all rather than an empty one. The key, strings and dictionary are released once
// passed on, and the returned colour is the caller's to release or adopt.
KVMeasurementColorRef createColor(const Rep& rep)
{
    KVDictionaryRef attributes = nullptr;
    if (*rep.illumination) {
        KVStringRef key = kKVDeviceAttributeIllumination;
        KVTypeRef value = KVConstStringCreateWithCString(rep.illumination);
        attributes = KVDictionaryCreate(&key, &value, 1);
        KVRelease(value);
    }
    KVStringRef space = KVConstStringCreateWithCString(rep.colorSpace);
    KVMeasurementColorRef color = KVMeasurementColorCreate(space, rep.values.data(), rep.values.size(), rep.start,
                                                           rep.end, rep.interval, attributes);
    KVRelease(space);
    KVRelease(attributes);
    return color;
}

// The single reference from createColor is adopted by the MeasurementRep, so nothing is released
// here.
KelvraDevice::MeasurementRep representation(const Rep& rep)
{
    return KelvraDevice::MeasurementRep(createColor(rep), KelvraDevice::MeasurementRep::Adopt);
}

// Each colour is released once the array holds it, and the array and mode text once the
// measurement is made. The measurement itself is adopted by the returned object.
KelvraDevice::Measurement measurement(const char* mode, const std::vector<Rep>& reps)
{
    std::vector<KVTypeRef> colors;
    for (const Rep& rep : reps)
        colors.push_back(createColor(rep));
    KVArrayRef array = KVArrayCreate(colors.data(), colors.size());
    for (KVTypeRef color : colors)
        KVRelease(color);
    KVStringRef modeText = KVConstStringCreateWithCString(mode);
    KVMeasurementRef created = KVMeasurementCreate(modeText, array);
    KVRelease(modeText);
    KVRelease(array);
    return KelvraDevice::Measurement(created, KelvraDevice::Measurement::Adopt);
}

// A smooth band-shaped reflectance, 0.1 outside the band and up to 0.8 at its centre.
double band(double nm)
{
    // A Gaussian centred on 520 nm with a width of 60 nm. band(520) is 0.8, and band(580), one
    // width away, is 0.1 + 0.7 * e^-0.5, about 0.525. Reflecting most in the green gives the
    // negative a* the tests check.
    const double d = (nm - 520.0) / 60.0;
    return 0.1 + 0.7 * std::exp(-0.5 * d * d);
}

// `count` samples of `f` from `start` in steps of `step` nm.
std::vector<double> sampled(double (*f)(double), double start, double step, int count)
{
    // Sample i lies at start + step * i, so start 400, step 10 and count 31 put the last sample at
    // 700 nm.
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(f(start + step * i));
    return values;
}

// The value is the wavelength over 1000, such as 0.38 at 380 nm and 0.55 at 550 nm, so any
// expected grid sample can be computed directly.
double ramp(double nm)
{
    return nm / 1000.0;
}

// A measured spectrum of `count` samples from `start` in steps of `step` nm.
Rep spectrum(std::vector<double> values, double start, double step, const char* illumination = "M0")
{
    // The end comes from the count, which keeps range and samples consistent: 31 samples from 400
    // in steps of 10 end at 400 + 10 * 30 = 700. Casting the size to int first makes an empty
    // vector give -1 instead of an unsigned wrap.
    const double end = start + step * (int(values.size()) - 1);
    return Rep{"Spectral", std::move(values), illumination, start, end, step};
}

// Samples f at count points and leaves the end to the overload above; M0 is the default condition.
Rep spectrum(double (*f)(double), double start, double step, int count, const char* illumination = "M0")
{
    return spectrum(sampled(f, start, step, count), start, step, illumination);
}

// Lists space numbers in the element's list order, so comparing them also checks the order in
// which values were added.
Coordinates spacesOf(const MeasuredColorValue* value)
{
    Coordinates spaces;
    for (const ColorValue* color : value->colors)
        spaces.append(color->colorSpace());
    return spaces;
}

// Notice issued when a representation cannot become a colour value; unlike the reports it has no
// ERROR prefix.
QString fromColorValue()
{
    return QStringLiteral("Unable to create color value from KelvraDevice::Measurement");
}

// The rows pass 260 where the failing representation would open a new illumination element, and
// 271 where it falls into an element already made.
QString cannotConvert(int line)
{
    return QStringLiteral("ERROR MeasuredColor:%1 : MeasuredColor::setMeasuredColorValues: Unable to convert "
                          "MeasurementRep into MeasureColorValue")
        .arg(line);
}

// The measurements of the simulated instruments, as the device centre delivers them.
struct MeasureRecorder : KelvraDevice::IDeviceObserver, KelvraDevice::ICommandResponseObserver
{
    // Registering in the constructor and unregistering in the destructor ties observation to the
    // recorder's lifetime, so the shared distributed centre is not left with a recorder that has
    // gone out of scope.
    MeasureRecorder()
    {
        KelvraDevice::DeviceCenter::distributedCenter().registerDeviceObserver(this, "");
        KelvraDevice::DeviceCenter::distributedCenter().registerCommandResponseObserver(this, "", true);
    }
    ~MeasureRecorder() override
    {
        KelvraDevice::DeviceCenter::distributedCenter().unregisterDeviceObserver(this, "");
        KelvraDevice::DeviceCenter::distributedCenter().unregisterCommandResponseObserver(this, "");
    }
    // Only attach events record a path; the test waits on it before it can look the device up.
    void deviceChanged(const KelvraDevice::Device& device, int event) override
    {
        if (event == kKVDeviceEventAttached)
            path = device.path();
    }
    // calibrated follows each Calibrate response's error code. measurements gathers only
    // successful Measure responses, so a failed measure leaves the vector empty and the test's
    // wait times out.
    void commandResponse(const KelvraDevice::CommandResponse& response) override
    {
        if (response.command().name() == "Calibrate")
            calibrated = response.errorCode() == 0;
        if (response.command().name() == "Measure" && response.errorCode() == 0)
            for (const KelvraDevice::Measurement& m : response.measurements())
                measurements.push_back(m);
    }
    std::string path;
    bool calibrated = false;
    std::vector<KelvraDevice::Measurement> measurements;
};

// The library's conversion of the spectrum `value` into `colorSpace` under D50, 2 degrees.
Coordinates libraryConversion(SpectralColorValue& value, int colorSpace)
{
    // The spectrum goes in as its 36 library-grid samples, and D50 with observer 0 matches the
    // convertTo call the instrument test compares against, so both routes start from the same
    // data.
    int status = 0;
    KVIlluminantRef d50 = KVIlluminantCreateForStandard(kKVIlluminantD50, &status);
    KVColorSpaceDefinitionRef definition = KVCreateColorSpaceWithSpaceIllumAndObserver(colorSpace, d50, 0, &status);
    KVColorRef source = KVColorCreate(value.librarySamples().constData(), 36, Spectral, 0, &status);
    KVColorRef result = KVConvertColorWithColorSpaceDefinition(source, definition, &status);
    Coordinates out(3, qQNaN());
    KVColorGetCoordinates(result, out.data(), 3, &status);
    KVColorRelease(result);
    KVColorRelease(source);
    KVColorSpaceDefinitionRelease(definition);
    KVIlluminantRelease(d50);
    return out;
}

// Different sizes give infinity, which fails any tolerance. Otherwise the result is the largest
// absolute difference per coordinate, so (50, 1, 2) against (50.004, 1, 1.99) gives 0.01.
double largestDifference(const Coordinates& a, const Coordinates& b)
{
    double largest = a.size() == b.size() ? 0.0 : qInf();
    for (int i = 0; i < qMin(a.size(), b.size()); ++i)
        largest = qMax(largest, qAbs(a.at(i) - b.at(i)));
    return largest;
}

} // namespace

// Lets QTest data columns carry a vector of Rep rows.
Q_DECLARE_METATYPE(std::vector<Rep>)

class TestMeasuredColors : public QObject
{
    Q_OBJECT
private slots:
    // Sets the simulator's time scale to 0.02 once, before any test runs, for the instrument
    // test's waits.
    void initTestCase() { KVSimulatorSetTimeScale(0.02); }
    // After every test all simulated instruments are detached, and the test waits until no
    // simulator work is pending, so one row's device and callbacks cannot reach the next row's
    // recorder.
    void cleanup()
    {
        KVSimulatorDetachAll();
        QTRY_COMPARE(KVSimulatorPendingWork(), 0);
    }

    void spectrumTakesItsMeasuredRange_data();
    void spectrumTakesItsMeasuredRange();
    void librarySamplesOnTheGrid_data();
    void librarySamplesOnTheGrid();
    void shortRangeConvertsLikeItsExtendedSpectrum();
    void spectralFailures();
    void spectralValueCopiesAndReloads();
    void measurementGroupsByIllumination_data();
    void measurementGroupsByIllumination();
    void failedRepresentationStopsTheMeasurement_data();
    void failedRepresentationStopsTheMeasurement();
    void spectrumAlone_data();
    void spectrumAlone();
    void emissiveValuesAreMarkedEmissive();
    void copiesAreDeepAndPatchesClaimTheirValues();
    void colorAddReplacesTheSameSpace();
    void instrumentColorsAreTheLibrarysOfItsSpectrum_data();
    void instrumentColorsAreTheLibrarysOfItsSpectrum();
};

// A range is taken only when the sample count matches it: 380 to 730 by 10 needs 36, 400 to 700 by
// 20 needs 16, and 360 to 780 by 5 needs 85. One sample short gives the count report. A zero step,
// an end before the start, a NaN start or an infinite end give the range report instead.
void TestMeasuredColors::spectrumTakesItsMeasuredRange_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("interval");
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("report");

    QTest::newRow("library grid") << 380.0 << 730.0 << 10.0 << 36 << true << QString();
    QTest::newRow("400 to 700 nm") << 400.0 << 700.0 << 10.0 << 31 << true << QString();
    QTest::newRow("400 to 700 nm in 20 nm steps") << 400.0 << 700.0 << 20.0 << 16 << true << QString();
    QTest::newRow("360 to 780 nm in 5 nm steps") << 360.0 << 780.0 << 5.0 << 85 << true << QString();
    QTest::newRow("one sample short") << 400.0 << 700.0 << 10.0 << 30 << false
                                      << "ERROR SpectralColorValue:921 : SpectralColorValue: Expected 31 coordinates, got 30.";
    QTest::newRow("no step") << 400.0 << 700.0 << 0.0 << 31 << false
                             << "ERROR SpectralColorValue:932 : SpectralColorValue: Invalid spectral range (start=400, end=700, interval=0).";
    QTest::newRow("end before start") << 700.0 << 400.0 << 10.0 << 31 << false
                                      << "ERROR SpectralColorValue:932 : SpectralColorValue: Invalid spectral range (start=700, end=400, interval=10).";
    QTest::newRow("start not a number") << qQNaN() << 700.0 << 10.0 << 31 << false
                                        << "ERROR SpectralColorValue:932 : SpectralColorValue: Invalid spectral range (start=nan, end=700, interval=10).";
    QTest::newRow("infinite end") << 400.0 << qInf() << 10.0 << 31 << false
                                  << "ERROR SpectralColorValue:932 : SpectralColorValue: Invalid spectral range (start=400, end=inf, interval=10).";
}

void TestMeasuredColors::spectrumTakesItsMeasuredRange()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, interval);
    QFETCH(int, samples);
    QFETCH(bool, taken);
    QFETCH(QString, report);
    ReportRecorder recorder;
    // Every sample is 0.5, so only the range and the count decide whether the value takes it.
    Rep rep{"Spectral", std::vector<double>(size_t(samples), 0.5), "M0", start, end, interval};

    SpectralColorValue value;
    // The outcome is read from hasCoordinates and the stored range, together with the report list.
    value.setFromMeasurement(representation(rep));

    QCOMPARE(recorder.take(), report.isEmpty() ? QStringList() : QStringList{report});
    QCOMPARE(value.hasCoordinates(), taken);
    if (taken) {
        QCOMPARE(value.coordinates().size(), samples);
        QCOMPARE(value.sampleCount(), double(samples));
        QCOMPARE(value.startWavelength(), start);
        QCOMPARE(value.interval(), interval);
        QCOMPARE(value.endWavelength(), end);
    } else {
        // A refused representation leaves the value on its range.
        QCOMPARE(value.sampleCount(), 36.0);
        QCOMPARE(value.startWavelength(), 380.0);
        QCOMPARE(value.interval(), 10.0);
        QCOMPARE(value.endWavelength(), 730.0);
    }
}

// Ranges on, inside, off, beyond and at one point of the library grid. 405 to 695 falls between
// grid points, 45 samples from 340 by 10 reach 780 and pass both grid ends, and a single sample at
// 550 must fill all 36 points.
void TestMeasuredColors::librarySamplesOnTheGrid_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("interval");
    QTest::addColumn<int>("samples");

    QTest::newRow("library grid") << 380.0 << 10.0 << 36;
    QTest::newRow("400 to 700 nm") << 400.0 << 10.0 << 31;
    QTest::newRow("5 nm steps") << 400.0 << 5.0 << 61;
    QTest::newRow("20 nm steps") << 400.0 << 20.0 << 16;
    QTest::newRow("off the grid, 405 to 695 nm") << 405.0 << 10.0 << 30;
    QTest::newRow("wider than the grid") << 340.0 << 10.0 << 45;
    QTest::newRow("one sample") << 550.0 << 10.0 << 1;
}

void TestMeasuredColors::librarySamplesOnTheGrid()
{
    QFETCH(double, start);
    QFETCH(double, interval);
    QFETCH(int, samples);
    SpectralColorValue value;
    value.setFromMeasurement(representation(spectrum(ramp, start, interval, samples)));
    QVERIFY(value.hasCoordinates());

    const Coordinates grid = value.librarySamples();

    // A linear ramp resamples to itself; beyond the measured range the nearest sample holds.
    const double first = start;
    // For the single-sample row first and last are both 550, so every grid point expects ramp(550)
    // = 0.55. For the 340 row the clamp never applies, since 340 to 780 covers the whole grid.
    const double last = start + interval * (samples - 1);
    QCOMPARE(grid.size(), 36);
    for (int i = 0; i < 36; ++i) {
        const double nm = 380.0 + 10.0 * i;
        QVERIFY2(qAbs(grid.at(i) - ramp(qBound(first, nm, last))) < 1e-12, qPrintable(QString::number(nm)));
    }
    // The samples stay as measured.
    QCOMPARE(value.coordinates().size(), samples);
}

void TestMeasuredColors::shortRangeConvertsLikeItsExtendedSpectrum()
{
    ReportRecorder recorder;
    // The same reflectance, measured from 400 to 700 nm and from 380 to 730 nm with its end
    // values held beyond 400 and 700 nm.
    std::vector<double> full;
    // Each grid wavelength is clamped to 400..700 before sampling, so 380 and 390 nm take
    // band(400) and 710 to 730 nm take band(700), the same ends the short spectrum gets on the
    // grid.
    for (int i = 0; i < 36; ++i)
        full.push_back(band(qBound(400.0, 380.0 + 10.0 * i, 700.0)));
    SpectralColorValue shortRange;
    SpectralColorValue fullRange;
    shortRange.setFromMeasurement(representation(spectrum(band, 400.0, 10.0, 31)));
    fullRange.setFromMeasurement(representation(spectrum(full, 380.0, 10.0)));

    // Agreement to 1e-9 under both D50 and D65 shows the 31-sample spectrum converts exactly as
    // its extended 36-sample form does.
    for (int illuminant : {int(kKVIlluminantD50), int(kKVIlluminantD65)}) {
        LabColorValue fromShort;
        LabColorValue fromFull;
        QVERIFY(shortRange.convertTo(fromShort, illuminant, 0));
        QVERIFY(fullRange.convertTo(fromFull, illuminant, 0));
        QVERIFY(fromShort.withinTolerance(fromFull, 1e-9));
        QVERIFY(fromShort.a() < -20.0); // green
    }
    RgbColorValue rgb;
    QVERIFY(shortRange.convertToSrgb(rgb));
    // The sRGB of a green band must have green above red.
    QVERIFY(rgb.coordinates().at(1) > rgb.coordinates().at(0));
    // The library colour holds the 36 samples of the library's grid.
    SpectralColorValue reloaded;
    // Reading back through setColorRef what kvUpdate hands to the library yields the grid's
    // samples and its 380 nm start, not the measured 400 nm start.
    reloaded.setColorRef(shortRange.kvUpdate());
    QCOMPARE(reloaded.coordinates(), shortRange.librarySamples());
    QCOMPARE(reloaded.sampleCount(), 36.0);
    QCOMPARE(reloaded.startWavelength(), 380.0);
    QCOMPARE(recorder.take(), QStringList());
}

// Each failing call appends its report, so the expected list follows the calls. First come the
// empty value's space check, convertTo and convertToSrgb, then one convertTo(XYZ) report between
// setDisplayRGB and convertWithTransform, and the refused 31 values. Last come the grey spectrum's
// illuminant 99, observer 7 and NaN sample.
void TestMeasuredColors::spectralFailures()
{
    ReportRecorder recorder;
    SpectralColorValue empty;
    LabColorValue lab;
    RgbColorValue rgb;

    QVERIFY(!empty.checkColorSpace(Lab));
    QVERIFY(!empty.convertTo(lab, kKVIlluminantD50, 0));
    QVERIFY(!empty.convertToSrgb(rgb));
    QColor screen = Qt::black;
    QVERIFY(!empty.setDisplayRGB(0, screen));
    // A failed setDisplayRGB still writes opaque white, 0xffffffff, over the black passed in.
    QCOMPARE(screen.rgba(), 0xffffffffu);
    QVERIFY(!empty.convertWithTransform(nullptr, lab));
    // An empty spectral value expects the 36-sample grid, so 31 values are refused.
    QVERIFY(!empty.setCoordinates(Coordinates(31, 0.5)));

    SpectralColorValue grey;
    QVERIFY(grey.setCoordinates(Coordinates(36, 0.5)));
    QVERIFY(!grey.convertTo(lab, 99, 0));
    QVERIFY(!grey.convertTo(lab, kKVIlluminantD50, 7));
    // A NaN written straight into the stored samples reaches the conversion, which refuses it with
    // an invalid-argument status.
    grey.coordinates()[3] = qQNaN();
    QVERIFY(!grey.convertTo(lab, kKVIlluminantD50, 0));

    const QString convert = QStringLiteral("ERROR SpectralColorValue:315 : SpectralColorValue::convertTo(XYZ) failed. Error=%1");
    QCOMPARE(recorder.take(),
             (QStringList{
                 "ERROR SpectralColorValue:184 : SpectralColorValue::checkColorSpace(): KVColorRef must be Spectral (found colorspace=1).",
                 convert.arg(int(kKVStatusCoordinateCountMismatch)),
                 QStringLiteral("ERROR SpectralColorValue:1054 : SpectralColorValue::convertTo(sRGB): KVConvertSpectralToSrgb() failed. Error=%1.")
                     .arg(int(kKVStatusCoordinateCountMismatch)),
                 convert.arg(int(kKVStatusCoordinateCountMismatch)),
                 "ERROR SpectralColorValue:921 : SpectralColorValue: Expected 36 coordinates, got 31.",
                 convert.arg(int(kKVStatusUnknownIlluminant)),
                 convert.arg(int(kKVStatusUnknownObserver)),
                 convert.arg(int(kKVStatusInvalidArgument)),
             }));
}

// Copying through ColorValue::factory keeps the class and the measured 16-sample, 400-to-700 nm
// range, and the spectral value uses the same profile path as a Lab value.
void TestMeasuredColors::spectralValueCopiesAndReloads()
{
    SpectralColorValue measured;
    measured.setFromMeasurement(representation(spectrum(band, 400.0, 20.0, 16)));
    std::unique_ptr<ColorValue> copy(ColorValue::factory(measured));
    auto* spectral = dynamic_cast<SpectralColorValue*>(copy.get());
    QVERIFY(spectral);
    QCOMPARE(spectral->coordinates(), measured.coordinates());
    QCOMPARE(spectral->sampleCount(), 16.0);
    QCOMPARE(spectral->startWavelength(), 400.0);
    QCOMPARE(spectral->interval(), 20.0);
    QCOMPARE(spectral->endWavelength(), 700.0);
    QCOMPARE(spectral->profilePath(), LabColorValue().profilePath());
}

// Per row come the mode of each element in order, the spaces each holds, the lux on every element
// (-1 where none is measured) and the notices. M0 to M3 give modes 0 to 3, an emissive measurement
// without illumination gives 6 and ambient gives 5. Elements follow the order in which conditions
// first appear (M3 before M1). Unknown or empty illumination in reflective mode is dropped
// silently, LUX sets lux without adding a colour, and an unknown mode gives one notice per
// representation.
void TestMeasuredColors::measurementGroupsByIllumination_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<std::vector<Rep>>("reps");
    QTest::addColumn<Coordinates>("modes");
    QTest::addColumn<QVector<Coordinates>>("spaces");
    QTest::addColumn<double>("lux");
    QTest::addColumn<QStringList>("notices");

    const std::vector<double> lab{52.0, -30.0, 12.0};
    const std::vector<double> xyz{18.0, 20.0, 15.0};
    const std::vector<double> yxy{0.35, 0.3, 20.0};
    const Rep m0Spectrum = spectrum(band, 380.0, 10.0, 36, "M0");
    const Rep m2Spectrum = spectrum(band, 380.0, 10.0, 36, "M2");

    QTest::newRow("emissive: one value of every space")
        << "Emissive"
        << std::vector<Rep>{spectrum(band, 380.0, 10.0, 36, ""), {"XYZ", xyz}, {"Lab", lab}, {"yxY", yxy}}
        << Coordinates{6} << QVector<Coordinates>{{Spectral, XYZ, Lab, Yxy}} << -1.0 << QStringList();
    QTest::newRow("reflective M0 and M2")
        << "Reflective"
        << std::vector<Rep>{m0Spectrum, m2Spectrum, {"Lab", lab, "M0"}, {"Lab", lab, "M2"}}
        << Coordinates{0, 2} << QVector<Coordinates>{{Spectral, Lab}, {Spectral, Lab}} << -1.0 << QStringList();
    QTest::newRow("OBC M1 and M3")
        << "OBC" << std::vector<Rep>{{"Lab", lab, "M3"}, {"Lab", lab, "M1"}}
        << Coordinates{3, 1} << QVector<Coordinates>{{Lab}, {Lab}} << -1.0 << QStringList();
    QTest::newRow("ambient with a light level")
        << "Ambient" << std::vector<Rep>{spectrum(band, 380.0, 10.0, 36, ""), {"LUX", {812.5}}}
        << Coordinates{5} << QVector<Coordinates>{{Spectral}} << 812.5 << QStringList();
    QTest::newRow("400 to 700 nm accepted")
        << "Reflective" << std::vector<Rep>{spectrum(band, 400.0, 10.0, 31, "M0"), {"Lab", lab, "M0"}}
        << Coordinates{0} << QVector<Coordinates>{{Spectral, Lab}} << -1.0 << QStringList();
    QTest::newRow("unknown illumination skipped")
        << "Reflective" << std::vector<Rep>{{"Lab", lab, "M7"}, {"Lab", lab, ""}, {"Lab", lab, "M0"}}
        << Coordinates{0} << QVector<Coordinates>{{Lab}} << -1.0 << QStringList();
    QTest::newRow("unknown measurement mode")
        << "Transmissive" << std::vector<Rep>{{"Lab", lab, "M0"}, {"XYZ", xyz, "M0"}}
        << Coordinates{} << QVector<Coordinates>{} << -1.0
        << QStringList{"Unable to create MeasureColorValue from KVD Measurement for illumination mode [Transmissive]",
                       "Unable to create MeasureColorValue from KVD Measurement for illumination mode [Transmissive]"};
    QTest::newRow("no representations") << "Reflective" << std::vector<Rep>{} << Coordinates{}
                                        << QVector<Coordinates>{} << -1.0 << QStringList();
}

void TestMeasuredColors::measurementGroupsByIllumination()
{
    QFETCH(QString, mode);
    QFETCH(std::vector<Rep>, reps);
    QFETCH(Coordinates, modes);
    QFETCH(QVector<Coordinates>, spaces);
    QFETCH(double, lux);
    QFETCH(QStringList, notices);
    ReportRecorder recorder;

    MeasuredColor measured;
    // True for every row, even when the unknown mode leaves the colour empty.
    QVERIFY(measured.setMeasuredColorValues(measurement(mode.toUtf8().constData(), reps)));

    QCOMPARE(recorder.take(), notices);
    QCOMPARE(measured.size(), modes.size());
    for (int i = 0; i < measured.size(); ++i) {
        QCOMPARE(double(measured.at(i)->illuminationMode), modes.at(i));
        QCOMPARE(spacesOf(measured.at(i)), spaces.at(i));
        QCOMPARE(measured.at(i)->lux, lux);
        // Values of a measured colour not given to a patch belong to none.
        QVERIFY(measured.at(i)->patch == nullptr);
        MeasuredColorValue* found = nullptr;
        QVERIFY(measured.find(measured.at(i)->illuminationMode, &found));
        QCOMPARE(found, measured.at(i));
    }
    MeasuredColorValue* missing = nullptr;
    // No element has NoMode, and a failed find leaves the pointer as it was.
    QVERIFY(!measured.find(MeasuredColorValue::NoMode, &missing));
    QVERIFY(missing == nullptr);

    // Every measured spectrum converts, whatever its range.
    for (const MeasuredColorValue* value : measured) {
        ColorValue* color = nullptr;
        if (value->colors.find(Spectral, &color)) {
            LabColorValue lab;
            QVERIFY(static_cast<SpectralColorValue*>(color)->convertTo(lab, kKVIlluminantD50, 0));
            QVERIFY(lab.a() < -20.0);
        }
    }
    QCOMPARE(recorder.take(), QStringList());
}

// After a failing representation the measurement stops: earlier elements stay and later
// representations are not read. Reports run from the value's own report, if it has one, through a
// notice to the cannotConvert report. RGB and Density both fail in the factory with the same
// report, and a LUX without a value has no report of its own.
void TestMeasuredColors::failedRepresentationStopsTheMeasurement_data()
{
    QTest::addColumn<std::vector<Rep>>("reps");
    QTest::addColumn<QVector<Coordinates>>("kept");
    QTest::addColumn<QStringList>("reports");

    const std::vector<double> lab{52.0, -30.0, 12.0};
    const QString space29 = QStringLiteral("ERROR ColorValue:682 : ColorValue::factoryHelper(): Create class failed for colorspace 29.");
    const QString notice29 = QStringLiteral("Unable to create color value from colorspace [29]");

    QTest::newRow("unknown colour space into an existing element")
        << std::vector<Rep>{{"Lab", lab, "M0"}, {"RGB", {10.0, 20.0, 30.0}, "M0"}, {"XYZ", {1.0, 2.0, 3.0}, "M0"}}
        << QVector<Coordinates>{{Lab}} << QStringList{space29, notice29, cannotConvert(271)};
    QTest::newRow("unknown colour space first")
        << std::vector<Rep>{{"Density", {1.2}, "M0"}, {"Lab", lab, "M0"}} << QVector<Coordinates>{}
        << QStringList{space29, notice29, cannotConvert(260)};
    QTest::newRow("spectrum that does not fill its range")
        << std::vector<Rep>{{"Lab", lab, "M2"}, {"Spectral", std::vector<double>(30, 0.5), "M0", 400.0, 700.0, 10.0}}
        << QVector<Coordinates>{{Lab}}
        << QStringList{"ERROR SpectralColorValue:921 : SpectralColorValue: Expected 31 coordinates, got 30.",
                       fromColorValue(), cannotConvert(260)};
    QTest::newRow("Lab of two values")
        << std::vector<Rep>{{"Lab", {52.0, -30.0}, "M0"}} << QVector<Coordinates>{}
        << QStringList{"ERROR LabColorValue:205 : LabColorValue: Expected 3 coordinates, got 2.", fromColorValue(),
                       cannotConvert(260)};
    QTest::newRow("light level without a value")
        << std::vector<Rep>{{"Lab", lab, "M0"}, {"LUX", {}, "M0"}} << QVector<Coordinates>{{Lab}}
        << QStringList{fromColorValue(), cannotConvert(271)};
}

void TestMeasuredColors::failedRepresentationStopsTheMeasurement()
{
    QFETCH(std::vector<Rep>, reps);
    QFETCH(QVector<Coordinates>, kept);
    QFETCH(QStringList, reports);
    ReportRecorder recorder;

    MeasuredColor measured;
    // Every row fails, and what was built before the failure is kept, not rolled back.
    QVERIFY(!measured.setMeasuredColorValues(measurement("Reflective", reps)));

    QCOMPARE(recorder.take(), reports);
    QCOMPARE(measured.size(), kept.size());
    for (int i = 0; i < measured.size(); ++i)
        QCOMPARE(spacesOf(measured.at(i)), kept.at(i));
}

// The spectrum the measuring flow reads, taken alone: the one the measured colour would hold
// under the first of the wanted conditions that has one, stopping where the measured colour
// stops on a spectrum; representations it does not read are not looked at.
void TestMeasuredColors::spectrumAlone_data()
{
    // Rows trace the choice. With no M0 spectrum the third wanted condition, M3, supplies 0.4, and
    // asking M2 first picks its 0.5 over M0's 0.2. Two M0 spectra leave the later 0.6, and a
    // refused spectrum after an M0 one still returns 0.2 along with the reports. A two-value Lab
    // and a Density before the spectrum raise nothing.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<std::vector<Rep>>("reps");
    QTest::addColumn<Coordinates>("wanted");
    QTest::addColumn<int>("used");
    QTest::addColumn<Coordinates>("samples");
    QTest::addColumn<QStringList>("reports");

    // A constant 36-sample spectrum on the library grid, whose value shows which representation
    // was returned.
    const auto flat = [](double value, const char* illumination) {
        return spectrum(std::vector<double>(36, value), 380.0, 10.0, illumination);
    };
    const Rep unfilled{"Spectral", std::vector<double>(30, 0.5), "M0", 400.0, 700.0, 10.0};
    const QString expected31 = QStringLiteral("ERROR SpectralColorValue:921 : SpectralColorValue: Expected 31 coordinates, got 30.");
    // As the flow asks: the chosen condition, then M0, then M3.
    const Coordinates m0m3{MeasuredColorValue::M0, MeasuredColorValue::M0, MeasuredColorValue::M3};

    QTest::newRow("M0 among other spaces")
        << "Reflective" << std::vector<Rep>{{"Lab", {52.0, -30.0, 12.0}, "M0"}, flat(0.2, "M0"), flat(0.4, "M3")}
        << m0m3 << 0 << Coordinates(36, 0.2) << QStringList();
    QTest::newRow("M3 without M0") << "Reflective" << std::vector<Rep>{flat(0.3, "M1"), flat(0.4, "M3")} << m0m3
                                   << 3 << Coordinates(36, 0.4) << QStringList();
    QTest::newRow("chosen condition first")
        << "Reflective" << std::vector<Rep>{flat(0.2, "M0"), flat(0.5, "M2")}
        << Coordinates{MeasuredColorValue::M2, MeasuredColorValue::M0, MeasuredColorValue::M3} << 2
        << Coordinates(36, 0.5) << QStringList();
    QTest::newRow("a later spectrum of the condition replaces the earlier")
        << "Reflective" << std::vector<Rep>{flat(0.2, "M0"), flat(0.6, "M0")} << m0m3 << 0 << Coordinates(36, 0.6)
        << QStringList();
    QTest::newRow("a refused spectrum stops, what came before stays")
        << "Reflective" << std::vector<Rep>{flat(0.2, "M0"), unfilled, flat(0.4, "M3")} << m0m3 << 0
        << Coordinates(36, 0.2) << QStringList{expected31, fromColorValue(), cannotConvert(271)};
    QTest::newRow("a refused spectrum first")
        << "Reflective" << std::vector<Rep>{unfilled, flat(0.4, "M3")} << m0m3 << -1 << Coordinates()
        << QStringList{expected31, fromColorValue(), cannotConvert(260)};
    QTest::newRow("what is not read is not checked")
        << "Reflective" << std::vector<Rep>{{"Lab", {52.0, -30.0}, "M0"}, {"Density", {1.2}, "M0"}, flat(0.2, "M0")}
        << m0m3 << 0 << Coordinates(36, 0.2) << QStringList();
    QTest::newRow("none under the conditions")
        << "Reflective" << std::vector<Rep>{flat(0.2, "M1"), {"Lab", {52.0, -30.0, 12.0}, "M0"}} << m0m3 << -1
        << Coordinates() << QStringList();
    QTest::newRow("unknown measurement mode")
        << "Transmissive" << std::vector<Rep>{flat(0.2, "M0")} << m0m3 << -1 << Coordinates()
        << QStringList{"Unable to create MeasureColorValue from KVD Measurement for illumination mode [Transmissive]"};
}

void TestMeasuredColors::spectrumAlone()
{
    QFETCH(QString, mode);
    QFETCH(std::vector<Rep>, reps);
    QFETCH(Coordinates, wanted);
    QFETCH(int, used);
    QFETCH(Coordinates, samples);
    QFETCH(QStringList, reports);
    ReportRecorder recorder;

    // -7 is an out value no row expects, so the check shows condition is left untouched when
    // nothing is found.
    int condition = -7;
    // The three wanted conditions travel through the Coordinates column and are turned back into
    // int here.
    const std::unique_ptr<SpectralColorValue> value = MeasuredColor::spectrumOf(
        measurement(mode.toUtf8().constData(), reps), {int(wanted.at(0)), int(wanted.at(1)), int(wanted.at(2))},
        &condition);

    QCOMPARE(recorder.take(), reports);
    QCOMPARE(value != nullptr, used >= 0);
    QCOMPARE(condition, used >= 0 ? used : -7);
    if (value) {
        QCOMPARE(value->coordinates(), samples);
        // Every returned spectrum here is one of the flat grid spectra, hence the 380 nm start.
        QCOMPARE(value->startWavelength(), 380.0);
    }
}

void TestMeasuredColors::emissiveValuesAreMarkedEmissive()
{
    ReportRecorder recorder;
    MeasuredColor measured;
    QVERIFY(measured.setMeasuredColorValues(
        measurement("Emissive", {spectrum(band, 380.0, 10.0, 36, ""), {"XYZ", {18.0, 20.0, 15.0}}})));
    // Without illumination an emissive measurement gives one element, and every colour in it,
    // spectrum and XYZ alike, must be flagged emissive in its library colour.
    QCOMPARE(measured.size(), 1);
    for (ColorValue* value : measured.first()->colors)
        QCOMPARE(KVColorGetEmmisive(value->kvUpdate(), nullptr), 1);

    // An unreadable measurement is reported, not thrown.
    MeasuredColor none;
    QVERIFY(!none.setMeasuredColorValues(KelvraDevice::Measurement()));
    // A default Measurement gives exactly one report, makes the call return false and adds no
    // element.
    QCOMPARE(recorder.take().size(), 1);
    QVERIFY(none.isEmpty());
}

void TestMeasuredColors::copiesAreDeepAndPatchesClaimTheirValues()
{
    MeasuredColor measured;
    // Two elements result, M0 and M3, each with one spectrum; the LUX sets M3's lux to 300 without
    // adding a colour.
    QVERIFY(measured.setMeasuredColorValues(measurement(
        "Reflective", {spectrum(band, 400.0, 10.0, 31, "M0"), spectrum(band, 400.0, 10.0, 31, "M3"),
                       {"LUX", {300.0}, "M3"}})));
    QCOMPARE(measured.size(), 2);

    Patch patch;
    // Patch is a QObject with an sgShowPatchViewerDialog(int) signal, and its index starts at -1.
    QCOMPARE(QString::fromLatin1(patch.metaObject()->className()), QStringLiteral("KVCT::Patch"));
    QVERIFY(patch.metaObject()->indexOfSignal("sgShowPatchViewerDialog(int)") >= 0);
    QCOMPARE(patch.index, -1);
    // setMeasuredColor copies each element and its colours and points the copies at the patch,
    // while the originals stay without one.
    QVERIFY(patch.setMeasuredColor(measured));
    QVERIFY(patch.setMeasuredColor(measured)); // replaces, does not add

    QCOMPARE(patch.measuredColor.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const MeasuredColorValue* original = measured.at(i);
        const MeasuredColorValue* copy = patch.measuredColor.at(i);
        QVERIFY(copy != original);
        QCOMPARE(copy->illuminationMode, original->illuminationMode);
        QCOMPARE(copy->lux, original->lux);
        QCOMPARE(copy->patch, &patch);
        QCOMPARE(original->patch, nullptr);
        QCOMPARE(copy->colors.size(), 1);
        QVERIFY(copy->colors.first() != original->colors.first());
        QCOMPARE(copy->colors.first()->patch(), &patch);
        QCOMPARE(copy->colors.first()->coordinates(), original->colors.first()->coordinates());
        QCOMPARE(static_cast<const SpectralColorValue*>(copy->colors.first())->startWavelength(), 400.0);
    }
    MeasuredColorValue* m3 = nullptr;
    // measuredColorValue finds the patch's element by mode; M1 was never measured, so it fails.
    QVERIFY(patch.measuredColorValue(MeasuredColorValue::M3, &m3));
    QCOMPARE(m3->lux, 300.0);
    QVERIFY(!patch.measuredColorValue(MeasuredColorValue::M1, &m3));

    // A copy of an element starts without a patch; assigning the list replaces its elements.
    MeasuredColorValue detached(*m3);
    QVERIFY(detached.patch == nullptr);
    QVERIFY(detached.colors.first()->patch() == nullptr);
    MeasuredColor assigned;
    // Assigning the patch's list and then measured ends with two fresh copies, not four.
    assigned = patch.measuredColor;
    assigned = measured;
    QCOMPARE(assigned.size(), 2);
    QVERIFY(assigned.first() != measured.first());
}

void TestMeasuredColors::colorAddReplacesTheSameSpace()
{
    Color color;
    // Color owns what it is given: a null value is refused, and a second Lab takes the first one's
    // place at index 0.
    QVERIFY(!color.add(nullptr));
    auto* first = new LabColorValue;
    auto* xyz = new XYZColorValue;
    auto* second = new LabColorValue;
    QVERIFY(second->setCoordinates({40.0, 1.0, 2.0}));
    QVERIFY(color.add(first));
    QVERIFY(color.add(xyz));
    QVERIFY(color.add(second)); // deletes `first`
    QCOMPARE(color.size(), 2);
    QCOMPARE(color.at(0), second);
    QCOMPARE(color.at(1), xyz);
    ColorValue* found = nullptr;
    QVERIFY(color.find(Lab, &found));
    QCOMPARE(found, second);
    QVERIFY(!color.find(Spectral, &found));

    // Copying a Color copies its values, so the copy's Lab is a new object with the same
    // coordinates.
    Color copy(color);
    QCOMPARE(copy.size(), 2);
    QVERIFY(copy.at(0) != second);
    QCOMPARE(copy.at(0)->coordinates(), second->coordinates());
    copy.clear();
    QVERIFY(copy.isEmpty());
}

// Lab targets for the simulated sample, from saturated colours to dark grey and near white.
void TestMeasuredColors::instrumentColorsAreTheLibrarysOfItsSpectrum_data()
{
    QTest::addColumn<Coordinates>("sample");
    QTest::newRow("saturated blue") << Coordinates{35.0, 20.0, -60.0};
    QTest::newRow("saturated green") << Coordinates{55.0, -60.0, 35.0};
    QTest::newRow("orange") << Coordinates{65.0, 40.0, 60.0};
    QTest::newRow("dark grey") << Coordinates{20.0, 0.0, 0.0};
    QTest::newRow("paper white") << Coordinates{95.0, 1.0, -4.0};
}

void TestMeasuredColors::instrumentColorsAreTheLibrarysOfItsSpectrum()
{
    QFETCH(Coordinates, sample);
    // The steps must run in this order. The recorder registers before attaching so the attach
    // event is seen, then the device is calibrated on the plate and its response awaited. After
    // that it is taken off the plate, given the sample's Lab and measured with a button press.
    // Each QTRY waits for the centre's callbacks.
    MeasureRecorder recorder;
    const int id = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Standard);
    QTRY_VERIFY(!recorder.path.empty());
    QCOMPARE(KVSimulatorSetOnPlate(id, true), int(kKVSimOk));
    KelvraDevice::DeviceCenter::distributedCenter().deviceByPath(recorder.path)->sendCommand(KelvraDevice::Command("Calibrate"));
    QTRY_VERIFY(recorder.calibrated);
    QCOMPARE(KVSimulatorSetOnPlate(id, false), int(kKVSimOk));
    QCOMPARE(KVSimulatorSetSampleLab(id, sample[0], sample[1], sample[2]), int(kKVSimOk));
    QCOMPARE(KVSimulatorPressButton(id), int(kKVSimOk));
    // The single press must yield exactly one successful measurement.
    QTRY_COMPARE(recorder.measurements.size(), size_t(1));

    MeasuredColor measured;
    QVERIFY(measured.setMeasuredColorValues(recorder.measurements.front()));
    MeasuredColorValue* m0 = nullptr;
    QVERIFY(measured.find(MeasuredColorValue::M0, &m0));
    ColorValue* spectral = nullptr;
    ColorValue* reportedLab = nullptr;
    ColorValue* reportedXyz = nullptr;
    ColorValue* reportedYxy = nullptr;
    QVERIFY(m0->colors.find(Spectral, &spectral));
    QVERIFY(m0->colors.find(Lab, &reportedLab));
    QVERIFY(m0->colors.find(XYZ, &reportedXyz));
    QVERIFY(m0->colors.find(Yxy, &reportedYxy));
    auto* spectrumValue = static_cast<SpectralColorValue*>(spectral);

    // The page's conversion of the measured spectrum gives the instrument's own Lab.
    LabColorValue converted;
    // Converted with D50 and observer 0, the spectrum must match the instrument's Lab within 0.01
    // and the requested sample within 0.1.
    QVERIFY(spectrumValue->convertTo(converted, kKVIlluminantD50, 0));
    const double labDifference = largestDifference(converted.coordinates(), reportedLab->coordinates());
    QVERIFY2(labDifference < 0.01, qPrintable(QString::number(labDifference)));
    QVERIFY(largestDifference(converted.coordinates(), sample) < 0.1);
    // So do its XYZ and Yxy.
    QVERIFY(largestDifference(libraryConversion(*spectrumValue, XYZ), reportedXyz->coordinates()) < 1e-6);
    // Like the XYZ above, Yxy goes through libraryConversion on the same grid samples, so it must
    // agree to 1e-6, far tighter than the Lab check.
    QVERIFY(largestDifference(libraryConversion(*spectrumValue, Yxy), reportedYxy->coordinates()) < 1e-6);
}

QTEST_MAIN(TestMeasuredColors)
#include "tst_measuredcolors.moc"
