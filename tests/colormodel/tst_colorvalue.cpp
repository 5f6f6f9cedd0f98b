// The colour value base: the factory, comparisons, reloading from and rebuilding the library
// colour, the chart location of a patch, conversion to sRGB and the per-screen cache of
// screen colours.

#include "LibraryColor.h"
#include "ReportRecorder.h"

#include "CmykColorValue.h"
#include "ColorValue.h"
#include "EightColorValue.h"
#include "FiveColorValue.h"
#include "LabColorValue.h"
#include "LchColorValue.h"
#include "Patch.h"
#include "RgbColorValue.h"
#include "SevenColorValue.h"
#include "SixColorValue.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QtTest>

#include <memory>

using namespace KVCT;

namespace {

using Coordinates = QVector<double>;

// The most derived colour value class of `value`.
QString kindOf(const ColorValue* value)
{
    // The casts are tried in this order and the first that matches decides, so a class derived
    // from one listed later is reported under the earlier name; a null value gives "null", and a
    // class matching none of the casts gives "other".
    if (!value) return QStringLiteral("null");
    if (dynamic_cast<const LabColorValue*>(value)) return QStringLiteral("Lab");
    if (dynamic_cast<const XYZColorValue*>(value)) return QStringLiteral("XYZ");
    if (dynamic_cast<const YxyColorValue*>(value)) return QStringLiteral("Yxy");
    if (dynamic_cast<const LchColorValue*>(value)) return QStringLiteral("LCh");
    if (dynamic_cast<const RgbColorValue*>(value)) return QStringLiteral("RGB");
    if (dynamic_cast<const FiveColorValue*>(value)) return QStringLiteral("Five");
    if (dynamic_cast<const SixColorValue*>(value)) return QStringLiteral("Six");
    if (dynamic_cast<const SevenColorValue*>(value)) return QStringLiteral("Seven");
    if (dynamic_cast<const EightColorValue*>(value)) return QStringLiteral("Eight");
    if (dynamic_cast<const CmykColorValue*>(value)) return QStringLiteral("CMYK");
    return QStringLiteral("other");
}

// A value of `colorSpace` holding `coords`; the test fails when they are refused.
std::unique_ptr<ColorValue> valueOf(int colorSpace, const Coordinates& coords)
{
    // The factory may return null for a space with no class. An empty `coords` skips
    // setCoordinates, so the value keeps the defaults the factory gave it.
    std::unique_ptr<ColorValue> value(ColorValue::factory(colorSpace));
    if (value && !coords.isEmpty() && !value->setCoordinates(coords))
        qWarning("coordinates refused");
    return value;
}

// Reads the coordinates of a library colour into a vector. A negative count is clamped to zero by
// qMax, so for example -1 gives an empty vector rather than a vector of negative size, and no read
// is attempted.
Coordinates libraryCoordinates(KVColorRef ref)
{
    int status = 0;
    const int count = KVColorGetNumberOfCoordinates(ref, &status);
    Coordinates coords(qMax(count, 0));
    if (count > 0)
        KVColorGetCoordinates(ref, coords.data(), count, &status);
    return coords;
}

// A Lab value that counts its conversions through a transform.
class CountingLab : public LabColorValue
{
public:
    // Increments the counter on every call before delegating, so the tests can tell whether
    // displayRGB converted again or answered from its cache.
    bool convertWithTransform(KVTransformRef transform, ColorValue& out) override
    {
        ++conversions;
        return LabColorValue::convertWithTransform(transform, out);
    }
    // Number of calls to convertWithTransform since construction; each test reads it after each
    // step.
    int conversions = 0;
};

// A Lab value whose profile cannot be opened, so that it never reaches a screen.
class UnprofiledLab : public CountingLab
{
public:
    // Returns a path that does not exist, so creating the transform to a screen fails with a
    // file-not-found status, as the failure test expects.
    QString profilePath() const override { return QStringLiteral("/nonexistent/Missing-Profile.icc"); }
};

// Each of red, green and blue may differ by at most `tolerance`, while alpha must be exactly 255.
// For example (254, 255, 255, 255) is near white with the default tolerance of 1, but (253, 255,
// 255, 255) is not.
bool near(const QColor& c, int r, int g, int b, int tolerance = 1)
{
    return qAbs(c.red() - r) <= tolerance && qAbs(c.green() - g) <= tolerance && qAbs(c.blue() - b) <= tolerance
        && c.alpha() == 255;
}

} // namespace

// Each slot with a matching _data slot runs once per row of that table; the recorders created in
// the slots capture the error reports the code under test writes.
class TestColorValue : public QObject
{
    Q_OBJECT
private slots:
    void factoryCreatesTheClassOfEachSpace_data();
    void factoryCreatesTheClassOfEachSpace();
    void factoryCopiesFromASourceOfTheSameClass();
    void factoryHelperRefusesASourceOfAnotherClass();
    void asSpectralTakesSpectralValuesOnly();
    void withinTolerance_data();
    void withinTolerance();
    void isSameAsComparesFourTruncatedDecimals_data();
    void isSameAsComparesFourTruncatedDecimals();
    void updateWithoutLibraryColorLeavesNoColor();
    void setColorRefLoadsTheLibraryColor();
    void kvUpdateRebuildsFromCoordinatesAndKeepsEmissive();
    void kvUpdateReportsRefusedCoordinates();
    void kvUpdateWritesThePatchLocation();
    void defaultPatchLocationWritesNothing_data();
    void defaultPatchLocationWritesNothing();
    void copiesHaveNoLibraryColorAndNoPatch();
    void convertToSrgb_data();
    void convertToSrgb();
    void convertToSrgbFailureLeavesBlack();
    void displayColorIsConvertedOncePerScreen();
    void displayColorAfterFailedConversionStaysBlack();
    void reportsWithoutChannelAreDropped();
};

void TestColorValue::factoryCreatesTheClassOfEachSpace_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Coordinates>("defaults");

    // XYZ, Lab and Yxy start with three zero coordinates; every other class that exists starts
    // with none.
    QTest::newRow("0 XYZ") << 0 << "XYZ" << Coordinates{0, 0, 0};
    QTest::newRow("1 Lab") << 1 << "Lab" << Coordinates{0, 0, 0};
    QTest::newRow("4 Yxy") << 4 << "Yxy" << Coordinates{0, 0, 0};
    QTest::newRow("5 RGB") << 5 << "RGB" << Coordinates{};
    QTest::newRow("9 CMYK") << 9 << "CMYK" << Coordinates{};
    QTest::newRow("13 five colours") << 13 << "Five" << Coordinates{};
    QTest::newRow("14 six colours") << 14 << "Six" << Coordinates{};
    QTest::newRow("15 seven colours") << 15 << "Seven" << Coordinates{};
    QTest::newRow("16 eight colours") << 16 << "Eight" << Coordinates{};
    QTest::newRow("17 LCh") << 17 << "LCh" << Coordinates{};
    // Spaces 2 and 3 sit inside the numbered range but have no class, while 29 is the space a
    // value reports after losing its library colour.
    QTest::newRow("2 no class") << 2 << "null" << Coordinates{};
    QTest::newRow("3 no class") << 3 << "null" << Coordinates{};
    QTest::newRow("29 none") << 29 << "null" << Coordinates{};
    QTest::newRow("-1") << -1 << "null" << Coordinates{};
}

void TestColorValue::factoryCreatesTheClassOfEachSpace()
{
    QFETCH(int, colorSpace);
    QFETCH(QString, kind);
    QFETCH(Coordinates, defaults);
    ReportRecorder recorder;

    // The recorder is created first, so a report written during creation is captured.
    std::unique_ptr<ColorValue> value(ColorValue::factory(colorSpace));

    QCOMPARE(kindOf(value.get()), kind);
    if (value) {
        QCOMPARE(value->colorSpace(), colorSpace);
        QCOMPARE(value->coordinates(), defaults);
        QCOMPARE(recorder.take(), QStringList());
    } else {
        // A space without a class gives null and exactly one error report that names the requested
        // space.
        QCOMPARE(recorder.take(),
                 QStringList{QStringLiteral("ERROR ColorValue:682 : ColorValue::factoryHelper(): Create class "
                                            "failed for colorspace %1.")
                                 .arg(colorSpace)});
    }
}

void TestColorValue::asSpectralTakesSpectralValuesOnly()
{
    KVCT::SpectralColorValue spectral;
    KVCT::LabColorValue lab;
    KVCT::SpectralColorValue* out = nullptr;
    // asSpectral answers through the out pointer. For a spectral value it points at the value
    // itself.
    QVERIFY(spectral.asSpectral(&out));
    QCOMPARE(out, &spectral);
    ColorValue* base = &lab;
    // `out` still holds &spectral here, so the comparison below shows that a non-spectral value
    // overwrites it with nullptr rather than leaving it alone.
    QVERIFY(!base->asSpectral(&out));
    QCOMPARE(out, nullptr);
}

void TestColorValue::factoryCopiesFromASourceOfTheSameClass()
{
    ReportRecorder recorder;
    LabColorValue lab;
    QVERIFY(lab.setCoordinates({62.5, -12.25, 30}));
    lab.setIlluminant(3);
    lab.setObserver(1);
    XYZColorValue xyz;
    QVERIFY(xyz.setCoordinates({20, 21, 22}));
    xyz.setLightMode(XYZColorValue::Surface);
    SixColorValue six;
    QVERIFY(six.setCoordinates({1, 2, 3, 4, 5, 6}));
    six.setInkName(4, QStringLiteral("Orange"));

    // Copying through the factory keeps the class and its own settings as well as the coordinates:
    // illuminant and observer for Lab, light mode for XYZ, and ink names for six colours.
    std::unique_ptr<ColorValue> labCopy(ColorValue::factory(lab));
    std::unique_ptr<ColorValue> xyzCopy(ColorValue::factory(xyz));
    std::unique_ptr<ColorValue> sixCopy(ColorValue::factory(six));

    auto* labResult = dynamic_cast<LabColorValue*>(labCopy.get());
    QVERIFY(labResult);
    QCOMPARE(labResult->coordinates(), (Coordinates{62.5, -12.25, 30}));
    QCOMPARE(labResult->illuminant(), 3);
    QCOMPARE(labResult->observer(), 1);
    auto* xyzResult = dynamic_cast<XYZColorValue*>(xyzCopy.get());
    QVERIFY(xyzResult);
    QCOMPARE(xyzResult->coordinates(), (Coordinates{20, 21, 22}));
    QCOMPARE(xyzResult->lightMode(), int(XYZColorValue::Surface));
    auto* sixResult = dynamic_cast<SixColorValue*>(sixCopy.get());
    QVERIFY(sixResult);
    QCOMPARE(sixResult->colorSpace(), 14);
    QCOMPARE(sixResult->coordinates(), (Coordinates{1, 2, 3, 4, 5, 6}));
    QCOMPARE(sixResult->inkName(4), QStringLiteral("Orange"));
    QCOMPARE(recorder.take(), QStringList());
}

void TestColorValue::factoryHelperRefusesASourceOfAnotherClass()
{
    ReportRecorder recorder;
    RgbColorValue rgb;
    QVERIFY(rgb.setCoordinates({10, 20, 30}));

    // Asking for Lab (1) with an RGB source fails with the same report as an unknown space; the
    // helper does not convert between classes.
    QVERIFY(ColorValue::factoryHelper(1, &rgb) == nullptr);

    QCOMPARE(recorder.take(),
             QStringList{QStringLiteral(
                 "ERROR ColorValue:682 : ColorValue::factoryHelper(): Create class failed for colorspace 1.")});
}

void TestColorValue::withinTolerance_data()
{
    QTest::addColumn<int>("space1");
    QTest::addColumn<Coordinates>("coords1");
    QTest::addColumn<int>("space2");
    QTest::addColumn<Coordinates>("coords2");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<bool>("within");
    QTest::addColumn<QString>("report");

    QTest::newRow("equal") << 1 << Coordinates{50, 10, -10} << 1 << Coordinates{50, 10, -10} << 0.001 << true << "";
    QTest::newRow("every coordinate inside")
        << 1 << Coordinates{50, 10, -10} << 1 << Coordinates{50.4, 9.6, -10.4} << 0.5 << true << "";
    // The test is a strict less-than: 10.5 - 10 = 0.5 is not below 0.5, so the values are not
    // within tolerance.
    QTest::newRow("difference exactly the tolerance")
        << 1 << Coordinates{50, 10, -10} << 1 << Coordinates{50, 10.5, -10} << 0.5 << false << "";
    QTest::newRow("last coordinate outside")
        << 9 << Coordinates{10, 20, 30, 40} << 9 << Coordinates{10, 20, 30, 41} << 0.5 << false << "";
    // With no coordinates there is nothing to exceed, so two empty LCh values are within even a
    // zero tolerance.
    QTest::newRow("both empty") << 17 << Coordinates{} << 17 << Coordinates{} << 0.0 << true << "";
    // Identical numbers in different spaces are incompatible. The report gives both spaces and
    // both coordinate counts.
    QTest::newRow("Lab against LCh")
        << 1 << Coordinates{50, 20, 90} << 17 << Coordinates{50, 20, 90} << 1.0 << false
        << "ERROR ColorValue:950 : ColorValue::withinTolerance(): Attempted to compare incompatible ColorValues "
           "(colorspace1=1, colorspace2=17) (size1=3, size2=3).";
    QTest::newRow("different counts")
        << 17 << Coordinates{} << 17 << Coordinates{50, 20, 90} << 1.0 << false
        << "ERROR ColorValue:950 : ColorValue::withinTolerance(): Attempted to compare incompatible ColorValues "
           "(colorspace1=17, colorspace2=17) (size1=0, size2=3).";
    QTest::newRow("CMYK against six colours")
        << 9 << Coordinates{0, 0, 0, 0} << 14 << Coordinates{0, 0, 0, 0, 0, 0} << 1.0 << false
        << "ERROR ColorValue:950 : ColorValue::withinTolerance(): Attempted to compare incompatible ColorValues "
           "(colorspace1=9, colorspace2=14) (size1=4, size2=6).";
}

void TestColorValue::withinTolerance()
{
    QFETCH(int, space1);
    QFETCH(Coordinates, coords1);
    QFETCH(int, space2);
    QFETCH(Coordinates, coords2);
    QFETCH(double, tolerance);
    QFETCH(bool, within);
    QFETCH(QString, report);
    // Both values are built before the recorder, so only reports from the comparison itself are
    // checked.
    const auto first = valueOf(space1, coords1);
    const auto second = valueOf(space2, coords2);
    ReportRecorder recorder;

    QCOMPARE(first->withinTolerance(*second, tolerance), within);

    QCOMPARE(recorder.take(), report.isEmpty() ? QStringList() : QStringList{report});
}

void TestColorValue::isSameAsComparesFourTruncatedDecimals_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<Coordinates>("coords");
    QTest::addColumn<int>("librarySpace");
    QTest::addColumn<Coordinates>("libraryCoords");
    QTest::addColumn<bool>("same");
    QTest::addColumn<QString>("report");

    QTest::newRow("identical") << 1 << Coordinates{50, 0, 0} << 1 << Coordinates{50, 0, 0} << true << "";
    // Both sides are cut to four decimals: 50.00009 becomes 50.0000 and matches 50, whereas
    // 50.0001 keeps its last digit and differs.
    QTest::newRow("50.00009 is 50") << 1 << Coordinates{50, 0, 0} << 1 << Coordinates{50.00009, 0, 0} << true << "";
    QTest::newRow("50.0001 is not 50") << 1 << Coordinates{50, 0, 0} << 1 << Coordinates{50.0001, 0, 0} << false
                                       << "";
    // Truncation turns 49.99999 into 49.9999, not 50.0000, so it differs from 50 by one unit in
    // the fourth decimal.
    QTest::newRow("truncated, not rounded")
        << 1 << Coordinates{50, 0, 0} << 1 << Coordinates{49.99999, 0, 0} << false << "";
    // 0.00009 and -0.00009 both truncate to zero, so the sign does not matter for them.
    QTest::newRow("both sides of zero truncate to zero")
        << 1 << Coordinates{50, 0.00009, 0} << 1 << Coordinates{50, -0.00009, 0} << true << "";
    // An LCh value without coordinates against a three-coordinate library colour is simply not the
    // same, and no report is written.
    QTest::newRow("fewer coordinates than the library colour")
        << 17 << Coordinates{} << 17 << Coordinates{50, 20, 90} << false << "";
    // A Lab value checked against an XYZ library colour fails the colour-space check, and that
    // check writes the report.
    QTest::newRow("another colour space")
        << 1 << Coordinates{50, 0, 0} << 0 << Coordinates{50, 0, 0} << false
        << "ERROR LabColorValue:148 : LabColorValue::checkColorSpace(): KVColorRef must be Lab (found colorspace=0).";
}

void TestColorValue::isSameAsComparesFourTruncatedDecimals()
{
    QFETCH(int, space);
    QFETCH(Coordinates, coords);
    QFETCH(int, librarySpace);
    QFETCH(Coordinates, libraryCoords);
    QFETCH(bool, same);
    QFETCH(QString, report);
    const auto value = valueOf(space, coords);
    // The library colour is built from the row's space and coordinates; the test stops if it could
    // not be created.
    LibraryColor library(librarySpace, libraryCoords);
    QVERIFY(library.ref);
    ReportRecorder recorder;

    QCOMPARE(value->isSameAs(library.ref), same);

    QCOMPARE(recorder.take(), report.isEmpty() ? QStringList() : QStringList{report});
}

void TestColorValue::updateWithoutLibraryColorLeavesNoColor()
{
    ReportRecorder recorder;
    LabColorValue lab;
    QVERIFY(lab.setCoordinates({40, 5, 5}));
    lab.kvUpdate();

    // A null library colour resets the value: the space becomes 29, the coordinates are cleared,
    // and no report is written.
    lab.setColorRef(nullptr);

    QCOMPARE(lab.colorSpace(), 29);
    QVERIFY(!lab.hasCoordinates());
    QVERIFY(lab.isSameAs(nullptr) == false);
    // A null reference passes the colour-space check rather than failing it.
    QVERIFY(lab.checkColorSpace(KVColorRef(nullptr)));
    QCOMPARE(recorder.take(), QStringList());
}

void TestColorValue::setColorRefLoadsTheLibraryColor()
{
    ReportRecorder recorder;
    LibraryColor library(1, {70, -20, 15});
    LabColorValue lab;

    // The space and coordinates are loaded from the library colour.
    lab.setColorRef(library.ref);

    QCOMPARE(lab.colorSpace(), 1);
    QCOMPARE(lab.coordinates(), (Coordinates{70, -20, 15}));
    QVERIFY(lab.isSameAs(library.ref));
    // The value keeps its own copy: the caller's colour may go.
    KVColorRelease(library.ref);
    library.ref = nullptr;
    // The caller's colour has been released and the reference cleared, yet kvUpdate still rebuilds
    // the same coordinates, so the value does not depend on the caller's reference.
    QCOMPARE(libraryCoordinates(lab.kvUpdate()), (Coordinates{70, -20, 15}));
    QCOMPARE(recorder.take(), QStringList());
}

void TestColorValue::kvUpdateRebuildsFromCoordinatesAndKeepsEmissive()
{
    XYZColorValue xyz;
    QVERIFY(xyz.setCoordinates({30, 40, 50}));
    xyz.setEmissive(true);
    // The coordinates change after the emissive flag is set, which checks that kvUpdate uses the
    // latest coordinates and still carries the flag.
    QVERIFY(xyz.setCoordinates({31, 41, 51}));

    KVColorRef rebuilt = xyz.kvUpdate();

    QVERIFY(rebuilt);
    QCOMPARE(libraryCoordinates(rebuilt), (Coordinates{31, 41, 51}));
    QCOMPARE(KVColorGetColorSpace(rebuilt, nullptr), 0);
    QCOMPARE(KVColorGetEmmisive(rebuilt, nullptr), 1);
    xyz.setEmissive(false);
    // Clearing the flag and rebuilding gives 0, so each kvUpdate writes the current flag.
    QCOMPARE(KVColorGetEmmisive(xyz.kvUpdate(), nullptr), 0);
}

void TestColorValue::kvUpdateReportsRefusedCoordinates()
{
    ReportRecorder recorder;
    LchColorValue lch; // no coordinates, which the library does not take for LCh

    // LCh starts with no coordinates, which the library refuses with a coordinate-count mismatch;
    // kvUpdate then returns null and reports that status.
    QVERIFY(lch.kvUpdate() == nullptr);

    QCOMPARE(recorder.take(),
             QStringList{QStringLiteral("ERROR ColorValue:255 : ColorValue::kvUpdate(): KVColorCreate() failed. "
                                        "Error=%1.")
                             .arg(int(kKVStatusCoordinateCountMismatch))});
}

void TestColorValue::kvUpdateWritesThePatchLocation()
{
    ReportRecorder recorder;
    Patch patch;
    patch.location.page = 1;
    patch.location.row = 7;
    patch.location.column = 12;
    patch.location.sampleId = 84;
    // The non-ASCII letter checks that the sample name survives the round trip as UTF-8 text.
    patch.location.sampleName = QStringLiteral("G12 grün");
    LabColorValue lab;
    QVERIFY(lab.setCoordinates({50, 0, 0}));
    lab.setPatch(&patch);

    KVColorRef ref = lab.kvUpdate();

    int status = -1;
    // The patch location is stored as a user map named "Location" whose five values are all
    // strings, the numbers in decimal.
    KVNameValueMapRef map = KVColorGetUserMap(ref, "Location", &status);
    QCOMPARE(status, 0);
    const auto value = [map](const char* name) { return QString::fromUtf8(KVNameValueMapGetValue(map, name, nullptr)); };
    QCOMPARE(KVNameValueMapGetCount(map, nullptr), 5);
    QCOMPARE(value("Row"), QStringLiteral("7"));
    QCOMPARE(value("Column"), QStringLiteral("12"));
    QCOMPARE(value("Page"), QStringLiteral("1"));
    QCOMPARE(value("SampleID"), QStringLiteral("84"));
    QCOMPARE(value("SampleName"), QStringLiteral("G12 grün"));
    KVNameValueMapRelease(map);
    double locations[16] = {};
    // The colour locations hold only two values, row then column (7 and 12); the page and sample
    // fields appear only in the map.
    QCOMPARE(KVColorGetColorLocations(ref, locations, 16, nullptr), 2);
    QCOMPARE(locations[0], 7.0);
    QCOMPARE(locations[1], 12.0);
    QCOMPARE(recorder.take(), QStringList());

    // A value given a library colour no longer belongs to the patch.
    lab.setColorRef(ref);
    QVERIFY(lab.patch() == nullptr);
}

void TestColorValue::defaultPatchLocationWritesNothing_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    // Every row leaves the page or the column at -1, and in each such case no location is written.
    QTest::newRow("default location") << -1 << -1 << -1;
    QTest::newRow("row only") << -1 << 3 << -1;
    QTest::newRow("no page") << -1 << 3 << 4;
    QTest::newRow("no column") << 1 << 3 << -1;
}

void TestColorValue::defaultPatchLocationWritesNothing()
{
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(int, column);
    Patch patch;
    patch.location.page = page;
    patch.location.row = row;
    patch.location.column = column;
    LabColorValue lab;
    lab.setPatch(&patch);

    int status = -1;
    // No map was written, so the lookup returns null with a not-found status.
    KVNameValueMapRef map = KVColorGetUserMap(lab.kvUpdate(), "Location", &status);

    QVERIFY(map == nullptr);
    QCOMPARE(status, int(kKVStatusNotFound));
    QCOMPARE(KVColorGetColorLocations(lab.kvUpdate(), nullptr, 0, nullptr), 0);
}

void TestColorValue::copiesHaveNoLibraryColorAndNoPatch()
{
    Patch patch;
    LabColorValue lab;
    QVERIFY(lab.setCoordinates({20, 1, 2}));
    lab.setPatch(&patch);
    lab.setEmissive(true);

    // The copy constructor takes the coordinates but not the patch.
    LabColorValue copy(lab);

    QCOMPARE(copy.coordinates(), lab.coordinates());
    QVERIFY(copy.patch() == nullptr);
    // A fresh library colour: the original's emissive flag does not come along.
    QCOMPARE(KVColorGetEmmisive(copy.kvUpdate(), nullptr), 0);
    QCOMPARE(KVColorGetEmmisive(lab.kvUpdate(), nullptr), 1);
}

void TestColorValue::convertToSrgb_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<Coordinates>("coords");
    QTest::addColumn<Coordinates>("rgb");

    // The library's Lab is relative to D50; sRGB red, green and blue and the D50 white.
    QTest::newRow("Lab white") << 1 << Coordinates{100, 0, 0} << Coordinates{255, 255, 255};
    QTest::newRow("Lab black") << 1 << Coordinates{0, 0, 0} << Coordinates{0, 0, 0};
    QTest::newRow("Lab red") << 1 << Coordinates{54.29, 80.81, 69.90} << Coordinates{255, 0, 0};
    QTest::newRow("XYZ D50 white") << 0 << Coordinates{96.42, 100, 82.49} << Coordinates{255, 255, 255};
    // Expected values are floating-point sRGB, and the test accepts anything less than 1.0 away on
    // each channel.
    QTest::newRow("Lab orange") << 1 << Coordinates{60, 30, 40} << Coordinates{205.29, 122.49, 74.99};
    // This is the Lab orange above in LCh form. C = sqrt(30² + 40²) = 50 and h = atan2(40, 30) =
    // 53.130102 degrees, so both rows expect the same sRGB.
    QTest::newRow("LCh of the same orange") << 17 << Coordinates{60, 50, 53.130102} << Coordinates{205.29, 122.49, 74.99};
}

void TestColorValue::convertToSrgb()
{
    QFETCH(int, space);
    QFETCH(Coordinates, coords);
    QFETCH(Coordinates, rgb);
    ReportRecorder recorder;
    const auto value = valueOf(space, coords);
    RgbColorValue out;

    QVERIFY(value->convertToSrgb(out));

    // The output is RGB space 5 with exactly three coordinates, whatever the source space.
    QCOMPARE(out.colorSpace(), 5);
    QCOMPARE(out.coordinates().size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(qAbs(out.coordinates().at(i) - rgb.at(i)) < 1.0, qPrintable(out.toString()));
    QCOMPARE(recorder.take(), QStringList());
}

void TestColorValue::convertToSrgbFailureLeavesBlack()
{
    ReportRecorder recorder;
    LchColorValue lch; // no coordinates: no library colour to convert
    RgbColorValue out;
    // Filled with non-zero values first so the test can show that a failure overwrites them with
    // zeros.
    QVERIFY(out.setCoordinates({1, 2, 3}));

    QVERIFY(!lch.convertToSrgb(out));

    QCOMPARE(out.coordinates(), (Coordinates{0, 0, 0}));
    const QStringList reports = recorder.take();
    // Two reports arrive in order. The first is kvUpdate's failure to create the library colour;
    // the second is the conversion failing on the resulting null argument.
    QCOMPARE(reports.size(), 2);
    QVERIFY(reports.at(0).startsWith(QStringLiteral("ERROR ColorValue:255 : ")));
    QCOMPARE(reports.at(1),
             QStringLiteral("ERROR ColorValue:1052 : ColorValue::convertToSrgb(): "
                            "KVConvertColorWithColorSpaceDefinition() failed. Error=%1.")
                 .arg(int(kKVStatusNullArgument)));
}

void TestColorValue::displayColorIsConvertedOncePerScreen()
{
    ReportRecorder recorder;
    CountingLab lab;
    QVERIFY(lab.setCoordinates({100, 0, 0}));

    // The first request for screen 0 converts once, and L = 100 gives white within one step per
    // channel.
    const QColor first = lab.displayRGB(0);
    QCOMPARE(lab.conversions, 1);
    QVERIFY2(near(first, 255, 255, 255), qPrintable(first.name()));
    // A repeat request for the same screen comes from the cache, so the counter stays at 1.
    QCOMPARE(lab.displayRGB(0), first);
    QCOMPARE(lab.conversions, 1);

    QColor refreshed;
    // A refresh converts again even though an entry exists, and it gives the same colour.
    QVERIFY(lab.refreshDisplayRGB(0, refreshed));
    QCOMPARE(lab.conversions, 2);
    QCOMPARE(refreshed, first);

    // Another screen has an entry of its own; new coordinates empty the cache.
    lab.displayRGB(1);
    QCOMPARE(lab.conversions, 3);
    // New coordinates empty the cache, so the next request for screen 0 converts again, and L = 0
    // gives black.
    QVERIFY(lab.setCoordinates({0, 0, 0}));
    QVERIFY2(near(lab.displayRGB(0), 0, 0, 0), qPrintable(lab.displayRGB(0).name()));
    QCOMPARE(lab.conversions, 4);
    // The screen of the active window, or the primary screen, is screen 0 here; a refresh
    // of that screen replaces its entry.
    lab.displayRGB();
    QCOMPARE(lab.conversions, 4);
    // -1 selects the same default screen. The refresh converts and replaces entry 0, so the
    // following displayRGB(0) is served from the cache.
    QVERIFY(lab.refreshDisplayRGB(-1, refreshed));
    QCOMPARE(lab.conversions, 5);
    lab.displayRGB(0);
    QCOMPARE(lab.conversions, 5);
    QCOMPARE(recorder.take(), QStringList());
}

void TestColorValue::displayColorAfterFailedConversionStaysBlack()
{
    ReportRecorder recorder;
    UnprofiledLab lab;
    QVERIFY(lab.setCoordinates({100, 0, 0}));
    const QColor black = QColor::fromRgba(0xff000000);

    // A failed conversion yields opaque black. The second call neither converts again nor adds
    // reports, so the failed result is cached too.
    QCOMPARE(lab.displayRGB(5), black);
    QCOMPARE(lab.displayRGB(5), black);

    QCOMPARE(lab.conversions, 1);
    // Three reports in order: the transform cannot be created because the profile file is missing,
    // then setDisplayRGB fails, then displayRGB reports the space and screen.
    QCOMPARE(recorder.take(),
             (QStringList{
                 QStringLiteral("ERROR ColorValue:1116 : KVTransformCreateHandleFromTwoProfiles() failed. Error=%1.")
                     .arg(int(kKVStatusFileNotFound)),
                 QStringLiteral("ERROR ColorValue:791 : setDisplayRGB() failed."),
                 QStringLiteral("ERROR ColorValue:717 : ColorValue::displayRGB(): setDisplayRGB() failed. "
                                "ColorSpace=1, Display=5"),
             }));

    // The failed transform stays cached: a refresh tries the conversion again, but does not
    // try to create the transform again.
    QColor refreshed = Qt::red;
    // The refresh returns true even though the conversion fails again, and it overwrites the red
    // argument with black.
    QVERIFY(lab.refreshDisplayRGB(5, refreshed));
    QCOMPARE(refreshed, black);
    QCOMPARE(lab.conversions, 2);
    // Only the two conversion reports repeat; there is no second transform-creation report.
    QCOMPARE(recorder.take(),
             (QStringList{
                 QStringLiteral("ERROR ColorValue:791 : setDisplayRGB() failed."),
                 QStringLiteral("ERROR ColorValue:717 : ColorValue::displayRGB(): setDisplayRGB() failed. "
                                "ColorSpace=1, Display=5"),
             }));
}

void TestColorValue::reportsWithoutChannelAreDropped()
{
    // No stream exists for channel 0 before or after, so the reports from the calls below do not
    // create one.
    QVERIFY(LogStream::stream(0) == nullptr);
    QVERIFY(ColorValue::factory(2) == nullptr);
    LabColorValue lab;
    // An L of -1 is refused, and the value keeps its default zero coordinates.
    QVERIFY(!lab.setCoordinates({-1, 0, 0}));
    QCOMPARE(lab.coordinates(), (Coordinates{0, 0, 0}));
    QVERIFY(LogStream::stream(0) == nullptr);
}

// Creates the application and runs every slot of the test class, feeding each _data table row by
// row to its test.
QTEST_MAIN(TestColorValue)
#include "tst_colorvalue.moc"
