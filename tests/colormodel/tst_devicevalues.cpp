// The device values (RGB, CMYK and five to eight inks): their checks and reports, white, text,
// the CMYK form of a screen colour, and conversions to sRGB and to the screen through their
// profiles.

#include "LibraryColor.h"
#include "ReportRecorder.h"

#include "CmykColorValue.h"
#include "EightColorValue.h"
#include "FiveColorValue.h"
#include "LabColorValue.h"
#include "RgbColorValue.h"
#include "SevenColorValue.h"
#include "SixColorValue.h"

#include <QtTest>

#include <memory>

using namespace KVCT;

namespace {

using Coordinates = QVector<double>;

// Checks the device-dependent colour values made by the colour-space factory: a fresh value's
// state, the white test, the coordinate and colour-space checks with their exact report texts, the
// CMYK text and the CMYK taken from a QColor, ink names across a copy, and conversions to sRGB, to
// the screen and through a transform. Most tests make a value, set coordinates and call one
// method. Each then compares the result and what a ReportRecorder made before the call has
// collected, so every report must appear as often and in the order the code emits it. valueOf only
// wraps the factory's pointer so each row frees its value.
std::unique_ptr<ColorValue> valueOf(int colorSpace)
{
    return std::unique_ptr<ColorValue>(ColorValue::factory(colorSpace));
}

// A CMYK value whose profile cannot be opened.
class UnprofiledCmyk : public CmykColorValue
{
public:
    // Returning a path that does not exist makes convertToSrgb's transform creation fail with
    // kKVStatusFileNotFound, which convertToSrgbWithoutProfile expects; everything else stays
    // CmykColorValue's behaviour.
    QString profilePath() const override { return QStringLiteral("/nonexistent/Missing-CMYK.icc"); }
};

// Gives all four channels, for example opaque black as (0, 0, 0, 255), as the failure message of
// the screen-colour check, which tests alpha as well as the three colours.
QByteArray describe(const QColor& c)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha()).toUtf8();
}

} // namespace

// QtTest runs each slot once per row added by its _data partner, and once for slots without one;
// rows name a space by the factory number in their first column.
class TestDeviceValues : public QObject
{
    Q_OBJECT
private slots:
    void defaults_data();
    void defaults();
    void isWhite_data();
    void isWhite();
    void coordinateChecks_data();
    void coordinateChecks();
    void unknownSpaceIsNotSupported();
    void colorSpaceChecks_data();
    void colorSpaceChecks();
    void cmykText_data();
    void cmykText();
    void cmykFromScreenColor_data();
    void cmykFromScreenColor();
    void inkNamesStayWithTheValue();
    void rgbConvertToSrgbIsACopy();
    void convertToSrgbThroughTheProfiles_data();
    void convertToSrgbThroughTheProfiles();
    void convertToSrgbWithoutProfile();
    void screenColorsThroughTheProfiles_data();
    void screenColorsThroughTheProfiles();
    void convertWithTransformFailsQuietly();
};

// The labels tie each factory number to its space, which the colorSpaceChecks reports confirm: 5
// is RGB, 9 CMYK, and 13 to 16 the five- to eight-ink values.
void TestDeviceValues::defaults_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::newRow("RGB") << 5;
    QTest::newRow("CMYK") << 9;
    QTest::newRow("five") << 13;
    QTest::newRow("six") << 14;
    QTest::newRow("seven") << 15;
    QTest::newRow("eight") << 16;
}

void TestDeviceValues::defaults()
{
    QFETCH(int, colorSpace);
    const auto value = valueOf(colorSpace);
    QCOMPARE(value->colorSpace(), colorSpace);
    // A fresh value holds no coordinates, and isWhite must still answer for it.
    QVERIFY(!value->hasCoordinates());
    QVERIFY(value->isWhite()); // no channel is off white
}

// The rows pin the thresholds: RGB is white only with every channel at 255, so 254.99 in one
// channel is not. Ink values stay white while every ink is below 0.01, so 0.009 in all four CMYK
// inks or in the sixth ink of a six-ink value still counts as paper, and 0.01 does not.
void TestDeviceValues::isWhite_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<Coordinates>("coords");
    QTest::addColumn<bool>("white");
    QTest::newRow("RGB 255") << 5 << Coordinates{255, 255, 255} << true;
    QTest::newRow("RGB 254.99") << 5 << Coordinates{254.99, 255, 255} << false;
    QTest::newRow("RGB black") << 5 << Coordinates{0, 0, 0} << false;
    QTest::newRow("CMYK paper") << 9 << Coordinates{0, 0, 0, 0} << true;
    QTest::newRow("CMYK 0.009 black") << 9 << Coordinates{0, 0, 0, 0.009} << true;
    QTest::newRow("CMYK 0.01 black") << 9 << Coordinates{0, 0, 0, 0.01} << false;
    QTest::newRow("CMYK 0.009 everywhere") << 9 << Coordinates{0.009, 0.009, 0.009, 0.009} << true;
    QTest::newRow("six with a trace of the last ink") << 14 << Coordinates{0, 0, 0, 0, 0, 0.009} << true;
    QTest::newRow("six with the last ink") << 14 << Coordinates{0, 0, 0, 0, 0, 0.5} << false;
    QTest::newRow("eight paper") << 16 << Coordinates{0, 0, 0, 0, 0, 0, 0, 0} << true;
}

void TestDeviceValues::isWhite()
{
    QFETCH(int, colorSpace);
    QFETCH(Coordinates, coords);
    QFETCH(bool, white);
    const auto value = valueOf(colorSpace);
    // Every row holds values in range, so the set must succeed before isWhite reads the stored
    // coordinates.
    QVERIFY(value->setCoordinates(coords));
    QCOMPARE(value->isWhite(), white);
}

// Each row gives the single report setCoordinates must emit, or an empty string where it must
// accept. RGB takes 0 to 255 and inks 0 to 100 inclusive, NaN and infinity are refused, and a
// wrong count has its own report. The five- to eight-ink values report through CmykColorValue. Ink
// reports name the first bad coordinate counting from 1 (-5 before 150) and print every value to
// three significant digits, so 12.345 shows as 12.3 and 100.5 as 101.
void TestDeviceValues::coordinateChecks_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<Coordinates>("coords");
    QTest::addColumn<QString>("report");

    QTest::newRow("RGB 255.009, white but out of range")
        << 5 << Coordinates{255.009, 255, 255}
        << "ERROR RgbColorValue:204 : RgbColorValue: bad coordinate value(s) = (255.009, 255, 255).";
    QTest::newRow("RGB negative") << 5 << Coordinates{0, -1, 0}
                                  << "ERROR RgbColorValue:204 : RgbColorValue: bad coordinate value(s) = (0, -1, 0).";
    QTest::newRow("RGB two") << 5 << Coordinates{0, 0}
                             << "ERROR RgbColorValue:193 : RgbColorValue: Expected 3 coordinates, got 2.";
    QTest::newRow("CMYK 120 magenta") << 9 << Coordinates{10, 120, 0, 0}
                                      << "ERROR CmykColorValue:263 : Bad CMYK value in coordinate 2 of 4: (10 120 0 0).";
    QTest::newRow("CMYK three significant digits")
        << 9 << Coordinates{12.345, 0.5, 0, -0.001}
        << "ERROR CmykColorValue:263 : Bad CMYK value in coordinate 4 of 4: (12.3 0.5 0 -0.001).";
    QTest::newRow("CMYK first bad value counts") << 9 << Coordinates{-5, 150, 0, 0}
                                                 << "ERROR CmykColorValue:263 : Bad CMYK value in coordinate 1 of 4: (-5 150 0 0).";
    QTest::newRow("CMYK five") << 9 << Coordinates{0, 0, 0, 0, 0}
                               << "ERROR CmykColorValue:263 : Expected 4 coordinates, got 5.";
    QTest::newRow("six given five") << 14 << Coordinates{0, 0, 0, 0, 0}
                                    << "ERROR CmykColorValue:263 : Expected 6 coordinates, got 5.";
    QTest::newRow("five given six") << 13 << Coordinates{0, 0, 0, 0, 0, 0}
                                    << "ERROR CmykColorValue:263 : Expected 5 coordinates, got 6.";
    QTest::newRow("seven with an ink at 100.5, shown to three digits")
        << 15 << Coordinates{0, 0, 0, 0, 0, 0, 100.5}
        << "ERROR CmykColorValue:263 : Bad CMYK value in coordinate 7 of 7: (0 0 0 0 0 0 101).";
    QTest::newRow("CMYK NaN") << 9 << Coordinates{10, kNaN, 0, 0}
                              << "ERROR CmykColorValue:263 : Bad CMYK value in coordinate 2 of 4: (10 nan 0 0).";
    QTest::newRow("eight infinite") << 16 << Coordinates{0, 0, 0, 0, 0, 0, 0, kInf}
                                    << "ERROR CmykColorValue:263 : Bad CMYK value in coordinate 8 of 8: (0 0 0 0 0 0 0 inf).";
    QTest::newRow("RGB NaN") << 5 << Coordinates{kNaN, 0, 0}
                             << "ERROR RgbColorValue:204 : RgbColorValue: bad coordinate value(s) = (nan, 0, 0).";
    QTest::newRow("eight at the bounds") << 16 << Coordinates{0, 100, 0, 100, 0, 100, 0, 100} << "";
    QTest::newRow("RGB at the bounds") << 5 << Coordinates{0, 255, 0} << "";
}

void TestDeviceValues::coordinateChecks()
{
    QFETCH(int, colorSpace);
    QFETCH(Coordinates, coords);
    QFETCH(QString, report);
    const auto value = valueOf(colorSpace);
    ReportRecorder recorder;

    // A refused set returns false, leaves the coordinates empty (not even the valid part of the
    // row is kept) and reports once; an accepted set keeps the row unchanged and reports nothing.
    QCOMPARE(value->setCoordinates(coords), report.isEmpty());

    QCOMPARE(value->coordinates(), report.isEmpty() ? coords : Coordinates());
    QCOMPARE(recorder.take(), report.isEmpty() ? QStringList() : QStringList{report});
}

void TestDeviceValues::unknownSpaceIsNotSupported()
{
    ReportRecorder recorder;
    // Space number 3 is refused even though four zero values are given, and the report names the
    // space rather than a coordinate.
    QVERIFY(!CmykColorValue::checkDeviceCoordinates(3, {0, 0, 0, 0}));
    QCOMPARE(recorder.take(), QStringList{QStringLiteral("ERROR CmykColorValue:263 : Colorspace 3 not supported.")});
}

// Each row pairs a value's own space with the space of a library colour passed to checkColorSpace.
// A mismatch is refused with the value class's own report naming the number found, and the last
// row shows a matching space passes with no report.
void TestDeviceValues::colorSpaceChecks_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<int>("found");
    QTest::addColumn<QString>("report");
    QTest::newRow("RGB") << 5 << 9
        << "ERROR RgbColorValue:270 : RgbColorValue::checkColorSpace(): KVColorRef must be RGB (found colorspace=9).";
    QTest::newRow("CMYK") << 9 << 5
        << "ERROR CmykColorValue:317 : CmykColorValue::checkColorSpace(): KVColorRef must be CMYK (found colorspace=5).";
    QTest::newRow("five") << 13 << 9
        << "ERROR FiveColorValue:162 : FiveColorValue::checkColorSpace(): KVColorRef must be 5Color (found colorspace=9).";
    QTest::newRow("six") << 14 << 13
        << "ERROR SixColorValue:172 : SixColorValue::checkColorSpace(): KVColorRef must be 6Color (found colorspace=13).";
    QTest::newRow("seven") << 15 << 16
        << "ERROR SevenColorValue:176 : SevenColorValue::checkColorSpace(): KVColorRef must be 7Color (found colorspace=16).";
    QTest::newRow("eight") << 16 << 1
        << "ERROR EightColorValue:183 : EightColorValue::checkColorSpace(): KVColorRef must be 8Color (found colorspace=1).";
    QTest::newRow("six accepts six") << 14 << 14 << "";
}

void TestDeviceValues::colorSpaceChecks()
{
    QFETCH(int, colorSpace);
    QFETCH(int, found);
    QFETCH(QString, report);
    const auto value = valueOf(colorSpace);
    int status = 0;
    // The library colour gets as many zeros as the found space takes, so it can be created and
    // differs from the value only in its space.
    const int count = KVColorSpaceCoordinateCount(found, &status);
    LibraryColor library(found, Coordinates(count, 0.0));
    QVERIFY(library.ref);
    // Made after the library colour exists, so only reports from checkColorSpace are compared.
    ReportRecorder recorder;

    QCOMPARE(value->checkColorSpace(library.ref), report.isEmpty());

    QCOMPARE(recorder.take(), report.isEmpty() ? QStringList() : QStringList{report});
}

// toString prints the first four coordinates as CMYK, so a six-ink value shows only 1 2 3 4. A
// value without coordinates prints -10000 for each of the four, and RGB returns a placeholder
// text.
void TestDeviceValues::cmykText_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<Coordinates>("coords");
    QTest::addColumn<QString>("text");
    QTest::newRow("CMYK") << 9 << Coordinates{10, 20.5, 0, 100} << "CMYK = { 10 20.5 0 100 }";
    QTest::newRow("six shows four") << 14 << Coordinates{1, 2, 3, 4, 5, 6} << "CMYK = { 1 2 3 4 }";
    QTest::newRow("empty") << 9 << Coordinates{} << "CMYK = { -10000 -10000 -10000 -10000 }";
    QTest::newRow("RGB") << 5 << Coordinates{1, 2, 3} << "<Not yet implemented>";
}

void TestDeviceValues::cmykText()
{
    QFETCH(int, colorSpace);
    QFETCH(Coordinates, coords);
    QFETCH(QString, text);
    const auto value = valueOf(colorSpace);
    // Rows without coordinates skip the set and keep the value as the factory made it, which is
    // the case behind the -10000 text.
    if (!coords.isEmpty())
        QVERIFY(value->setCoordinates(coords));
    QCOMPARE(value->toString(), text);
}

// Inks come out as percentages: QColor red gives 0 100 100 0, and a colour made by fromCmykF(0.25,
// 0.5, 0.75, 0.1) gives 25 50 75 10, QColor's 0-to-1 CMYK scaled by 100.
void TestDeviceValues::cmykFromScreenColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<Coordinates>("cmyk");
    QTest::newRow("red") << QColor(255, 0, 0) << Coordinates{0, 100, 100, 0};
    QTest::newRow("black") << QColor(0, 0, 0) << Coordinates{0, 0, 0, 100};
    QTest::newRow("white") << QColor(255, 255, 255) << Coordinates{0, 0, 0, 0};
    QTest::newRow("a CMYK colour") << QColor::fromCmykF(0.25, 0.5, 0.75, 0.1) << Coordinates{25, 50, 75, 10};
}

void TestDeviceValues::cmykFromScreenColor()
{
    QFETCH(QColor, color);
    QFETCH(Coordinates, cmyk);
    ReportRecorder recorder;

    const CmykColorValue value(color);

    QCOMPARE(value.colorSpace(), 9);
    QCOMPARE(value.coordinates().size(), 4);
    // A margin of 0.01 per ink leaves room for rounding in QColor's stored channels; the failure
    // message shows the value's CMYK text.
    for (int i = 0; i < 4; ++i)
        QVERIFY2(qAbs(value.coordinates().at(i) - cmyk.at(i)) < 0.01, qPrintable(value.toString()));
    // Only the CMYK coordinates are kept: the QColor the value came from does not become its
    // colour, and building the value reports nothing.
    QVERIFY(!value.color().isValid());
    QCOMPARE(recorder.take(), QStringList());
}

// Names are kept per ink index. Setting an empty name for index 5 adds no entry, so the copy holds
// exactly the two named inks, and a fresh five-ink value holds none.
void TestDeviceValues::inkNamesStayWithTheValue()
{
    EightColorValue eight;
    eight.setInkName(4, QStringLiteral("Orange"));
    eight.setInkName(7, QStringLiteral("Violett"));
    eight.setInkName(5, QString());

    const EightColorValue copy(eight);

    QCOMPARE(copy.inkName(4), QStringLiteral("Orange"));
    QCOMPARE(copy.inkName(7), QStringLiteral("Violett"));
    QCOMPARE(copy.inkNames().size(), 2);
    QCOMPARE(FiveColorValue().inkNames().size(), 0);
}

void TestDeviceValues::rgbConvertToSrgbIsACopy()
{
    RgbColorValue rgb;
    QVERIFY(rgb.setCoordinates({12, 34, 56}));
    rgb.setColor(QColor(12, 34, 56));
    RgbColorValue out;
    QVERIFY(out.setCoordinates({1, 1, 1}));

    // For an RGB value convertToSrgb is a plain copy: out's 1 1 1 is replaced by rgb's
    // coordinates, space 5 and stored QColor.
    QVERIFY(rgb.convertToSrgb(out));

    QCOMPARE(out.coordinates(), (Coordinates{12, 34, 56}));
    QCOMPARE(out.colorSpace(), 5);
    QCOMPARE(out.color(), QColor(12, 34, 56));
}

// Results are checked by class rather than exact numbers, because they come through the profile
// files. The five- to eight-ink rows leave their extra inks at 0 and expect the same class as the
// CMYK row with the same first four inks.
void TestDeviceValues::convertToSrgbThroughTheProfiles_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<Coordinates>("coords");
    QTest::addColumn<QString>("expected"); // "white", "dark", "red", "cyan"

    QTest::newRow("CMYK paper") << 9 << Coordinates{0, 0, 0, 0} << "white";
    QTest::newRow("CMYK full black") << 9 << Coordinates{0, 0, 0, 100} << "dark";
    QTest::newRow("CMYK red") << 9 << Coordinates{0, 100, 100, 0} << "red";
    QTest::newRow("CMYK cyan") << 9 << Coordinates{100, 0, 0, 0} << "cyan";
    QTest::newRow("five paper") << 13 << Coordinates{0, 0, 0, 0, 0} << "white";
    QTest::newRow("six red") << 14 << Coordinates{0, 100, 100, 0, 0, 0} << "red";
    QTest::newRow("seven cyan") << 15 << Coordinates{100, 0, 0, 0, 0, 0, 0} << "cyan";
    QTest::newRow("eight black") << 16 << Coordinates{0, 0, 0, 100, 0, 0, 0, 0} << "dark";
}

void TestDeviceValues::convertToSrgbThroughTheProfiles()
{
    QFETCH(int, colorSpace);
    QFETCH(Coordinates, coords);
    QFETCH(QString, expected);
    ReportRecorder recorder;
    const auto value = valueOf(colorSpace);
    QVERIFY(value->setCoordinates(coords));
    // A missing profile fails here, with the searched path in the message, rather than later as a
    // conversion failure.
    QVERIFY2(QFileInfo::exists(value->profilePath()), qPrintable(value->profilePath()));
    RgbColorValue out;

    QVERIFY(value->convertToSrgb(out));

    QCOMPARE(recorder.take(), QStringList());
    QCOMPARE(out.coordinates().size(), 3);
    const double r = out.coordinates().at(0), g = out.coordinates().at(1), b = out.coordinates().at(2);
    // The message joins the value's text and the three raw channels, so a missed bound shows the
    // numbers behind it.
    const QByteArray rgb = out.toString().toUtf8() + ' ' + QByteArray::number(r) + ' ' + QByteArray::number(g) + ' '
        + QByteArray::number(b);
    // An RGB value the RGB check takes, also where the colour lies outside sRGB (the cyan).
    QVERIFY2(RgbColorValue().setCoordinates(out.coordinates()), rgb);
    // The bounds leave room for profile differences. Paper must give red and green above 230 and
    // blue above 220, and full black all three below 80. The cyan row needs red below 80, green
    // above 120 and blue above 180.
    if (expected == QLatin1String("white"))
        QVERIFY2(r > 230 && g > 230 && b > 220, rgb);
    else if (expected == QLatin1String("dark"))
        QVERIFY2(r < 80 && g < 80 && b < 80, rgb);
    else if (expected == QLatin1String("red"))
        QVERIFY2(r > 180 && g < 80 && b < 90, rgb);
    else
        QVERIFY2(r < 80 && g > 120 && b > 180, rgb);
}

void TestDeviceValues::convertToSrgbWithoutProfile()
{
    ReportRecorder recorder;
    UnprofiledCmyk cmyk;
    QVERIFY(cmyk.setCoordinates({10, 20, 30, 40}));
    RgbColorValue out;
    QVERIFY(out.setCoordinates({9, 9, 9}));

    // A failed conversion returns false and still overwrites out, so its earlier 9 9 9 becomes 0 0
    // 0.
    QVERIFY(!cmyk.convertToSrgb(out));
    QCOMPARE(out.coordinates(), (Coordinates{0, 0, 0}));
    // Resetting to 9 9 9 makes the second call show the zeroing again rather than a leftover from
    // the first call.
    QVERIFY(out.setCoordinates({9, 9, 9}));
    QVERIFY(!cmyk.convertToSrgb(out)); // a failed transform is not kept: tried and reported again
    QCOMPARE(out.coordinates(), (Coordinates{0, 0, 0}));

    // The status in the report is kKVStatusFileNotFound, from the profile path that does not
    // exist, and it must appear once per call.
    const QString report = QStringLiteral("ERROR DeviceDependentColorValue:84 : DeviceDependentColorValue::convertToSrgb(): "
                                          "KVTransformCreateHandleFromTwoProfiles() failed. Error=%1.")
                               .arg(int(kKVStatusFileNotFound));
    QCOMPARE(recorder.take(), (QStringList{report, report}));
}

// RGB rows must reach the screen within 1 per channel, while paper through the CMYK and six-ink
// profiles only has to land within 30 of white.
void TestDeviceValues::screenColorsThroughTheProfiles_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<Coordinates>("coords");
    QTest::addColumn<QColor>("screen");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("RGB red") << 5 << Coordinates{255, 0, 0} << QColor(255, 0, 0) << 1;
    QTest::newRow("RGB grey") << 5 << Coordinates{128, 128, 128} << QColor(128, 128, 128) << 1;
    QTest::newRow("CMYK paper") << 9 << Coordinates{0, 0, 0, 0} << QColor(255, 255, 255) << 30;
    QTest::newRow("six paper") << 14 << Coordinates{0, 0, 0, 0, 0, 0} << QColor(255, 255, 255) << 30;
}

void TestDeviceValues::screenColorsThroughTheProfiles()
{
    QFETCH(int, colorSpace);
    QFETCH(Coordinates, coords);
    QFETCH(QColor, screen);
    QFETCH(int, tolerance);
    ReportRecorder recorder;
    const auto value = valueOf(colorSpace);
    QVERIFY(value->setCoordinates(coords));

    const QColor shown = value->displayRGB(0);

    // Besides the per-channel tolerance, the shown colour must be fully opaque and the call must
    // raise no report.
    QVERIFY2(qAbs(shown.red() - screen.red()) <= tolerance && qAbs(shown.green() - screen.green()) <= tolerance
                 && qAbs(shown.blue() - screen.blue()) <= tolerance && shown.alpha() == 255,
             describe(shown));
    QCOMPARE(recorder.take(), QStringList());
}

void TestDeviceValues::convertWithTransformFailsQuietly()
{
    ReportRecorder recorder;
    CmykColorValue cmyk;
    QVERIFY(cmyk.setCoordinates({0, 0, 0, 0}));
    LabColorValue out;
    QVERIFY(out.setCoordinates({10, 0, 0}));

    // A null transform makes convertWithTransform return false without a report and without
    // touching out, so 10 0 0 stays. The missing-profile case, by contrast, zeroes out and
    // reports.
    QVERIFY(!cmyk.convertWithTransform(nullptr, out));

    QCOMPARE(out.coordinates(), (Coordinates{10, 0, 0}));
    QCOMPARE(recorder.take(), QStringList());
}

QTEST_MAIN(TestDeviceValues)
#include "tst_devicevalues.moc"
