// The named color profile writer on its own: what it writes, read back by LittleCMS (and by
// Argyll's iccdump where the machine has it) against fixed numbers; how it shortens long names;
// and the colours it refuses, with the reason.

#include "NamedColorProfile.h"
#include "NamedColorProfileWriter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

using namespace support;

namespace {

struct Input
{
    QString name;
    // Lab as L*, a*, b*; the Edge colour below sits at the limits 0, -128 and 127, and the writer
    // accepts it.
    std::array<double, 3> lab;
    std::array<double, 4> cmyk; // percent
    std::array<double, 3> rgb;  // 0..255
};

using Inputs = QList<Input>;
using Values = QList<std::vector<double>>;

// Adds the colours in the given order, so the first input is colour 1 in the writer's messages and
// index 0 in the profile.
NamedColorProfileWriter writerOf(const QString& printerColorSpace, const Inputs& inputs)
{
    NamedColorProfileWriter writer(printerColorSpace);
    for (const Input& c : inputs)
        writer.addColor(c.name, c.lab.data(), c.cmyk.data(), c.rgb.data());
    return writer;
}

// Three colours whose device values lie within and beyond their ranges.
const Inputs kColors = {
    {QStringLiteral("Sky"), {60, 20, -38}, {45.5, 45.5, 0, 0}, {90, 140.25, 210}},
    {QStringLiteral("Grün \U0001F33F"), {55.5, -40.25, 30}, {100, 0, 100, 12.5}, {255, 128, 0}},
    {QStringLiteral("Edge"), {0, -128, 127}, {120, -5, 50, 100}, {300, -1, 12.75}},
};

// Their device values in the profile, as fractions: the edited CMYK for a CMYK printer, else
// the device RGB, at the range's ends beyond it.
const Values kCmykWritten = {{0.455, 0.455, 0, 0}, {1, 0, 1, 0.125}, {1, 0, 0.5, 1}};
// Worked: Edge's RGB {300, -1, 12.75} becomes 1, 0 and 12.75 / 255 = 0.05. Its CMYK {120, -5, 50,
// 100} percent likewise becomes {1, 0, 0.5, 1}.
const Values kRgbWritten = {{90 / 255.0, 140.25 / 255.0, 210 / 255.0}, {1, 128 / 255.0, 0}, {1, 0, 0.05}};

// These go to the refused cases, which expect a non-finite Lab or ink value to stop the writer.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

} // namespace

// Registered so that QTest columns and QFETCH can carry these types.
Q_DECLARE_METATYPE(Inputs)
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(cmsColorSpaceSignature)

class TestNamedColorProfile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // The directory holds each profile the tests write, and it is removed with the test object.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Each row gives the printer colour space passed to the writer, the colour space the profile
    // should declare and the device values it should hold.
    void readBack_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<cmsColorSpaceSignature>("space");
        QTest::addColumn<Values>("device");
        QTest::newRow("CMYK printer: edited CMYK") << "CMYK" << cmsSigCmykData << kCmykWritten;
        QTest::newRow("RGB printer: device RGB") << "RGB" << cmsSigRgbData << kRgbWritten;
        // A CMYK+2 printer is expected to get device RGB, as an RGB printer does, though it has
        // inks.
        QTest::newRow("CMYK+2 printer: device RGB") << "CMYK+2" << cmsSigRgbData << kRgbWritten;
    }

    // LittleCMS reads back a version 2.4 named color profile with the names, Lab and device
    // values given, no prefix or suffix, and the file's name as its description; its own
    // transform of a colour's index to Lab gives the same Lab.
    void readBack()
    {
        QFETCH(QString, printer);
        QFETCH(cmsColorSpaceSignature, space);
        QFETCH(Values, device);
        // The description expected below is this file name without ".icc", for example "spot
        // colours RGB".
        const QString path = m_dir.filePath(QStringLiteral("spot colours %1.icc").arg(printer));
        QString error;
        QVERIFY2(writerOf(printer, kColors).write(path, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();

        // Parses the bytes as written; Lab is checked from the parsed table and then again through
        // a LittleCMS transform.
        const NamedColorProfile p = readNamedColorProfile(bytes);
        QVERIFY2(p.error.isEmpty(), qPrintable(p.error));
        QCOMPARE(p.deviceClass, cmsSigNamedColorClass);
        QCOMPARE(p.colorSpace, space);
        QCOMPARE(p.pcs, cmsSigLabData);
        QCOMPARE(p.version, 0x02400000u);
        QCOMPARE(p.description, QStringLiteral("spot colours %1").arg(printer));
        QCOMPARE(p.prefix, QString());
        QCOMPARE(p.suffix, QString());
        QCOMPARE(p.names, (QStringList{"Sky", QStringLiteral("Grün \U0001F33F"), "Edge"}));
        for (int i = 0; i < kColors.size(); ++i) {
            for (int k = 0; k < 3; ++k)
                QVERIFY2(std::abs(p.labs[i][k] - kColors[i].lab[k]) < 0.01,
                         qPrintable(QStringLiteral("colour %1 Lab %2: %3").arg(i).arg(k).arg(p.labs[i][k])));
            // An RGB profile holds three values and a CMYK one four; the size is compared before
            // the loop reads device[i][k].
            QCOMPARE(p.device[i].size(), device[i].size());
            for (std::size_t k = 0; k < device[i].size(); ++k)
                QVERIFY2(std::abs(p.device[i][k] - device[i][k]) < 0.0001,
                         qPrintable(QStringLiteral("colour %1 device %2: %3").arg(i).arg(k).arg(p.device[i][k])));
        }

        cmsHPROFILE named = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        // The named profile's input is a colour index, and the Lab v4 output profile gives the
        // result as doubles in a cmsCIELab.
        cmsHTRANSFORM toLab = cmsCreateTransform(named, TYPE_NAMED_COLOR_INDEX, lab, TYPE_Lab_DBL,
                                                 INTENT_RELATIVE_COLORIMETRIC, 0);
        QVERIFY(toLab);
        // TYPE_NAMED_COLOR_INDEX takes one 16-bit channel, so the index is a cmsUInt16Number, and
        // its address serves as the one-pixel input buffer.
        for (cmsUInt16Number i = 0; i < kColors.size(); ++i) {
            cmsCIELab out;
            cmsDoTransform(toLab, &i, &out, 1);
            const double got[3] = {out.L, out.a, out.b};
            for (int k = 0; k < 3; ++k)
                QVERIFY2(std::abs(got[k] - kColors[i].lab[k]) < 0.01,
                         qPrintable(QStringLiteral("colour %1 Lab %2 by transform: %3").arg(i).arg(k).arg(got[k])));
        }
        cmsDeleteTransform(toLab);
        cmsCloseProfile(lab);
        cmsCloseProfile(named);
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        // Exactly 31 one-byte letters fill the limit and come back whole; one more letter cuts the
        // name back to these 31.
        const QString a31(31, QLatin1Char('A'));
        QTest::newRow("31 bytes: whole") << a31 << a31;
        QTest::newRow("32 bytes: cut to 31") << a31 + "B" << a31;
        // Each "ü" is two bytes: 16 of them would be 32, and half a letter is no letter.
        QTest::newRow("two-byte letters") << QString(16, QChar(0xFC)) << QString(15, QChar(0xFC));
        // "é" as e and a combining accent, three bytes: the accent stays with its letter.
        QTest::newRow("letter with its accent") << QStringLiteral("e\u0301").repeated(11)
                                                << QStringLiteral("e\u0301").repeated(10);
        // Four bytes each, two UTF-16 code units.
        QTest::newRow("beyond the Basic Multilingual Plane") << QStringLiteral("\U0001F33F").repeated(8)
                                                             << QStringLiteral("\U0001F33F").repeated(7);
        // 29 letters, two blanks and "Coated" make 37 bytes. The cut at 31 leaves 29 letters and
        // two blanks, and the blanks are dropped.
        QTest::newRow("blank at the cut dropped") << QString(29, QLatin1Char('A')) + "  Coated"
                                                  << QString(29, QLatin1Char('A'));
    }

    // What LittleCMS reads back for a name of 31 bytes or more; writtenName() and the note say
    // the same.
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        NamedColorProfileWriter writer(QStringLiteral("CMYK"));
        const double lab[3] = {50, 0, 0};
        const double cmyk[4] = {0, 0, 0, 50};
        const double rgb[3] = {0, 0, 0};
        writer.addColor(name, lab, cmyk, rgb);
        QString error;
        // document() gives the profile's bytes without a file, with "names" as the description;
        // its error is appended to the parser's in the failure text.
        const NamedColorProfile p = readNamedColorProfile(writer.document(QStringLiteral("names"), &error));
        QVERIFY2(p.error.isEmpty(), qPrintable(p.error + error));
        QCOMPARE(p.names, QStringList{written});
        // The static helper must agree with what LittleCMS reads back, so a caller can show the
        // written name before writing.
        QCOMPARE(NamedColorProfileWriter::writtenName(name), written);
        // The note is checked only for names that change; a 31-byte name is not compared.
        if (written != name)
            QCOMPARE(NamedColorProfileWriter::shortenedNote(name),
                     QStringLiteral("The name \"%1\" is longer than a named color profile holds (31 bytes in UTF-8); it "
                                    "is written as \"%2\".")
                         .arg(name, written));
    }

    void refused_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        const Input sky = kColors.first();
        // Builds an input that varies only the name, Lab and CMYK (zero by default) and borrows
        // Sky's RGB, so nothing else trips a check.
        auto with = [&sky](const QString& name, std::array<double, 3> lab, std::array<double, 4> cmyk = {0, 0, 0, 0}) {
            return Input{name, lab, cmyk, sky.rgb};
        };
        // Each is 31 letters, a blank and a digit, 33 bytes in all; both shorten to the same 31
        // letters.
        const QString long1 = QString(31, QLatin1Char('L')) + QStringLiteral(" 1");
        const QString long2 = QString(31, QLatin1Char('L')) + QStringLiteral(" 2");
        // Colours are numbered from 1 in messages, so the second input is "color 2". The test only
        // checks that the error contains the message, so a row may give just its first words.
        QTest::newRow("line break in a name") << Inputs{sky, with("Two\nlines", sky.lab)} << "spot"
                                              << "The name of color 2 holds a line break or another character";
        QTest::newRow("control character in the description")
            << Inputs{sky} << "spot\x01" << "The profile's description holds a line break";
        QTest::newRow("no name") << Inputs{with(QString(), sky.lab)} << "spot"
                                 << "Color 1 has no name; a named color profile finds its colors by name.";
        QTest::newRow("NaN in Lab") << Inputs{with("Odd", {50, kNaN, 0})} << "spot"
                                    << "Color 1 (\"Odd\") has a value that is not a finite number.";
        QTest::newRow("infinite ink") << Inputs{with("Odd", sky.lab, {0, kInf, 0, 0})} << "spot"
                                      << "Color 1 (\"Odd\") has a value that is not a finite number.";
        // L* runs 0..100 and a* -128..127 here, so 100.5 and -128.5 lie just outside, while Edge's
        // 0, -128 and 127 pass.
        QTest::newRow("L* above 100") << Inputs{with("Bright", {100.5, 0, 0})} << "spot"
                                      << "Color 1 (\"Bright\") has L* a* b* beyond what the profile holds";
        QTest::newRow("a* below -128") << Inputs{with("Green", {50, -128.5, 0})} << "spot"
                                       << "Color 1 (\"Green\") has L* a* b* beyond what the profile holds";
        // The third input is Sky again, so colours 1 and 3 clash, with Leaf between them.
        QTest::newRow("the same name twice") << Inputs{sky, with("Leaf", sky.lab), sky} << "spot"
                                             << "Colors 1 and 3 would both be named \"Sky\" in the profile";
        // Names that differ in full are refused too when their shortened forms are the same, here
        // 31 letters each.
        QTest::newRow("the same name once shortened")
            << Inputs{with(long1, sky.lab), with(long2, sky.lab)} << "spot"
            << QStringLiteral("Colors 1 and 2 would both be named \"%1\" in the profile").arg(QString(31, QLatin1Char('L')));
    }

    // Nothing is written, and the reason names the colour at fault.
    void refused()
    {
        QFETCH(Inputs, inputs);
        QFETCH(QString, description);
        QFETCH(QString, message);
        QString error;
        // A refusal gives an empty document, which is what is checked, and it fills error with the
        // reason.
        QVERIFY(writerOf(QStringLiteral("CMYK"), inputs).document(description, &error).isEmpty());
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // Argyll's iccdump, a reader of its own, lists the class, the version, the names, the Lab
    // and the device values.
    void iccdumpListsTheColors()
    {
        const QString iccdump = QStandardPaths::findExecutable(QStringLiteral("iccdump"));
        // Without the tool the test is skipped rather than failed.
        if (iccdump.isEmpty())
            QSKIP("iccdump (Debian package argyll) is not installed");
        const QString path = m_dir.filePath(QStringLiteral("dumped.icc"));
        QString error;
        QVERIFY2(writerOf(QStringLiteral("CMYK"), kColors).write(path, &error), qPrintable(error));
        QProcess dump;
        // The regular expression below reads the per-colour lines that iccdump prints at verbosity
        // 3.
        dump.start(iccdump, {QStringLiteral("-v3"), path});
        // Waits up to 30 seconds; a run that hangs or cannot start fails here.
        QVERIFY(dump.waitForFinished(30000));
        const QString out = QString::fromUtf8(dump.readAllStandardOutput());
        QVERIFY2(dump.exitCode() == 0, qPrintable(out + QString::fromUtf8(dump.readAllStandardError())));
        // The writer was given "CMYK", so the dump should show CMYK data, with four device
        // coordinates for each of the three colours.
        for (const char* line : {"Version      = 2.4.0", "Device Class = Named Color", "Color Space  = CMYK",
                                 "Conn. Space  = Lab", "No. colors  = 3", "No. dev. coords = 4"})
            QVERIFY2(out.contains(QLatin1String(line)), line);

        // For each colour, captures the name root, the Lab line and the device coordinate line,
        // each up to its line end.
        const QRegularExpression color(QStringLiteral("Name root = '([^\\n]*)'\\n\\s*Lab = ([^\\n]*)\\n\\s*Device Coords = ([^\\n]*)"));
        // Splits a comma-separated list into doubles; a field that does not parse becomes 0.
        auto numbers = [](const QString& text) {
            std::vector<double> v;
            for (const QString& field : text.split(QLatin1Char(',')))
                v.push_back(field.trimmed().toDouble());
            return v;
        };
        int i = 0;
        // i counts the matches. The QVERIFY inside stops a fourth match from reading past kColors,
        // and the check after the loop requires exactly three.
        for (auto it = color.globalMatch(out); it.hasNext(); ++i) {
            const QRegularExpressionMatch m = it.next();
            QVERIFY(i < kColors.size());
            QCOMPARE(m.captured(1), kColors[i].name);
            const std::vector<double> lab = numbers(m.captured(2));
            const std::vector<double> values = numbers(m.captured(3));
            QCOMPARE(lab.size(), std::size_t(3));
            QCOMPARE(values.size(), std::size_t(4));
            for (int k = 0; k < 3; ++k)
                QVERIFY2(std::abs(lab[std::size_t(k)] - kColors[i].lab[k]) < 0.01, qPrintable(m.captured(2)));
            // The dump shows the clamped fractions, so Edge reads 1, 0, 0.5, 1 against its input
            // of 120, -5, 50, 100 percent.
            for (std::size_t k = 0; k < 4; ++k)
                QVERIFY2(std::abs(values[k] - kCmykWritten[i][k]) < 0.0001, qPrintable(m.captured(3)));
        }
        QCOMPARE(i, kColors.size());
    }
};

QTEST_MAIN(TestNamedColorProfile)
#include "tst_namedcolorprofile.moc"
