// colortool export-ase, export-cxf, export-cgats, export-gpl and export-icc: the swatch,
// exchange, palette and named color profile files of Lab colours from the standard input, the
// same files the colour picker page exports for the same colours (the exchange files and the
// profile but for the time they were made), and the refusal of bad input.

#include "../colorpicker/ExchangeFiles.h"
#include "../colorpicker/PageTestSupport.h"

#include "ToolRunner.h"

#include <CxfSchema.h>
#include <NamedColorProfile.h>
#include <UnwritableTarget.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

using namespace support;

// Runs the colortool export commands with Lab lines on the standard input and checks their exit
// status, standard output and error, and the files they leave behind. Where a file is checked
// against the colour picker, the same colours also go through a `Page` harness: each colour is
// added, all are selected, the export button is clicked, and the harness's prompts supply the file
// name, the filter and the captured messages. Swatch and palette files must match byte for byte,
// exchange files once their time stamps are masked, and named color profiles as LittleCMS reads
// them back. `initTestCase` fills the shared temporary folder and profile paths that every later
// test relies on. The metatype declaration lets `cmsColorSpaceSignature` serve as a `QTest` data
// column.
Q_DECLARE_METATYPE(cmsColorSpaceSignature)

namespace {


// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file with its time stamps taken out.
QByteArray timeless(QByteArray bytes)
{
    // Every stamp made of a four-digit year, month and day, a T, hours, minutes and seconds and a
    // Z becomes TIME, so two files written in different seconds compare equal. A stamp written
    // with an offset or with fractions of a second would be left in place.
    return QString::fromUtf8(bytes)
        .replace(QRegularExpression(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ")), QStringLiteral("TIME"))
        .toUtf8();
}

// One input colour: its name, which may be empty or repeat an earlier one, and L*, a*, b* in that
// order.
struct Line
{
    QString name;
    double lab[3];
};

} // namespace

// Each test gets its files from `path()`, so the outputs of different tests and data rows stay
// apart only through their names.
class TestExportAse : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Demo printer profile folder from `installProfiles()`. File names are appended to it
    // directly, and `badInput` replaces "%demo/" with it, so it must end in a separator.
    QString m_demo;
    // Display profile passed as --display and substituted for "%display" in `badInput` rows.
    QString m_display;

    // An empty name gives the temporary folder itself, which `paletteSameAsThePage` uses to create
    // subfolders.
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // Runs once before the tests; every test that builds a profile path needs `m_demo` and
    // `m_display` set here.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_demo = installProfiles();
        m_display = defaultDisplayProfile();
    }

    // Two printer profiles, each with and without closest match: four rows.
    void sameFileAsThePage_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("closest");
        QTest::newRow("CMYK printer") << "Demo-CMYK-Press-D50.icc" << false;
        QTest::newRow("RGB printer") << "Demo-RGB-Printer-D65.icc" << false;
        QTest::newRow("CMYK printer, closest match") << "Demo-CMYK-Press-D50.icc" << true;
        QTest::newRow("RGB printer, closest match") << "Demo-RGB-Printer-D65.icc" << true;
    }

    // The page, given the same colours as new entries all selected, writes the same bytes; with
    // --match closest as the page does with "Closest match" as its printer values.
    void sameFileAsThePage()
    {
        QFETCH(QString, profile);
        QFETCH(bool, closest);
        const QString printer = m_demo + profile;
        // The third line repeats "Sky" and must be dropped with a warning. The fourth has an empty
        // name, and the second a name whose last character lies outside the Basic Multilingual
        // Plane and takes four bytes in UTF-8.
        const QList<Line> lines = {{QStringLiteral("Sky"), {60, 20, -38}},
                                   {QStringLiteral("Grün \U0001F33F"), {55.5, -40.25, 30}},
                                   {QStringLiteral("Sky"), {20, 0, 0}},
                                   {QString(), {95, 0, 5}},
                                   {QStringLiteral("Deep"), {10, 5, -5}}};
        QByteArray input;
        // Each line is written as name, tab, L*, one space, a*, two spaces, b*, so runs of spaces
        // must be accepted between numbers; 55.5 and -40.25 come out as written.
        for (const Line& l : lines)
            input += (l.name + QLatin1Char('\t') + QString::number(l.lab[0]) + QLatin1Char(' ') + QString::number(l.lab[1])
                      + QStringLiteral("  ") + QString::number(l.lab[2]) + QLatin1Char('\n'))
                         .toUtf8();
        // The data tag in the name keeps each row's output apart in the shared folder.
        const QString fromTool = path(QStringLiteral("tool-%1.ase").arg(QTest::currentDataTag()));
        QStringList arguments = {"export-ase", "--profile", printer, "--display", m_display, fromTool};
        if (closest)
            arguments += QStringList{"--match", "closest"};
        // `input` goes to the tool's standard input; a dropped duplicate is a warning, so the exit
        // status is still 0.
        const ToolResult r = runTool(arguments, input);
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(QLatin1String("line 3: The name \"Sky\" is taken by line 1; this colour is left out.")),
                 qPrintable(r.err));

        // The page receives all five colours, the duplicate too; the byte comparison below shows
        // it leaves the duplicate out the same way.
        Page p;
        QVERIFY(p.page.setPrinterProfile(printer));
        if (closest)
            QVERIFY(p.page.setPrinterValues(ColorConversions::PrinterValues::ClosestMatch));
        for (const Line& l : lines)
            QVERIFY(p.page.addColor(ManualLab, l.lab[0], l.lab[1], l.lab[2], l.name));
        p.click("selectAllColorsButton");
        // The file name must be set before the click, since the save prompt answers with it.
        p.prompts->fileToSave = path(QStringLiteral("page-%1.ase").arg(QTest::currentDataTag()));
        p.click("exportColorsButton");
        QCOMPARE(p.prompts->informations, QStringList{"Selected colors have been successfully exported to ASE."});

        const QByteArray bytes = readAll(fromTool);
        // Requiring more than 12 bytes stops two unreadable files, both read as empty, from
        // passing the comparison below.
        QVERIFY(bytes.size() > 12);
        QCOMPARE(bytes, readAll(p.prompts->fileToSave));
        const SwatchFile file = readSwatches(fromTool);
        QCOMPARE(file.names, (QStringList{"Sky", "Grün \U0001F33F", "", "Deep"}));
        const int space = profile.contains(QLatin1String("CMYK")) ? kACColorSpaceCMYK : kACColorSpaceRGB;
        QCOMPARE(file.spaces, (QList<int>{space, space, space, space}));
        // The press's inks for Lab 60/20/-38 as LittleCMS's own calculator gives them with the
        // absolute colorimetric intent (tests/colorpicker/data/anchors.txt), as fractions.
        if (space == kACColorSpaceCMYK && !closest) {
            // Only the CMYK press without closest match is checked against these values; the 0.001
            // tolerance absorbs rounding in the swatch file.
            const QList<double> anchor = {0.45655, 0.456535, 0, 0};
            QCOMPARE(file.values.value(0).size(), 4);
            for (int i = 0; i < 4; ++i)
                QVERIFY2(std::abs(file.values[0][i] - anchor[i]) < 0.001, qPrintable(QString::number(file.values[0][i])));
        }
    }

    // The palette for painting programs: the tool and the page write the same file, named after
    // it, with each colour's screen colour and name on a line of its own, in list order.
    void paletteSameAsThePage()
    {
        const QString printer = m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc");
        // Both palettes are named colours.gpl, in separate folders, because the file's Name line
        // is taken from the file name ("Name: colours" below); different names would make the
        // bytes differ.
        QDir(path(QString())).mkpath(QStringLiteral("tool"));
        QDir(path(QString())).mkpath(QStringLiteral("page"));
        const QString fromTool = path(QStringLiteral("tool/colours.gpl"));
        const ToolResult r = runTool({"export-gpl", "--profile", printer, "--display", m_display, fromTool},
                                     QByteArray("Sky\t60 20 -38\nSky\t20 0 0\nLeaf \xC3\xBC\t55 -40 30\n"));
        QVERIFY2(r.code == 0, qPrintable(r.err));

        Page p;
        QVERIFY(p.page.setPrinterProfile(printer));
        QVERIFY(p.page.addColor(ManualLab, 60, 20, -38, QStringLiteral("Sky")));
        QVERIFY(p.page.addColor(ManualLab, 20, 0, 0, QStringLiteral("Sky")));
        QVERIFY(p.page.addColor(ManualLab, 55, -40, 30, QStringLiteral("Leaf \u00FC")));
        p.click("selectAllColorsButton");
        p.prompts->fileToSave = path(QStringLiteral("page/colours.gpl"));
        p.click("exportColorsButton");
        QCOMPARE(p.prompts->informations, QStringList{"Selected colors have been successfully exported to GIMP palette."});

        const QByteArray bytes = readAll(fromTool);
        QCOMPARE(bytes, readAll(p.prompts->fileToSave));
        const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
        QCOMPARE(lines.mid(0, 4), (QStringList{"GIMP Palette", "Name: colours", "Columns: 8", "#"}));
        // 4 header lines, 3 colours, and the empty string `split` yields after the final newline:
        // 8.
        QCOMPARE(lines.size(), 4 + 3 + 1); // and the last line's end
        const QStringList names = {"Sky", "Sky", QStringLiteral("Leaf \u00FC")};
        for (int i = 0; i < 3; ++i) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("^ *(\\d+) +(\\d+) +(\\d+)\t(.*)$")).match(lines[4 + i]);
            QVERIFY2(m.hasMatch(), qPrintable(lines[4 + i]));
            QCOMPARE(m.captured(4), names[i]);
            const ColorObjectWidget* entry = p.entry(i);
            // The palette must hold the entry's screen colour rounded to the nearest integer, for
            // example 127.6 as 128.
            for (int k = 0; k < 3; ++k)
                QCOMPARE(m.captured(k + 1).toInt(), int(std::lround(entry->displayRgb[k])));
        }
    }

    void namedColorProfileSameAsThePage_data()
    {
        QTest::addColumn<QString>("profile");
        // Needs the metatype declaration at the top of the file.
        QTest::addColumn<cmsColorSpaceSignature>("space");
        QTest::newRow("CMYK printer") << "Demo-CMYK-Press-D50.icc" << cmsSigCmykData;
        QTest::newRow("RGB printer") << "Demo-RGB-Printer-D65.icc" << cmsSigRgbData;
    }

    // The tool and the page, given the same colours, write profiles that LittleCMS reads back
    // alike: every line a colour with its name (a long one shortened, which the tool says on
    // its standard error), its Lab and the device values a new entry has.
    void namedColorProfileSameAsThePage()
    {
        QFETCH(QString, profile);
        QFETCH(cmsColorSpaceSignature, space);
        const QString printer = m_demo + profile;
        // 30 bytes, then a quotation mark of three: the name is cut before it.
        const QString longName = QStringLiteral("Sky over the harbour at nine o\u2019clock");
        // Cutting after 30 bytes leaves the name within 31 bytes; keeping the three-byte quotation
        // mark would make 33.
        const QString written = QStringLiteral("Sky over the harbour at nine o");
        const QList<Line> lines = {{QStringLiteral("Sky"), {60, 20, -38}},
                                   {QStringLiteral("Gr\u00FCn \U0001F33F"), {55.5, -40.25, 30}},
                                   {longName, {20, 0, 0}}};
        QByteArray input;
        for (const Line& l : lines)
            input += QStringLiteral("%1\t%2 %3 %4\n").arg(l.name).arg(l.lab[0]).arg(l.lab[1]).arg(l.lab[2]).toUtf8();
        const QString fromTool = path(QStringLiteral("tool-%1.icc").arg(QTest::currentDataTag()));
        const ToolResult r = runTool({"export-icc", "--profile", printer, "--display", m_display, fromTool}, input);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // Exact equality: the shortening notice is all the tool writes on its standard error,
        // prefixed with "colortool: ".
        QCOMPARE(r.err, QStringLiteral("colortool: line 3: The name \"%1\" is longer than a named color profile holds "
                                       "(31 bytes in UTF-8); it is written as \"%2\".\n")
                            .arg(longName, written));

        Page p;
        QVERIFY(p.page.setPrinterProfile(printer));
        for (const Line& l : lines)
            p.add(l.lab[0], l.lab[1], l.lab[2], l.name);
        p.click("selectAllColorsButton");
        p.prompts->fileToSave = path(QStringLiteral("page-%1.icc").arg(QTest::currentDataTag()));
        p.click("exportColorsButton");
        QCOMPARE(p.prompts->informations.size(), 1);

        // The two profiles are compared as read back, not byte for byte.
        const NamedColorProfile tool = readNamedColorProfile(readAll(fromTool));
        const NamedColorProfile page = readNamedColorProfile(readAll(p.prompts->fileToSave));
        QVERIFY2(tool.error.isEmpty(), qPrintable(tool.error));
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        QCOMPARE(tool.colorSpace, space);
        QCOMPARE(tool.names, (QStringList{"Sky", QStringLiteral("Gr\u00FCn \U0001F33F"), written}));
        QCOMPARE(page.names, tool.names);
        // The page's Lab and device values must equal the tool's exactly, while the Lab read back
        // need only lie within 0.01 of the input.
        QCOMPARE(page.labs, tool.labs);
        QCOMPARE(page.device, tool.device);
        for (int i = 0; i < lines.size(); ++i) {
            for (int k = 0; k < 3; ++k)
                QVERIFY2(std::abs(tool.labs[i][k] - lines[i].lab[k]) < 0.01, qPrintable(QString::number(tool.labs[i][k])));
        }
        // The press's inks for Lab 60/20/-38 as LittleCMS's own calculator gives them with the
        // absolute colorimetric intent (tests/colorpicker/data/anchors.txt), as fractions.
        if (space == cmsSigCmykData) {
            const std::vector<double> anchor = {0.45655, 0.456535, 0, 0};
            for (std::size_t k = 0; k < 4; ++k)
                QVERIFY2(std::abs(tool.device[0][k] - anchor[k]) < 0.001, qPrintable(QString::number(tool.device[0][k])));
        }
    }

    // Blank lines and Windows line ends are fine.
    void lineForms()
    {
        const QString out = path(QStringLiteral("forms.ase"));
        // The input's lines are "\r" alone, "A\t50 0 0\r", three spaces, and "\tB\t60 0 0"; only
        // the fourth is rejected.
        ToolResult r = runTool({"export-ase", "--profile", m_demo + "Demo-CMYK-Press-D50.icc", "--display", m_display, out},
                           "\r\nA\t50 0 0\r\n   \n\tB\t60 0 0\n");
        QCOMPARE(r.code, 1); // "\tB\t60 0 0": an empty name, then four words
        QVERIFY2(r.err.contains(QLatin1String("line 4: Expected a name")), qPrintable(r.err));
        // A failed run leaves no output file behind when none existed before.
        QVERIFY(!QFileInfo::exists(out));

        r = runTool({"export-ase", "--profile", m_demo + "Demo-CMYK-Press-D50.icc", "--display", m_display, out},
                    "\r\nA\t50 0 0\r\n   \nB\t60\t0 0\n");
        QCOMPARE(r.code, 0);
        QCOMPARE(readSwatches(out).names, (QStringList{"A", "B"}));

    }

    void badInput_data()
    {
        QTest::addColumn<QString>("command");
        // "%display" is replaced by `m_display` as well.
        QTest::addColumn<QStringList>("arguments"); // before OUT; "%demo" is the demo folder
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("messages");
        const QStringList cmyk = {"--profile", "%demo/Demo-CMYK-Press-D50.icc"};
        QTest::newRow("no tab") << "export-ase" << cmyk << QByteArray("Red 50 0 0\n") << 1
                                << QStringList{"line 1: Expected a name, a tab and the three numbers L* a* b*."};
        QTest::newRow("two numbers") << "export-ase" << cmyk << QByteArray("Ok\t50 0 0\nRed\t50 0\n") << 1
                                     << QStringList{"line 2: Expected a name, a tab and the three numbers L* a* b*."};
        QTest::newRow("four numbers") << "export-ase" << cmyk << QByteArray("Red\t50 0 0 1\n") << 1
                                      << QStringList{"line 1: Expected a name, a tab and the three numbers L* a* b*."};
        QTest::newRow("not a number") << "export-ase" << cmyk << QByteArray("Red\t50 x 0\n") << 1
                                      << QStringList{"line 1: \"x\" is not a number."};
        // "inf" is refused with the same message as a word that is no number at all.
        QTest::newRow("infinite") << "export-ase" << cmyk << QByteArray("Red\t50 inf 0\n") << 1
                                  << QStringList{"line 1: \"inf\" is not a number."};
        // 100.5 is just above the L* range, and -128.5 in the next row just below the b* range.
        QTest::newRow("L too high") << "export-ase" << cmyk << QByteArray("Red\t100.5 0 0\n") << 1
                                    << QStringList{"line 1: L* must lie within 0 to 100, a* and b* within -128 to 127."};
        QTest::newRow("b too low") << "export-ase" << cmyk << QByteArray("Red\t50 0 -128.5\n") << 1
                                   << QStringList{"line 1: L* must lie within 0 to 100, a* and b* within -128 to 127."};
        QTest::newRow("every bad line") << "export-ase" << cmyk << QByteArray("A\t1 2\nB\t50 0 0\nC\t-1 0 0\n") << 1
                                        << QStringList{"line 1: Expected", "line 3: L* must"};
        // A usage error exits with 2, bad input or an unusable file with 1.
        QTest::newRow("no profile") << "export-ase" << QStringList{} << QByteArray() << 2
                                    << QStringList{"export-ase needs --profile PRINTER.icc and one output file."};
        QTest::newRow("missing profile") << "export-ase" << QStringList{"--profile", "%demo/missing.icc"} << QByteArray() << 1
                                         << QStringList{"missing.icc: no such file"};
        // The display profile is refused as the printer profile because of its class.
        QTest::newRow("display profile") << "export-ase" << QStringList{"--profile", "%display"} << QByteArray() << 1
                                         << QStringList{"is not a printer profile (its class is \"mntr\")."};
        QTest::newRow("no colours") << "export-ase" << cmyk << QByteArray("") << 1
                                    << QStringList{"No colours on the standard input;", "is not written."};
        QTest::newRow("only blank lines") << "export-ase" << cmyk << QByteArray("\n  \r\n") << 1
                                          << QStringList{"No colours on the standard input;"};
        QTest::newRow("missing display") << "export-ase" << QStringList{"--profile", "%demo/Demo-CMYK-Press-D50.icc", "--display", "%demo/none.icc"}
                                         << QByteArray("A\t50 0 0\n") << 1 << QStringList{"none.icc: no such file"};
        // The exchange files' commands read the same input, with their own usage.
        for (const QString& command :
             {QStringLiteral("export-cxf"), QStringLiteral("export-cgats"), QStringLiteral("export-icc")}) {
            // The command plus ", " prefixes each row name, so the four commands' rows stay
            // distinct.
            const QByteArray tag = command.toLatin1() + ", ";
            QTest::newRow(tag + "no profile") << command << QStringList{} << QByteArray() << 2
                                              << QStringList{command + " needs --profile PRINTER.icc and one output file."};
            QTest::newRow(tag + "bad line") << command << cmyk << QByteArray("A\t50 0 0\nB\t50 x 0\n") << 1
                                            << QStringList{"line 2: \"x\" is not a number."};
            QTest::newRow(tag + "no colours") << command << cmyk << QByteArray("\n") << 1
                                              << QStringList{"No colours on the standard input;"};
            // A control byte in a name is refused by these writers; the message counts colours,
            // not input lines.
            QTest::newRow(tag + "a name the file cannot hold")
                << command << cmyk << QByteArray("A\x01\t50 0 0\n") << 1
                << QStringList{"The name of color 1 holds a line break"};
        }
        // The named color profile finds its colours by name: one name, two colours is refused.
        QTest::newRow("export-icc, a name twice")
            << "export-icc" << cmyk << QByteArray("Sky\t60 20 -38\nLeaf\t50 -40 30\nSky\t20 0 0\n") << 1
            << QStringList{"Colors 1 and 3 would both be named \"Sky\" in the profile"};
    }

    // Bad input: a message with the line number, exit status 1, and no file written (one
    // already there stays as it was).
    void badInput()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QStringList, messages);
        // All rows share one output path; it is refilled with "earlier export" before each run, so
        // the check at the end shows a failed run leaves an existing file untouched.
        const QString out = path(QStringLiteral("bad.ase"));
        {
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier export");
        }
        QStringList args{command};
        // `a` is a copy, so the placeholders are replaced without changing the row's data;
        // "%demo/" loses its slash because `m_demo` already ends in a separator.
        for (QString a : arguments)
            args << a.replace(QLatin1String("%demo/"), m_demo).replace(QLatin1String("%display"), m_display);
        args << out;
        const ToolResult r = runTool(args, input);
        QCOMPARE(r.code, code);
        for (const QString& m : messages)
            QVERIFY2(r.err.contains(m), qPrintable(r.err));
        QCOMPARE(readAll(out), QByteArray("earlier export"));
    }

    void unwritableOutput()
    {
        // A folder named like a swatch file cannot be opened as a file, so writing must fail and
        // the folder must stay a folder.
        const QString folder = path(QStringLiteral("a folder.ase"));
        QVERIFY(QDir().mkpath(folder));
        // No --display is given; the run still gets as far as writing and fails there.
        const ToolResult r = runTool({"export-ase", "--profile", m_demo + "Demo-RGB-Printer-D65.icc", folder}, "A\t50 0 0\n");
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("The swatch file %1 cannot be written.").arg(folder)), qPrintable(r.err));
        QVERIFY(QFileInfo(folder).isDir());
    }

    void germanMessages()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both `LC_ALL` and `LANGUAGE` are set so the tool picks German for its messages and help.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
        const ToolResult r = runTool({"export-ase", "--profile", m_demo + "Demo-CMYK-Press-D50.icc", path("de.ase")},
                                 "Rot\t50 0\n", env);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Zeile 1: Erwartet werden ein Name")), qPrintable(r.err));
        const ToolResult help = runTool({"--help"}, QByteArray(), env);
        // The help text's placeholder for the printer profile is translated too.
        QVERIFY(help.out.contains(QLatin1String("export-ase --profile DRUCKER.icc")));
    }

    void exchangeSameFileAsThePage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("profile");
        QTest::newRow("CxF3, CMYK printer") << "export-cxf"
                                            << "Demo-CMYK-Press-D50.icc";
        QTest::newRow("CxF3, RGB printer") << "export-cxf"
                                           << "Demo-RGB-Printer-D65.icc";
        QTest::newRow("CGATS, CMYK printer") << "export-cgats"
                                             << "Demo-CMYK-Press-D50.icc";
        QTest::newRow("CGATS, RGB printer") << "export-cgats"
                                            << "Demo-RGB-Printer-D65.icc";
    }

    // Every line a colour, a repeated name too; the page, given the same colours as new entries
    // all selected, writes the same file.
    void exchangeSameFileAsThePage()
    {
        QFETCH(QString, command);
        QFETCH(QString, profile);
        const bool cxf = command == QLatin1String("export-cxf");
        const QString printer = m_demo + profile;
        // The input has a blank "\r\n" line, two spaces before 30, a repeated "Sky" that these
        // files keep, and a name made of the five characters XML must escape.
        const QByteArray input = "Sky\t60 20 -38\nGr\xC3\xBCn \xF0\x9F\x8C\xBF\t55.5 -40.25  30\n\r\n"
                                 "Sky\t20 0 0\n<&\"'>\t95 0 5\n";
        const QString suffix = cxf ? QStringLiteral("cxf") : QStringLiteral("txt");
        const QString fromTool = path(QStringLiteral("tool-%1.%2").arg(QTest::currentDataTag(), suffix));
        const ToolResult r = runTool({command, "--profile", printer, "--display", m_display, fromTool}, input);
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.isEmpty());
        // Unlike the swatch export, a repeated name draws no warning here.
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));

        Page p;
        QVERIFY(p.page.setPrinterProfile(printer));
        p.add(60, 20, -38, QStringLiteral("Sky"));
        p.add(55.5, -40.25, 30, QStringLiteral("Grün \U0001F33F"));
        p.add(20, 0, 0, QStringLiteral("Sky"));
        p.add(95, 0, 5, QStringLiteral("<&\"'>"));
        p.click("selectAllColorsButton");
        // The chosen filter decides the format; the page adds the suffix itself, which is why
        // `fileToSave` has none and the comparison below appends it.
        p.prompts->filterToChoose = cxf ? QStringLiteral("CxF3 (*.cxf)") : QStringLiteral("CGATS text (*.txt)");
        p.prompts->fileToSave = path(QStringLiteral("page-%1").arg(QTest::currentDataTag()));
        p.click("exportColorsButton");
        QCOMPARE(p.prompts->informations.size(), 1);

        const QByteArray bytes = readAll(fromTool);
        // The time stamps are masked before comparing, since the two files are written at
        // different moments.
        QCOMPARE(timeless(bytes), timeless(readAll(p.prompts->fileToSave + QLatin1Char('.') + suffix)));
        const ExchangeFile file = cxf ? readCxf(bytes) : readCgats(bytes);
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QStringList names;
        for (const ExchangeColor& c : file.colors)
            names.append(c.name);
        QCOMPARE(names, (QStringList{"Sky", "Grün \U0001F33F", "Sky", "<&\"'>"}));
        QCOMPARE(file.deviceSpace, profile.contains(QLatin1String("CMYK")) ? QStringLiteral("CMYK") : QStringLiteral("RGB"));
        // Only Lab is given, so no spectral fields may appear.
        QVERIFY(!file.fields.join(' ').contains(QLatin1String("SPECTRAL")));
        if (cxf) {
            // The tool's CxF3 file must also pass the schema check.
            KV_VERIFY_CXF3_SCHEMA(QStringList{fromTool});
        }
    }

    void exchangeUnwritableOutput_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("CxF3") << "export-cxf"
                              << "en"
                              << "The file %1 cannot be written: ";
        QTest::newRow("CGATS, in German") << "export-cgats"
                                          << "de"
                                          << "Die Datei %1 kann nicht geschrieben werden: ";
    }

    // The writer's reason reaches the user, in the user's language.
    void exchangeUnwritableOutput()
    {
        QFETCH(QString, command);
        QFETCH(QString, language);
        QFETCH(QString, message);
        // The output path comes from `UnwritableTarget`, with the suffix that matches the command.
        const UnwritableTarget target(QStringLiteral("a folder"), command == QLatin1String("export-cxf") ? "cxf" : "txt");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (language == QLatin1String("de")) {
            env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
            env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
        }
        const ToolResult r =
            runTool({command, "--profile", m_demo + "Demo-RGB-Printer-D65.icc", target.path}, "A\t50 0 0\n", env);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(message.arg(target.path)), qPrintable(r.err));
        // The failed write must leave the target as `intact()` reports it.
        QVERIFY(target.intact());
    }
};

// Builds a `main` that runs every private slot of `TestExportAse`, calling each `_data` slot
// before its test.
QTEST_MAIN(TestExportAse)
#include "tst_exportase.moc"
