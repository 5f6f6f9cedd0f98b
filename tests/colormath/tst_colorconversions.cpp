// The colour picker's arithmetic without widgets: the six conversions and their transform
// cache, what a printer profile tells, the printer-profile listing, and colour differences.

#include "ApplicationPaths.h"
#include "ColorConversions.h"
#include "ColorDifference.h"
#include "PrinterProfileCatalog.h"
#include "PrinterProfileReader.h"
#include "ProfilesDirectory.h"
#include "Tintora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

#include <sys/stat.h>

namespace {

// Euclidean distance over the first n components. For Lab it is the 1976 ΔE, so (60,10,-20)
// against (60,10,-19.5) gives 0.5. It is also used on 0..255 RGB triples, so tolerances such as
// 6.0 below are in RGB units.
double distance(const double* a, const double* b, int n)
{
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

} // namespace

// Each slot builds its own ColorConversions, so the transform cache and its counters start fresh.
// The only shared state is the temporary folder and the profile paths set once in initTestCase.
class TestColorConversions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled by initTestCase. m_lab and m_display point at installed profiles; the other four
    // point at files inside m_dir, whose names profileInfo also looks up through path().
    QString m_lab, m_display, m_cmyk, m_rgb, m_cmykNoCxf, m_garbage;

    // Resolves a name inside the temporary folder. A name never created there, such as
    // "missing.icc", yields a path to a file that does not exist.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Every conversion in these tests is configured through these three calls. An empty printer
    // path and space is how the "no printer" rows are built.
    void useProfiles(ColorConversions& c, const QString& printer, const QString& space)
    {
        c.setLabProfilePath(m_lab);
        c.setDisplayProfilePath(m_display);
        c.setPrinterProfile(printer, space);
    }

private slots:
    // The build's generic Lab and sRGB profiles and its demo printer profiles.
    void initTestCase()
    {
        // If the temporary folder could not be made, every later copy would fail, so it is checked
        // first.
        QVERIFY(m_dir.isValid());
        const QString installed = installedProfilesFolder();
        m_lab = installed + QLatin1String(ProfileFiles::kGenericLab);
        m_display = installed + QLatin1String(ProfileFiles::kSrgb);
        m_cmyk = path(QStringLiteral("cmyk.icc"));
        m_rgb = path(QStringLiteral("rgb.icc"));
        m_cmykNoCxf = path(QStringLiteral("cmyk-no-cxf.icc"));
        m_garbage = path(QStringLiteral("garbage.icc"));
        // The demo profiles are copied under fixed short names. profileInfo looks them up by those
        // names, and pathLength copies m_cmyk to a path of a chosen length.
        QVERIFY(QFile::copy(installed + QStringLiteral("Demo/Demo-CMYK-Press-D50.icc"), m_cmyk));
        QVERIFY(QFile::copy(installed + QStringLiteral("Demo/Demo-RGB-Printer-D65.icc"), m_rgb));
        QVERIFY(QFile::copy(installed + QStringLiteral("Demo/Demo-CMYK-Press-NoCxF.icc"), m_cmykNoCxf));
        // display.icc in the temporary folder serves only the "display profile" row of
        // profileInfo; other slots use m_display directly.
        QVERIFY(QFile::copy(m_display, path(QStringLiteral("display.icc"))));
        // 300 bytes of 'x' make a file that exists but is no profile. profileInfo expects
        // kKVStatusInvalidProfile for it, distinct from the missing-file status.
        QFile garbage(m_garbage);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(300, 'x'));
    }

    // Lab -> printer -> Lab comes back close for a colour inside both gamuts; the six
    // conversions agree with each other.
    void conversionsAgree()
    {
        ColorConversions c;
        useProfiles(c, m_cmyk, QStringLiteral("CMYK"));
        const double lab[3] = {60, 10, -20}; // inside the press gamut
        double cmyk[4], back[3], screen[3], viaScreen[3], deviceRgb[3];
        // Lab to CMYK gives percentages, so each channel must lie in 0..100.
        QVERIFY(c.labToCmyk(lab, cmyk));
        for (double v : cmyk)
            QVERIFY(v >= 0 && v <= 100);
        QVERIFY(c.cmykToLab(cmyk, back));
        // Going through the press profile and back is allowed a Euclidean Lab error up to 1.0; the
        // message shows the actual distance.
        QVERIFY2(distance(lab, back, 3) < 1.0, qPrintable(QString::number(distance(lab, back, 3))));
        QVERIFY(c.labToScreenRgb(lab, screen));
        // The screen colour reached directly from Lab and the one reached via the CMYK values
        // differ by the printer round-trip error, hence a tolerance of 6 RGB units rather than
        // zero.
        QVERIFY(c.cmykToScreenRgb(cmyk, viaScreen));
        QVERIFY(distance(screen, viaScreen, 3) < 6.0);
        // Without an RGB printer, device RGB is the display's.
        QVERIFY(c.labToDeviceRgb(lab, deviceRgb));
        // With a CMYK printer, device RGB must match the screen RGB to 1e-9, meaning both come
        // from the same Lab-to-display conversion.
        QVERIFY(distance(screen, deviceRgb, 3) < 1e-9);
        QVERIFY(c.rgbToLab(screen, back));
        // rgbToLab on the screen colour inverts only the display profile, so the tolerance is
        // 0.01, far tighter than the printer round trip.
        QVERIFY(distance(lab, back, 3) < 0.01);

        // The same object is switched to the RGB printer. Device RGB now goes through that printer
        // profile, and its round trip gets the same 1.0 tolerance as the press.
        useProfiles(c, m_rgb, QStringLiteral("RGB"));
        QVERIFY(c.labToDeviceRgb(lab, deviceRgb));
        QVERIFY(c.rgbToLab(deviceRgb, back));
        QVERIFY2(distance(lab, back, 3) < 1.0, qPrintable(QString::number(distance(lab, back, 3))));
    }

    // The printer's device values and colours against numbers computed outside our code: the
    // anchors that LittleCMS's own calculator gives for the demo profiles (data/make-anchors
    // says how they were made), and the paper white of the press model.
    void independentAnchors_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QVector<double>>("input");
        QTest::addColumn<QVector<double>>("expected");
        // KV_TEST_DATA is a string literal joined to the file name at compile time. Each data line
        // holds four tab-separated fields: direction, profile name, input numbers and expected
        // numbers, the numbers separated by spaces.
        QFile file(QStringLiteral(KV_TEST_DATA "/anchors.txt"));
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
        const auto numbers = [](const QString& text) {
            QVector<double> v;
            for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                v.append(part.toDouble());
            return v;
        };
        int rows = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            // Blank lines and lines starting with '#' are skipped, so the anchors file can carry
            // comments.
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList f = line.split(QLatin1Char('\t'));
            // A line with any other number of fields fails the data function instead of producing
            // a malformed row.
            QCOMPARE(f.size(), 4);
            // The row name joins direction, profile and input, so a failing anchor identifies
            // itself in the output.
            QTest::addRow("%s %s %s", qPrintable(f[0]), qPrintable(f[1]), qPrintable(f[2]))
                << f[0] << f[1] << numbers(f[2]) << numbers(f[3]);
            ++rows;
        }
        // Requiring at least one parsed line catches an empty or all-comment file, which would
        // otherwise leave only the paper-white row.
        QVERIFY(rows > 0);
        // The press model's paper: L* 95, a* 0, b* -2 for no ink at all.
        QTest::newRow("paper white of the press") << "to-lab" << "Demo-CMYK-Press-D50.icc"
                                                  << QVector<double>{0, 0, 0, 0} << QVector<double>{95, 0, -2};
    }

    void independentAnchors()
    {
        QFETCH(QString, direction);
        QFETCH(QString, profile);
        QFETCH(QVector<double>, input);
        QFETCH(QVector<double>, expected);
        // The profile is chosen by whether the anchor's profile name contains "CMYK", then mapped
        // to the m_cmyk or m_rgb copy. Anchors are therefore checked against those two demo
        // profiles whatever exact name the row gives.
        const bool cmyk = profile.contains(QLatin1String("CMYK"));
        ColorConversions c;
        useProfiles(c, cmyk ? m_cmyk : m_rgb, cmyk ? QStringLiteral("CMYK") : QStringLiteral("RGB"));
        // Four zeroed slots hold any result; only expected.size() channels are compared, so a
        // three-channel result leaves out[3] unchecked.
        double out[4] = {};
        const bool toLab = direction == QLatin1String("to-lab");
        const bool ok = toLab ? (cmyk ? c.cmykToLab(input.constData(), out) : c.rgbToLab(input.constData(), out))
                              : (cmyk ? c.labToCmyk(input.constData(), out) : c.labToDeviceRgb(input.constData(), out));
        QVERIFY(ok);
        // Percent and 0..255 device values to a tenth of a unit; Lab to 0.02.
        const double tolerance = toLab ? 0.02 : 0.1;
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(std::abs(out[i] - expected[i]) <= tolerance,
                     qPrintable(QStringLiteral("channel %1: %2, expected %3").arg(i).arg(out[i]).arg(expected[i])));
    }

    // A transform that cannot be made, or a colour of the wrong space, fails and leaves the output.
    void failuresLeaveOutput_data()
    {
        // The conversion column selects the call: 0 for cmykToLab, 1 for labToCmyk, 2 for
        // cmykToScreenRgb, as mapped in the test body.
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("space");
        QTest::addColumn<int>("conversion");
        // An RGB printer has no CMYK side, so both CMYK directions are expected to fail.
        QTest::newRow("CMYK from an RGB printer") << QStringLiteral("rgb") << "RGB" << 0;
        QTest::newRow("Lab to CMYK through an RGB printer") << QStringLiteral("rgb") << "RGB" << 1;
        // An empty path and space mean no printer profile at all.
        QTest::newRow("no printer profile") << QString() << QString() << 1;
        // "missing" maps to missing.icc in the temporary folder, which is never created.
        QTest::newRow("missing printer profile") << QStringLiteral("missing") << "CMYK" << 2;
        QTest::newRow("not a profile") << QStringLiteral("garbage") << "CMYK" << 2;
    }

    void failuresLeaveOutput()
    {
        QFETCH(QString, printer);
        QFETCH(QString, space);
        QFETCH(int, conversion);
        // Maps the row's key to a file: rgb and garbage to the prepared files, empty to an empty
        // path, anything else to that name plus ".icc" inside the temporary folder.
        const QString file = printer == QLatin1String("rgb") ? m_rgb
                           : printer == QLatin1String("garbage") ? m_garbage
                           : printer.isEmpty() ? QString() : path(printer + QStringLiteral(".icc"));
        ColorConversions c;
        useProfiles(c, file, space);
        const double cmyk[4] = {10, 20, 30, 40};
        const double lab[3] = {50, 0, 0};
        // The output is prefilled with -7, a value these conversions do not produce here, so any
        // write made on failure shows up as a changed slot.
        double out[4] = {-7, -7, -7, -7};
        const bool ok = conversion == 0 ? c.cmykToLab(cmyk, out)
                      : conversion == 1 ? c.labToCmyk(lab, out)
                                        : c.cmykToScreenRgb(cmyk, out);
        QVERIFY(!ok);
        for (double v : out)
            QCOMPARE(v, -7.0);
    }

    // Transforms are made once per source and destination and dropped when a path changes.
    void transformCache()
    {
        ColorConversions c;
        useProfiles(c, m_cmyk, QStringLiteral("CMYK"));
        const double lab[3] = {50, 10, 10};
        double out[4];
        // Twenty rounds of three conversions would create 60 transforms without a cache. The
        // expected count is 2: Lab to CMYK, and Lab to display, which screen RGB and device RGB
        // share.
        for (int i = 0; i < 20; ++i) {
            QVERIFY(c.labToCmyk(lab, out));
            QVERIFY(c.labToScreenRgb(lab, out));
            QVERIFY(c.labToDeviceRgb(lab, out)); // the same pair as the screen: one transform
        }
        QCOMPARE(c.transformsCreated(), 2);
        QCOMPARE(c.cachedTransformCount(), 2);

        // Setting the same printer path and space and the same display path again must not drop
        // any cached transform.
        c.setPrinterProfile(m_cmyk, QStringLiteral("CMYK")); // unchanged
        c.setDisplayProfilePath(m_display);
        QCOMPARE(c.cachedTransformCount(), 2);

        // A different printer drops every cached transform, including Lab to display, whose
        // profiles did not change.
        c.setPrinterProfile(m_rgb, QStringLiteral("RGB"));
        QCOMPARE(c.cachedTransformCount(), 0);
        QVERIFY(c.labToDeviceRgb(lab, out));
        // The created counter is cumulative and is not reset when the cache is dropped. The only
        // new transform is Lab to device RGB through the RGB printer, so it goes from 2 to 3.
        QCOMPARE(c.transformsCreated(), 3);
        // Changing the Lab profile path also empties the cache, here from 1 back to 0.
        c.setLabProfilePath(m_display);
        QCOMPARE(c.cachedTransformCount(), 0);
    }

    // The library takes paths of at most 255 UTF-16 code units.
    void pathLength_data()
    {
        // Checks the boundary: 255 units works and 256 does not.
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("works");
        QTest::newRow("255") << 255 << true;
        QTest::newRow("256") << 256 << false;
    }

    void pathLength()
    {
        QFETCH(int, length);
        QFETCH(bool, works);
        const QString folder = m_dir.path() + QLatin1Char('/');
        // The name takes up whatever length is left after the folder prefix. For example, a
        // 20-character prefix including its slash leaves 235 units for "pp…p.icc" in the 255 row.
        // The check keeps at least one 'p' and the name under 250 units.
        const int nameLength = length - folder.size();
        QVERIFY(nameLength > 4 && nameLength < 250);
        const QString file = folder + QString(nameLength - 4, QLatin1Char('p')) + QStringLiteral(".icc");
        QCOMPARE(file.size(), length);
        QVERIFY(QFile::copy(m_cmyk, file));
        // isUsablePath must judge the string the same way a real conversion through that file
        // turns out.
        QCOMPARE(ColorConversions::isUsablePath(file), works);

        ColorConversions c;
        useProfiles(c, file, QStringLiteral("CMYK"));
        const double lab[3] = {50, 0, 0};
        // cmyk[0] still being -1 afterwards shows that labToCmyk wrote nothing when the path is
        // refused.
        double cmyk[4] = {-1, -1, -1, -1};
        QCOMPARE(c.labToCmyk(lab, cmyk), works);
        QCOMPARE(cmyk[0] == -1, !works);
        QVERIFY(QFile::remove(file));
    }

    // An entry's values: with an RGB printer its CMYK stays 0; without a screen colour nothing.
    void entryValues()
    {
        ColorConversions c;
        const double lab[3] = {70, -20, 40};
        ColorConversions::EntryValues v;
        useProfiles(c, m_rgb, QStringLiteral("RGB"));
        // With an RGB printer the entry's CMYK stays all zeros, and its device RGB equals what
        // labToDeviceRgb gives; only the green channel is compared.
        QVERIFY(c.entryValues(lab, &v));
        for (double x : v.deviceCmyk)
            QCOMPARE(x, 0.0);
        double rgb[3];
        QVERIFY(c.labToDeviceRgb(lab, rgb));
        QCOMPARE(v.deviceRgb[1], rgb[1]);

        useProfiles(c, m_cmyk, QStringLiteral("CMYK"));
        QVERIFY(c.entryValues(lab, &v));
        // Through the press this yellowish green gets some magenta or yellow, which shows the CMYK
        // part was filled.
        QVERIFY(v.deviceCmyk[1] > 0 || v.deviceCmyk[2] > 0);

        // "CMYK+1": no CMYK values, device RGB from the display.
        useProfiles(c, m_cmyk, QStringLiteral("CMYK+1"));
        // The same press file declared as "CMYK+1" counts as no CMYK printer, so the entry's CMYK
        // is all zeros again.
        QVERIFY(c.entryValues(lab, &v));
        for (double x : v.deviceCmyk)
            QCOMPARE(x, 0.0);

        // A display profile that does not exist makes entryValues fail as a whole. displayRgb[0],
        // prefilled with -3, shows nothing was written.
        c.setDisplayProfilePath(path(QStringLiteral("missing.icc")));
        v.displayRgb[0] = -3;
        QVERIFY(!c.entryValues(lab, &v));
        QCOMPARE(v.displayRgb[0], -3.0);
    }

    // The round trip Lab -> printer -> Lab: a colour the printer reaches comes back close, one it
    // cannot comes back as a less saturated colour far from it. Without a "CMYK" or "RGB"
    // printer, or for a colour that is no number, there is none.
    void printerRoundTrip_data()
    {
        QTest::addColumn<QString>("printer"); // "cmyk", "rgb" or none
        QTest::addColumn<QString>("space");
        QTest::addColumn<double>("l");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<QString>("gamut"); // "inside", "outside", "none" (no round trip), "fails"
        // NaN and infinite components are the inputs for the "fails" rows.
        const double nan = std::nan("");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("press, neutral grey") << "cmyk" << "CMYK" << 50.0 << 0.0 << 0.0 << "inside";
        QTest::newRow("press, strong violet") << "cmyk" << "CMYK" << 50.0 << 80.0 << -100.0 << "outside";
        // L* 150 lies beyond white but is a finite number, so it must count as outside rather than
        // fail.
        QTest::newRow("press, L* beyond white") << "cmyk" << "CMYK" << 150.0 << 0.0 << 0.0 << "outside";
        // a* of 1e6 is extreme but finite. It is still expected to give a finite, out-of-gamut
        // result.
        QTest::newRow("press, a* far out of range") << "cmyk" << "CMYK" << 50.0 << 1e6 << 0.0 << "outside";
        QTest::newRow("RGB printer, neutral grey") << "rgb" << "RGB" << 50.0 << 0.0 << 0.0 << "inside";
        QTest::newRow("RGB printer, strong violet") << "rgb" << "RGB" << 50.0 << 80.0 << -100.0 << "outside";
        // The press profile declared as "CMYK+1" gives no round trip, like having no printer.
        QTest::newRow("five inks") << "cmyk" << "CMYK+1" << 50.0 << 80.0 << -100.0 << "none";
        QTest::newRow("no printer") << "" << "" << 50.0 << 80.0 << -100.0 << "none";
        QTest::newRow("NaN a*") << "cmyk" << "CMYK" << 50.0 << nan << 0.0 << "fails";
        QTest::newRow("infinite L*") << "cmyk" << "CMYK" << inf << 0.0 << 0.0 << "fails";
    }

    void printerRoundTrip()
    {
        QFETCH(QString, printer);
        QFETCH(QString, space);
        QFETCH(double, l);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(QString, gamut);
        ColorConversions c;
        // A row with no printer gets an empty path; the space column is passed through unchanged.
        useProfiles(c, printer == QLatin1String("cmyk") ? m_cmyk : printer == QLatin1String("rgb") ? m_rgb : QString(),
                    space);
        const double lab[3] = {l, a, b};
        // The -7 sentinels show whether a failing call touched its outputs.
        double back[3] = {-7, -7, -7};
        double deltaE = -7;
        // Both the direct round trip and entryValues run for every row, so their results can be
        // compared below.
        const bool made = c.printerRoundTrip(lab, back, &deltaE);
        ColorConversions::EntryValues v;
        const bool entry = c.entryValues(lab, &v);
        // For NaN or infinite input both calls fail, and the ΔE output keeps its sentinel.
        if (gamut == QLatin1String("fails")) {
            QVERIFY(!made);
            QVERIFY(!entry);
            QCOMPARE(deltaE, -7.0);
            return;
        }
        // entryValues succeeds even when there is no round trip, because its display part still
        // works.
        QVERIFY(entry);
        if (gamut == QLatin1String("none")) {
            QVERIFY(!made);
            QCOMPARE(back[0], -7.0);
            // Without a round trip the entry's gamut ΔE and printer Lab are NaN. Even at tolerance
            // 0 such an entry is not out of gamut, since a NaN never compares greater.
            QVERIFY(std::isnan(v.gamutDeltaE));
            QVERIFY(std::isnan(v.printerLab[0]));
            QVERIFY(!ColorConversions::isOutOfGamut(v.gamutDeltaE, 0.0));
            return;
        }
        QVERIFY(made);
        // The entry's values carry the same round trip, made from its own device values.
        QCOMPARE(v.gamutDeltaE, deltaE);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(v.printerLab[i], back[i]);
        const double tolerance = ColorConversions::kDefaultGamutTolerance;
        // Inside the gamut: ΔE 2000 under 1, Euclidean distance under 2, and not flagged at the
        // default tolerance.
        if (gamut == QLatin1String("inside")) {
            QVERIFY2(deltaE < 1.0, qPrintable(QString::number(deltaE)));
            QVERIFY(distance(lab, back, 3) < 2.0);
            QVERIFY(!ColorConversions::isOutOfGamut(deltaE, tolerance));
        } else {
            // A colour outside the gamut must miss by more than 10 ΔE 2000.
            QVERIFY2(deltaE > 10.0, qPrintable(QString::number(deltaE)));
            QVERIFY(ColorConversions::isOutOfGamut(deltaE, tolerance));
            // What comes back is a colour the printer has: finite, within L* 0..100 and, for a
            // chromatic colour, less chromatic than what was asked for.
            for (double x : back)
                QVERIFY(std::isfinite(x));
            // L* of the returned colour may go up to 100.5.
            QVERIFY(back[0] >= 0 && back[0] <= 100.5);
            // The chroma comparison applies only to chromatic input; grey inputs such as L* 150
            // with a* = b* = 0 skip it.
            if (a != 0 || b != 0)
                QVERIFY(std::hypot(back[1], back[2]) < std::hypot(a, b));
        }
    }

    // Out of gamut means strictly above the tolerance; a difference that is no number never is.
    void outOfGamut_data()
    {
        QTest::addColumn<double>("deltaE");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<bool>("out");
        QTest::newRow("below") << 1.99 << 2.0 << false;
        // Equal to the tolerance is not out of gamut: the comparison is strictly greater.
        QTest::newRow("at the tolerance") << 2.0 << 2.0 << false;
        QTest::newRow("above") << 2.01 << 2.0 << true;
        QTest::newRow("tolerance 0, exact") << 0.0 << 0.0 << false;
        // With tolerance 0, any positive difference counts as out of gamut.
        QTest::newRow("tolerance 0, any difference") << 1e-9 << 0.0 << true;
        // NaN is never out of gamut, while infinity always exceeds a finite tolerance.
        QTest::newRow("NaN difference") << std::nan("") << 2.0 << false;
        QTest::newRow("infinite difference") << std::numeric_limits<double>::infinity() << 2.0 << true;
    }

    void outOfGamut()
    {
        QFETCH(double, deltaE);
        QFETCH(double, tolerance);
        QFETCH(bool, out);
        QCOMPARE(ColorConversions::isOutOfGamut(deltaE, tolerance), out);
    }

    void profileInfo_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<QString>("colorSpace");
        QTest::addColumn<QString>("deviceClass");
        // The illuminant is the number readProfileIlluminant reports: 1 for the D50 profile, 3 for
        // the D65 one, and -1 where none is read.
        QTest::addColumn<int>("illuminant");
        QTest::addColumn<int>("illuminantStatus");
        QTest::newRow("CMYK printer, D50") << "cmyk.icc" << true << "CMYK" << "prtr" << 1 << 0;
        QTest::newRow("RGB printer, D65") << "rgb.icc" << true << "RGB" << "prtr" << 3 << 0;
        // A CMYK printer profile without CxF3 data is still supported, but yields no illuminant
        // and the status kKVStatusNoCxfData.
        QTest::newRow("CMYK printer without CxF3") << "cmyk-no-cxf.icc" << true << "CMYK" << "prtr" << -1
                                                   << int(kKVStatusNoCxfData);
        // A display profile is not supported; it reports device class "mntr" with an empty
        // colour-space text.
        QTest::newRow("display profile") << "display.icc" << false << "" << "mntr" << -1 << int(kKVStatusNoCxfData);
        QTest::newRow("not a profile") << "garbage.icc" << false << "" << "" << -1 << int(kKVStatusInvalidProfile);
        // missing.icc is never created, so the status is file-not-found.
        QTest::newRow("missing") << "missing.icc" << false << "" << "" << -1 << int(kKVStatusFileNotFound);
    }

    void profileInfo()
    {
        QFETCH(QString, file);
        QFETCH(bool, supported);
        QFETCH(QString, colorSpace);
        QFETCH(QString, deviceClass);
        QFETCH(int, illuminant);
        QFETCH(int, illuminantStatus);
        const QString p = path(file);
        QCOMPARE(PrinterProfileReader::isSupportedPrinterProfile(p), supported);
        QString space, cls;
        // readProfileInfo is expected to return true for every row, even garbage and missing
        // files; the out parameters then show what was found.
        QVERIFY(PrinterProfileReader::readProfileInfo(p, &space, &cls));
        QCOMPARE(space, colorSpace);
        QCOMPARE(cls, deviceClass);
        // type starts at -1. For rows where readProfileIlluminant returns false, type must stay -1
        // while status is still set.
        int type = -1, status = -1;
        // The return value is true exactly when an illuminant number is expected.
        QCOMPARE(PrinterProfileReader::readProfileIlluminant(p, &type, &status), illuminant >= 0);
        QCOMPARE(type, illuminant);
        QCOMPARE(status, illuminantStatus);
    }

    // A colour space without a text leaves the one given.
    void profileInfoKeepsText()
    {
        // The prefilled space survives when the profile gives no colour-space text. profileInfo's
        // empty expectations for these files are therefore its untouched initial strings.
        QString space = QStringLiteral("RGB"), cls;
        PrinterProfileReader::readProfileInfo(m_display, &space, &cls);
        QCOMPARE(space, QStringLiteral("RGB"));
        space = QStringLiteral("CMYK");
        PrinterProfileReader::readProfileInfo(m_garbage, &space, &cls);
        QCOMPARE(space, QStringLiteral("CMYK"));
    }

    void texts_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("illuminant");
        QTest::addColumn<QString>("colorSpace");
        // The same number indexes both tables. 13 has a space text but no illuminant name; 22 and
        // -1 are outside both and give empty text.
        QTest::newRow("0") << 0 << "Custom" << "";
        QTest::newRow("5") << 5 << "Daylight" << "RGB";
        QTest::newRow("8") << 8 << "StudioTungsten" << "";
        QTest::newRow("9") << 9 << "E" << "CMYK";
        QTest::newRow("13") << 13 << "" << "CMYK+1";
        QTest::newRow("16") << 16 << "F7" << "CMYK+4";
        QTest::newRow("21") << 21 << "F12" << "";
        QTest::newRow("22") << 22 << "" << "";
        QTest::newRow("-1") << -1 << "" << "";
    }

    void texts()
    {
        QFETCH(int, number);
        QFETCH(QString, illuminant);
        QFETCH(QString, colorSpace);
        QCOMPARE(PrinterProfileReader::illuminantName(number), illuminant);
        QCOMPARE(PrinterProfileReader::colorSpaceText(number), colorSpace);
    }

    // Supported printer profiles in the folder and its subfolders; files are opened again only
    // when they change.
    void catalog()
    {
        QTemporaryDir folder;
        const QString root = folder.path();
        // The folder holds two supported printer profiles (one two levels down with an .icm name),
        // a display profile, a profile under a .txt name and a garbage .icc.
        QVERIFY(QFile::copy(m_cmyk, root + QStringLiteral("/b.icc")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/sub/deeper")));
        QVERIFY(QFile::copy(m_rgb, root + QStringLiteral("/sub/deeper/a.icm")));
        QVERIFY(QFile::copy(m_display, root + QStringLiteral("/display.icc")));
        QVERIFY(QFile::copy(m_cmyk, root + QStringLiteral("/not-a-profile-name.txt")));
        QVERIFY(QFile::copy(m_garbage, root + QStringLiteral("/broken.icc")));

        PrinterProfileCatalog catalog;
        const QStringList expected = {root + QStringLiteral("/b.icc"), root + QStringLiteral("/sub/deeper/a.icm")};
        // Only the two printer profiles are listed. Four files are opened, those with .icc or .icm
        // names; the .txt file is never opened.
        QCOMPARE(catalog.list(root), expected);
        QCOMPARE(catalog.profilesOpened(), 4);
        QCOMPARE(catalog.list(root), expected);
        // profilesOpened counts per listing, and an unchanged folder needs no file opened again.
        QCOMPARE(catalog.profilesOpened(), 0);

        // The display profile is replaced by a printer profile of another size.
        QVERIFY(QFile::remove(root + QStringLiteral("/display.icc")));
        // The replacement has a different size, so only this file is reopened. It is now a printer
        // profile, making three entries.
        QVERIFY(QFile::copy(m_rgb, root + QStringLiteral("/display.icc")));
        QCOMPARE(catalog.list(root).size(), 3);
        QCOMPARE(catalog.profilesOpened(), 1);
        // A folder that does not exist lists nothing.
        QVERIFY(catalog.list(root + QStringLiteral("/nowhere")).isEmpty());
    }

    // A listing stays inside the folder: no links to folders (here one to the folder itself and
    // one to a tree outside), no links to files outside, no FIFOs; a link to a profile inside
    // is listed under its own name.
    void catalogStaysInside()
    {
        QTemporaryDir folder, outside;
        const QString root = folder.path();
        QVERIFY(QFile::copy(m_cmyk, root + QStringLiteral("/b.icc")));
        QVERIFY(QFile::copy(m_rgb, outside.filePath(QStringLiteral("far.icc"))));
        QVERIFY(QFile::link(outside.path(), root + QStringLiteral("/tree")));
        QVERIFY(QFile::link(root, root + QStringLiteral("/loop")));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("far.icc")), root + QStringLiteral("/far-link.icc")));
        QVERIFY(QFile::link(root + QStringLiteral("/b.icc"), root + QStringLiteral("/near-link.icc")));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), root + QStringLiteral("/zero.icc")));
        QCOMPARE(mkfifo(QFile::encodeName(root + QStringLiteral("/fifo.icc")).constData(), 0600), 0);

        PrinterProfileCatalog catalog;
        // Only b.icc and the link to it are listed. The folder links, the link leading outside,
        // the /dev/zero link and the FIFO are all left out.
        QCOMPARE(catalog.list(root), (QStringList{root + QStringLiteral("/b.icc"), root + QStringLiteral("/near-link.icc")}));
        // Two opens means the rejected entries were skipped without being opened; opening the FIFO
        // could block.
        QCOMPARE(catalog.profilesOpened(), 2);
        // Skipping those entries is not counted as truncation.
        QVERIFY(!catalog.truncated());
    }

    // A listing looks at no more than kMaxEntries entries and kMaxDepth levels of folders.
    void catalogLimits()
    {
        QTemporaryDir folder;
        const QString root = folder.path();
        QString deep = root;
        // Appends kMaxDepth + 1 levels of "/d". too-deep.icc sits at the last level and
        // deepest.icc one level above it.
        for (int level = 0; level <= PrinterProfileCatalog::kMaxDepth; ++level)
            deep += QStringLiteral("/d");
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(QFile::copy(m_cmyk, deep + QStringLiteral("/too-deep.icc")));
        QVERIFY(QFile::copy(m_cmyk, QFileInfo(deep).path() + QStringLiteral("/deepest.icc")));
        PrinterProfileCatalog catalog;
        QCOMPARE(catalog.list(root), QStringList{QFileInfo(deep).path() + QStringLiteral("/deepest.icc")});
        // The profile one level beyond the limit was skipped, which marks the listing truncated.
        QVERIFY(catalog.truncated());

        QTemporaryDir crowded;
        // Exactly kMaxEntries empty .txt files: at the limit, nothing is listed and nothing is
        // truncated.
        for (int i = 0; i < PrinterProfileCatalog::kMaxEntries; ++i) {
            QFile empty(crowded.filePath(QStringLiteral("%1.txt").arg(i)));
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        QVERIFY(catalog.list(crowded.path()).isEmpty());
        QVERIFY(!catalog.truncated());
        // One more entry exceeds the limit. The profile may or may not be among the entries looked
        // at, hence at most one result and truncated set.
        QVERIFY(QFile::copy(m_cmyk, crowded.filePath(QStringLiteral("one-too-many.icc"))));
        QVERIFY(catalog.list(crowded.path()).size() <= 1);
        QVERIFY(catalog.truncated());
    }

    void deltaE_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("l1");
        QTest::addColumn<double>("a1");
        QTest::addColumn<double>("b1");
        QTest::addColumn<double>("l2");
        QTest::addColumn<double>("a2");
        QTest::addColumn<double>("b2");
        QTest::addColumn<double>("expected");
        // 1976: (50,0,0) against (53,4,0) is sqrt(3² + 4²) = 5.
        QTest::newRow("1976") << 1 << 50.0 << 0.0 << 0.0 << 53.0 << 4.0 << 0.0 << 5.0;
        // The 1994 weights grow with the reference chroma, which is 0 for a grey reference, so the
        // result equals the 1976 value of 5.
        QTest::newRow("1994, grey reference") << 4 << 50.0 << 0.0 << 0.0 << 53.0 << 4.0 << 0.0 << 5.0;
        QTest::newRow("CMC 1:1, grey reference") << 3 << 50.0 << 0.0 << 0.0 << 53.0 << 4.0 << 0.0 << 6.8487;
        // A published CIEDE2000 test pair.
        QTest::newRow("2000") << 5 << 50.0 << 2.6772 << -79.7751 << 50.0 << 0.0 << -82.7485 << 2.0425;
        // Type codes 2 and 0 fall back to the 2000 formula and give the same 2.0425.
        QTest::newRow("other numbers are 2000") << 2 << 50.0 << 2.6772 << -79.7751 << 50.0 << 0.0 << -82.7485 << 2.0425;
        QTest::newRow("0 is 2000") << 0 << 50.0 << 2.6772 << -79.7751 << 50.0 << 0.0 << -82.7485 << 2.0425;
        // Identical colours give 0.
        QTest::newRow("same colour") << 5 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    }

    void deltaE()
    {
        QFETCH(int, type);
        QFETCH(double, l1);
        QFETCH(double, a1);
        QFETCH(double, b1);
        QFETCH(double, l2);
        QFETCH(double, a2);
        QFETCH(double, b2);
        QFETCH(double, expected);
        const double reference[3] = {l1, a1, b1};
        const double sample[3] = {l2, a2, b2};
        double result = -1;
        // computeDeltaE must return true, with the result within 1e-3 of the expected value.
        QVERIFY(ColorDifference::computeDeltaE(type, reference, sample, &result));
        QVERIFY2(std::abs(result - expected) < 1e-3, qPrintable(QString::number(result, 'g', 8)));
    }

    void deltaENonNumber()
    {
        const double reference[3] = {50, 0, 0};
        const double sample[3] = {std::nan(""), 0, 0};
        double result = -1;
        // A NaN component makes computeDeltaE return false.
        QVERIFY(!ColorDifference::computeDeltaE(5, reference, sample, &result));
    }

    void captions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        QTest::newRow("1976") << 1 << QStringLiteral("\u2206E");
        QTest::newRow("CMC") << 3 << QStringLiteral("\u2206E CMC 1:1");
        QTest::newRow("1994") << 4 << QStringLiteral("\u2206E\u2079\u2074");
        QTest::newRow("2000") << 5 << QStringLiteral("\u2206E\u2070\u2070");
        // Codes 0, 2 and 6 get the same caption as 2000.
        QTest::newRow("all") << 0 << QStringLiteral("\u2206E\u2070\u2070");
        QTest::newRow("2") << 2 << QStringLiteral("\u2206E\u2070\u2070");
        QTest::newRow("Japan 76") << 6 << QStringLiteral("\u2206E\u2070\u2070");
    }

    void captions()
    {
        QFETCH(int, type);
        QFETCH(QString, caption);
        QCOMPARE(ColorDifference::deltaECaption(type), caption);
    }

    void formulaFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::newRow("item 0") << "DE 2000 (1:1:1)" << 5;
        QTest::newRow("item 1") << "DE 1976" << 1;
        QTest::newRow("item 2") << "DE 1994 (1:1:1)" << 4;
        QTest::newRow("item 3") << "DE CMC (1:1)" << 3;
        // A text naming several formulas yields 2000. Lower case is not recognised, and an empty
        // text also falls back to 5.
        QTest::newRow("2000 wins") << "CMC 94 76 2000" << 5;
        QTest::newRow("case matters") << "de cmc" << 5;
        QTest::newRow("nothing") << "" << 5;
    }

    void formulaFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QCOMPARE(ColorDifference::deltaETypeForText(text), type);
    }

    void formulaNames()
    {
        QCOMPARE(ColorDifference::deltaETypeName(5), QStringLiteral("\u2206E 2000(1:1:1)"));
        QCOMPARE(ColorDifference::deltaETypeName(6), QStringLiteral("Japan Color (\u2206E76)"));
        // Type 2 has no name and gives an empty string, while 6 has its own name even though its
        // caption is the 2000 one.
        QCOMPARE(ColorDifference::deltaETypeName(2), QString());
    }
};

// Runs the slots without a GUI application object. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestColorConversions)
#include "tst_colorconversions.moc"
