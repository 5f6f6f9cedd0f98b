// The colortool command as a user runs it: arguments, standard input, output and exit status.

#include "Tintora.h"
#include "ToolRunner.h"

#include <QtTest>

#include <lcms2.h>

#include <cmath>

#include <sys/stat.h>

namespace {

// Compares whitespace-separated numbers line by line.
bool numbersMatch(const QString& out, const QString& expected, double tolerance, QString* why)
{
    const QStringList got = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList want = expected.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (got.size() != want.size()) {
        *why = QStringLiteral("%1 lines instead of %2: %3").arg(got.size()).arg(want.size()).arg(out);
        return false;
    }
    for (int l = 0; l < got.size(); ++l) {
        const QStringList g = got[l].split(QLatin1Char(' '));
        const QStringList w = want[l].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (g.size() != w.size()) {
            *why = QStringLiteral("line %1: %2").arg(l + 1).arg(got[l]);
            return false;
        }
        for (int i = 0; i < g.size(); ++i) {
            // Plain decimals: no exponent, no grouping.
            if (g[i].contains(QRegularExpression(QStringLiteral("[^0-9.\\-]")))) {
                *why = QStringLiteral("not a plain decimal: %1").arg(g[i]);
                return false;
            }
            if (std::fabs(g[i].toDouble() - w[i].toDouble()) > tolerance) {
                *why = QStringLiteral("line %1: %2 instead of %3").arg(l + 1).arg(got[l], want[l]);
                return false;
            }
        }
    }
    return true;
}

QStringList ones(int count, const QString& value = QStringLiteral("1"))
{
    QStringList l;
    for (int i = 0; i < count; ++i)
        l << value;
    return l;
}

} // namespace

class TestColorTool : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void results_data();
    void results();
    void failures_data();
    void failures();
    void convertReadsLinesUntilABadOne();
    void convertReadsNumbersAsGivenOnTheCommandLine_data();
    void convertReadsNumbersAsGivenOnTheCommandLine();
    void convertNamesTheBadWordOfALine_data();
    void convertNamesTheBadWordOfALine();
    void convertTellsClipping();
    void convertChecksPrinterGamut_data();
    void convertChecksPrinterGamut();
    void convertClosestMatch();
    void profileFacts_data();
    void truncatedPrinterProfile_data();
    void truncatedPrinterProfile();
    void profileFacts();
    void germanMessages();
    void resultWordsInEveryLanguage_data();
    void resultWordsInEveryLanguage();
    void bareProfileNames();
    void versionAndHelp();

private:
    QTemporaryDir m_dir;
};

// QtTest calls this before every other slot, the _data functions included, so the files made here
// already exist when failures_data and profileFacts_data name them.
void TestColorTool::initTestCase()
{
    // m_dir holds the profiles and the FIFO for the whole run and is removed with the test object,
    // so every later test can refer to them by name.
    QVERIFY(m_dir.isValid());
    // A printer-class profile, with and without printer parameters, and one with broken ones.
    cmsHPROFILE h = cmsCreateLab4Profile(nullptr);
    // The output device class is what profileFacts reads back as "class: prtr"; the colour space
    // stays the Lab of cmsCreateLab4Profile.
    cmsSetDeviceClass(h, cmsSigOutputClass);
    // plain.icc is saved before the raw tag is added, so it is the copy without printer parameters
    // and is also the source that f11.icc is made from below.
    QVERIFY(cmsSaveProfileToFile(h, QFile::encodeName(m_dir.filePath("plain.icc")).constData()));
    const QByteArray broken = QByteArray("utf8", 4) + QByteArray(4, '\0') + "<cc:CxF";
    // The same handle now carries the tag data built above; saving it gives broken.icc, which
    // profileFacts expects to yield exit code 1 and the "not well-formed XML" message while still
    // printing its facts.
    QVERIFY(cmsWriteRawTag(h, cmsTagSignature(0x43784620), broken.constData(), cmsUInt32Number(broken.size())));
    QVERIFY(cmsSaveProfileToFile(h, QFile::encodeName(m_dir.filePath("broken.icc")).constData()));
    cmsCloseProfile(h);

    // s starts at -1 and is passed to all three calls, but only its value after the write is
    // compared with 0.
    int s = -1;
    KVIlluminantRef ill = KVIlluminantCreateForStandard(20, &s); // F11
    KVBufferRef doc = KVCxf3CreatePrinterParamsDocument(ill, 0, &s);
    const QString in = m_dir.filePath("plain.icc");
    const QString out = m_dir.filePath("f11.icc");
    // Reads plain.icc and writes the result to a separate file, f11.icc, so plain.icc keeps no
    // parameters for the "without parameters" row.
    KVProfileWriteCxfData(reinterpret_cast<const char16_t*>(in.utf16()), reinterpret_cast<const char16_t*>(out.utf16()),
                          doc, kKVCxfEncodingZxml, &s);
    QCOMPARE(s, 0);
    KVBufferRelease(doc);
    KVIlluminantRelease(ill);
    // A named pipe with owner-only access for the "profile FIFO" row of failures_data; mkfifo
    // returns 0 on success and fails if the file already exists.
    QCOMPARE(mkfifo(QFile::encodeName(m_dir.filePath("fifo.icc")).constData(), 0600), 0);
}

void TestColorTool::results_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<double>("tolerance");
    // Two Lab colours as L a b L a b; each deltae row uses them, so only the formula changes the
    // result: 2.0425 for 2000, 4.001063 for 76, 1.395039 for 94 and 1.738736 for CMC.
    const QStringList pair = {"50", "2.6772", "-79.7751", "50", "0", "-82.7485"};
    QTest::newRow("deltae default 2000") << (QStringList{"deltae"} + pair) << QByteArray() << "2.0425" << 1e-4;
    // "--formula 76" and "--formula=94" cover both ways of giving an option its value.
    QTest::newRow("deltae 76") << (QStringList{"deltae", "--formula", "76"} + pair) << QByteArray() << "4.001063" << 1e-6;
    QTest::newRow("deltae 94") << (QStringList{"deltae", "--formula=94"} + pair) << QByteArray() << "1.395039" << 1e-6;
    QTest::newRow("deltae cmc") << (QStringList{"deltae", "--formula", "CMC"} + pair) << QByteArray() << "1.738736" << 1e-6;
    // The tolerance 0.05 matches the two decimals the expected Lab values are given with.
    QTest::newRow("convert sRGB red to Lab") << QStringList{"convert", "--from", "srgb", "--to", "lab", "255", "0", "0"}
                                             << QByteArray() << "54.29 80.81 69.90" << 0.05;
    QTest::newRow("convert Lab to sRGB, absolute")
        << QStringList{"convert", "--from", "lab", "--to", "srgb", "--intent", "3", "100", "0", "0"} << QByteArray()
        << "255 255 255" << 0.5;
    // a* 120 and b* -120 lie outside sRGB; the result holds 0 and 255, and convertTellsClipping
    // reports this same input as clipped.
    QTest::newRow("convert Lab beyond sRGB, clipped")
        << QStringList{"convert", "--from", "lab", "--to", "srgb", "50", "120", "-120"} << QByteArray()
        << "211.57 0 255" << 0.05;
    // The blank line is skipped, leading spaces and commas both separate numbers, and each input
    // line gives one output line.
    QTest::newRow("convert from standard input")
        << QStringList{"convert", "--from", "lab", "--to", "srgb"} << QByteArray("100 0 0\n\n  0, 0, 0\n")
        << "255 255 255\n0 0 0" << 0.5;
    // A reflectance of 1 at all 36 samples is a perfect white, L 100 with a and b 0, here under
    // the default and under F11 with the 10° observer; 1e-6 checks the white normalisation
    // closely.
    QTest::newRow("spectrum white D50") << (QStringList{"spectrum"} + ones(36)) << QByteArray() << "100 0 0" << 1e-6;
    QTest::newRow("spectrum white F11 10 deg") << (QStringList{"spectrum", "--illuminant", "F11", "--observer", "10"} + ones(36))
                                               << QByteArray() << "100 0 0" << 1e-6;
    // The lowercase "a" is accepted as an illuminant name; a flat 0.18 reflectance gives L about
    // 49.5 and a neutral a, b of 0.
    QTest::newRow("spectrum grey A") << (QStringList{"spectrum", "--illuminant", "a"} + ones(36, "0.18")) << QByteArray()
                                     << "49.496 0 0" << 0.01;
}

void TestColorTool::results()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QFETCH(double, tolerance);
    // No standard input is written and the tester's own environment is passed on.
    const ToolResult r = runTool(arguments, input);
    // The exit code must be 0 before the output is parsed; on failure the tool's error text
    // becomes the test message.
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QString why;
    QVERIFY2(numbersMatch(r.out, expected, tolerance, &why), qPrintable(why));
}

void TestColorTool::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Five numbers, one short of the six deltae takes.
    const QStringList five = {"50", "0", "0", "50", "0"};
    // Exit code 2 marks usage faults (command, option, count), 1 marks a value, file or profile
    // that cannot be used, as the rows below show.
    QTest::newRow("no command") << QStringList{} << 2 << "No command given.";
    QTest::newRow("unknown command") << QStringList{"paint"} << 2 << "Unknown command \"paint\".";
    QTest::newRow("deltae five numbers") << (QStringList{"deltae"} + five) << 2 << "six numbers";
    // A sixth number is appended so the only fault left is the formula.
    QTest::newRow("deltae bad formula") << (QStringList{"deltae", "--formula", "99"} + five + QStringList{"1"}) << 2
                                        << "Unknown formula";
    QTest::newRow("deltae not a number") << QStringList{"deltae", "50", "x", "0", "50", "0", "0"} << 1 << "\"x\" is not a number.";
    // "nan" must be refused like "x", with the same code 1, instead of being taken as a value.
    QTest::newRow("deltae NaN") << QStringList{"deltae", "nan", "0", "0", "50", "0", "0"} << 1 << "is not a number";
    QTest::newRow("unknown option") << QStringList{"deltae", "--weights", "2"} << 2 << "Unknown option --weights.";
    QTest::newRow("option without value") << QStringList{"convert", "--from"} << 2 << "needs a value";
    QTest::newRow("convert without --to") << QStringList{"convert", "--from", "lab", "1", "2", "3"} << 2 << "--to";
    QTest::newRow("convert bad intent") << QStringList{"convert", "--from", "lab", "--to", "srgb", "--intent", "4"} << 2
                                        << "intent";
    QTest::newRow("convert missing profile") << QStringList{"convert", "--from", "/nonexistent.icc", "--to", "srgb", "1", "2", "3"}
                                             << 1 << "/nonexistent.icc: no such file";
    QTest::newRow("convert wrong count") << QStringList{"convert", "--from", "lab", "--to", "srgb", "1", "2"} << 1
                                         << "3 values expected for Lab, got 2.";
    QTest::newRow("spectrum 35 values") << (QStringList{"spectrum"} + ones(35)) << 2 << "got 35";
    QTest::newRow("spectrum bad illuminant") << (QStringList{"spectrum", "--illuminant", "TL84"} + ones(36)) << 2
                                             << "Unknown illuminant \"TL84\".";
    QTest::newRow("spectrum bad observer") << (QStringList{"spectrum", "--observer", "5"} + ones(36)) << 2 << "observer";
    QTest::newRow("profile without file") << QStringList{"profile"} << 2 << "one profile file";
    QTest::newRow("profile missing") << QStringList{"profile", "/nonexistent.icc"} << 1 << "/nonexistent.icc: no such file";
    // A bare name found neither in the current folder nor in the colour directory;
    // bareProfileNames tests the lookup itself.
    QTest::newRow("convert to a missing bare name") << QStringList{"convert", "--from", "lab", "--to", "t.icc", "50", "0", "0"}
                                                    << 1 << "t.icc: no such file";
    // The test executable is a regular file that exists but holds no profile.
    QTest::newRow("convert from a file that is no profile")
        << QStringList{"convert", "--from", QCoreApplication::applicationFilePath(), "--to", "lab", "50", "0", "0"} << 1
        << QCoreApplication::applicationFilePath() + ": not a readable ICC profile";
    // Neither is read: one never ends, the other would wait for a writer.
    QTest::newRow("profile device") << QStringList{"profile", "/dev/zero"} << 1 << "/dev/zero: not a regular file";
    // The FIFO made in initTestCase; since messages are matched with contains(), only the file
    // name part is checked.
    QTest::newRow("profile FIFO") << QStringList{"profile", m_dir.filePath("fifo.icc")} << 1 << "fifo.icc: not a regular file";
    QTest::newRow("gamut with a value") << QStringList{"convert", "--from", "lab", "--to", "srgb", "--gamut=yes"} << 2
                                        << "The option --gamut takes no value.";
    QTest::newRow("gamut twice") << QStringList{"convert", "--gamut", "--from", "lab", "--to", "srgb", "--gamut"} << 2
                                 << "The option --gamut is given twice.";
    QTest::newRow("tolerance without gamut") << QStringList{"convert", "--from", "lab", "--to", "srgb", "--tolerance", "3"}
                                             << 2 << "--tolerance needs --gamut.";
    QTest::newRow("match unknown") << QStringList{"convert", "--from", "lab", "--to", "srgb", "--match", "best"} << 2
                                   << "--match is \"table\" or \"closest\".";
    QTest::newRow("closest match to the display")
        << QStringList{"convert", "--from", "lab", "--to", "srgb", "--match", "closest", "50", "0", "0"} << 2
        << "--match closest needs Lab to a CMYK or RGB printer profile.";
    // One row per word, named like "tolerance nan"; --gamut is given, so a negative, not-a-number,
    // infinite or non-numeric tolerance fails on its value and not with "--tolerance needs
    // --gamut".
    for (const char* bad : {"-1", "nan", "inf", "two"})
        QTest::newRow(qPrintable(QStringLiteral("tolerance %1").arg(QLatin1String(bad))))
            << QStringList{"convert", "--gamut", "--from", "lab", "--to", "srgb", "--tolerance", bad} << 2
            << "The tolerance must be a number of 0 or more.";
}

void TestColorTool::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    // Nothing is written to standard input, so a row that got as far as reading would see end of
    // input at once.
    const ToolResult r = runTool(arguments);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // Messages are for people: an internal status name must not appear in them.
    QVERIFY2(!r.err.contains(QLatin1String("kKVStatus")), qPrintable(r.err));
    // A failing run prints nothing on standard output, not even a partial result.
    QVERIFY(r.out.isEmpty());
}

void TestColorTool::convertReadsLinesUntilABadOne()
{
    // The second line has only two numbers; the third is valid but must never be reached.
    const ToolResult r = runTool({"convert", "--from", "lab", "--to", "srgb"}, "100 0 0\n50 0\n0 0 0\n");
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out.count(QLatin1Char('\n')), 1);
    QVERIFY2(r.err.contains(QLatin1String("line 2: 3 values expected for Lab, got 2.")), qPrintable(r.err));

    // A quick check of --help as well; either usage form of the deltae line is accepted.
    const ToolResult help = runTool({"--help"});
    QCOMPARE(help.code, 0);
    QVERIFY(help.out.contains(QLatin1String("colortool deltae")) || help.out.contains(QLatin1String("deltae [--formula")));
}

// The standard input's lines give what the same numbers give on the command line, whatever
// their form, separators and line ends.
void TestColorTool::convertReadsNumbersAsGivenOnTheCommandLine_data()
{
    QTest::addColumn<QStringList>("profiles");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<QStringList>>("lines");
    const QStringList fromLab = {"--from", "lab", "--to", "srgb"};
    // Each word must read as it does on the command line: an explicit plus, a leading point,
    // negative zero, exponents in both cases and leading zeros.
    QTest::newRow("signs, points and exponents")
        << fromLab << QByteArray("+50 0 0\n.5\t-0 5e1\n0050.000 3e-2 -7.5E+01\n")
        << QList<QStringList>{{"+50", "0", "0"}, {".5", "-0", "5e1"}, {"0050.000", "3e-2", "-7.5E+01"}};
    // Semicolons, commas, tab, vertical tab and form feed separate numbers; a line of only
    // separators is skipped like an empty one, and the last line is read without a line end. The
    // long decimals check that no digits are lost compared with the command line.
    QTest::newRow("separators, empty lines, CR LF, no last line end")
        << fromLab << QByteArray("50;-20,30\r\n\r\n ; \n75.25\v1E1\f-0.000123456789\r\n12.345678901234567890 -99.99999995 1.0078125")
        << QList<QStringList>{{"50", "-20", "30"}, {"75.25", "1E1", "-0.000123456789"},
                              {"12.345678901234567890", "-99.99999995", "1.0078125"}};
    // The byte order mark before the first number must be dropped instead of being read as part of
    // "255".
    QTest::newRow("UTF-8 byte order mark") << QStringList{"--from", "srgb", "--to", "lab"}
                                           << QByteArray("\xEF\xBB\xBF" "255 128 0\n1 2 3\n")
                                           << QList<QStringList>{{"255", "128", "0"}, {"1", "2", "3"}};
}

void TestColorTool::convertReadsNumbersAsGivenOnTheCommandLine()
{
    QFETCH(QStringList, profiles);
    QFETCH(QByteArray, input);
    QFETCH(QList<QStringList>, lines);
    const QStringList command = QStringList{"convert"} + profiles;
    // One run reading every line from standard input.
    const ToolResult read = runTool(command, input);
    QVERIFY2(read.code == 0, qPrintable(read.err));
    QString given;
    // One run per line with its numbers as arguments; their outputs, concatenated in order, form
    // the expected text.
    for (const QStringList& numbers : lines) {
        const ToolResult one = runTool(command + numbers);
        QVERIFY2(one.code == 0, qPrintable(one.err));
        given += one.out;
    }
    // An exact text comparison, unlike numbersMatch: digits and layout must be identical for both
    // ways of input.
    QCOMPARE(read.out, given);
}

// A line that is not all numbers stops the run after the lines before it, named by its number
// and its first word that is no number, as the line reads.
void TestColorTool::convertNamesTheBadWordOfALine_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message");
    // Hexadecimal is refused on standard input, and the error quotes the word as written.
    QTest::newRow("hexadecimal") << QByteArray("50 0 0\n0x10 0 0\n60 0 0\n") << "line 2: \"0x10\" is not a number.";
    QTest::newRow("full-width digit after CR LF")
        << QByteArray("50 0 0\r\n\xEF\xBC\x95" "0 0 0\n") << QString::fromUtf8("line 2: \"\xEF\xBC\x95" "0\" is not a number.");
    // A value beyond the range of a double is refused as not a number instead of becoming
    // infinite.
    QTest::newRow("too large") << QByteArray("50 0 0\n1e400 0 0\n") << "line 2: \"1e400\" is not a number.";
}

void TestColorTool::convertNamesTheBadWordOfALine()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    const ToolResult r = runTool({"convert", "--from", "lab", "--to", "srgb"}, input);
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out.count(QLatin1Char('\n')), 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

// With --gamut each result line ends with "clipped" when a value had to be clipped into the
// range of the destination space, else with "unclipped".
void TestColorTool::convertTellsClipping()
{
    // Three lines: one outside sRGB, a grey and white.
    const ToolResult r = runTool({"convert", "--gamut", "--from", "lab", "--to", "srgb"}, "50 120 -120\n50 0 0\n100 0 0\n");
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Here --gamut comes after --to, so its place among the options does not matter, and the note
    // is given in the sRGB to Lab direction too.
    const ToolResult toLab = runTool({"convert", "--from", "srgb", "--to", "lab", "--gamut", "255", "255", "255"});
    QVERIFY2(toLab.code == 0, qPrintable(toLab.err));
    // The numbers as without --gamut, then the note.
    const QStringList lines = (r.out + toLab.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList notes, numbers;
    for (const QString& line : lines) {
        // section with -1 takes the last space-separated word, the note; section(0, -2) keeps all
        // words before it.
        notes.append(line.section(QLatin1Char(' '), -1));
        numbers.append(line.section(QLatin1Char(' '), 0, -2));
    }
    // Only the first input needs clipping; white stays in range in both directions.
    QCOMPARE(notes, (QStringList{"clipped", "unclipped", "unclipped", "unclipped"}));
    QString why;
    // With the note removed the numbers must be those of a plain conversion, e.g. Lab 50 0 0 gives
    // the grey 118.91 in sRGB.
    QVERIFY2(numbersMatch(numbers.join(QLatin1Char('\n')), QStringLiteral("211.57 0 255\n118.91 118.91 118.91\n255 255 255\n100 0 0"),
                          0.01, &why),
             qPrintable(why));
}

// From Lab to a printer profile --gamut adds the ΔE 2000 of the round trip through the printer and
// "in-gamut" or "out-of-gamut" after the clipping note; the values before them stay as without
// --gamut. Other pairs keep only the clipping note.
void TestColorTool::convertChecksPrinterGamut_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("tolerance"); // empty: the default
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("flag"); // empty: no round trip
    QTest::addColumn<double>("minDeltaE");
    QTest::addColumn<double>("maxDeltaE");
    // The demo profiles are expected beside the test executable, in Profiles/Demo.
    const QString demo = QCoreApplication::applicationDirPath() + QStringLiteral("/Profiles/Demo/");
    const QString press = demo + QStringLiteral("Demo-CMYK-Press-D50.icc");
    // Absolute colorimetric, so the paper white counts: Lab 100 0 0 is whiter than the paper and
    // therefore out of gamut in its row.
    const QStringList toPress = {"convert", "--from", "lab", "--to", press, "--intent", "3"};
    QTest::newRow("grey inside the press") << toPress << "" << "50 0 0" << "in-gamut" << 0.0 << 2.0;
    QTest::newRow("violet outside the press") << toPress << "" << "50 80 -100" << "out-of-gamut" << 10.0 << 100.0;
    // The word follows the tolerance: the same violet, with a ΔE between 10 and 60, is in gamut
    // when the tolerance is 60.
    QTest::newRow("violet within a wide tolerance") << toPress << "60" << "50 80 -100" << "in-gamut" << 10.0 << 60.0;
    // Tolerance 0 makes even the printable grey out of gamut, as its round trip ΔE is above 0 (at
    // least 1e-9 here).
    QTest::newRow("grey with tolerance 0") << toPress << "0" << "50 0 0" << "out-of-gamut" << 1e-9 << 2.0;
    QTest::newRow("whiter than the paper") << toPress << "" << "100 0 0" << "out-of-gamut" << 2.0 << 20.0;
    QTest::newRow("relative intent, grey") << QStringList{"convert", "--from", "lab", "--to", press} << "" << "50 0 0"
                                           << "in-gamut" << 0.0 << 2.0;
    QTest::newRow("RGB printer, violet")
        << QStringList{"convert", "--from", "lab", "--to", demo + QStringLiteral("Demo-RGB-Printer-D65.icc"), "--intent", "3"}
        << "" << "50 80 -100" << "out-of-gamut" << 10.0 << 100.0;
    // From the printer to Lab, and from Lab to the display, there is no round trip; only the
    // clipping note is appended.
    QTest::newRow("from the printer") << QStringList{"convert", "--from", press, "--to", "lab"} << "" << "0 0 0 0" << ""
                                      << 0.0 << 0.0;
    QTest::newRow("to the display") << QStringList{"convert", "--from", "lab", "--to", "srgb"} << "" << "50 80 -100"
                                    << "" << 0.0 << 0.0;
}

void TestColorTool::convertChecksPrinterGamut()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, tolerance);
    QFETCH(QString, input);
    QFETCH(QString, flag);
    QFETCH(double, minDeltaE);
    QFETCH(double, maxDeltaE);
    // Data rows hold one line without a line end, so one is added; the same input runs without and
    // then with --gamut.
    const ToolResult plain = runTool(arguments, input.toUtf8() + '\n');
    QVERIFY2(plain.code == 0, qPrintable(plain.err));
    QStringList checked = arguments + QStringList{"--gamut"};
    if (!tolerance.isEmpty())
        checked += QStringList{"--tolerance", tolerance};
    const ToolResult r = runTool(checked, input.toUtf8() + '\n');
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The plain run holds only values; its word count says where the note starts in the --gamut
    // output, e.g. after 4 words for CMYK and 3 for Lab or sRGB.
    const QStringList values = plain.out.trimmed().split(QLatin1Char(' '));
    const QStringList fields = r.out.trimmed().split(QLatin1Char(' '));
    // The values as without --gamut, then the clipping note, then the round trip's two fields.
    QCOMPARE(fields.mid(0, values.size()), values);
    // value() returns an empty string past the end, so output that is too short fails here instead
    // of indexing out of range.
    QVERIFY2(fields.value(values.size()) == QLatin1String("clipped") || fields.value(values.size()) == QLatin1String("unclipped"),
             qPrintable(r.out));
    if (flag.isEmpty()) {
        QCOMPARE(fields.size(), values.size() + 1);
        return;
    }
    // With a round trip: values, note, ΔE and word, e.g. 4 + 3 = 7 fields for the CMYK press.
    QCOMPARE(fields.size(), values.size() + 3);
    QCOMPARE(fields.last(), flag);
    bool ok = false;
    // The ΔE must parse as a number and lie within the row's bounds.
    const double deltaE = fields.at(values.size() + 1).toDouble(&ok);
    QVERIFY2(ok && deltaE >= minDeltaE && deltaE <= maxDeltaE, qPrintable(r.out));
}

// --match closest gives device values whose colour through the printer's device -> Lab
// direction is the asked one (checked with the table's values made into the colour first), and
// with --gamut their ΔE 2000; the word follows the closest match either way, so a printable
// colour that the table misses is in gamut with both choices.
void TestColorTool::convertClosestMatch()
{
    const QString press =
        QCoreApplication::applicationDirPath() + QStringLiteral("/Profiles/Demo/Demo-CMYK-Press-D50.icc");
    // CMYK device values; converting them to Lab first yields a colour the printer can reproduce.
    const QString printed = QStringLiteral("37 61 12 24\n");
    // Absolute intent for every conversion here, so the round trips compare like with like.
    const ToolResult lab = runTool({"convert", "--from", press, "--to", "lab", "--intent", "3"}, printed.toUtf8());
    QVERIFY2(lab.code == 0, qPrintable(lab.err));
    const QStringList base = {"convert", "--from", "lab", "--to", press, "--intent", "3", "--gamut"};
    // The same Lab goes through the closest search and through the profile's table, both with
    // --gamut.
    const ToolResult closest = runTool(base + QStringList{"--match", "closest"}, lab.out.toUtf8());
    const ToolResult table = runTool(base, lab.out.toUtf8());
    QVERIFY2(closest.code == 0 && table.code == 0, qPrintable(closest.err + table.err));
    const QStringList c = closest.out.trimmed().split(' '), t = table.out.trimmed().split(' ');
    // Four CMYK values, the note, the ΔE and the word.
    QCOMPARE(c.size(), 7);
    QCOMPARE(c.last(), QStringLiteral("in-gamut"));
    QCOMPARE(t.last(), QStringLiteral("in-gamut"));
    // Field 5 is the ΔE: the closest match reproduces the colour within 0.01 and the table's
    // answer is strictly worse, though both were found in gamut above.
    QVERIFY2(c.at(5).toDouble() <= 0.01, qPrintable(closest.out));
    QVERIFY2(t.at(5).toDouble() > c.at(5).toDouble(), qPrintable(table.out + closest.out));
    // The values back through the printer are the colour asked for.
    const ToolResult back = runTool({"convert", "--from", press, "--to", "lab", "--intent", "3"},
                                    (c.mid(0, 4).join(' ') + '\n').toUtf8());
    // Only the first three fields, the Lab values, are compared, each within 0.02.
    const QStringList asked = lab.out.trimmed().split(' '), got = back.out.trimmed().split(' ');
    for (int i = 0; i < 3; ++i)
        QVERIFY2(std::abs(asked[i].toDouble() - got[i].toDouble()) < 0.02, qPrintable(lab.out + back.out));
}

void TestColorTool::profileFacts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("illuminant");
    // f11.icc carries the illuminant written in initTestCase.
    QTest::newRow("with F11") << "f11.icc" << 0 << "F11";
    QTest::newRow("without parameters") << "plain.icc" << 0 << "none";
    // The broken file still prints all four facts, with no illuminant, but ends with exit code 1.
    QTest::newRow("broken parameters") << "broken.icc" << 1 << "none";
}

void TestColorTool::profileFacts()
{
    QFETCH(QString, file);
    QFETCH(int, code);
    QFETCH(QString, illuminant);
    const ToolResult r = runTool({"profile", m_dir.filePath(file)});
    QCOMPARE(r.code, code);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Four lines even with broken parameters: the facts are printed and the error only changes the
    // exit code and standard error.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("class: prtr"));
    QCOMPARE(lines[1], QStringLiteral("colorspace: Lab"));
    QVERIFY(lines[2].startsWith(QLatin1String("description: ")));
    QCOMPARE(lines[3], QStringLiteral("illuminant: ") + illuminant);
    if (code != 0)
        QVERIFY2(r.err.contains(m_dir.filePath(file) + QLatin1String(": CxF tag: the printer parameters are not well-formed XML")),
                 qPrintable(r.err));
}

void TestColorTool::truncatedPrinterProfile_data()
{
    QTest::addColumn<int>("cut"); // 0 for half the length, negative from the end
    QTest::newRow("at 400 bytes") << 400;
    QTest::newRow("at half its length") << 0;
    QTest::newRow("one byte short") << -1;
}

// A printer profile cut short after its tag table is refused when it is opened, naming the tag
// that runs past the end (if one does) and the length the file should have; no facts are
// printed.
void TestColorTool::truncatedPrinterProfile()
{
    QFETCH(int, cut);
    QFile demo(QCoreApplication::applicationDirPath() + QStringLiteral("/Profiles/Demo/Demo-CMYK-Press-D50.icc"));
    QVERIFY(demo.open(QIODevice::ReadOnly));
    const QByteArray bytes = demo.readAll();
    // For example cut 400 gives 400 bytes, cut 0 gives bytes.size() / 2, and cut -1 gives
    // bytes.size() - 1, the whole file but its last byte.
    const int length = cut > 0 ? cut : cut == 0 ? bytes.size() / 2 : bytes.size() + cut;
    // The length is part of the name, so each row writes its own file.
    const QString file = m_dir.filePath(QStringLiteral("cut-%1.icc").arg(length));
    QFile out(file);
    // write returns the number of bytes written; a short write fails the setup before the tool is
    // run.
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes.left(length)) == length);
    out.close();

    const ToolResult r = runTool({"profile", file});
    QCOMPARE(r.code, 1);
    // Nothing on standard output, not even facts that could be read before the cut.
    QCOMPARE(r.out, QString());
    // Group 1 is the optional tag clause and group 2 the length the file should have; the cut
    // length follows "it has". The path is escaped because it can hold characters such as '.'.
    const QRegularExpression why(QStringLiteral("%1: the file is cut short: (tag '....' runs past the end \\()?it should be at least "
                                                "(\\d+) bytes long, it has %2")
                                     .arg(QRegularExpression::escape(file))
                                     .arg(length));
    const QRegularExpressionMatch match = why.match(r.err);
    QVERIFY2(match.hasMatch(), qPrintable(r.err));
    // Whatever the cut, the length asked for must be the full size of the original file.
    QCOMPARE(match.captured(2).toInt(), bytes.size());
}

void TestColorTool::germanMessages()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LANGUAGE are both set to German, so the tool sees German through either variable.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
    // One number instead of six: a usage error, code 2, whose message must be in German.
    const ToolResult r = runTool({"deltae", "1"}, QByteArray(), env);
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(QStringLiteral("deltae braucht sechs Zahlen")), qPrintable(r.err));
}

void TestColorTool::resultWordsInEveryLanguage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result"); // a pattern of the whole output
    const QString press = QCoreApplication::applicationDirPath() + QStringLiteral("/Profiles/Demo/Demo-CMYK-Press-D50.icc");
    // A number in the output: an optional minus, then digits and points.
    const QString number = QStringLiteral("-?[0-9.]+");
    // Three values and the note per line; with the anchors added in the test the pattern must
    // cover the whole output, line ends included.
    QTest::newRow("clipping notes") << QStringList{"convert", "--gamut", "--from", "lab", "--to", "srgb"}
                                    << "50 120 -120\n50 0 0\n"
                                    << QStringLiteral("(%1 ){3}clipped\n(%1 ){3}unclipped\n").arg(number);
    // Four CMYK values, the note, the ΔE and the word; the violet may or may not be clipped.
    QTest::newRow("gamut notes") << QStringList{"convert", "--gamut", "--from", "lab", "--to", press, "--intent", "3"}
                                 << "50 0 0\n50 80 -100\n"
                                 << QStringLiteral("(%1 ){4}unclipped %1 in-gamut\n(%1 ){4}(un)?clipped %1 out-of-gamut\n")
                                        .arg(number);
    // The fact names and the illuminant value stay in English even under German.
    QTest::newRow("profile facts") << QStringList{"profile", press} << ""
                                   << "class: prtr\ncolorspace: CMYK\ndescription: [^\n]*\nilluminant: D50\n";
}

// The words of the results, which scripts read, are those --help gives, whatever the user's
// language; only the messages to people are translated.
void TestColorTool::resultWordsInEveryLanguage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    QFETCH(QString, result);
    QProcessEnvironment german = QProcessEnvironment::systemEnvironment();
    german.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    german.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
    QProcessEnvironment english = QProcessEnvironment::systemEnvironment();
    // C.UTF-8 with English as the reference output.
    english.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    english.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    const ToolResult inGerman = runTool(arguments, input.toUtf8(), german);
    const ToolResult inEnglish = runTool(arguments, input.toUtf8(), english);
    QVERIFY2(inGerman.code == 0 && inEnglish.code == 0, qPrintable(inGerman.err + inEnglish.err));
    // The ^ and $ make the pattern describe the whole German output, not just a part of it.
    QVERIFY2(QRegularExpression(QLatin1Char('^') + result + QLatin1Char('$')).match(inGerman.out).hasMatch(),
             qPrintable(inGerman.out));
    // And the German output must equal the English one exactly.
    QCOMPARE(inGerman.out, inEnglish.out);
}

// A bare profile name is taken from the current folder, else from the colour directory (also
// its subfolders, as the page lists them); a path is never looked up elsewhere.
void TestColorTool::bareProfileNames()
{
    // data stands for the user's data home, whose icc folder is the colour directory; work is a
    // current folder outside it.
    QTemporaryDir data;
    QTemporaryDir work;
    QVERIFY(data.isValid() && work.isValid());
    QVERIFY(QDir().mkpath(data.filePath("icc/vendor")));
    QVERIFY(QFile::copy(m_dir.filePath("f11.icc"), data.filePath("icc/vendor/press.icc")));
    QVERIFY(QFile::copy(m_dir.filePath("plain.icc"), data.filePath("icc/plain-here.icc")));
    // A profile of the same name in work, without parameters, so the illuminant shows which copy
    // was opened: "none" from work, "F11" from the colour directory.
    QVERIFY(QFile::copy(m_dir.filePath("plain.icc"), work.filePath("press.icc"))); // no parameters
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // XDG_DATA_HOME points the tool at data, which the copies into data/icc above rely on.
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());

    // Runs profile from folder and returns the illuminant on success, else the trimmed error text,
    // so one comparison covers both outcomes.
    auto illuminantOf = [&](const QString& word, const QString& folder) {
        const ToolResult r = runTool({"profile", word}, QByteArray(), env, folder);
        return r.code == 0 ? r.out.section(QLatin1String("illuminant: "), 1).trimmed() : r.err.trimmed();
    };
    // icc/vendor holds press.icc but neither plain-here.icc nor the demo profile, so bare names
    // given from it must come from the colour directory.
    const QString empty = data.filePath("icc/vendor");
    QCOMPARE(illuminantOf("press.icc", work.path()), QStringLiteral("none")); // the current folder first
    QCOMPARE(illuminantOf("press.icc", data.path()), QStringLiteral("F11"));  // then the colour directory
    // Found one level up, in the colour directory itself.
    QCOMPARE(illuminantOf("plain-here.icc", empty), QStringLiteral("none"));
    // A name with "./" counts as a path and is not searched for in the colour directory.
    QCOMPARE(illuminantOf("./other.icc", data.path()), QStringLiteral("colortool: ./other.icc: no such file"));

    const QString demo = QStringLiteral("Demo-CMYK-Press-D50.icc");
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Profiles/Demo/") + demo,
                        data.filePath("icc/") + demo));
    // A bare name after --to is resolved the same way as for the profile command.
    const ToolResult converted = runTool({"convert", "--from", "lab", "--to", demo, "50", "0", "0"}, QByteArray(), env, empty);
    QVERIFY2(converted.code == 0, qPrintable(converted.err));
    // Four space-separated CMYK values; the line end stays on the last part.
    QCOMPARE(converted.out.split(QLatin1Char(' ')).size(), 4);
}

void TestColorTool::versionAndHelp()
{
    const ToolResult version = runTool({"--version"});
    QCOMPARE(version.code, 0);
    // The first line must start with the name and at least a major.minor number.
    QVERIFY2(QRegularExpression(QStringLiteral("^colortool \\d+\\.\\d+")).match(version.out).hasMatch(),
             qPrintable(version.out));
    const ToolResult help = runTool({"--help"});
    QCOMPARE(help.code, 0);
    // The help must name the intent number for absolute colorimetric, the --intent 3 used above.
    QVERIFY2(help.out.contains(QLatin1String("absolute colorimetric: give --intent 3")), qPrintable(help.out));
}

QTEST_GUILESS_MAIN(TestColorTool)
#include "tst_colortool.moc"
