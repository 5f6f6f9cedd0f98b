// Colour objects, illuminants, conversions through colour-space definitions and colour
// differences of the colour-science library.

#include "CieTables.h"
#include "ColordTables.h"
#include "Tintora.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Owns one colour handle and releases it when the holder leaves scope, so a failing QCOMPARE or
// QVERIFY, which returns early, still frees it.
struct ColorHolder
{
    // Stays null when creation failed; the test that releases a colour by hand clears this first
    // so the destructor does not release it a second time.
    KVColorRef ref = nullptr;
    ~ColorHolder() { KVColorRelease(ref); }
};

// Makes a Lab colour with no options. It exits the whole run through qFatal on failure, because
// later steps would only dereference a null handle.
KVColorRef lab(double L, double a, double b)
{
    const double v[3] = {L, a, b};
    int status = -1;
    KVColorRef c = KVColorCreate(v, 3, kKVColorSpaceLab, 0, &status);
    if (status != 0)
        qFatal("KVColorCreate failed: %d", status);
    return c;
}

// Reads all coordinates of `c` into a vector. A failed count returns a negative value; std::max
// turns that into an empty vector. The status of the read is not checked, so callers compare sizes
// instead.
std::vector<double> coordinatesOf(KVColorRef c)
{
    int status = -1;
    const int n = KVColorGetNumberOfCoordinates(c, &status);
    std::vector<double> v(static_cast<size_t>(std::max(n, 0)));
    KVColorGetCoordinates(c, v.data(), n, &status);
    return v;
}

// Converts `color` under (space, illuminant, observer); empty when anything failed.
std::vector<double> convert(KVColorRef color, int space, int illuminant, int observer, int* statusOut = nullptr)
{
    // Status is preset to a non-zero value so that only a library call that writes 0 counts as
    // success.
    int status = -1;
    KVIlluminantRef ill = KVIlluminantCreateForStandard(illuminant, &status);
    // Nothing has been created yet, so returning here needs no release.
    if (status != 0) {
        if (statusOut)
            *statusOut = status;
        return {};
    }
    KVColorSpaceDefinitionRef def = KVCreateColorSpaceWithSpaceIllumAndObserver(space, ill, observer, &status);
    std::vector<double> out;
    if (status == 0) {
        // Only reached with a valid definition; the colour itself is checked by the library, and a
        // null one fails with a status.
        KVColorRef result = KVConvertColorWithColorSpaceDefinition(color, def, &status);
        if (status == 0)
            out = coordinatesOf(result);
        // Runs whether or not the conversion succeeded; the result is never kept past this point.
        KVColorRelease(result);
    }
    // Reports the last status written, so on failure a caller sees the step that failed: the
    // definition or the conversion.
    if (statusOut)
        *statusOut = status;
    // The definition and illuminant are released on every path past the illuminant, in reverse
    // order of creation.
    KVColorSpaceDefinitionRelease(def);
    KVIlluminantRelease(ill);
    return out;
}

// Builds a flat reflectance of 36 samples, the library's spectral coordinate count (380..730 nm at
// 10 nm). The status is ignored, so a failure gives a null handle and shows up in the callers'
// size checks.
KVColorRef spectral(double value)
{
    std::vector<double> r(36, value);
    int status = -1;
    return KVColorCreate(r.data(), 36, kKVColorSpaceSpectral, 0, &status);
}

// Reflectances as functions of the wavelength in nm, for the exact 5 nm summation.
struct Reflectance
{
    // Used only in failure messages, so a row that fails names the curve that caused it.
    QString name;
    // Takes a wavelength in nm and gives a reflectance; exactLab calls it every 5 nm and
    // libraryLab every 10 nm.
    std::function<double(double)> at;
};

// A smooth band: a Gaussian peak at `centre` nm with standard deviation `width` nm.
Reflectance band(double centre, double width)
{
    // The curve rises from a floor of 0.05 to 0.9 at `centre`. For example, one `width` away, d =
    // 1 and the value is 0.05 + 0.85 * exp(-0.5) ≈ 0.566.
    return {QStringLiteral("band %1 nm, %2 nm wide").arg(centre).arg(width), [=](double nm) {
                const double d = (nm - centre) / width;
                return 0.05 + 0.85 * std::exp(-0.5 * d * d);
            }};
}

// A smooth step from 0.04 to 0.86 (or back) around `centre` nm, over some 60 nm.
Reflectance edge(double centre, double scale, bool rising)
{
    return {QStringLiteral("%1 edge %2 nm").arg(rising ? "rising" : "falling").arg(centre), [=](double nm) {
                // A logistic in wavelength; at `centre` it is 0.5, so the reflectance is 0.45.
                // With scale 15, 30 nm above centre gives up ≈ 0.881 and a rising edge of about
                // 0.762.
                const double up = 1.0 / (1.0 + std::exp(-(nm - centre) / scale));
                return 0.04 + 0.82 * (rising ? up : 1.0 - up);
            }};
}

// The 5 nm relative powers of the standard illuminants that have a CIE table, from 360 nm.
const double* cieTable(int illuminant)
{
    // Ordered F1..F12 so that the difference from kKVIlluminantF1 is the array index; the F types
    // are consecutive, from F2 = 11 to F11 = 20.
    static const double* const kFluorescent[12] = {
        cie::kIlluminantF1, cie::kIlluminantF2, cie::kIlluminantF3, cie::kIlluminantF4,
        cie::kIlluminantF5, cie::kIlluminantF6, cie::kIlluminantF7, cie::kIlluminantF8,
        cie::kIlluminantF9, cie::kIlluminantF10, cie::kIlluminantF11, cie::kIlluminantF12};
    // Precondition: only D50, D55, D65, A, E and F1..F12 may be passed. Any other type reaches the
    // default with an index outside the array.
    switch (illuminant) {
    case kKVIlluminantD50: return cie::kIlluminantD50;
    case kKVIlluminantD55: return cie::kIlluminantD55;
    case kKVIlluminantD65: return cie::kIlluminantD65;
    case kKVIlluminantA: return cie::kIlluminantA;
    case kKVIlluminantE: return cie::kIlluminantE;
    default: return kFluorescent[illuminant - kKVIlluminantF1];
    }
}

// CIELAB of `reflectance` by the CIE's 5 nm summation from 360 to 780 nm, straight from the
// tables, under `power` with `observer`. With `held`, the reflectance outside the 380..730 nm
// an instrument measures is its value at the nearer end, as the samples tell it.
std::vector<double> exactLab(const std::function<double(double)>& reflectance, const double* power, int observer,
                             bool held)
{
    // xyz accumulates reflectance times power times the matching function. white is the same sum
    // with a reflectance of 1, so dividing by it takes the place of a normalising constant.
    double xyz[3] = {0, 0, 0};
    double white[3] = {0, 0, 0};
    // The observer picks the row: 0 for the 1931 2 degree functions, 1 for the 1964 10 degree
    // ones.
    const double* cmf[2][3] = {{cie::kCie1931X, cie::kCie1931Y, cie::kCie1931Z},
                               {cie::kCie1964X, cie::kCie1964Y, cie::kCie1964Z}};
    // Each table sample j is the wavelength 360 + 5j nm.
    for (int j = 0; j < cie::kCieSampleCount; ++j) {
        const double nm = 360.0 + 5.0 * j;
        // With `held`, a wavelength below 380 reads the value at 380 and one above 730 reads the
        // value at 730. This matches what the library gets from its 36 samples.
        const double r = reflectance(held ? std::min(std::max(nm, 380.0), 730.0) : nm);
        for (int axis = 0; axis < 3; ++axis) {
            xyz[axis] += r * power[j] * cmf[observer][axis][j];
            white[axis] += power[j] * cmf[observer][axis][j];
        }
    }
    // The CIE Lab function with epsilon 216/24389 and kappa 24389/27. Below epsilon the linear
    // branch keeps very dark values finite and continuous with the cube root.
    const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    // For a perfect reflector each ratio is 1 and f(1) = 1, so L* = 100 and a* = b* = 0.
    const double fx = f(xyz[0] / white[0]);
    const double fy = f(xyz[1] / white[1]);
    const double fz = f(xyz[2] / white[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// CIELAB of the 36 samples of `reflectance` (380..730 nm) by the library.
std::vector<double> libraryLab(const std::function<double(double)>& reflectance, int illuminant, int observer)
{
    // Samples the curve at 380, 390, ..., 730 nm, the same 36 points as the spectral colour's
    // coordinates.
    std::vector<double> samples;
    for (int i = 0; i < 36; ++i)
        samples.push_back(reflectance(380.0 + 10.0 * i));
    int status = -1;
    ColorHolder color{KVColorCreate(samples.data(), 36, kKVColorSpaceSpectral, 0, &status)};
    // An empty vector on any failure; the callers assert a size of 3 before indexing.
    return status == 0 ? convert(color.ref, kKVColorSpaceLab, illuminant, observer) : std::vector<double>{};
}

// CIE 1976 difference: the Euclidean distance in Lab. For example, (10, 5, -3) and (12, 4, -1)
// give sqrt(4 + 1 + 4) = 3. Both vectors must hold at least three values.
double deltaE76(const std::vector<double>& p, const std::vector<double>& q)
{
    return std::sqrt(std::pow(p[0] - q[0], 2) + std::pow(p[1] - q[1], 2) + std::pow(p[2] - q[2], 2));
}

} // namespace

// Registers Reflectance with Qt's metatype system so a QTest data column can hold it and QFETCH
// can copy it out.
Q_DECLARE_METATYPE(Reflectance)

class TestColorScience : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls each _data slot first and then runs the slot of the same name once for each row
    // that it added.
    void coordinateCount_data();
    void coordinateCount();
    void colorCreateRejectsBadInput_data();
    void colorCreateRejectsBadInput();
    void colorCopyUserMapsAndLocations();
    void nullHandlesGiveStatus();
    void standardIlluminants_data();
    void standardIlluminants();
    void perfectReflectorIsWhite_data();
    void perfectReflectorIsWhite();
    void d50WhitePointByWeighting();
    void spectraAgainstExactSummation_data();
    void spectraAgainstExactSummation();
    void spectraOfNarrowOrFlatReflectances_data();
    void spectraOfNarrowOrFlatReflectances();
    void violetEndOfASaturatedBlue();
    void cieTablesAreColordData_data();
    void cieTablesAreColordData();
    void daylightBelow380nm();
    void conversions_data();
    void conversions();
    void emissiveXyzToSrgbAgainstWhitePoint();
    void customIlluminantFromSpectrum();
    void conversionFailures();
    void deltaE2000_data();
    void deltaE2000();
    void deltaE94AndCmc_data();
    void deltaE94AndCmc();
    void deltaEFailures();
    void strings();
};

void TestColorScience::coordinateCount_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("status");
    // The raw integers are the library's space numbers; 0 and 1 are the same values as
    // kKVColorSpaceXYZ and kKVColorSpaceLab used elsewhere.
    QTest::newRow("XYZ") << 0 << 3 << 0;
    QTest::newRow("Lab") << 1 << 3 << 0;
    QTest::newRow("Yxy") << 4 << 3 << 0;
    QTest::newRow("RGB") << 5 << 3 << 0;
    QTest::newRow("CMYK") << 9 << 4 << 0;
    QTest::newRow("Spectral") << 12 << 36 << 0;
    // CMYK plus n extra channels has 4 + n coordinates: 13 gives 5 and 16 gives 8.
    QTest::newRow("CMYK+1") << 13 << 5 << 0;
    QTest::newRow("CMYK+4") << 16 << 8 << 0;
    QTest::newRow("LCh") << 17 << 3 << 0;
    // A space with no coordinates is valid: the count is 0 with status 0, unlike an unknown space.
    QTest::newRow("None") << 29 << 0 << 0;
    // 3 is a gap in the numbering. It and a negative value both give -1 together with the
    // unsupported status.
    QTest::newRow("3 unknown") << 3 << -1 << int(kKVStatusUnsupportedColorSpace);
    QTest::newRow("negative") << -1 << -1 << int(kKVStatusUnsupportedColorSpace);
}

void TestColorScience::coordinateCount()
{
    QFETCH(int, space);
    QFETCH(int, count);
    QFETCH(int, status);
    int s = -1;
    QCOMPARE(KVColorSpaceCoordinateCount(space, &s), count);
    QCOMPARE(s, status);
}

void TestColorScience::colorCreateRejectsBadInput_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("options");
    QTest::addColumn<double>("first");
    QTest::addColumn<int>("status");
    // Each row changes one input from a valid Lab call (3 values, space 1, options 0), so each
    // status can only come from that one change.
    QTest::newRow("too few") << 2 << 1 << 0 << 50.0 << int(kKVStatusCoordinateCountMismatch);
    QTest::newRow("too many for CMYK") << 5 << 9 << 0 << 50.0 << int(kKVStatusCoordinateCountMismatch);
    QTest::newRow("unknown space") << 3 << 6 << 0 << 50.0 << int(kKVStatusUnsupportedColorSpace);
    QTest::newRow("options") << 3 << 1 << 1 << 50.0 << int(kKVStatusInvalidArgument);
    QTest::newRow("NaN") << 3 << 1 << 0 << std::nan("") << int(kKVStatusInvalidArgument);
    // HUGE_VAL is positive infinity, which is rejected like NaN.
    QTest::newRow("infinite") << 3 << 1 << 0 << HUGE_VAL << int(kKVStatusInvalidArgument);
}

void TestColorScience::colorCreateRejectsBadInput()
{
    QFETCH(int, count);
    QFETCH(int, space);
    QFETCH(int, options);
    QFETCH(double, first);
    QFETCH(int, status);
    // Eight values cover the largest count any row passes; only the first one varies.
    const double v[8] = {first, 1, 2, 3, 4, 5, 6, 7};
    // Preset to 0, so the check below only passes if the library wrote the error status.
    int s = 0;
    QVERIFY(!KVColorCreate(v, count, space, options, &s));
    QCOMPARE(s, status);
    s = 0;
    // Runs for every row: null coordinate data is refused with its own status, whatever the count.
    QVERIFY(!KVColorCreate(nullptr, 3, 1, 0, &s));
    QCOMPARE(s, int(kKVStatusNullArgument));
}

void TestColorScience::colorCopyUserMapsAndLocations()
{
    ColorHolder c{lab(50, 10, -10)};
    int s = -1;
    KVColorSetEmmisive(c.ref, 1, &s);
    QCOMPARE(s, 0);
    KVColorSetWhitePoint(c.ref, 95.0, 100.0, 108.9, &s);
    QCOMPARE(s, 0);
    // A negative white component is refused; the earlier valid white point is expected to remain,
    // and the copy checks that it does.
    KVColorSetWhitePoint(c.ref, -1.0, 100.0, 108.9, &s);
    QCOMPARE(s, int(kKVStatusInvalidArgument));

    KVNameValueMapRef map = KVNameValueMapCreate(&s);
    KVNameValueMapAddValue(map, "Row", "3", &s);
    KVNameValueMapAddValue(map, "Column", "4", &s);
    // Adding "Row" a second time replaces it instead of adding an entry, so the count stays 2 and
    // the value read back later is "5".
    KVNameValueMapAddValue(map, "Row", "5", &s);
    QCOMPARE(KVNameValueMapGetCount(map, &s), 2);
    KVColorAddUserMap(c.ref, "Location", map, &s);
    QCOMPARE(s, 0);
    // The map is released right after it is attached; the read-back from the copy shows the colour
    // keeps its contents without this handle.
    KVNameValueMapRelease(map);
    const double locations[2] = {5, 4};
    KVColorSetColorLocations(c.ref, locations, 2, &s);
    QCOMPARE(s, 0);

    ColorHolder copy{KVColorCopy(c.ref, &s)};
    QCOMPARE(s, 0);
    // Changing and then releasing the original after copying proves the copy holds its own
    // emissive flag, white point, map and locations.
    KVColorSetEmmisive(c.ref, 0, &s);
    KVColorRelease(c.ref);
    // Cleared so the holder's destructor releases null instead of the freed handle.
    c.ref = nullptr;

    QCOMPARE(KVColorGetEmmisive(copy.ref, &s), 1);
    double white[3];
    KVColorGetWhitePoint(copy.ref, white, &s);
    QCOMPARE(white[2], 108.9);
    QCOMPARE(coordinatesOf(copy.ref), (std::vector<double>{50, 10, -10}));
    KVNameValueMapRef got = KVColorGetUserMap(copy.ref, "Location", &s);
    QCOMPARE(s, 0);
    QCOMPARE(QByteArray(KVNameValueMapGetValue(got, "Row", &s)), QByteArray("5"));
    QVERIFY(!KVNameValueMapGetValue(got, "Page", &s));
    QCOMPARE(s, int(kKVStatusNotFound));
    KVNameValueMapRelease(got);
    QVERIFY(!KVColorGetUserMap(copy.ref, "Other", &s));
    QCOMPARE(s, int(kKVStatusNotFound));
    double back[4] = {};
    // Returns the number of locations stored, 2, even though the buffer has room for 4.
    QCOMPARE(KVColorGetColorLocations(copy.ref, back, 4, &s), 2);
    QCOMPARE(back[0], 5.0);

    double small[2];
    // A 2-element buffer for 3 Lab coordinates must fail with buffer-too-small instead of writing
    // past its end.
    KVColorGetCoordinates(copy.ref, small, 2, &s);
    QCOMPARE(s, int(kKVStatusBufferTooSmall));
}

void TestColorScience::nullHandlesGiveStatus()
{
    // Each call gets a status preset to 0, so a missing error report would make the comparison
    // fail.
    int s = 0;
    KVColorGetColorSpace(nullptr, &s);
    QCOMPARE(s, int(kKVStatusNullArgument));
    s = 0;
    KVColorCopy(nullptr, &s);
    QCOMPARE(s, int(kKVStatusNullArgument));
    s = 0;
    KVConvertColorWithColorSpaceDefinition(nullptr, nullptr, &s);
    QCOMPARE(s, int(kKVStatusNullArgument));
    s = 0;
    KVIlluminantGetType(nullptr, &s);
    QCOMPARE(s, int(kKVStatusNullArgument));
    s = 0;
    KVNameValueMapAddValue(nullptr, "a", "b", &s);
    QCOMPARE(s, int(kKVStatusNullArgument));
    // A null status pointer is allowed.
    KVColorRelease(KVColorCreate(nullptr, 3, 1, 0, nullptr));
}

void TestColorScience::standardIlluminants_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("z");
    // CIE 2 deg whites (Y = 100), to the weighting's accuracy.
    QTest::newRow("D50") << 1 << 96.42 << 82.51;
    QTest::newRow("D55") << 2 << 95.68 << 92.14;
    QTest::newRow("D65") << 3 << 95.04 << 108.88;
    QTest::newRow("D75") << 4 << 94.97 << 122.61;
    QTest::newRow("Daylight") << 5 << 95.04 << 108.88;
    QTest::newRow("Tungsten") << 6 << 109.85 << 35.58;
    QTest::newRow("A") << 7 << 109.85 << 35.58;
    QTest::newRow("StudioTungsten") << 8 << 106.12 << 44.47; // Planckian 3200 K
    QTest::newRow("E") << 9 << 100.0 << 100.0;
    QTest::newRow("F2") << 11 << 99.19 << 67.39;
    QTest::newRow("F7") << 16 << 95.04 << 108.75;
    QTest::newRow("F11") << 20 << 100.96 << 64.35;
}

void TestColorScience::standardIlluminants()
{
    QFETCH(int, type);
    QFETCH(double, x);
    QFETCH(double, z);
    int s = -1;
    KVIlluminantRef ill = KVIlluminantCreateForStandard(type, &s);
    QCOMPARE(s, 0);
    QCOMPARE(KVIlluminantGetType(ill, &s), type);
    double white[3];
    // The second argument 0 selects the 2 degree observer, which the expected whites are computed
    // for.
    KVIlluminantGetWhitePoint(ill, 0, white, &s);
    KVIlluminantRelease(ill);
    const double tolerance = 0.1;
    QVERIFY2(std::fabs(white[0] - x) < tolerance, qPrintable(QString::number(white[0])));
    // Y is compared exactly: the whites are scaled so that Y is 100.
    QCOMPARE(white[1], 100.0);
    QVERIFY2(std::fabs(white[2] - z) < tolerance, qPrintable(QString::number(white[2])));
}

void TestColorScience::perfectReflectorIsWhite_data()
{
    QTest::addColumn<int>("illuminant");
    QTest::addColumn<int>("observer");
    // Every standard type 1..21 with both observers, 42 rows. The row name carries the type name
    // and number so that a failure is easy to find.
    for (int type = 1; type <= 21; ++type)
        for (int observer = 0; observer < 2; ++observer)
            QTest::addRow("%s/%d/%d", KVIlluminantTypeName(type), type, observer) << type << observer;
}

void TestColorScience::perfectReflectorIsWhite()
{
    QFETCH(int, illuminant);
    QFETCH(int, observer);
    // A reflectance of 1 at every sample gives XYZ equal to the illuminant's white. Each ratio is
    // then exactly 1 and f(1) = 1, so any non-zero a* or b* comes from rounding in the library.
    ColorHolder white{spectral(1.0)};
    const std::vector<double> out = convert(white.ref, kKVColorSpaceLab, illuminant, observer);
    QCOMPARE(out.size(), size_t(3));
    // Exactly, not within a rounding.
    QVERIFY2(out[0] == 100.0 && out[1] == 0.0 && out[2] == 0.0,
             qPrintable(QStringLiteral("%1 %2 %3").arg(out[0], 0, 'g', 17).arg(out[1], 0, 'g', 17).arg(out[2], 0, 'g', 17)));
}

void TestColorScience::spectraAgainstExactSummation_data()
{
    QTest::addColumn<int>("illuminant");
    QTest::addColumn<int>("observer");
    QTest::addColumn<double>("tolerance");
    // Summed from 380 nm, without the violet end, the worst was 0.039 (E, a falling edge at
    // 450 nm) under the smooth lights and 0.009 under the fluorescent ones. What is left is
    // the interpolation of 10 nm samples: under the fluorescent lamps their mercury lines at
    // 435 and 545 nm fall between two samples.
    const int smooth[] = {kKVIlluminantD50, kKVIlluminantD55, kKVIlluminantD65, kKVIlluminantA, kKVIlluminantE};
    // Each observer gets the 5 smooth lights and the 12 fluorescent ones: 34 rows in all.
    for (int observer = 0; observer < 2; ++observer) {
        for (int type : smooth)
            QTest::addRow("%s, %d", KVIlluminantTypeName(type), observer) << type << observer << 0.002;
        for (int type = kKVIlluminantF1; type <= kKVIlluminantF12; ++type)
            QTest::addRow("%s, %d", KVIlluminantTypeName(type), observer) << type << observer << 0.005;
    }
}

void TestColorScience::spectraAgainstExactSummation()
{
    QFETCH(int, illuminant);
    QFETCH(int, observer);
    QFETCH(double, tolerance);
    std::vector<Reflectance> reflectances;
    // 6 centres times 3 widths give 18 bands, plus 6 edges below: 24 curves for each illuminant
    // and observer.
    for (double centre : {420.0, 450.0, 480.0, 530.0, 600.0, 650.0})
        for (double width : {30.0, 45.0, 60.0})
            reflectances.push_back(band(centre, width));
    for (double centre : {450.0, 550.0, 650.0})
        for (bool rising : {true, false})
            reflectances.push_back(edge(centre, 15.0, rising));
    for (const Reflectance& r : reflectances) {
        const std::vector<double> fromSamples = libraryLab(r.at, illuminant, observer);
        QCOMPARE(fromSamples.size(), size_t(3));
        // held is true, because the library only sees 380..730 nm; the sum is compared with a
        // curve held flat beyond that range.
        const double dE = deltaE76(fromSamples, exactLab(r.at, cieTable(illuminant), observer, true));
        QVERIFY2(dE < tolerance, qPrintable(QStringLiteral("%1: dE76 %2").arg(r.name).arg(dE)));
    }
}

void TestColorScience::spectraOfNarrowOrFlatReflectances_data()
{
    QTest::addColumn<Reflectance>("reflectance");
    QTest::addColumn<double>("tolerance");
    // 40 nm wide at half its height: about as narrow as 10 nm samples can carry.
    QTest::newRow("narrow blue") << band(450.0, 17.0) << 0.01;
    QTest::newRow("red edge") << edge(600.0, 12.0, true) << 0.002;
    // A flat reflectance has no interpolation error, so the only allowed difference is rounding,
    // 1e-9.
    QTest::newRow("grey") << Reflectance{QStringLiteral("grey"), [](double) { return 0.8; }} << 1e-9;
}

void TestColorScience::spectraOfNarrowOrFlatReflectances()
{
    QFETCH(Reflectance, reflectance);
    QFETCH(double, tolerance);
    for (int illuminant : {kKVIlluminantD50, kKVIlluminantD65}) {
        // Only the 2 degree observer (0) is checked here.
        const std::vector<double> fromSamples = libraryLab(reflectance.at, illuminant, 0);
        QCOMPARE(fromSamples.size(), size_t(3));
        const double dE = deltaE76(fromSamples, exactLab(reflectance.at, cieTable(illuminant), 0, true));
        QVERIFY2(dE < tolerance, qPrintable(QStringLiteral("%1: dE76 %2").arg(illuminant).arg(dE)));
    }
}

void TestColorScience::violetEndOfASaturatedBlue()
{
    // A blue band reflects much at 380 nm and less below: the true reflectance, not the held
    // one, in the exact sum. Without the 360..375 nm band b* was 0.0049 off (D50, 2 deg).
    const Reflectance blue = band(450.0, 40.0);
    const std::vector<double> fromSamples = libraryLab(blue.at, kKVIlluminantD50, 0);
    // held is false: the exact sum uses the curve's own values at 360..375 nm, which are lower
    // than at 380 nm for this band.
    const std::vector<double> exact = exactLab(blue.at, cie::kIlluminantD50, 0, false);
    QCOMPARE(fromSamples.size(), size_t(3));
    // Only b* is compared, since the violet end affects it most.
    QVERIFY2(std::fabs(fromSamples[2] - exact[2]) < 0.001,
             qPrintable(QStringLiteral("b* %1, exactly %2").arg(fromSamples[2], 0, 'f', 5).arg(exact[2], 0, 'f', 5)));
}

void TestColorScience::cieTablesAreColordData_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("set");
    // The table pointer is passed as void*, a type QTest columns accept. It is cast back to const
    // double* in the test.
    QTest::addColumn<void*>("table");
    const struct
    {
        const char* file;
        int set;
        const double* table;
    } tables[] = {
        {"cmf/CIE1931-2deg-XYZ.cmf", 0, cie::kCie1931X}, {"cmf/CIE1931-2deg-XYZ.cmf", 1, cie::kCie1931Y},
        {"cmf/CIE1931-2deg-XYZ.cmf", 2, cie::kCie1931Z}, {"cmf/CIE1964-10deg-XYZ.cmf", 0, cie::kCie1964X},
        {"cmf/CIE1964-10deg-XYZ.cmf", 1, cie::kCie1964Y}, {"cmf/CIE1964-10deg-XYZ.cmf", 2, cie::kCie1964Z},
        {"illuminant/CIE-A.sp", 0, cie::kIlluminantA}, {"illuminant/CIE-D50.sp", 0, cie::kIlluminantD50},
        {"illuminant/CIE-D55.sp", 0, cie::kIlluminantD55}, {"illuminant/CIE-D65.sp", 0, cie::kIlluminantD65},
        {"illuminant/CIE-E.sp", 0, cie::kIlluminantE}, {"illuminant/CIE-F4.sp", 0, cie::kIlluminantF4},
        {"illuminant/CIE-F11.sp", 0, cie::kIlluminantF11}, {"ref/CIE-1986-daylight-SPD.cmf", 0, cie::kDaylightS0},
        {"ref/CIE-1986-daylight-SPD.cmf", 1, cie::kDaylightS1}, {"ref/CIE-1986-daylight-SPD.cmf", 2, cie::kDaylightS2},
    };
    for (const auto& t : tables)
        QTest::addRow("%s %d", t.file, t.set) << QString::fromLatin1(t.file) << t.set
                                              << const_cast<void*>(static_cast<const void*>(t.table));
}

void TestColorScience::cieTablesAreColordData()
{
    QFETCH(QString, file);
    QFETCH(int, set);
    QFETCH(void*, table);
    const ColordTable colord(file);
    // Fails cleanly instead of indexing past the sets the file really has.
    QVERIFY(int(colord.sets.size()) > set);
    const auto& values = colord.sets[size_t(set)];
    const double* ours = static_cast<const double*>(table);
    for (int j = 0; j < cie::kCieSampleCount; ++j) {
        const int nm = 360 + 5 * j;
        // Below the file's first value: held (E, the F lamps) or the CIE daylight (checked below).
        const auto found = values.find(nm);
        // When the file has no value at this wavelength, the file's first value stands in, which
        // is what the held tables contain.
        const double expected = found != values.end() ? found->second : values.begin()->second;
        // Missing wavelengths in the CIE-D files are skipped here and are checked against CIE
        // daylight in daylightBelow380nm instead.
        if (found != values.end() || !file.contains(QLatin1String("CIE-D")))
            QVERIFY2(ours[j] == expected, qPrintable(QStringLiteral("%1 nm: %2, not %3").arg(nm).arg(ours[j]).arg(expected)));
    }
}

void TestColorScience::daylightBelow380nm()
{
    // The CIE's D50 and D65 at 360, 365, 370 and 375 nm (100 at 560 nm), on colord's scale of 1,
    // to a unit in the last decimal of colord's files (three for D50, six for D65).
    const double d50[4] = {23.942, 25.451, 26.961, 25.724};
    // Indices 0..3 are 360, 365, 370 and 375 nm in the tables. Each value is divided by 100 to
    // compare on colord's scale of 1.
    const double d65[4] = {46.6383, 49.3637, 52.0891, 51.0323};
    for (int j = 0; j < 4; ++j) {
        QVERIFY2(std::fabs(cie::kIlluminantD50[j] - d50[j] / 100.0) <= 0.001, qPrintable(QString::number(j)));
        QVERIFY2(std::fabs(cie::kIlluminantD65[j] - d65[j] / 100.0) <= 1e-6, qPrintable(QString::number(j)));
    }
    // D55 between its neighbours of the same family, as daylight is at every wavelength.
    for (int j = 0; j < 4; ++j)
        QVERIFY(cie::kIlluminantD50[j] < cie::kIlluminantD55[j] && cie::kIlluminantD55[j] < cie::kIlluminantD65[j]);
}

void TestColorScience::d50WhitePointByWeighting()
{
    ColorHolder white{spectral(1.0)};
    // A perfect reflector converted to XYZ gives the illuminant's white; observer 0 is the 2
    // degree one.
    const std::vector<double> xyz = convert(white.ref, kKVColorSpaceXYZ, kKVIlluminantD50, 0);
    QCOMPARE(xyz.size(), size_t(3));
    QVERIFY(std::fabs(xyz[0] - 96.4) < 0.05);
    QVERIFY(std::fabs(xyz[1] - 100.0) < 1e-9);
    // Z is given a range instead of a tolerance around a single value.
    QVERIFY(xyz[2] >= 82.4 && xyz[2] <= 82.55);
}

void TestColorScience::conversions_data()
{
    QTest::addColumn<int>("fromSpace");
    QTest::addColumn<QVector<double>>("from");
    QTest::addColumn<int>("toSpace");
    QTest::addColumn<int>("illuminant");
    QTest::addColumn<QVector<double>>("expected");
    QTest::addColumn<double>("tolerance");
    // Lab (50, 0, 20) has chroma sqrt(0² + 20²) = 20 and hue atan2(20, 0) = 90 degrees.
    QTest::newRow("Lab to LCh") << 1 << QVector<double>{50, 0, 20} << 17 << 1 << QVector<double>{50, 20, 90} << 1e-9;
    QTest::newRow("LCh to Lab") << 17 << QVector<double>{50, 20, 90} << 1 << 1 << QVector<double>{50, 0, 20} << 1e-9;
    QTest::newRow("Lab to XYZ, D50 white") << 1 << QVector<double>{100, 0, 0} << 0 << 1
                                           << QVector<double>{96.41, 100, 82.50} << 0.01;
    // x = 20 / (20 + 30 + 50) = 0.2 and y = 30 / 100 = 0.3, with Y kept at 30.
    QTest::newRow("XYZ to Yxy") << 0 << QVector<double>{20, 30, 50} << 4 << 1 << QVector<double>{30, 0.2, 0.3} << 1e-9;
    // Back again: X = x * Y / y = 0.2 * 30 / 0.3 = 20 and Z = (1 - x - y) * Y / y = 50.
    QTest::newRow("Yxy to XYZ") << 4 << QVector<double>{30, 0.2, 0.3} << 0 << 1 << QVector<double>{20, 30, 50} << 1e-9;
    // The illuminant column is 1 (D50) for Lab targets and 3 (D65) for sRGB targets; the observer
    // is always 0.
    QTest::newRow("sRGB white to Lab D50") << 5 << QVector<double>{255, 255, 255} << 1 << 1
                                           << QVector<double>{100, 0, 0} << 1e-6;
    // The ICC-published Lab of sRGB red after Bradford adaptation to D50.
    QTest::newRow("sRGB red to Lab D50") << 5 << QVector<double>{255, 0, 0} << 1 << 1
                                         << QVector<double>{54.29, 80.80, 69.89} << 0.2;
    QTest::newRow("Lab D50 white to sRGB") << 1 << QVector<double>{100, 0, 0} << 5 << 3
                                           << QVector<double>{255, 255, 255} << 1e-6;
    // L* = 50 gives Y = (66 / 116)³ ≈ 0.1842; the sRGB curve gives 1.055 * 0.1842^(1/2.4) - 0.055
    // ≈ 0.4664, and times 255 that is about 118.93.
    QTest::newRow("Lab mid grey to sRGB") << 1 << QVector<double>{50, 0, 0} << 5 << 3
                                          << QVector<double>{118.93, 118.93, 118.93} << 0.05;
}

void TestColorScience::conversions()
{
    QFETCH(int, fromSpace);
    QFETCH(QVector<double>, from);
    QFETCH(int, toSpace);
    QFETCH(int, illuminant);
    QFETCH(QVector<double>, expected);
    QFETCH(double, tolerance);
    int s = -1;
    // The coordinate count comes from the row, so rows with a wrong length would fail here with a
    // mismatch.
    ColorHolder c{KVColorCreate(from.constData(), from.size(), fromSpace, 0, &s)};
    QCOMPARE(s, 0);
    const std::vector<double> out = convert(c.ref, toSpace, illuminant, 0, &s);
    QCOMPARE(s, 0);
    // Compares sizes first, so an empty result from a failed conversion stops the test before out
    // is indexed.
    QCOMPARE(int(out.size()), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(std::fabs(out[size_t(i)] - expected[i]) <= tolerance,
                 qPrintable(QStringLiteral("%1: %2 != %3").arg(i).arg(out[size_t(i)]).arg(expected[i])));
}

void TestColorScience::emissiveXyzToSrgbAgainstWhitePoint()
{
    // A light equal to the white point shows as white; half of it as the sRGB of Y = 50.
    int s = -1;
    const double white[3] = {95.0, 100.0, 108.9};
    // Half of the white: Y = 50 is linear 0.5, and the sRGB curve gives 1.055 * 0.5^(1/2.4) -
    // 0.055 ≈ 0.7354, or about 187.5 out of 255.
    const double half[3] = {47.5, 50.0, 54.45};
    KVColorSpaceDefinitionRef srgb = KVCreate_sRGB_ColorSpaceDefinition(&s);
    QCOMPARE(s, 0);
    for (const double* v : {white, half}) {
        ColorHolder c{KVColorCreate(v, 3, kKVColorSpaceXYZ, 0, &s)};
        KVColorSetWhitePoint(c.ref, 95.0, 100.0, 108.9, &s);
        QCOMPARE(s, 0);
        // Emissive colours are taken relative to their own white point, so the white XYZ itself
        // must map to full white.
        KVColorSetEmmisive(c.ref, 1, &s);
        ColorHolder out{KVConvertColorWithColorSpaceDefinition(c.ref, srgb, &s)};
        QCOMPARE(s, 0);
        QCOMPARE(KVColorGetColorSpace(out.ref, &s), int(kKVColorSpaceRGB));
        const std::vector<double> rgb = coordinatesOf(out.ref);
        // Pointer comparison: v is one of the two arrays above, so this picks the expected value
        // of that array.
        const double expected = v == white ? 255.0 : 187.5;
        for (double channel : rgb)
            QVERIFY2(std::fabs(channel - expected) < 1.0, qPrintable(QString::number(channel)));
    }
    // A spectral grey of 0.5 through the sRGB definition, too.
    ColorHolder grey{spectral(0.5)};
    ColorHolder out{KVConvertColorWithColorSpaceDefinition(grey.ref, srgb, &s)};
    QCOMPARE(s, 0);
    for (double channel : coordinatesOf(out.ref))
        QVERIFY(std::fabs(channel - 187.5) < 1.0);
    KVColorSpaceDefinitionRelease(srgb);
}

void TestColorScience::customIlluminantFromSpectrum()
{
    // An equal-energy spectrum at 10 nm makes an illuminant with the white of E.
    std::vector<double> flat(41, 1.0);
    int s = -1;
    KVIlluminantRef ill = KVIlluminantCreateWithSpectrum(380, 10, flat.data(), 41, &s);
    QCOMPARE(s, 0);
    QCOMPARE(KVIlluminantGetType(ill, &s), int(kKVIlluminantCustom));
    double white[3];
    // Observer 1 (10 degree) here. A flat spectrum weighted by either observer gives X ≈ Y ≈ Z.
    KVIlluminantGetWhitePoint(ill, 1, white, &s);
    QVERIFY(std::fabs(white[0] - 100.0) < 0.2 && std::fabs(white[2] - 100.0) < 0.2);
    KVIlluminantRelease(ill);

    std::vector<double> zero(41, 0.0);
    // An all-zero spectrum has no white and is refused.
    QVERIFY(!KVIlluminantCreateWithSpectrum(380, 10, zero.data(), 41, &s));
    QCOMPARE(s, int(kKVStatusInvalidArgument));
    // Each remaining case changes one argument: a start wavelength of 900 nm, then a step of 0.
    QVERIFY(!KVIlluminantCreateWithSpectrum(900, 10, flat.data(), 41, &s));
    QCOMPARE(s, int(kKVStatusInvalidArgument));
    QVERIFY(!KVIlluminantCreateWithSpectrum(380, 0, flat.data(), 41, &s));
    QCOMPARE(s, int(kKVStatusInvalidArgument));
}

void TestColorScience::conversionFailures()
{
    int s = 0;
    // The standard types run from 1 to 21; 0 and 22 sit just outside on either side.
    QVERIFY(!KVIlluminantCreateForStandard(0, &s));
    QCOMPARE(s, int(kKVStatusUnknownIlluminant));
    QVERIFY(!KVIlluminantCreateForStandard(22, &s));
    QCOMPARE(s, int(kKVStatusUnknownIlluminant));
    // Name lookup ignores case: "f11" gives F11's number, 20.
    QCOMPARE(KVIlluminantTypeFromName("f11", &s), 20);
    QCOMPARE(KVIlluminantTypeFromName("F5", &s), 14);
    // An unknown name gives -1 with the unknown-illuminant status.
    QCOMPARE(KVIlluminantTypeFromName("TL84", &s), -1);
    QCOMPARE(s, int(kKVStatusUnknownIlluminant));

    KVIlluminantRef d50 = KVIlluminantCreateForStandard(1, &s);
    // CMYK cannot be a target of a definition built from an illuminant and observer.
    QVERIFY(!KVCreateColorSpaceWithSpaceIllumAndObserver(kKVColorSpaceCMYK, d50, 0, &s));
    QCOMPARE(s, int(kKVStatusUnsupportedColorSpace));
    // Only observers 0 and 1 exist, so 2 is unknown.
    QVERIFY(!KVCreateColorSpaceWithSpaceIllumAndObserver(kKVColorSpaceLab, d50, 2, &s));
    QCOMPARE(s, int(kKVStatusUnknownObserver));
    KVColorSpaceDefinitionRef def = KVCreateD502degLabColorSpaceDefinition(&s);
    KVSetColorSpaceDefinitionObserverCurve(def, 5, &s);
    QCOMPARE(s, int(kKVStatusUnknownObserver));
    KVSetColorSpaceDefinitionIlluminant(def, nullptr, &s);
    QCOMPARE(s, int(kKVStatusNullArgument));

    const double cmyk[4] = {10, 20, 30, 40};
    ColorHolder c{KVColorCreate(cmyk, 4, kKVColorSpaceCMYK, 0, &s)};
    // Even with a valid Lab definition, a CMYK colour has no path to Lab and is refused.
    QVERIFY(!KVConvertColorWithColorSpaceDefinition(c.ref, def, &s));
    QCOMPARE(s, int(kKVStatusUnsupportedConversion));
    KVColorSpaceDefinitionRelease(def);
    KVIlluminantRelease(d50);
}

void TestColorScience::deltaE2000_data()
{
    QTest::addColumn<QVector<double>>("pair");
    QTest::addColumn<double>("expected");
    // The CIEDE2000 test data published with the formula's implementation notes.
    const double rows[][7] = {
        {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425},
        {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615},
        {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412},
        {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000},
        {50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000},
        {50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000},
        {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669},
        {50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461},
        {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065},
        {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492},
        {50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977},
        {50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030},
        {50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535},
        {50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000},
        {50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000},
        {50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000},
        {50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000},
        {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644},
        {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630},
        {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731},
        {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645},
        {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373},
        {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146},
        {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},
        {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381},
        {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377},
        {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
    };
    int n = 0;
    for (const auto& r : rows)
        QTest::addRow("pair %d", ++n) << QVector<double>(r, r + 6) << r[6];
}

void TestColorScience::deltaE2000()
{
    QFETCH(QVector<double>, pair);
    QFETCH(double, expected);
    ColorHolder a{lab(pair[0], pair[1], pair[2])};
    ColorHolder b{lab(pair[3], pair[4], pair[5])};
    int s = -1;
    // The three weights 1, 1, 1 are the formula's usual lightness, chroma and hue factors.
    const double de = KVCalculateDeltaE2000(a.ref, b.ref, 1, 1, 1, &s);
    QCOMPARE(s, 0);
    // The published values have four decimals, so 5e-5 is half a unit in the last place.
    QVERIFY2(std::fabs(de - expected) < 5e-5, qPrintable(QString::number(de, 'f', 6)));
    // The formula is symmetric.
    QVERIFY(std::fabs(KVCalculateDeltaE2000(b.ref, a.ref, 1, 1, 1, &s) - de) < 1e-9);
    // Of plain Lab values it is the same.
    s = -1;
    // The same pair as plain arrays: pair holds the first colour in 0..2 and the second in 3..5.
    QCOMPARE(KVCalculateDeltaE2000OfLab(pair.constData(), pair.constData() + 3, 1, 1, 1, &s), de);
    QCOMPARE(s, 0);
}

void TestColorScience::deltaE94AndCmc_data()
{
    QTest::addColumn<QVector<double>>("pair");
    // The values appear in the order of the calls below: ΔE94 with lightness weight 1 and then 2,
    // CMC l:c of 1:1 and 2:1, and ΔE76.
    QTest::addColumn<QVector<double>>("expected"); // 94 (1:1:1), 94 (2:1:1), CMC 1:1, CMC 2:1, 1976
    QTest::newRow("blue") << QVector<double>{50, 2.6772, -79.7751, 50, 0, -82.7485}
                          << QVector<double>{1.395039, 1.395039, 1.738736, 1.738736, 4.001063};
    QTest::newRow("green") << QVector<double>{60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387}
                           << QVector<double>{1.390995, 1.379596, 1.428230, 1.420486, 3.181924};
    QTest::newRow("large") << QVector<double>{50, 2.5, 0, 73, 25, -18}
                           << QVector<double>{34.689163, 28.400494, 42.108755, 37.923276, 36.868008};
    // The ΔE76 of this pair is sqrt(2² + 1² + 2²) = 3.
    QTest::newRow("dark") << QVector<double>{10, 5, -3, 12, 4, -1} << QVector<double>{2.755334, 2.142864, 4.641156, 3.170394, 3.0};
}

void TestColorScience::deltaE94AndCmc()
{
    QFETCH(QVector<double>, pair);
    QFETCH(QVector<double>, expected);
    ColorHolder a{lab(pair[0], pair[1], pair[2])};
    ColorHolder b{lab(pair[3], pair[4], pair[5])};
    int s = -1;
    const double got[5] = {KVCalculateDeltaE94WithLch(a.ref, b.ref, 1, 1, 1, &s),
                           KVCalculateDeltaE94WithLch(a.ref, b.ref, 2, 1, 1, &s),
                           KVCalculateDeltaECMC(a.ref, b.ref, 1, 1, &s), KVCalculateDeltaECMC(a.ref, b.ref, 2, 1, &s),
                           KVCalculateDeltaE(a.ref, b.ref, &s)};
    // s holds only the status of the last of the five calls.
    QCOMPARE(s, 0);
    for (int i = 0; i < 5; ++i)
        QVERIFY2(std::fabs(got[i] - expected[i]) < 1e-5, qPrintable(QStringLiteral("%1: %2").arg(i).arg(got[i], 0, 'f', 6)));
}

void TestColorScience::deltaEFailures()
{
    ColorHolder a{lab(50, 0, 0)};
    const double xyz[3] = {20, 30, 40};
    int s = 0;
    ColorHolder x{KVColorCreate(xyz, 3, kKVColorSpaceXYZ, 0, &s)};
    // Lab against XYZ is refused instead of being converted first.
    KVCalculateDeltaE2000(a.ref, x.ref, 1, 1, 1, &s);
    QCOMPARE(s, int(kKVStatusColorSpaceMismatch));
    s = 0;
    KVCalculateDeltaE(nullptr, a.ref, &s);
    QCOMPARE(s, int(kKVStatusNullArgument));
    s = 0;
    // The first CMC weight, l = 0, is refused.
    KVCalculateDeltaECMC(a.ref, a.ref, 0, 1, &s);
    QCOMPARE(s, int(kKVStatusInvalidArgument));
    s = 0;
    // A negative weight is refused, here the second one.
    KVCalculateDeltaE94WithLch(a.ref, a.ref, 1, -1, 1, &s);
    QCOMPARE(s, int(kKVStatusInvalidArgument));
    // Plain Lab values are refused where a colour of them would be.
    const double grey[3] = {50, 0, 0};
    const double inf = std::numeric_limits<double>::infinity();
    const double bad[][3] = {{std::nan(""), 0, 0}, {50, inf, 0}, {50, 0, -inf}};
    // Each bad value is tried as the first colour and as the second, so both arguments are
    // validated.
    for (const auto& b : bad) {
        s = 0;
        KVCalculateDeltaE2000OfLab(grey, b, 1, 1, 1, &s);
        QCOMPARE(s, int(kKVStatusInvalidArgument));
        s = 0;
        KVCalculateDeltaE2000OfLab(b, grey, 1, 1, 1, &s);
        QCOMPARE(s, int(kKVStatusInvalidArgument));
    }
    s = 0;
    KVCalculateDeltaE2000OfLab(grey, nullptr, 1, 1, 1, &s);
    QCOMPARE(s, int(kKVStatusNullArgument));
    s = 0;
    // A zero weight is refused for plain values too.
    KVCalculateDeltaE2000OfLab(grey, grey, 1, 0, 1, &s);
    QCOMPARE(s, int(kKVStatusInvalidArgument));
    // LCh colours are taken as their Lab values.
    const double lch[3] = {50, 20, 90};
    ColorHolder l{KVColorCreate(lch, 3, kKVColorSpaceLCh, 0, &s)};
    ColorHolder b{lab(50, 0, 20)};
    QVERIFY(KVCalculateDeltaE(l.ref, b.ref, &s) < 1e-9);
    QCOMPARE(s, 0);
}

void TestColorScience::strings()
{
    // The emoji lies outside the BMP, so the text is 12 UTF-16 units but 16 bytes of UTF-8. This
    // checks that surrogate pairs and multi-byte characters are counted correctly.
    const QString text = QStringLiteral("Profil \u00e4\u00f6 \U0001F600");
    int s = -1;
    // -1 is passed as the length; the length check below expects the whole string up to the
    // terminator that QString::utf16 provides.
    KVUniStringRef str = KVUniStringCreate(reinterpret_cast<const char16_t*>(text.utf16()), -1, &s);
    QCOMPARE(s, 0);
    QCOMPARE(KVUniStringGetLength(str, &s), text.size());
    QCOMPARE(QString::fromUtf16(KVUniStringGetCharacters(str, &s)), text);
    char small[4];
    // A 4-byte buffer is too small; the call still returns the number of UTF-8 bytes needed, here
    // 16.
    const int needed = KVUniStringCopyCStringData(str, small, sizeof small, &s);
    QCOMPARE(s, int(kKVStatusBufferTooSmall));
    QCOMPARE(needed, text.toUtf8().size());
    // One more byte for the terminator. The 'x' fill means a missing terminator would make
    // fromUtf8 read extra characters and the comparison fail.
    QByteArray buffer(needed + 1, 'x');
    KVUniStringCopyCStringData(str, buffer.data(), buffer.size(), &s);
    QCOMPARE(s, 0);
    QCOMPARE(QString::fromUtf8(buffer.constData()), text);
    KVUniStringRelease(str);

    // Builds the same kind of string from a wide-character literal.
    KVUniStringRef wide = KVUniStringCreateFromWide(L"gr\u00fcn", -1, &s);
    QCOMPARE(QString::fromUtf16(KVUniStringGetCharacters(wide, &s)), QStringLiteral("gr\u00fcn"));
    KVUniStringRelease(wide);
    QVERIFY(!KVUniStringCreate(nullptr, -1, &s));
    QCOMPARE(s, int(kKVStatusNullArgument));
    // Status names are the enum identifiers themselves.
    QCOMPARE(QByteArray(KVStatusName(kKVStatusNoDisplayProfile)), QByteArray("kKVStatusNoDisplayProfile"));
}

// A test main without an application object, since nothing here needs a QApplication.
QTEST_APPLESS_MAIN(TestColorScience)
#include "tst_colorscience.moc"
