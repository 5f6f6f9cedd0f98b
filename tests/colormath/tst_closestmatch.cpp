// The closest match of printer values: colours made from known device values come back through
// the profile's device -> Lab direction, the table's black is kept where C, M and Y reach the
// colour, the ink limit holds, and a colour far outside is out of gamut by the same ΔE 2000
// whichever printer values the page uses. Checked on a profile of our profile maker and on one
// made elsewhere (ghostscript's default CMYK profile), and with LittleCMS's own transicc on the
// values we return.

#include "ApplicationPaths.h"
#include "ColorConversions.h"
#include "ColorDifference.h"
#include "ProfilesDirectory.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

const char* const kGhostscriptCmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char* const kFogra39Data = "/usr/share/color/icc/FOGRA39L.ti3";

double deltaE00(const double* a, const double* b)
{
    double d = -1;
    ColorDifference::computeDeltaE(DeltaE2000, a, b, &d);
    return d;
}

// Device values spread over the printer's range: CMYK within 290 % ink, or RGB.
std::vector<std::array<double, 4>> deviceSamples(bool cmyk, int count)
{
    std::mt19937 random(20261213);
    std::uniform_real_distribution<double> ink(0.0, cmyk ? 100.0 : 255.0);
    std::vector<std::array<double, 4>> samples;
    while (int(samples.size()) < count) {
        std::array<double, 4> v{ink(random), ink(random), ink(random), cmyk ? ink(random) : 0.0};
        if (!cmyk || v[0] + v[1] + v[2] + v[3] <= 290.0)
            samples.push_back(v);
    }
    return samples;
}

// Lab of CMYK values through `profile` by LittleCMS's transicc (absolute colorimetric).
bool transiccLab(const QString& profile, const std::vector<std::array<double, 4>>& cmyk,
                 std::vector<std::array<double, 3>>* lab)
{
    const QString transicc = QStandardPaths::findExecutable(QStringLiteral("transicc"));
    if (transicc.isEmpty())
        return false;
    QString input;
    for (const auto& v : cmyk)
        input += QStringLiteral("%1 %2 %3 %4\n").arg(v[0], 0, 'f', 6).arg(v[1], 0, 'f', 6).arg(v[2], 0, 'f', 6).arg(v[3], 0, 'f', 6);
    QProcess process;
    process.start(transicc, {QStringLiteral("-t3"), QStringLiteral("-n"), QStringLiteral("-i") + profile,
                             QStringLiteral("-o*Lab")});
    if (!process.waitForStarted())
        return false;
    process.write(input.toLatin1());
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return false;
    lab->clear();
    for (const QString& line : QString::fromLatin1(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList numbers = line.split(' ', Qt::SkipEmptyParts);
        if (numbers.size() != 3)
            return false;
        lab->push_back({numbers[0].toDouble(), numbers[1].toDouble(), numbers[2].toDouble()});
    }
    return lab->size() == cmyk.size();
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[size_t(p * double(values.size() - 1))];
}

} // namespace

class TestClosestMatch : public QObject
{
    Q_OBJECT

    QString m_lab, m_display;

    void useProfile(ColorConversions& c, const QString& printer, const QString& space)
    {
        c.setLabProfilePath(m_lab);
        c.setDisplayProfilePath(m_display);
        c.setPrinterProfile(printer, space);
    }

private slots:
    void initTestCase()
    {
        const QString installed = installedProfilesFolder();
        m_lab = installed + QLatin1String(ProfileFiles::kGenericLab);
        m_display = installed + QLatin1String(ProfileFiles::kSrgb);
        QVERIFY2(QFile::exists(QString::fromLatin1(kGhostscriptCmyk)),
                 "ghostscript's default_cmyk.icc is missing (Debian package libgs10-common; scripts/setup installs it)");
    }

    void reachesKnownColours_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("space");
        QTest::newRow("our press") << installedProfilesFolder() + QStringLiteral("Demo/Demo-CMYK-Press-D50.icc")
                                   << QStringLiteral("CMYK");
        QTest::newRow("ghostscript CMYK") << QString::fromLatin1(kGhostscriptCmyk) << QStringLiteral("CMYK");
        QTest::newRow("our RGB printer") << installedProfilesFolder() + QStringLiteral("Demo/Demo-RGB-Printer-D65.icc")
                                         << QStringLiteral("RGB");
    }

    // Colours made from device values the printer can print come back within 0.01 ΔE 2000,
    // within range and ink limit, in a bounded number of conversions; the table alone misses
    // some of them by more.
    void reachesKnownColours()
    {
        QFETCH(QString, profile);
        QFETCH(QString, space);
        const bool cmyk = space == QLatin1String("CMYK");
        ColorConversions c;
        useProfile(c, profile, space);
        const double limit = c.printerInkLimit();
        if (cmyk)
            QVERIFY2(limit >= 250.0 && limit <= 400.0, qPrintable(QString::number(limit)));
        double tableWorst = 0;
        for (const auto& device : deviceSamples(cmyk, 300)) {
            double lab[3];
            QVERIFY(cmyk ? c.cmykToLab(device.data(), lab) : c.rgbToLab(device.data(), lab));
            if (cmyk && device[0] + device[1] + device[2] + device[3] > limit)
                continue; // printable, but not within the table's own limit
            double table[4] = {};
            QVERIFY(cmyk ? c.labToCmyk(lab, table) : c.labToDeviceRgb(lab, table));
            double tableLab[3];
            QVERIFY(cmyk ? c.cmykToLab(table, tableLab) : c.rgbToLab(table, tableLab));
            tableWorst = std::max(tableWorst, deltaE00(lab, tableLab));

            ClosestMatch::Result match;
            QVERIFY(c.closestMatch(lab, table, &match));
            const QString where = QStringLiteral("Lab %1 %2 %3").arg(lab[0]).arg(lab[1]).arg(lab[2]);
            QVERIFY2(match.deltaE00 <= 0.01, qPrintable(where + QStringLiteral(": ΔE %1").arg(match.deltaE00)));
            QVERIFY(match.evaluations <= ClosestMatch::kMostEvaluations);
            double total = 0;
            for (int i = 0; i < (cmyk ? 4 : 3); ++i) {
                QVERIFY(match.device[i] >= 0.0 && match.device[i] <= (cmyk ? 100.0 : 255.0));
                total += match.device[i];
            }
            if (cmyk)
                QVERIFY2(total <= limit + 1e-6, qPrintable(where));
            // The reported colour and ΔE are the device values' own.
            double back[3];
            QVERIFY(cmyk ? c.cmykToLab(match.device, back) : c.rgbToLab(match.device, back));
            QCOMPARE(deltaE00(lab, back), match.deltaE00);
        }
        QVERIFY2(tableWorst > 0.1, qPrintable(QString::number(tableWorst)));
    }

    // Where C, M and Y alone reach a colour, the black stays what the table gives for it.
    void keepsTheTablesBlack()
    {
        ColorConversions c;
        useProfile(c, QString::fromLatin1(kGhostscriptCmyk), QStringLiteral("CMYK"));
        int kept = 0;
        for (double l = 30; l <= 80; l += 10) {
            for (double a = -30; a <= 30; a += 20) {
                // The colour the table's values give: C, M and Y near the table's reach it.
                const double asked[3] = {l, a, -a / 2};
                double table[4], lab[3];
                QVERIFY(c.labToCmyk(asked, table));
                QVERIFY(c.cmykToLab(table, lab));
                QVERIFY(c.labToCmyk(lab, table));
                if (*std::min_element(table, table + 3) < 2.0 || *std::max_element(table, table + 3) > 98.0)
                    continue; // at the end of an ink's range: C, M and Y may not reach it alone
                ClosestMatch::Result match;
                QVERIFY(c.closestMatch(lab, table, &match));
                QVERIFY(match.deltaE00 <= 0.01);
                QCOMPARE(match.device[3], table[3]);
                ++kept;
            }
        }
        QVERIFY2(kept >= 12, qPrintable(QString::number(kept)));
    }

    // A colour that only more ink than the table ever uses reaches is not reached: the match
    // stays within the limit, and the ΔE it leaves is reported.
    void inkLimitHolds()
    {
        ColorConversions c;
        useProfile(c, QString::fromLatin1(kGhostscriptCmyk), QStringLiteral("CMYK"));
        const double limit = c.printerInkLimit();
        const double heavy[4] = {100, 100, 100, 100};
        double lab[3], table[4];
        QVERIFY(c.cmykToLab(heavy, lab));
        QVERIFY(c.labToCmyk(lab, table));
        ClosestMatch::Result match;
        QVERIFY(c.closestMatch(lab, table, &match));
        QVERIFY(match.device[0] + match.device[1] + match.device[2] + match.device[3] <= limit + 1e-6);
        QVERIFY(match.deltaE00 > 0.01);
    }

    // Far outside the gamut: out of gamut with the same ΔE 2000, from the closest match,
    // whichever printer values the entries use; only the device values differ.
    void farOutsideIsOutOfGamutEitherWay()
    {
        const double lab[3] = {50, 80, -100};
        ColorConversions::EntryValues values[2];
        const ColorConversions::PrinterValues choices[2] = {ColorConversions::PrinterValues::FromProfile,
                                                            ColorConversions::PrinterValues::ClosestMatch};
        for (int i = 0; i < 2; ++i) {
            ColorConversions c;
            useProfile(c, installedProfilesFolder() + QStringLiteral("Demo/Demo-CMYK-Press-D50.icc"),
                       QStringLiteral("CMYK"));
            c.setPrinterValues(choices[i]);
            QVERIFY(c.entryValues(lab, &values[i]));
        }
        QVERIFY(ColorConversions::isOutOfGamut(values[0].gamutDeltaE, ColorConversions::kDefaultGamutTolerance));
        QCOMPARE(values[0].gamutDeltaE, values[1].gamutDeltaE);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(values[0].printerLab[i], values[1].printerLab[i]);
    }

    // LittleCMS's own calculator takes the values we return to the colours asked for.
    void transiccAgrees()
    {
        const QString profile = QString::fromLatin1(kGhostscriptCmyk);
        ColorConversions c;
        useProfile(c, profile, QStringLiteral("CMYK"));
        std::vector<std::array<double, 3>> asked;
        std::vector<std::array<double, 4>> returned;
        for (const auto& device : deviceSamples(true, 40)) {
            std::array<double, 3> lab;
            QVERIFY(c.cmykToLab(device.data(), lab.data()));
            double table[4];
            QVERIFY(c.labToCmyk(lab.data(), table));
            ClosestMatch::Result match;
            QVERIFY(c.closestMatch(lab.data(), table, &match));
            if (match.deltaE00 > 0.01)
                continue; // beyond the table's ink limit
            asked.push_back(lab);
            returned.push_back({match.device[0], match.device[1], match.device[2], match.device[3]});
        }
        QVERIFY(asked.size() >= 30);
        std::vector<std::array<double, 3>> seen;
        QVERIFY2(transiccLab(profile, returned, &seen),
                 "transicc is missing or failed (Debian package liblcms2-utils; scripts/setup installs it)");
        for (size_t i = 0; i < asked.size(); ++i) // transicc prints four decimals
            QVERIFY2(deltaE00(asked[i].data(), seen[i].data()) < 0.02, qPrintable(QString::number(i)));
    }

    // The printed patches of the public FOGRA39 data, through a profile that an independent
    // profiler makes of them: the closest match reaches their measured colours (as transicc
    // sees the values) with a median ΔE 2000 of at most 0.01 and a 95th percentile of at most
    // 0.1, and marks none of them out of gamut; the profile's table alone misses them by more.
    void fogra39Patches()
    {
        const QString colprof = QStandardPaths::findExecutable(QStringLiteral("colprof"));
        QVERIFY2(!colprof.isEmpty(), "colprof is missing (Debian package argyll; scripts/setup installs it)");
        QFile data(QString::fromLatin1(kFogra39Data));
        QVERIFY2(data.open(QIODevice::ReadOnly), "FOGRA39L.ti3 is missing (Debian package icc-profiles-free)");
        QTemporaryDir dir;
        QVERIFY(QFile::copy(data.fileName(), dir.filePath(QStringLiteral("fogra39.ti3"))));
        QProcess profiler;
        profiler.setWorkingDirectory(dir.path());
        profiler.start(colprof, {QStringLiteral("-v0"), QStringLiteral("-qm"), QStringLiteral("-Dfogra39"),
                                 QStringLiteral("fogra39")});
        QVERIFY(profiler.waitForFinished(600000));
        const QString profile = dir.filePath(QStringLiteral("fogra39.icc"));
        QVERIFY2(profiler.exitCode() == 0 && QFile::exists(profile), profiler.readAllStandardError().constData());

        // The patches printed with at most 290 % ink, and their measured Lab.
        std::vector<std::array<double, 3>> patches;
        bool inData = false;
        while (!data.atEnd()) {
            const QStringList f = QString::fromLatin1(data.readLine()).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                              Qt::SkipEmptyParts);
            if (f.value(0) == QLatin1String("BEGIN_DATA")) {
                inData = true;
            } else if (f.value(0) == QLatin1String("END_DATA")) {
                break;
            } else if (inData && f.size() >= 11) {
                const double ink = f[1].toDouble() + f[2].toDouble() + f[3].toDouble() + f[4].toDouble();
                if (ink <= 290.0)
                    patches.push_back({f[8].toDouble(), f[9].toDouble(), f[10].toDouble()});
            }
        }
        QCOMPARE(int(patches.size()), 1580);

        ColorConversions byTable, byMatch;
        useProfile(byTable, profile, QStringLiteral("CMYK"));
        useProfile(byMatch, profile, QStringLiteral("CMYK"));
        byMatch.setPrinterValues(ColorConversions::PrinterValues::ClosestMatch);
        std::vector<std::array<double, 4>> closest, table;
        int marked = 0;
        for (const auto& lab : patches) {
            ColorConversions::EntryValues values;
            for (bool match : {false, true}) {
                QVERIFY((match ? byMatch : byTable).entryValues(lab.data(), &values));
                (match ? closest : table).push_back({values.deviceCmyk[0], values.deviceCmyk[1], values.deviceCmyk[2],
                                                     values.deviceCmyk[3]});
            }
            marked += ColorConversions::isOutOfGamut(values.gamutDeltaE, ColorConversions::kDefaultGamutTolerance);
        }
        QCOMPARE(marked, 0);
        for (bool match : {false, true}) {
            std::vector<std::array<double, 3>> seen;
            QVERIFY(transiccLab(profile, match ? closest : table, &seen));
            std::vector<double> reached;
            for (size_t i = 0; i < patches.size(); ++i)
                reached.push_back(deltaE00(patches[i].data(), seen[i].data()));
            const double median = percentile(reached, 0.5), p95 = percentile(reached, 0.95);
            qInfo("%s: ΔE 2000 median %.4f, p95 %.4f, worst %.4f", match ? "closest match" : "table", median, p95,
                  percentile(reached, 1.0));
            if (match) {
                QVERIFY(median <= 0.01);
                QVERIFY(p95 <= 0.1);
            } else {
                QVERIFY(median > 0.1); // what the match improves on
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestClosestMatch)
#include "tst_closestmatch.moc"
