// Exporting colours as CxF3 and CGATS: the writer on its own (each file read back, the CxF3
// documents checked against the schema, the CGATS texts read by LittleCMS as well), the values
// it refuses, targets it cannot write, and the page's export of each file type.

#include "ColorExchangeWriter.h"
#include "ExchangeFiles.h"
#include "PageTestSupport.h"

#include <CxfSchema.h>
#include <UnwritableTarget.h>
#include <WriteFile.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <lcms2.h>

#include <cmath>
#include <limits>

using namespace support;

namespace {

// A smooth reflectance curve around `level`, on the library's grid.
MeasuredSpectrum spectrum(const QString& condition, double level)
{
    MeasuredSpectrum m;
    m.condition = condition;
    for (int k = 0; k < MeasuredSpectrum::kSampleCount; ++k)
        m.reflectance.append(level * (1.0 + 0.5 * std::sin(k / 5.0)));
    return m;
}

struct Input
{
    QString name;
    QList<double> lab;
    QList<double> device; // CMYK (percent) or RGB (0..255), given to the writer
    MeasuredSpectrum measured;
    // What the files hold where it is not `device`: values beyond the range at its nearest end,
    // CxF3 RGB as whole numbers.
    QList<double> cxfDevice;
    QList<double> cgatsDevice;
};

struct Fixture
{
    QString printer;
    QList<Input> colors;
};

Fixture fixture(const QString& name)
{
    const QList<double> cmyk = {10, 20.25, 30, 40};
    if (name == QLatin1String("CMYK"))
        return {"CMYK",
                {{"Sky", {60, 20, -38}, {45.655, 45.6535, 0, 0}, {}, {}, {}},
                 {"Out of range", {50, 0, 0}, {101, -1, 50.5, 0}, {}, {100, 0, 50.5, 0}, {100, 0, 50.5, 0}}}};
    if (name == QLatin1String("RGB") || name == QLatin1String("CMYK+1"))
        return {name,
                {{"Orange", {60, 40, 60}, {255, 128, 0}, {}, {}, {}},
                 {"Beyond", {50, 0, 0}, {300.99, -5, 12.5}, {}, {255, 0, 13}, {255, 0, 12.5}}}};
    if (name == QLatin1String("measured"))
        return {"CMYK",
                {{"Measured Color 1", {52.5, 10, -20}, cmyk, spectrum("M0", 0.3), {}, {}},
                 {"Typed", {70, -5, 5}, cmyk, {}, {}, {}},
                 {"Measured Color 2", {40, 30, 10}, cmyk, spectrum("M2", 0.2), {}, {}},
                 {"Measured Color 3", {80, 0, 3}, cmyk, spectrum("M0", 0.6), {}, {}}}};
    if (name == QLatin1String("one condition"))
        return {"RGB",
                {{"Typed", {70, -5, 5}, {1, 2, 3}, {}, {}, {}},
                 {"Measured Color 1", {52.5, 10, -20}, {4, 5, 6}, spectrum("M1", 0.3), {}, {}}}};
    if (name == QLatin1String("names"))
        return {"CMYK",
                {{"Grün \U0001F33F", {50, 0, 0}, cmyk, {}, {}, {}},
                 {"<a & \"b\" 'c'> ]]>", {50, 0, 0}, cmyk, {}, {}, {}},
                 {"", {50, 0, 0}, cmyk, {}, {}, {}},
                 {"Twin", {40, 0, 0}, cmyk, {}, {}, {}},
                 {"Twin", {60, 0, 0}, cmyk, {}, {}, {}},
                 {"%1 Rot \u00A0日本", {50, 0, 0}, cmyk, {}, {}, {}}}};
    return {"CMYK", {}};
}

ColorExchangeWriter writerOf(const Fixture& f)
{
    ColorExchangeWriter writer(f.printer);
    writer.setCreated(QDateTime(QDate(2026, 12, 13), QTime(3, 44, 42), Qt::UTC));
    for (const Input& c : f.colors) {
        const double lab[3] = {c.lab[0], c.lab[1], c.lab[2]};
        double cmyk[4] = {}, rgb[3] = {};
        for (int i = 0; i < c.device.size(); ++i)
            (c.device.size() == 4 ? cmyk : rgb)[i] = c.device[i];
        writer.addColor(c.name, lab, cmyk, rgb, c.measured);
    }
    return writer;
}

QString conditionName(const QString& condition, bool cxf)
{
    if (!cxf)
        return condition;
    const QMap<QString, QString> names = {{"M0", "M0_Incandescent"}, {"M1", "M1_Daylight"},
                                          {"M2", "M2_UVExcluded"}, {"M3", "M3_Polarized"}};
    return names.value(condition);
}

void compareValues(const QList<double>& actual, const QList<double>& expected, double tolerance)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i)
        QVERIFY2(std::abs(actual[i] - expected[i]) <= tolerance,
                 qPrintable(QStringLiteral("value %1: %2, expected %3").arg(i).arg(actual[i]).arg(expected[i])));
}

// The colours of `file` are those of `f`, in order.
void compareColors(const ExchangeFile& file, const Fixture& f, bool cxf)
{
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.colors.size(), f.colors.size());
    QStringList ids;
    for (int i = 0; i < f.colors.size(); ++i) {
        const Input& in = f.colors[i];
        const ExchangeColor& out = file.colors[i];
        QCOMPARE(out.name, in.name);
        ids.append(out.id);
        compareValues(out.lab, in.lab, 1e-4);
        const QList<double>& written = cxf ? in.cxfDevice : in.cgatsDevice;
        compareValues(out.device, written.isEmpty() ? in.device : written, 1e-4);
        compareValues(out.spectrum, QList<double>(in.measured.reflectance.begin(), in.measured.reflectance.end()), 1e-6);
        if (cxf) {
            QCOMPARE(out.labIlluminant, QStringLiteral("D50"));
            QCOMPARE(out.labObserver, QStringLiteral("2_Degree"));
            QCOMPARE(out.condition, conditionName(in.measured.condition, true));
        }
    }
    ids.removeDuplicates();
    QCOMPARE(ids.size(), f.colors.size());
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestColorExchange : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_demo;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_demo = installProfiles();
    }

    void cxf3_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("space");
        QTest::newRow("CMYK printer") << "CMYK"
                                      << "CMYK";
        QTest::newRow("RGB printer") << "RGB"
                                     << "RGB";
        QTest::newRow("printer with an extra ink: device RGB") << "CMYK+1"
                                                               << "RGB";
        QTest::newRow("measured and typed colours") << "measured"
                                                    << "CMYK";
        QTest::newRow("names") << "names"
                               << "CMYK";
        QTest::newRow("no colours") << "none"
                                    << "";
    }

    // Every colour as an Object of its own, with its Lab under D50 and the 2 degree observer,
    // its device values and, when measured, its spectrum under its condition's ColorSpecification;
    // the document follows the CxF3 schema.
    void cxf3()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, space);
        const Fixture f = ::fixture(fixture);
        const ColorExchangeWriter writer = writerOf(f);
        const QString path = m_dir.filePath(QStringLiteral("%1.cxf").arg(QTest::currentDataTag()));
        QString error;
        QVERIFY2(writer.write(path, ColorExchangeWriter::Cxf3, &error), qPrintable(error));
        const ExchangeFile file = readCxf(readAll(path));
        compareColors(file, f, true);
        QCOMPARE(file.deviceSpace, space);
        KV_VERIFY_CXF3_SCHEMA(QStringList{path});
    }

    void cgats_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("space");
        // Per table in file order: its MEASUREMENT_CONDITION ("-" for a table without spectra)
        // and its number of rows.
        QTest::addColumn<QStringList>("tables");
        QTest::newRow("CMYK printer") << "CMYK" << "CMYK" << QStringList{"-:2"};
        QTest::newRow("RGB printer") << "RGB" << "RGB" << QStringList{"-:2"};
        QTest::newRow("printer with an extra ink: device RGB") << "CMYK+1" << "RGB" << QStringList{"-:2"};
        QTest::newRow("measured under two conditions, and typed") << "measured" << "CMYK" << QStringList{"M0:2", "-:1", "M2:1"};
        QTest::newRow("measured under one condition, and typed") << "one condition" << "RGB" << QStringList{"-:1", "M1:1"};
        QTest::newRow("names") << "names" << "CMYK" << QStringList{"-:6"};
        QTest::newRow("no colours") << "none" << "CMYK" << QStringList{"-:0"};
    }

    // One table per measurement condition of the measured colours and one of the typed colours,
    // each a whole CGATS.17 table: the fields SAMPLE_ID (the colour's place in the export),
    // SAMPLE_NAME, LAB_L/A/B, the device values and, in a table of measured colours,
    // SPECTRAL_380 ... SPECTRAL_730, every numeric field a number; the header's keywords, the
    // non-standard ones declared, the condition in its table. LittleCMS reads every table, and
    // Argyll's colverify (where installed) takes the first.
    void cgats()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, space);
        QFETCH(QStringList, tables);
        const Fixture f = ::fixture(fixture);
        QString error;
        const QByteArray text = writerOf(f).document(ColorExchangeWriter::Cgats, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const ExchangeFile file = readCgats(text);
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        compareColors(file, f, false);
        for (int i = 0; i < f.colors.size(); ++i)
            QCOMPARE(file.colors[i].id, QString::number(i + 1));

        QStringList baseFields = {"SAMPLE_ID", "SAMPLE_NAME", "LAB_L", "LAB_A", "LAB_B"};
        baseFields += space == QLatin1String("CMYK") ? QStringList{"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"}
                                                     : QStringList{"RGB_R", "RGB_G", "RGB_B"};
        QStringList spectral;
        for (int nm = 380; nm <= 730; nm += 10)
            spectral << QStringLiteral("SPECTRAL_%1").arg(nm);
        QCOMPARE(file.tables.size(), tables.size());
        for (int t = 0; t < tables.size(); ++t) {
            const CgatsTable& table = file.tables[t];
            const QString condition = tables[t].section(QLatin1Char(':'), 0, 0);
            const bool measured = condition != QLatin1String("-");
            QCOMPARE(table.rows, tables[t].section(QLatin1Char(':'), 1).toInt());
            QCOMPARE(table.fields, measured ? baseFields + spectral : baseFields);
            QCOMPARE(table.keywords.value("ORIGINATOR"), QStringLiteral("Color Picker"));
            QCOMPARE(table.keywords.value("CREATED"), QStringLiteral("2026-12-13T03:44:42Z"));
            QVERIFY(!table.keywords.value("DESCRIPTOR").isEmpty());
            QCOMPARE(table.keywords.value("ILLUMINATION_NAME"), QStringLiteral("D50"));
            QCOMPARE(table.keywords.value("OBSERVER_ANGLE"), QStringLiteral("2"));
            QCOMPARE(table.keywords.value("MEASUREMENT_CONDITION", "-"), condition);
            QStringList declared = {"ILLUMINATION_NAME", "OBSERVER_ANGLE"};
            if (measured)
                declared << "MEASUREMENT_CONDITION";
            QCOMPARE(table.declared, declared);
        }

        // LittleCMS's reader takes no quote within a string, and counts an empty data block as
        // one set; the other files it reads whole, every numeric field as a number.
        if (fixture == QLatin1String("names") || f.colors.isEmpty())
            return;
        cmsHANDLE it8 = cmsIT8LoadFromMem(nullptr, text.constData(), cmsUInt32Number(text.size()));
        QVERIFY(it8);
        QCOMPARE(int(cmsIT8TableCount(it8)), tables.size());
        for (int t = 0; t < tables.size(); ++t) {
            QCOMPARE(cmsIT8SetTable(it8, cmsUInt32Number(t)), t);
            char** names = nullptr;
            const int fields = cmsIT8EnumDataFormat(it8, &names);
            QCOMPARE(fields, file.tables[t].fields.size());
            const int sets = int(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"));
            QCOMPARE(sets, file.tables[t].rows);
            const QString condition = tables[t].section(QLatin1Char(':'), 0, 0);
            if (condition != QLatin1String("-"))
                QCOMPARE(QString::fromUtf8(cmsIT8GetProperty(it8, "MEASUREMENT_CONDITION")), condition);
            for (int row = 0; row < sets; ++row) {
                for (int field = 0; field < fields; ++field) {
                    if (field == 1)
                        continue; // SAMPLE_NAME
                    bool number = false;
                    QString::fromUtf8(cmsIT8GetDataRowCol(it8, row, field)).toDouble(&number);
                    QVERIFY2(number, qPrintable(QStringLiteral("table %1 row %2 %3").arg(t).arg(row).arg(names[field])));
                }
            }
        }
        cmsIT8Free(it8);

        const QString colverify = QStandardPaths::findExecutable(QStringLiteral("colverify"));
        if (colverify.isEmpty())
            return;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("colours.txt"));
        writeFile(path, text);
        QProcess argyll;
        argyll.start(colverify, {QStringLiteral("-v"), path, path});
        QVERIFY(argyll.waitForFinished(30000));
        const QString said = QString::fromLocal8Bit(argyll.readAllStandardOutput() + argyll.readAllStandardError());
        QCOMPARE(argyll.exitCode(), 0);
        QVERIFY2(said.contains(QStringLiteral("No of test patches = %1").arg(file.tables.first().rows)), qPrintable(said));
    }

    // The whole of a small file, byte for byte: tabs between the values, '.' as the decimal
    // point under a German locale, no trailing zeros, no "-0", a quote in a name doubled.
    void cgatsText()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ColorExchangeWriter writer(QStringLiteral("CMYK"));
        writer.setCreated(QDateTime(QDate(2026, 1, 2), QTime(13, 4, 5), Qt::UTC));
        const double lab1[3] = {52.123456, -0.00001, 3.5}, cmyk1[4] = {0.5, 12.25, 100, 0}, rgb[3] = {};
        const double lab2[3] = {100, 127, -128}, cmyk2[4] = {0, 0, 0, 3};
        writer.addColor(QStringLiteral("Say \"cheese\""), lab1, cmyk1, rgb);
        writer.addColor(QStringLiteral("Weiß"), lab2, cmyk2, rgb);
        QString error;
        const QByteArray text = writer.document(ColorExchangeWriter::Cgats, &error);
        QLocale::setDefault(before);
        QCOMPARE(error, QString());
        QCOMPARE(QString::fromUtf8(text), QStringLiteral("CGATS.17\n"
                                                         "ORIGINATOR\t\"Color Picker\"\n"
                                                         "CREATED\t\"2026-01-02T13:04:05Z\"\n"
                                                         "DESCRIPTOR\t\"Colors exported from the Color Picker\"\n"
                                                         "KEYWORD\t\"ILLUMINATION_NAME\"\n"
                                                         "ILLUMINATION_NAME\t\"D50\"\n"
                                                         "KEYWORD\t\"OBSERVER_ANGLE\"\n"
                                                         "OBSERVER_ANGLE\t\"2\"\n"
                                                         "NUMBER_OF_FIELDS\t9\n"
                                                         "BEGIN_DATA_FORMAT\n"
                                                         "SAMPLE_ID\tSAMPLE_NAME\tLAB_L\tLAB_A\tLAB_B\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\n"
                                                         "END_DATA_FORMAT\n"
                                                         "NUMBER_OF_SETS\t2\n"
                                                         "BEGIN_DATA\n"
                                                         "1\t\"Say \"\"cheese\"\"\"\t52.1235\t0\t3.5\t0.5\t12.25\t100\t0\n"
                                                         "2\t\"Weiß\"\t100\t127\t-128\t0\t0\t0\t3\n"
                                                         "END_DATA\n"));
    }

    void refused_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        const QString finite = QStringLiteral("Color 2 (\"B\") has a value that is not a finite number.");
        QTest::newRow("L* not a number") << "lab nan" << finite;
        QTest::newRow("a* infinite") << "lab inf" << finite;
        QTest::newRow("device value not a number") << "device nan" << finite;
        QTest::newRow("device value infinite") << "device -inf" << finite;
        QTest::newRow("reflectance not a number") << "reflectance nan" << finite;
        QTest::newRow("negative L*") << "negative L" << "Color 2 (\"B\") has a negative L*.";
        QTest::newRow("spectrum too short")
            << "35 samples" << "Color 2 (\"B\") has a spectrum of 35 values instead of 36 from 380 to 730 nm.";
        QTest::newRow("spectrum too long")
            << "37 samples" << "Color 2 (\"B\") has a spectrum of 37 values instead of 36 from 380 to 730 nm.";
        const QString reflectance = QStringLiteral("Color 2 (\"B\") has a reflectance factor outside -0.1 to 3.");
        QTest::newRow("reflectance 3") << "reflectance 3" << reflectance;
        QTest::newRow("reflectance -0.1") << "reflectance -0.1" << reflectance;
        const QString name =
            QStringLiteral("The name of color 2 holds a line break or another character that the file cannot hold.");
        QTest::newRow("line break in the name") << "name \n" << name;
        QTest::newRow("control character in the name") << "name \x01" << name;
        QTest::newRow("tab in the name") << "name \t" << name;
        QTest::newRow("lone surrogate in the name") << "name surrogate" << name;
        QTest::newRow("non-character in the name") << "name U+FFFF" << name;
    }

    // A value the files cannot hold stops the export of either format with a message naming
    // the colour; nothing is written, a file already there stays as it was.
    void refused()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        double lab[3] = {50, 0, 0};
        double cmyk[4] = {10, 20, 30, 40};
        const double rgb[3] = {};
        MeasuredSpectrum measured = spectrum(QStringLiteral("M0"), 0.4);
        QString name = QStringLiteral("B");
        if (fault == QLatin1String("lab nan"))
            lab[0] = nan;
        else if (fault == QLatin1String("lab inf"))
            lab[1] = inf;
        else if (fault == QLatin1String("device nan"))
            cmyk[2] = nan;
        else if (fault == QLatin1String("device -inf"))
            cmyk[3] = -inf;
        else if (fault == QLatin1String("reflectance nan"))
            measured.reflectance[7] = nan;
        else if (fault == QLatin1String("negative L"))
            lab[0] = -0.5;
        else if (fault == QLatin1String("35 samples"))
            measured.reflectance.removeLast();
        else if (fault == QLatin1String("37 samples"))
            measured.reflectance.append(0.5);
        else if (fault == QLatin1String("reflectance 3"))
            measured.reflectance[0] = 3.0;
        else if (fault == QLatin1String("reflectance -0.1"))
            measured.reflectance[35] = -0.1;
        else if (fault == QLatin1String("name surrogate"))
            name = QStringLiteral("B") + QChar(0xD83C);
        else if (fault == QLatin1String("name U+FFFF"))
            name = QStringLiteral("B") + QChar(0xFFFF);
        else
            name = QStringLiteral("B") + fault.mid(5);

        ColorExchangeWriter writer(QStringLiteral("CMYK"));
        const double goodLab[3] = {40, 1, 2}, goodCmyk[4] = {1, 2, 3, 4};
        writer.addColor(QStringLiteral("A"), goodLab, goodCmyk, rgb);
        writer.addColor(name, lab, cmyk, rgb, measured);
        for (const auto format : {ColorExchangeWriter::Cxf3, ColorExchangeWriter::Cgats}) {
            QString error;
            QVERIFY(writer.document(format, &error).isEmpty());
            QCOMPARE(error, message);
            const QString path = m_dir.filePath(QStringLiteral("refused.") + ColorExchangeWriter::suffix(format));
            {
                QFile earlier(path);
                QVERIFY(earlier.open(QIODevice::WriteOnly));
                earlier.write("earlier export");
            }
            error.clear();
            QVERIFY(!writer.write(path, format, &error));
            QCOMPARE(error, message);
            QCOMPARE(readAll(path), QByteArray("earlier export"));
            QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("refused*")}, QDir::AllEntries).size(), 1);
            QFile::remove(path);
        }
    }

    void unwritable_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("kind");
        for (const auto format : {ColorExchangeWriter::Cxf3, ColorExchangeWriter::Cgats}) {
            for (const QString& kind : UnwritableTarget::kinds())
                QTest::addRow("%s, %s", format == ColorExchangeWriter::Cxf3 ? "CxF3" : "CGATS", qPrintable(kind))
                    << int(format) << kind;
        }
    }

    // A target that cannot be written: false, the reason naming the file, and what was there
    // stays as it was, with no partial file beside it.
    void unwritable()
    {
        QFETCH(int, format);
        QFETCH(QString, kind);
        const auto f = ColorExchangeWriter::Format(format);
        const UnwritableTarget target(kind, ColorExchangeWriter::suffix(f));
        QVERIFY2(target.problem.isEmpty(), qPrintable(target.problem));
        const ColorExchangeWriter writer = writerOf(fixture(QStringLiteral("measured")));
        QString error;
        QVERIFY(!writer.write(target.path, f, &error));
        QVERIFY2(error.startsWith(QStringLiteral("The file %1 cannot be written: ").arg(target.path)), qPrintable(error));
        QVERIFY(target.intact());
    }

    void pageExport_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("filter"); // the file type chosen in the dialog
        QTest::addColumn<QString>("typed"); // the name typed
        QTest::addColumn<QString>("written"); // the file written
        QTest::addColumn<QString>("format");
        const QString cxf = QStringLiteral("CxF3 (*.cxf)"), cgats = QStringLiteral("CGATS text (*.txt)");
        const QString ase = QStringLiteral("ASE Documents (*.ase)");
        QTest::newRow("CxF3 chosen") << "cmyk" << cxf << "colors"
                                     << "colors.cxf"
                                     << "CxF3";
        QTest::newRow("CGATS chosen") << "cmyk" << cgats << "colors"
                                      << "colors.txt"
                                      << "CGATS";
        QTest::newRow("CxF3 chosen, RGB printer") << "rgb" << cxf << "colors"
                                                  << "colors.cxf"
                                                  << "CxF3";
        QTest::newRow("CGATS chosen, RGB printer") << "rgb" << cgats << "colors"
                                                   << "colors.txt"
                                                   << "CGATS";
        QTest::newRow(".cxf typed under the ASE type") << "cmyk" << ase << "colors.cxf"
                                                       << "colors.cxf"
                                                       << "CxF3";
        QTest::newRow(".TXT typed under the CxF3 type") << "cmyk" << cxf << "colors.TXT"
                                                        << "colors.TXT"
                                                        << "CGATS";
        QTest::newRow("another suffix typed under the CGATS type") << "cmyk" << cgats << "colors.v2"
                                                                   << "colors.v2"
                                                                   << "CGATS";
    }

    // The selected entries in list order, two of the same name both, with their CIE Lab, their
    // edited device values and the measured one's spectrum; the type chosen or the suffix typed
    // picks the writer.
    void pageExport()
    {
        QFETCH(QString, profile);
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QString, format);
        const bool cmyk = profile == QLatin1String("cmyk");
        Page p;
        QVERIFY(p.page.setPrinterProfile(m_demo + (cmyk ? QStringLiteral("Demo-CMYK-Press-D50.icc")
                                                        : QStringLiteral("Demo-RGB-Printer-D65.icc"))));
        QVERIFY(p.page.addColor(Measured, 52, 30, -10, QString(), spectrum(QStringLiteral("M0"), 0.3)));
        p.type(cmyk ? "kSpinBox" : "rSpinBox", QStringLiteral("12"));
        QVERIFY(p.page.addColor(ManualLab, 70, -20, 10, QStringLiteral("Twin")));
        QVERIFY(p.page.addColor(ManualLab, 80, 0, 50, QStringLiteral("Left out")));
        QVERIFY(p.page.addColor(ManualLab, 30, 10, -40, QStringLiteral("Twin")));
        p.click("selectAllColorsButton");
        p.click(p.entry(2), Qt::ControlModifier);
        QCOMPARE(p.selectedFlags(), (QList<bool>{true, true, false, true}));

        Fixture expected{cmyk ? "CMYK" : "RGB", {}};
        for (int row : {0, 1, 3}) {
            ColorObjectWidget* e = p.entry(row);
            Input in{e->name, {e->cieLab[0], e->cieLab[1], e->cieLab[2]}, {}, e->measured, {}, {}};
            for (double v : e->editedCmyk)
                in.device.append(v);
            if (!cmyk) {
                in.device = {e->deviceRgb[0], e->deviceRgb[1], e->deviceRgb[2]};
                for (double v : in.device)
                    in.cxfDevice.append(std::round(v));
            }
            expected.colors.append(in);
        }
        QCOMPARE(expected.colors[0].device[cmyk ? 3 : 0], 12.0);
        QCOMPARE(expected.colors[0].measured.reflectance.size(), 36);

        p.tracker.events.clear();
        p.prompts->filterToChoose = filter;
        p.prompts->fileToSave = m_dir.filePath(QStringLiteral("page %1/").arg(QTest::currentDataTag())) + typed;
        QVERIFY(QDir().mkpath(QFileInfo(p.prompts->fileToSave).path()));
        p.click("exportColorsButton");
        QCOMPARE(p.prompts->informations,
                 QStringList{QStringLiteral("Selected colors have been successfully exported to %1.").arg(format)});
        QCOMPARE(p.tracker.events,
                 (QList<QStringList>{{"ColorPickerEvents", QStringLiteral("ExportTo%1ButtonClick").arg(format), ""}}));
        const QDir folder = QFileInfo(p.prompts->fileToSave).dir();
        QCOMPARE(folder.entryList(QDir::Files), QStringList{written});
        const QByteArray bytes = readAll(folder.filePath(written));
        const bool cxf = format == QLatin1String("CxF3");
        const ExchangeFile file = cxf ? readCxf(bytes) : readCgats(bytes);
        compareColors(file, expected, cxf);
        QCOMPARE(file.deviceSpace, expected.printer);
        if (cxf) {
            KV_VERIFY_CXF3_SCHEMA(QStringList{folder.filePath(written)});
        }
    }

    void pageRefusal_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("CGATS to a folder") << "CGATS text (*.txt)"
                                           << "Grey"
                                           << "CGATS export Error: The file %1 cannot be written: ";
        QTest::newRow("CxF3 of a name with a line break")
            << "CxF3 (*.cxf)"
            << "Two\nlines"
            << "CxF3 export Error: The name of color 1 holds a line break or another character that the file cannot hold.";
    }

    // An export that fails says why; no event, and what was there stays.
    void pageRefusal()
    {
        QFETCH(QString, filter);
        QFETCH(QString, name);
        QFETCH(QString, message);
        const UnwritableTarget folder(QStringLiteral("a folder"), filter.contains(QLatin1String("cxf")) ? "cxf" : "txt");
        const bool writable = name == QLatin1String("Two\nlines");
        const QString target = writable ? folder.dir.filePath(QStringLiteral("new")) : folder.path;
        Page p;
        QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")));
        QVERIFY(p.page.addColor(ManualLab, 50, 0, 0, name));
        p.tracker.events.clear();
        p.prompts->filterToChoose = filter;
        p.prompts->fileToSave = target;
        p.click("exportColorsButton");
        QCOMPARE(p.prompts->informations.size(), 1);
        const QString expected = message.contains(QLatin1String("%1")) ? message.arg(target) : message;
        QVERIFY2(p.prompts->informations.first().startsWith(expected), qPrintable(p.prompts->informations.first()));
        QVERIFY(p.tracker.events.isEmpty());
        QVERIFY(folder.intact());
    }

    // The program's own save dialog: the file type chosen there gives a name typed without a
    // suffix its suffix, and the caller learns the type.
    void saveDialogTakesTheChosenSuffix()
    {
        UserPrompts prompts;
        const QString filters = QStringLiteral("ASE Documents (*.ase);;CxF3 (*.cxf);;CGATS text (*.txt)");
        whenModal<QFileDialog>([](QFileDialog* dialog) {
            Page::choose(dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")), 2);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(QStringLiteral("colours"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        QString chosen;
        const QString path = prompts.saveFileName(nullptr, QStringLiteral("ASE FileName"), m_dir.path(), filters, &chosen);
        QCOMPARE(chosen, QStringLiteral("CGATS text (*.txt)"));
        QCOMPARE(path, m_dir.filePath(QStringLiteral("colours.txt")));
    }
};

QTEST_MAIN(TestColorExchange)
#include "tst_colorexchange.moc"
