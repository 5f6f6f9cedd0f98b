// The device-independent colour values (Lab, XYZ, Yxy, LCh): their checks and reports, text
// forms, the LCh to Lab form, instrument order of Yxy, and the ways each reaches the screen.

#include "LibraryColor.h"
#include "ReportRecorder.h"

#include "LabColorValue.h"
#include "LchColorValue.h"
#include "RgbColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include "MeasurementRep.h"

#include <QtTest>

#include <cmath>
#include <memory>

using namespace KVCT;

namespace {

using Coordinates = QVector<double>;

// One representation of a measurement, as an instrument gives it.
KelvraDevice::MeasurementRep measured(const char* colorSpace, const std::vector<double>& values)
{
    // The space name exists as a library string only for the KVMeasurementColorCreate call and is
    // released straight after it. The colour handle itself is handed to the MeasurementRep with
    // Adopt, and this function keeps no reference to it.
    KVStringRef space = KVConstStringCreateWithCString(colorSpace);
    KVMeasurementColorRef color = KVMeasurementColorCreate(space, values.data(), values.size(), 0, 0, 0, nullptr);
    KVRelease(space);
    return KelvraDevice::MeasurementRep(color, KelvraDevice::MeasurementRep::Adopt);
}

// Wraps the factory's raw pointer so that each row frees its value on every way out, including the
// early return of a failing QVERIFY.
std::unique_ptr<ColorValue> valueOf(int colorSpace)
{
    return std::unique_ptr<ColorValue>(ColorValue::factory(colorSpace));
}

// True only when each channel is within the tolerance of r, g and b and the colour is fully
// opaque. With the default tolerance of 1, a channel of 186 or 188 passes for 187, but 185 fails.
bool near(const QColor& c, int r, int g, int b, int tolerance = 1)
{
    return qAbs(c.red() - r) <= tolerance && qAbs(c.green() - g) <= tolerance && qAbs(c.blue() - b) <= tolerance
        && c.alpha() == 255;
}

// Prints all four channels, alpha included, as the message text for QVERIFY2, because near() also
// fails on an alpha below 255.
QByteArray describe(const QColor& c)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha()).toUtf8();
}

} // namespace

// Qt Test runs each private slot as a test. A slot with a _data twin runs once for each row the
// twin adds, and QFETCH reads that row's columns by name and type.
class TestColorimetricValues : public QObject
{
    Q_OBJECT
private slots:
    void defaults_data();
    void defaults();
    void coordinateChecks_data();
    void coordinateChecks();
    void colorSpaceChecks_data();
    void colorSpaceChecks();
    void textForms_data();
    void textForms();
    void accessorsOfMissingCoordinates();
    void labFromLibraryColorResetsIlluminantAndObserver();
    void lchToLab_data();
    void lchToLab();
    void lchToLabWithoutCoordinates();
    void yxyFromMeasurementIsReversed();
    void yxyRefusedMeasurementKeepsTheValue();
    void xyzConvertToLab_data();
    void xyzConvertToLab();
    void xyzConvertToLabFailures_data();
    void xyzConvertToLabFailures();
    void xyzLightSourceReachesScreenWithoutProfile_data();
    void xyzLightSourceReachesScreenWithoutProfile();
    void xyzUnsupportedLightModeIsWhite();
    void screenColorsThroughLab_data();
    void screenColorsThroughLab();
    void convertWithTransform();
};

void TestColorimetricValues::defaults_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<Coordinates>("coords");
    // The rows use 1, 0, 4 and 17 for the spaces they name, each paired with the coordinates a
    // fresh value starts with; only LCh starts with none.
    QTest::newRow("Lab") << 1 << Coordinates{0, 0, 0};
    QTest::newRow("XYZ") << 0 << Coordinates{0, 0, 0};
    QTest::newRow("Yxy") << 4 << Coordinates{0, 0, 0};
    QTest::newRow("LCh") << 17 << Coordinates{};
}

void TestColorimetricValues::defaults()
{
    QFETCH(int, colorSpace);
    QFETCH(Coordinates, coords);
    // The value is built through the factory, so each row also checks that the factory returns the
    // space it was asked for.
    const auto value = valueOf(colorSpace);
    QCOMPARE(value->colorSpace(), colorSpace);
    QCOMPARE(value->coordinates(), coords);
    // hasCoordinates() must follow the emptiness of the coordinate list, so it is false only in
    // the LCh row.
    QCOMPARE(value->hasCoordinates(), !coords.isEmpty());
    QVERIFY(!value->isWhite());

    // These Lab and XYZ defaults do not depend on the row, so each of the four rows checks them
    // again.
    LabColorValue lab;
    QCOMPARE(lab.illuminant(), 1);
    QCOMPARE(lab.observer(), 0);
    QCOMPARE(XYZColorValue().lightMode(), int(XYZColorValue::LightSource));
}

void TestColorimetricValues::coordinateChecks_data()
{
    // Each row gives the list handed to setCoordinates, whether it must be accepted, and the
    // single report it must log, or an empty string for none. Reports are compared as exact text,
    // including the number after the class name.
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<Coordinates>("coords");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("report");

    // Lab refuses L below 0 and any NaN or infinity in any coordinate, but sets no bound on a, on
    // b, or on L above 100.
    QTest::newRow("Lab L below 0") << 1 << Coordinates{-0.1, 0, 0} << false
                                   << "ERROR LabColorValue:219 : LabColorValue: bad coordinate value(s) = (-0.1, 0, 0).";
    QTest::newRow("Lab a and b free") << 1 << Coordinates{0, -128, 127} << true << "";
    QTest::newRow("Lab L above 100 is free") << 1 << Coordinates{100.5, 0, 0} << true << "";
    QTest::newRow("Lab NaN L") << 1 << Coordinates{kNaN, 0, 0} << false
                               << "ERROR LabColorValue:219 : LabColorValue: bad coordinate value(s) = (nan, 0, 0).";
    QTest::newRow("Lab infinite L") << 1 << Coordinates{kInf, 0, 0} << false
                                    << "ERROR LabColorValue:219 : LabColorValue: bad coordinate value(s) = (inf, 0, 0).";
    QTest::newRow("Lab infinite a") << 1 << Coordinates{50, -kInf, 0} << false
                                    << "ERROR LabColorValue:219 : LabColorValue: bad coordinate value(s) = (50, -inf, 0).";
    QTest::newRow("Lab NaN b") << 1 << Coordinates{50, 0, kNaN} << false
                               << "ERROR LabColorValue:219 : LabColorValue: bad coordinate value(s) = (50, 0, nan).";
    QTest::newRow("Lab four") << 1 << Coordinates{50, 0, 0, 0} << false
                              << "ERROR LabColorValue:205 : LabColorValue: Expected 3 coordinates, got 4.";
    QTest::newRow("Lab none") << 1 << Coordinates{} << false
                              << "ERROR LabColorValue:205 : LabColorValue: Expected 3 coordinates, got 0.";
    // XYZ refuses negative and non-finite values with a false return but logs nothing; only a
    // wrong count is reported.
    QTest::newRow("XYZ negative, silently") << 0 << Coordinates{-1, 0, 0} << false << "";
    QTest::newRow("XYZ negative Z, silently") << 0 << Coordinates{10, 10, -0.001} << false << "";
    QTest::newRow("XYZ zero") << 0 << Coordinates{0, 0, 0} << true << "";
    QTest::newRow("XYZ NaN, silently") << 0 << Coordinates{kNaN, 0, 0} << false << "";
    QTest::newRow("XYZ infinite, silently") << 0 << Coordinates{0, kInf, 0} << false << "";
    QTest::newRow("XYZ two") << 0 << Coordinates{1, 2} << false
                             << "ERROR XYZColorValue:117 : XYZColorValue: Expected 3 coordinates, got 2.";
    // Yxy refuses a negative or non-finite coordinate and reports it, as the rows below show.
    QTest::newRow("Yxy") << 4 << Coordinates{20, 0.3127, 0.329} << true << "";
    QTest::newRow("Yxy negative y") << 4 << Coordinates{20, 0.3, -0.01} << false
                                    << "ERROR YxyColorValue:128 : YxyColorValue: bad coordinate value(s) = (20, 0.3, -0.01).";
    QTest::newRow("Yxy infinite Y") << 4 << Coordinates{kInf, 0.3, 0.3} << false
                                    << "ERROR YxyColorValue:128 : YxyColorValue: bad coordinate value(s) = (inf, 0.3, 0.3).";
    QTest::newRow("Yxy NaN x") << 4 << Coordinates{20, kNaN, 0.3} << false
                               << "ERROR YxyColorValue:128 : YxyColorValue: bad coordinate value(s) = (20, nan, 0.3).";
    QTest::newRow("Yxy four") << 4 << Coordinates{1, 2, 3, 4} << false
                              << "ERROR YxyColorValue:117 : YxyColorValue: Expected 3 coordinates, got 4.";
    // LCh accepts L and C from 0 to 100 and h from 0 to 360, with both ends included; 100.5, 101,
    // 361 and -1 each fall just outside.
    QTest::newRow("LCh at every upper bound") << 17 << Coordinates{100, 100, 360} << true << "";
    QTest::newRow("LCh at the lower bounds") << 17 << Coordinates{0, 0, 0} << true << "";
    QTest::newRow("LCh chroma 100.5") << 17 << Coordinates{50, 100.5, 10} << false
                                      << "ERROR LchColorValue:124 : LchColorValue: bad coordinate value(s) = (50, 100.5, 10).";
    QTest::newRow("LCh hue 361") << 17 << Coordinates{50, 10, 361} << false
                                 << "ERROR LchColorValue:124 : LchColorValue: bad coordinate value(s) = (50, 10, 361).";
    QTest::newRow("LCh lightness 101") << 17 << Coordinates{101, 10, 10} << false
                                       << "ERROR LchColorValue:124 : LchColorValue: bad coordinate value(s) = (101, 10, 10).";
    QTest::newRow("LCh negative hue") << 17 << Coordinates{50, 10, -1} << false
                                      << "ERROR LchColorValue:124 : LchColorValue: bad coordinate value(s) = (50, 10, -1).";
    QTest::newRow("LCh NaN hue") << 17 << Coordinates{50, 10, kNaN} << false
                                 << "ERROR LchColorValue:124 : LchColorValue: bad coordinate value(s) = (50, 10, nan).";
    QTest::newRow("LCh one") << 17 << Coordinates{50} << false
                             << "ERROR LchColorValue:113 : LchColorValue: Expected 3 coordinates, got 1.";
}

void TestColorimetricValues::coordinateChecks()
{
    QFETCH(int, colorSpace);
    QFETCH(Coordinates, coords);
    QFETCH(bool, accepted);
    QFETCH(QString, report);
    // The factory runs before the recorder exists, so only reports raised by setCoordinates are
    // counted.
    const auto value = valueOf(colorSpace);
    // The old coordinates are kept so a refused list can be shown to leave them untouched.
    const Coordinates before = value->coordinates();
    ReportRecorder recorder;

    QCOMPARE(value->setCoordinates(coords), accepted);

    QCOMPARE(value->coordinates(), accepted ? coords : before);
    // take() empties the recorder. An empty expected report therefore means no message at all, and
    // a given report means exactly that one message.
    QCOMPARE(recorder.take(), report.isEmpty() ? QStringList() : QStringList{report});
}

void TestColorimetricValues::colorSpaceChecks_data()
{
    // Each row pairs the space a value expects with the space of the library colour it is handed.
    // A mismatch must return false and log one report naming the found space; a match must return
    // true silently.
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<int>("found");
    QTest::addColumn<QString>("report");
    QTest::newRow("Lab given XYZ")
        << 1 << 0 << "ERROR LabColorValue:148 : LabColorValue::checkColorSpace(): KVColorRef must be Lab (found colorspace=0).";
    QTest::newRow("XYZ given Lab")
        << 0 << 1 << "ERROR XYZColorValue:619 : XYZColorValue::checkColorSpace(): KVColorRef must be XYZ (found colorspace=1).";
    QTest::newRow("Yxy given LCh")
        << 4 << 17 << "ERROR YxyColorValue:355 : YxyColorValue::checkColorSpace(): KVColorRef must be Yxy (found colorspace=17).";
    QTest::newRow("LCh given Yxy")
        << 17 << 4 << "ERROR LchColorValue:247 : LchColorValue::checkColorSpace(): KVColorRef must be LCh (found colorspace=4).";
    QTest::newRow("Lab given Lab") << 1 << 1 << "";
    QTest::newRow("LCh given LCh") << 17 << 17 << "";
}

void TestColorimetricValues::colorSpaceChecks()
{
    QFETCH(int, colorSpace);
    QFETCH(int, found);
    QFETCH(QString, report);
    const auto value = valueOf(colorSpace);
    // The library colour always gets three coordinates whatever its space. The QVERIFY stops the
    // row if KVColorCreate gave a null handle, before checkColorSpace sees it.
    LibraryColor library(found, {10, 10, 10});
    QVERIFY(library.ref);
    ReportRecorder recorder;

    // The expected return is derived from the row: success exactly when no report is expected.
    QCOMPARE(value->checkColorSpace(library.ref), report.isEmpty());

    QCOMPARE(recorder.take(), report.isEmpty() ? QStringList() : QStringList{report});
}

void TestColorimetricValues::textForms_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<Coordinates>("coords");
    QTest::addColumn<QString>("text");
    // Lab and XYZ label each coordinate, put a tab between them and end with a newline. The long
    // row shows six significant digits: 1/3 prints as 0.333333 and 123456789 as 1.23457e+08. Yxy
    // and LCh give the same fixed text whatever their coordinates.
    QTest::newRow("Lab") << 1 << Coordinates{50.5, -3, 0.25} << "L : 50.5\t a : -3\t b : 0.25\n";
    QTest::newRow("Lab long") << 1 << Coordinates{1.0 / 3.0, 1e-7, 123456789} << "L : 0.333333\t a : 1e-07\t b : 1.23457e+08\n";
    QTest::newRow("XYZ") << 0 << Coordinates{96.42, 100, 82.49} << "X : 96.42\t Y : 100\t Z : 82.49\n";
    QTest::newRow("Yxy") << 4 << Coordinates{20, 0.3, 0.3} << "<Not yet implemented>";
    QTest::newRow("LCh") << 17 << Coordinates{50, 20, 90} << "<Not yet implemented>";
}

void TestColorimetricValues::textForms()
{
    QFETCH(int, colorSpace);
    QFETCH(Coordinates, coords);
    QFETCH(QString, text);
    const auto value = valueOf(colorSpace);
    // setCoordinates is verified first, so toString is never compared on a list that was refused.
    QVERIFY(value->setCoordinates(coords));
    QCOMPARE(value->toString(), text);
}

void TestColorimetricValues::accessorsOfMissingCoordinates()
{
    LabColorValue lab;
    XYZColorValue xyz;
    // With the library colour cleared, each accessor returns -10000, and toString prints that for
    // all three coordinates.
    lab.setColorRef(nullptr);
    xyz.setColorRef(nullptr);
    QCOMPARE(lab.L(), -10000.0);
    QCOMPARE(lab.b(), -10000.0);
    QCOMPARE(xyz.X(), -10000.0);
    QCOMPARE(xyz.Z(), -10000.0);
    QCOMPARE(lab.toString(), QStringLiteral("L : -10000\t a : -10000\t b : -10000\n"));
}

void TestColorimetricValues::labFromLibraryColorResetsIlluminantAndObserver()
{
    ReportRecorder recorder;
    LabColorValue lab;
    // Illuminant 3 and observer 1 differ from the defaults 1 and 0, so the second setFromColorRef
    // can be seen to reset them.
    lab.setIlluminant(3);
    lab.setObserver(1);
    LibraryColor labColor(1, {40, 5, -5});
    LibraryColor xyzColor(0, {40, 50, 60});

    // An XYZ colour leaves the illuminant and observer as they were.
    lab.setFromColorRef(xyzColor.ref);
    QCOMPARE(lab.illuminant(), 3);
    QCOMPARE(lab.observer(), 1);
    QCOMPARE(lab.colorSpace(), 0); // taken all the same, and reported
    QCOMPARE(recorder.take().size(), 1);

    // A Lab colour resets illuminant and observer to 1 and 0 and copies the coordinates, with no
    // report.
    lab.setFromColorRef(labColor.ref);
    QCOMPARE(lab.illuminant(), 1);
    QCOMPARE(lab.observer(), 0);
    QCOMPARE(lab.coordinates(), (Coordinates{40, 5, -5}));
    QCOMPARE(recorder.take(), QStringList());
}

void TestColorimetricValues::lchToLab_data()
{
    QTest::addColumn<Coordinates>("lch");
    QTest::addColumn<Coordinates>("lab");
    // The Lab rows follow a = C·cos h and b = C·sin h with h in degrees and L unchanged. For h
    // 225, a = b = 10·cos 225° ≈ -7.0710678, and h 360 gives the same result as h 0.
    QTest::newRow("h 90") << Coordinates{50, 20, 90} << Coordinates{50, 0, 20};
    QTest::newRow("h 0") << Coordinates{50, 20, 0} << Coordinates{50, 20, 0};
    QTest::newRow("h 180") << Coordinates{70, 30, 180} << Coordinates{70, -30, 0};
    QTest::newRow("h 225") << Coordinates{10, 10, 225} << Coordinates{10, -7.0710678, -7.0710678};
    QTest::newRow("h 360") << Coordinates{100, 100, 360} << Coordinates{100, 100, 0};
}

void TestColorimetricValues::lchToLab()
{
    QFETCH(Coordinates, lch);
    QFETCH(Coordinates, lab);
    LchColorValue value;
    QVERIFY(value.setCoordinates(lch));
    LabColorValue out;

    QVERIFY(value.toLab(out));

    QCOMPARE(out.coordinates().size(), 3);
    // The comparison allows 1e-6 because, for example, cos 90° is not an exact zero in double
    // arithmetic.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(qAbs(out.coordinates().at(i) - lab.at(i)) < 1e-6, qPrintable(out.toString()));
}

void TestColorimetricValues::lchToLabWithoutCoordinates()
{
    ReportRecorder recorder;
    LchColorValue value;
    LabColorValue out;
    // out is given coordinates first, so the test can show that the conversion of an empty LCh
    // value leaves them in place.
    QVERIFY(out.setCoordinates({30, 1, 2}));

    QVERIFY(value.toLab(out)); // true although the Lab value refuses L = -10000

    QCOMPARE(out.coordinates(), (Coordinates{30, 1, 2}));
    const QStringList reports = recorder.take();
    QCOMPARE(reports.size(), 1);
    // Only the prefix is compared; the test does not fix the a and b that follow -10000 in the
    // report.
    QVERIFY(reports.first().startsWith(QStringLiteral(
        "ERROR LabColorValue:219 : LabColorValue: bad coordinate value(s) = (-10000, ")));
}

void TestColorimetricValues::yxyFromMeasurementIsReversed()
{
    ReportRecorder recorder;
    YxyColorValue yxy;
    // The Lab value is made through the factory and is filled through the base-class pointer with
    // a list in the same shape, as a contrast to the Yxy value.
    std::unique_ptr<ColorValue> lab(ColorValue::factory(1));

    yxy.setFromMeasurement(measured("yxY", {0.3585, 0.3457, 42.5})); // y, x, Y as instruments give them
    lab->setFromMeasurement(measured("Lab", {42.5, 0.3457, 0.3585}));

    QCOMPARE(yxy.coordinates(), (Coordinates{42.5, 0.3457, 0.3585}));
    QCOMPARE(lab->coordinates(), (Coordinates{42.5, 0.3457, 0.3585})); // other values keep their order
    QCOMPARE(recorder.take(), QStringList());
}

void TestColorimetricValues::yxyRefusedMeasurementKeepsTheValue()
{
    ReportRecorder recorder;
    YxyColorValue yxy;
    QVERIFY(yxy.setCoordinates({50, 0.31, 0.33}));

    // The two-value measurement fails the count check, and the one with -1 fails the value check.
    // Each logs its report, and the report lists the values in the order the measurement gave
    // them.
    yxy.setFromMeasurement(measured("yxY", {0.3, 0.3}));
    yxy.setFromMeasurement(measured("yxY", {0.3, 0.3, -1}));

    QCOMPARE(yxy.coordinates(), (Coordinates{50, 0.31, 0.33}));
    QCOMPARE(recorder.take(),
             (QStringList{QStringLiteral("ERROR YxyColorValue:117 : YxyColorValue: Expected 3 coordinates, got 2."),
                          QStringLiteral("ERROR YxyColorValue:128 : YxyColorValue: bad coordinate value(s) = (0.3, 0.3, -1).")}));
}

void TestColorimetricValues::xyzConvertToLab_data()
{
    // Each row converts XYZ under the given illuminant and observer and must land within 0.05 of
    // the Lab column in every coordinate.
    QTest::addColumn<Coordinates>("xyz");
    QTest::addColumn<int>("illuminant");
    QTest::addColumn<int>("observer");
    QTest::addColumn<Coordinates>("lab");
    // A new colour refers to the D50 white: its own white is Lab 100, 0, 0 under D50.
    QTest::newRow("D50 white under D50") << Coordinates{96.42, 100, 82.49} << 1 << 0 << Coordinates{100, 0, 0};
    QTest::newRow("black") << Coordinates{0, 0, 0} << 3 << 0 << Coordinates{0, 0, 0};
    QTest::newRow("D50 white under D65, 10 degrees") << Coordinates{96.42, 100, 82.49} << 3 << 1 << Coordinates{100, 0, 0};
    // Mid grey has Y 18.4187 against the white's 100, and 116·∛0.184187 − 16 ≈ 116·0.569 − 16 ≈
    // 50.
    QTest::newRow("mid grey") << Coordinates{17.7593, 18.4187, 15.1936} << 1 << 0 << Coordinates{50, 0, 0};
}

void TestColorimetricValues::xyzConvertToLab()
{
    QFETCH(Coordinates, xyz);
    QFETCH(int, illuminant);
    QFETCH(int, observer);
    QFETCH(Coordinates, lab);
    ReportRecorder recorder;
    XYZColorValue value;
    QVERIFY(value.setCoordinates(xyz));
    LabColorValue out;
    // The output starts with illuminant 5, so the check below shows that convertTo replaces it.
    out.setIlluminant(5);

    QVERIFY(value.convertTo(out, illuminant, observer));

    QCOMPARE(out.colorSpace(), 1);
    QCOMPARE(out.illuminant(), 1); // a value set from a library colour
    for (int i = 0; i < 3; ++i)
        QVERIFY2(qAbs(out.coordinates().at(i) - lab.at(i)) < 0.05, qPrintable(out.toString()));
    QCOMPARE(recorder.take(), QStringList());
}

void TestColorimetricValues::xyzConvertToLabFailures_data()
{
    QTest::addColumn<int>("illuminant");
    QTest::addColumn<int>("observer");
    QTest::addColumn<QString>("report");
    // Illuminants 0 and 99 both fail when the standard illuminant is created. Observer 2 gets past
    // that step and fails when the observer curve is set.
    QTest::newRow("custom illuminant") << 0 << 0
        << "ERROR XYZColorValue:223 : XYZColorValue::convertTo(): KVIlluminantCreateForStandard() failed.";
    QTest::newRow("unknown illuminant") << 99 << 0
        << "ERROR XYZColorValue:223 : XYZColorValue::convertTo(): KVIlluminantCreateForStandard() failed.";
    QTest::newRow("unknown observer") << 1 << 2
        << "ERROR XYZColorValue:237 : XYZColorValue::convertTo(): KVSetColorSpaceDefinitionObserverCurve() failed.";
}

void TestColorimetricValues::xyzConvertToLabFailures()
{
    QFETCH(int, illuminant);
    QFETCH(int, observer);
    QFETCH(QString, report);
    ReportRecorder recorder;
    XYZColorValue value;
    QVERIFY(value.setCoordinates({40, 40, 40}));
    LabColorValue out;
    // The output gets known coordinates so that a failed conversion can be shown to leave them
    // untouched.
    QVERIFY(out.setCoordinates({12, 3, 4}));

    QVERIFY(!value.convertTo(out, illuminant, observer));

    QCOMPARE(out.coordinates(), (Coordinates{12, 3, 4}));
    QCOMPARE(recorder.take(), QStringList{report});
}

void TestColorimetricValues::xyzLightSourceReachesScreenWithoutProfile_data()
{
    QTest::addColumn<Coordinates>("xyz");
    QTest::addColumn<QColor>("screen");
    // Light sources are shown against the white point 95.0, 100.0, 108.9.
    QTest::newRow("the white point") << Coordinates{95.0, 100.0, 108.9} << QColor(255, 255, 255);
    // Darkness gives black. Twice the white is limited to 255 on every channel.
    QTest::newRow("darkness") << Coordinates{0, 0, 0} << QColor(0, 0, 0);
    QTest::newRow("brighter than the white") << Coordinates{190, 200, 217.8} << QColor(255, 255, 255);
    // 187 is what sRGB encoding gives for half the linear intensity: 1.055·0.5^(1/2.4) − 0.055 ≈
    // 0.735, and 0.735 × 255 ≈ 187.5.
    QTest::newRow("half the white") << Coordinates{47.5, 50, 54.45} << QColor(187, 187, 187);
}

void TestColorimetricValues::xyzLightSourceReachesScreenWithoutProfile()
{
    QFETCH(Coordinates, xyz);
    QFETCH(QColor, screen);
    ReportRecorder recorder;
    XYZColorValue value;
    QVERIFY(value.setCoordinates(xyz));
    QCOMPARE(value.lightMode(), int(XYZColorValue::LightSource));

    // shown starts as red, so the check proves that setDisplayRGB wrote the result.
    QColor shown = Qt::red;
    QVERIFY(value.setDisplayRGB(3, shown));

    QVERIFY2(near(shown, screen.red(), screen.green(), screen.blue()), describe(shown));
    // displayRGB(3) must return exactly the colour that setDisplayRGB just gave.
    QCOMPARE(value.displayRGB(3), shown);
    // Shown as a light: the library colour is emissive from now on.
    QCOMPARE(KVColorGetEmmisive(value.kvUpdate(), nullptr), 1);
    QCOMPARE(recorder.take(), QStringList());
}

void TestColorimetricValues::xyzUnsupportedLightModeIsWhite()
{
    ReportRecorder recorder;
    XYZColorValue value;
    QVERIFY(value.setCoordinates({10, 10, 10}));
    // Light mode 2 is outside what setDisplayRGB handles: it returns false and gives opaque white.
    value.setLightMode(2);

    QColor shown = Qt::red;
    QVERIFY(!value.setDisplayRGB(0, shown));
    // 0xffffffff is opaque white in QColor's ARGB form.
    QCOMPARE(shown, QColor::fromRgba(0xffffffff));
    QCOMPARE(value.displayRGB(0), QColor::fromRgba(0xffffffff));

    // The expected reports show that displayRGB calls setDisplayRGB again, which explains the
    // second identical report, and then adds its own report naming space 0 and display 0.
    QCOMPARE(recorder.take(),
             (QStringList{
                 QStringLiteral("ERROR XYZColorValue:547 : XYZColorValue::setDisplayRGB(): unsupported method."),
                 QStringLiteral("ERROR XYZColorValue:547 : XYZColorValue::setDisplayRGB(): unsupported method."),
                 QStringLiteral("ERROR ColorValue:717 : ColorValue::displayRGB(): setDisplayRGB() failed. "
                                "ColorSpace=0, Display=0"),
             }));
}

void TestColorimetricValues::screenColorsThroughLab_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<Coordinates>("coords");
    QTest::addColumn<int>("lightMode");
    QTest::addColumn<QColor>("screen");
    // The reference: the same colour as Lab on the same screen.
    QTest::addColumn<Coordinates>("lab");

    // A lightMode of -1 is never used, because only XYZ values receive setLightMode in the test
    // below.
    QTest::newRow("Lab white") << 1 << Coordinates{100, 0, 0} << -1 << QColor(255, 255, 255) << Coordinates{100, 0, 0};
    QTest::newRow("Lab black") << 1 << Coordinates{0, 0, 0} << -1 << QColor(0, 0, 0) << Coordinates{0, 0, 0};
    // Lab 50/0/0 has Y ≈ 0.184, and sRGB encoding gives about 0.466, which is 119 out of 255.
    QTest::newRow("Lab grey") << 1 << Coordinates{50, 0, 0} << -1 << QColor(119, 119, 119) << Coordinates{50, 0, 0};
    QTest::newRow("XYZ surface D50 white") << 0 << Coordinates{96.42, 100, 82.49} << 0 << QColor(255, 255, 255)
                                           << Coordinates{100, 0, 0};
    QTest::newRow("XYZ surface grey") << 0 << Coordinates{17.7593, 18.4187, 15.1936} << 0 << QColor(119, 119, 119)
                                      << Coordinates{50, 0, 0};
    QTest::newRow("Yxy D50 white") << 4 << Coordinates{100, 0.3457, 0.3585} << -1 << QColor(255, 255, 255)
                                   << Coordinates{100, 0, 0};
    // LCh with chroma 0 is a grey whatever its hue, so it must match Lab 50/0/0. In the orange row
    // below, hue 53.130102 splits C 50 into a = 30 and b = 40.
    QTest::newRow("LCh grey") << 17 << Coordinates{50, 0, 0} << -1 << QColor(119, 119, 119) << Coordinates{50, 0, 0};
    // Lab 60/30/40 worked out by hand (D50 Lab, Bradford to D65, sRGB): 205.3, 122.5, 75.0.
    QTest::newRow("LCh orange") << 17 << Coordinates{60, 50, 53.130102} << -1 << QColor(205, 122, 75)
                                << Coordinates{60, 30, 40};
    // Far outside any screen: the channels are clamped before they become integers. (Beyond
    // about L 1e9 the ICC engine's own arithmetic overflows and gives black.)
    QTest::newRow("Lab L 1e6") << 1 << Coordinates{1e6, 0, 0} << -1 << QColor(255, 255, 255) << Coordinates{1e6, 0, 0};
    // These Lab rows have no screen colour and, being Lab, skip the reference check, so they only
    // have to come through without a report.
    QTest::newRow("Lab L 1e12") << 1 << Coordinates{1e12, 0, 0} << -1 << QColor() << Coordinates{1e12, 0, 0};
    QTest::newRow("Lab a 1e12") << 1 << Coordinates{50, 1e12, 0} << -1 << QColor() << Coordinates{50, 1e12, 0};
    QTest::newRow("Lab b -1e12") << 1 << Coordinates{50, 0, -1e12} << -1 << QColor() << Coordinates{50, 0, -1e12};
    // This XYZ light row has no screen colour but is still compared with Lab 100/0/0, so a light
    // far beyond any white must come out as that white.
    QTest::newRow("XYZ light 1e300") << 0 << Coordinates{1e300, 1e300, 1e300} << 1 << QColor() << Coordinates{100, 0, 0};
}

void TestColorimetricValues::screenColorsThroughLab()
{
    QFETCH(int, colorSpace);
    QFETCH(Coordinates, coords);
    QFETCH(int, lightMode);
    QFETCH(QColor, screen);
    QFETCH(Coordinates, lab);
    ReportRecorder recorder;
    const auto value = valueOf(colorSpace);
    QVERIFY(value->setCoordinates(coords));
    // Only XYZ values have a light mode, and the row's mode is set after the coordinates.
    if (auto* xyz = dynamic_cast<XYZColorValue*>(value.get()))
        xyz->setLightMode(lightMode);
    LabColorValue reference;
    QVERIFY(reference.setCoordinates(lab));

    // Both the tested value and the Lab reference go to display 0, so the two paths to the screen
    // can be compared.
    const QColor shown = value->displayRGB(0);
    const QColor expected = reference.displayRGB(0);

    // Rows against their screen colour from outside our code (rows without one only have to
    // come through safely); the other spaces also against Lab of the same colour, so that the
    // ways to the screen agree.
    if (screen.isValid())
        QVERIFY2(near(shown, screen.red(), screen.green(), screen.blue(), 2), describe(shown));
    // A Lab row would only be compared with itself, so the reference check is skipped for it.
    if (colorSpace != 1)
        QVERIFY2(near(shown, expected.red(), expected.green(), expected.blue()), describe(shown) + describe(expected));
    // Any report during the trip to the screen fails the row, including the rows with extreme
    // inputs.
    QCOMPARE(recorder.take(), QStringList());
}

void TestColorimetricValues::convertWithTransform()
{
    const QString lab = LabColorValue().profilePath();
    const QString srgb = RgbColorValue().profilePath();
    int status = -1;
    // The transform runs from the Lab value's profile to the RGB value's profile, and status must
    // come back 0 before any value uses it.
    KVTransformRef transform = KVTransformCreateHandleFromTwoProfiles(
        reinterpret_cast<const char16_t*>(lab.utf16()), reinterpret_cast<const char16_t*>(srgb.utf16()), 1, &status);
    QCOMPARE(status, 0);
    LabColorValue white;
    QVERIFY(white.setCoordinates({100, 0, 0}));
    LchColorValue lchWhite;
    QVERIFY(lchWhite.setCoordinates({100, 0, 0}));
    XYZColorValue xyz;
    YxyColorValue yxy;
    RgbColorValue out;

    // Lab and LCh white are the screen's white in every channel.
    const auto isWhite = [](const RgbColorValue& rgb) {
        // Each channel must be within half a unit of 255, that is, it must round to 255.
        const auto c = rgb.coordinates();
        return c.size() == 3 && std::abs(c.at(0) - 255) < 0.5 && std::abs(c.at(1) - 255) < 0.5
            && std::abs(c.at(2) - 255) < 0.5;
    };
    QVERIFY(white.convertWithTransform(transform, out));
    QVERIFY2(isWhite(out), qPrintable(out.toString()));
    // out is reset between the two conversions, so the LCh check cannot pass on what the Lab
    // conversion left behind.
    QVERIFY(out.setCoordinates({1, 1, 1}));
    QVERIFY(lchWhite.convertWithTransform(transform, out));
    QVERIFY2(isWhite(out), qPrintable(out.toString()));
    // The XYZ and Yxy values, with their default coordinates, must refuse this transform, and a
    // Lab value must refuse a null transform.
    QVERIFY(!xyz.convertWithTransform(transform, out));
    QVERIFY(!yxy.convertWithTransform(transform, out));
    QVERIFY(!white.convertWithTransform(nullptr, out));
    KVTransformRelease(transform);
}

// QTEST_MAIN supplies main(), and the .moc include brings in the meta-object code that a Q_OBJECT
// class declared in a .cpp file needs.
QTEST_MAIN(TestColorimetricValues)
#include "tst_colorimetricvalues.moc"
