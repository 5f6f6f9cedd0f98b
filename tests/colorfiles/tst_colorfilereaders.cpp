// The readers of colour exchange files on their own: CxF3 documents, CGATS text and swatch
// exchange files, good ones with what they give, and each kind of bad one with the message
// that names the file and the place at fault. Also the file checks they share.

#include "AdobeColor.h"
#include "WriteFile.h"
#include "CgatsColorReader.h"
#include "ColorFileReader.h"
#include "CxfColorReader.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>

#include <sys/stat.h>

namespace {

// Tests the colour file readers. CxfColorReader and CgatsColorReader are given bytes and a path
// that only lends its file name to messages. ColorFileReader reads real files written into a
// temporary directory, so its suffix choice and its checks on the file run too. The helpers in the
// anonymous namespace build the inputs: cxf wraps the strings from labObject, spectrumObject and
// colorSpec into one document, cgats builds a one-table text whose counts are derived from its
// arguments, and ase packs swatches into bytes. ramp, numbers and onGrid make spectra and their
// expected resampling onto 36 samples from 380 nm in 10 nm steps, which sameSamples compares. Each
// test has a _data function of rows and a function that fetches the columns and checks the
// ImportedColors result, its counts and its message.
const QString kFile = QStringLiteral("/somewhere/colours.cxf");

// A smooth reflectance from `start` nm in steps of `step` nm, `count` samples.
QVector<double> ramp(double start, double step, int count)
{
    // Each sample is 0.1 + 0.8 * (nm - 360) / 400, so 380 nm gives 0.14 and 730 nm gives 0.84.
    // From 360 to 760 nm the values stay within 0.1..0.9, inside any reflectance range check.
    QVector<double> v;
    for (int i = 0; i < count; ++i)
        v.append(0.1 + 0.8 * (start + step * i - 360.0) / 400.0);
    return v;
}

// Joins the values with blanks, each printed with up to 10 significant digits after multiplying by
// `scale`. A scale of 100 turns the factor 0.14 into "14", which is how percent spectra are made.
QString numbers(const QVector<double>& values, double scale = 1.0)
{
    QStringList parts;
    for (double v : values)
        parts.append(QString::number(v * scale, 'g', 10));
    return parts.join(QLatin1Char(' '));
}

// A CxF3 document of `objects` (the Object elements) and `specs` (ColorSpecification elements).
QByteArray cxf(const QString& objects, const QString& specs)
{
    QString doc = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\n"
        "<cc:Resources>\n"
        "<cc:ObjectCollection>\n%1</cc:ObjectCollection>\n"
        "<cc:ColorSpecificationCollection>\n%2</cc:ColorSpecificationCollection>\n"
        "</cc:Resources>\n"
        "</cc:CxF>\n");
    return doc.arg(objects, specs).toUtf8();
}

// The whole Object is one line ending in a newline, so each object adds exactly one line to the
// document. It refers to the ColorSpecification "lab", so the document must also hold
// colorSpec("lab").
QString labObject(const QString& name, const QString& l, const QString& a, const QString& b)
{
    return QStringLiteral("<cc:Object ObjectType=\"Standard\" Name=\"%1\" Id=\"o%1\">"
                          "<cc:CreationDate>2026-12-13T00:00:00Z</cc:CreationDate><cc:ColorValues>"
                          "<cc:ColorCIELab ColorSpecification=\"lab\"><cc:L>%2</cc:L><cc:A>%3</cc:A><cc:B>%4</cc:B>"
                          "</cc:ColorCIELab></cc:ColorValues></cc:Object>\n")
        .arg(name, l, a, b);
}

// `extra` lands inside the ReflectanceSpectrum start tag, after the ColorSpecification attribute.
// It must therefore begin with a blank, as in " StartWL=\"360\"". Placeholders are replaced by
// number, so `values` fills %3 even though %4 comes first in the text.
QString spectrumObject(const QString& name, const QString& colorSpec, const QString& values, const QString& extra = QString())
{
    return QStringLiteral("<cc:Object ObjectType=\"Standard\" Name=\"%1\" Id=\"s%1\">"
                          "<cc:CreationDate>2026-12-13T00:00:00Z</cc:CreationDate><cc:ColorValues>"
                          "<cc:ReflectanceSpectrum ColorSpecification=\"%2\"%4>%3</cc:ReflectanceSpectrum>"
                          "</cc:ColorValues></cc:Object>\n")
        .arg(name, colorSpec, values, extra);
}

// The chained arg calls fill the lowest remaining placeholder each time: id, start, increment,
// then the device illumination. The defaults match the library's grid. The cxfGood rows expect the
// condition "M1", "M2" or "M0" to come out of illuminations such as "M1_Daylight".
QString colorSpec(const QString& id, int start = 380, int increment = 10, const QString& illumination = QStringLiteral("M1_Daylight"))
{
    return QStringLiteral("<cc:ColorSpecification Id=\"%1\"><cc:TristimulusSpec><cc:Illuminant>D50</cc:Illuminant>"
                          "<cc:Observer>2_Degree</cc:Observer><cc:Method>E308_Table5</cc:Method></cc:TristimulusSpec>"
                          "<cc:MeasurementSpec><cc:MeasurementType>Spectrum_Reflectance</cc:MeasurementType>"
                          "<cc:GeometryChoice><cc:SingleAngle><cc:IlluminationAngle>45</cc:IlluminationAngle>"
                          "<cc:MeasurementAngle>0</cc:MeasurementAngle></cc:SingleAngle></cc:GeometryChoice>"
                          "<cc:WavelengthRange StartWL=\"%2\" Increment=\"%3\"/>"
                          "<cc:Device><cc:DeviceIllumination>%4</cc:DeviceIllumination></cc:Device>"
                          "</cc:MeasurementSpec></cc:ColorSpecification>\n")
        .arg(id)
        .arg(start)
        .arg(increment)
        .arg(illumination);
}

// A CGATS text file of `header` keywords, `fields` and the data `rows`.
QByteArray cgats(const QString& header, const QString& fields, const QStringList& rows)
{
    QString text = QStringLiteral("CGATS.17\nORIGINATOR \"test\"\n") + header;
    // NUMBER_OF_FIELDS is counted from the blank-separated names, so it always matches. The
    // "fields miscounted" row edits the text afterwards to break this.
    text += QStringLiteral("NUMBER_OF_FIELDS %1\nBEGIN_DATA_FORMAT\n%2\nEND_DATA_FORMAT\n")
                .arg(fields.split(QLatin1Char(' '), Qt::SkipEmptyParts).size())
                .arg(fields);
    // NUMBER_OF_SETS is the row count. With no rows an empty line sits between BEGIN_DATA and
    // END_DATA.
    text += QStringLiteral("NUMBER_OF_SETS %1\nBEGIN_DATA\n%2\nEND_DATA\n").arg(rows.size()).arg(rows.join('\n'));
    return text.toUtf8();
}

// Gives names such as "SPECTRAL_380 SPECTRAL_390" for (380, 10, 2). int() truncates, so a step
// that is not whole would round the names down.
QString spectralFields(double start, double step, int count, const QString& prefix = QStringLiteral("SPECTRAL_"))
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(prefix + QString::number(int(start + step * i)));
    return names.join(QLatin1Char(' '));
}

// A swatch exchange file of (model, values, name) swatches, as raw bytes (values not clamped).
struct RawSwatch
{
    const char* model;
    QVector<float> values;
    QString name;
};

// Writes "ASEF", two 16-bit numbers 1 and 0, and the swatch count, all big-endian. Then each
// swatch follows as a 16-bit 1, a 32-bit byte length, and the block.
QByteArray ase(const QVector<RawSwatch>& swatches)
{
    QByteArray out("ASEF");
    // Append mode makes the stream write after the four magic bytes already in `out` rather than
    // over them.
    QDataStream s(&out, QIODevice::Append);
    s.setByteOrder(QDataStream::BigEndian);
    // Single precision makes each float four bytes. Without it, QDataStream would write doubles as
    // eight bytes.
    s.setFloatingPointPrecision(QDataStream::SinglePrecision);
    s << quint16(1) << quint16(0) << quint32(swatches.size());
    for (const RawSwatch& w : swatches) {
        QByteArray block;
        QDataStream b(&block, QIODevice::WriteOnly);
        b.setByteOrder(QDataStream::BigEndian);
        b.setFloatingPointPrecision(QDataStream::SinglePrecision);
        // The name length counts the terminating zero. Both the length and the loop use UTF-16
        // code units, so they agree. For the name "Ok" with three floats the block is 2 + 4 + 2 +
        // 4 + 12 + 2 = 26 bytes.
        b << quint16(w.name.size() + 1);
        for (QChar c : w.name)
            b << quint16(c.unicode());
        b << quint16(0);
        b.writeRawData(w.model, 4);
        for (float v : w.values)
            b << v;
        b << quint16(2);
        // The length is that of the block alone and excludes the six bytes of the type and the
        // length itself. The whole file for that one swatch is 12 + 6 + 26 = 44 bytes, so left(30)
        // cuts it inside the block.
        s << quint16(1) << quint32(block.size());
        s.writeRawData(block.constData(), block.size());
    }
    return out;
}

// Every sample of the library's grid, for a spectrum given from `start` in steps of `step`.
QVector<double> onGrid(double start, double step, const QVector<double>& values)
{
    QVector<double> grid;
    for (int g = 0; g < 36; ++g) {
        const double nm = 380.0 + 10.0 * g;
        const double position = std::min(std::max((nm - start) / step, 0.0), double(values.size() - 1));
        // Capping `below` at size - 2 keeps below + 1 in range when the position is the last
        // index.
        const int below = std::min(int(position), values.size() - 2);
        const double f = position - below;
        grid.append(values[below] * (1.0 - f) + values[below + 1] * f);
    }
    return grid;
}

// Two empty vectors compare equal. The rows that expect no spectrum rely on this by passing an
// empty QVector. Each sample may differ by at most 1e-9.
bool sameSamples(const QVector<double>& a, const QVector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-9)
            return false;
    return true;
}

} // namespace

// Test slots run in their declaration order, with each _data function filling the rows of the slot
// of the same name. m_dir lives as long as the test object, so files written by different rows
// share one directory and are removed with it.
class TestColorFileReaders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        // The path that support::writeFile returns is what the tests hand to
        // ColorFileReader::read. The reader therefore sees a real file whose suffix chooses the
        // parser.
        return support::writeFile(m_dir.filePath(name), bytes);
    }

private slots:
    // Good CxF3 documents: names, Lab and spectra in document order, spectra on the library's
    // grid whatever their own wavelengths, the condition from the ColorSpecification; objects
    // without Lab or spectrum are counted, not taken.
    void cxfGood_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<bool>>("hasLab");
        QTest::addColumn<QVector<double>>("lastSpectrum");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("skipped");

        // These 36 samples already sit on the grid, so the expected spectrum is the input
        // unchanged.
        const QVector<double> grid = ramp(380, 10, 36);
        QTest::newRow("Lab only, in order")
            << cxf(labObject("Red", "48.5", "68", "48") + labObject("Blue", "30", "20", "-60"), colorSpec("lab"))
            << QStringList{"Red", "Blue"} << QList<bool>{true, true} << QVector<double>() << QString() << 0;
        QTest::newRow("spectrum on the library's grid, M1")
            << cxf(labObject("Paper", "95", "0", "-2") + spectrumObject("Measured", "m1", numbers(grid)),
                   colorSpec("lab") + colorSpec("m1"))
            << QStringList{"Paper", "Measured"} << QList<bool>{true, false} << grid << "M1" << 0;
        // Sixteen samples from 400 to 700 nm. onGrid repeats the first value at 380 and 390 nm and
        // the last from 710 to 730 nm, and averages neighbours at the odd tens.
        const QVector<double> coarse = ramp(400, 20, 16);
        QTest::newRow("400..700 nm in 20 nm steps, M2")
            << cxf(spectrumObject("Coarse", "m2", numbers(coarse)), colorSpec("m2", 400, 20, "M2_UVExcluded"))
            << QStringList{"Coarse"} << QList<bool>{false} << onGrid(400, 20, coarse) << "M2" << 0;
        // The spectrum's own StartWL of 360 must win over the 400 of its ColorSpecification. The
        // expected grid is therefore built from 360, where 380 nm is index 4 of the 81 samples.
        const QVector<double> fine = ramp(360, 5, 81);
        QTest::newRow("StartWL of the spectrum over its ColorSpecification's")
            << cxf(spectrumObject("Fine", "m0", numbers(fine), " StartWL=\"360\""), colorSpec("m0", 400, 5, "M0_Incandescent"))
            << QStringList{"Fine"} << QList<bool>{false} << onGrid(360, 5, fine) << "M0" << 0;
        // The second object has no ColorValues, so only "Kept" is taken and `skipped` is 1.
        QTest::newRow("an object without colour values is counted")
            << cxf(labObject("Kept", "50", "0", "0")
                       + "<cc:Object ObjectType=\"Standard\" Name=\"Empty\" Id=\"e\"><cc:CreationDate>2026-12-13T00:00:00Z"
                         "</cc:CreationDate></cc:Object>\n",
                   colorSpec("lab"))
            << QStringList{"Kept"} << QList<bool>{true} << QVector<double>() << QString() << 1;
    }

    void cxfGood()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, hasLab);
        QFETCH(QVector<double>, lastSpectrum);
        QFETCH(QString, condition);
        QFETCH(int, skipped);

        // kFile only lends "colours.cxf" to messages. The bytes are passed directly, so no file is
        // opened.
        const ImportedColors read = CxfColorReader::read(xml, kFile);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QStringList gotNames;
        QList<bool> gotLab;
        for (const ImportedColor& c : read.colors) {
            gotNames.append(c.name);
            gotLab.append(c.hasLab);
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotLab, hasLab);
        QCOMPARE(read.skipped, skipped);
        // Only the last colour's spectrum is compared. For Lab-only rows both vectors are empty
        // and sameSamples passes, and the condition must then be empty as well.
        const ImportedColor& last = read.colors.last();
        QVERIFY(sameSamples(last.spectrum.reflectance, lastSpectrum));
        QCOMPARE(last.spectrum.condition, condition);
        // Only the "Lab only" row checks values. colorSpec gives Illuminant D50 and Observer
        // 2_Degree, and the reader is expected to report the observer as just "2".
        if (read.colors.first().hasLab && names.first() == QLatin1String("Red")) {
            QCOMPARE(read.colors.first().lab[0], 48.5);
            QCOMPARE(read.colors.first().lab[2], 48.0);
            QCOMPARE(read.labIlluminant, QStringLiteral("D50"));
            QCOMPARE(read.labObserver, QStringLiteral("2"));
        }
    }

    // Each kind of bad document: nothing is taken, and the message names the file, the
    // element and its line, and what is wrong.
    void cxfBad_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("problem");

        const QString good = labObject("Red", "48", "68", "48");
        // Cutting at 300 bytes leaves unclosed elements. Only "line" is required because the exact
        // line the parser stops on is not pinned.
        QTest::newRow("not well-formed") << cxf(good, colorSpec("lab")).left(300) << "line" << "not well-formed";
        QTest::newRow("DTD") << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE CxF [<!ENTITY a \"aaaa\">]>\n"
                                           "<CxF xmlns=\"http://colorexchangeformat.com/CxF3-core\">&a;</CxF>")
                             << "line 2" << "DTD";
        QTest::newRow("another root") << QByteArray("<?xml version=\"1.0\"?>\n<palette/>") << "element palette on line 2"
                                      << "not a CxF3 document";
        QTest::newRow("L above 100") << cxf(labObject("Red", "120", "0", "0"), colorSpec("lab")) << "element ColorCIELab on line 5"
                                     << "outside L* 0..100";
        QTest::newRow("NaN") << cxf(labObject("Red", "50", "NaN", "0"), colorSpec("lab")) << "element A on line 5"
                             << "not a finite number";
        QTest::newRow("infinity") << cxf(labObject("Red", "50", "0", "-INF"), colorSpec("lab")) << "element B on line 5"
                                  << "not a finite number";
        // Removing the B element leaves L and A only.
        QTest::newRow("B missing")
            << cxf(labObject("Red", "50", "0", "0").replace("<cc:B>0</cc:B>", ""), colorSpec("lab"))
            << "element ColorCIELab on line 5" << "needs L, A and B";
        // The spectrum points at a ColorSpecification Id that the document never defines. The
        // document only holds "lab".
        QTest::newRow("ColorSpecification missing") << cxf(spectrumObject("S", "nowhere", numbers(ramp(380, 10, 36))), colorSpec("lab"))
                                               << "element ReflectanceSpectrum on line 5" << "\"nowhere\" is not in the document";
        // The value 5 followed by 35 ramp values makes a full 36-sample spectrum whose only fault
        // is the first sample at 380 nm.
        QTest::newRow("reflectance of 5") << cxf(spectrumObject("S", "m", "5 " + numbers(ramp(390, 10, 35))), colorSpec("m"))
                                          << "element ReflectanceSpectrum on line 5" << "5 at 380 nm";
        // Twenty-one samples from 400 nm reach only 600 nm, short of the 400..700 range the reader
        // demands.
        QTest::newRow("too narrow") << cxf(spectrumObject("S", "m", numbers(ramp(400, 10, 21))), colorSpec("m", 400))
                                    << "element ReflectanceSpectrum on line 5" << "at least 400..700 nm";
        QTest::newRow("a word among the values") << cxf(spectrumObject("S", "m", "0.5 high 0.5"), colorSpec("m"))
                                                 << "element ReflectanceSpectrum on line 5" << "\"high\"";
        // With no Object there is no element to point at, so only the file name and a colon are
        // required.
        QTest::newRow("no colours") << cxf(QString(), colorSpec("lab")) << "colours.cxf:" << "holds no Object";
    }

    void cxfBad()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, place);
        QFETCH(QString, problem);
        const ImportedColors read = CxfColorReader::read(xml, kFile);
        QVERIFY(!read.ok());
        QVERIFY(read.colors.isEmpty());
        // Messages begin with the file name alone, not with the directory part of kFile.
        QVERIFY2(read.error.startsWith(QLatin1String("colours.cxf")), qPrintable(read.error));
        QVERIFY2(read.error.contains(place), qPrintable(read.error));
        QVERIFY2(read.error.contains(problem), qPrintable(read.error));
    }

    // Device values (ColorCMYK in percent, ColorRGB 0..255) and tags beside the colours, as
    // the colour picker writes them into the file that keeps its list; wrong ones refuse the
    // document.
    void cxfDeviceValuesAndTags_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<QString>("problem");
        QTest::newRow("CMYK") << "<cc:ColorCMYK><cc:Cyan>100</cc:Cyan><cc:Magenta>12.5</cc:Magenta><cc:Yellow>0</cc:Yellow>"
                                 "<cc:Black>7</cc:Black></cc:ColorCMYK>"
                              << int(ImportedColor::Cmyk) << QVector<double>{100, 12.5, 0, 7} << QString();
        QTest::newRow("RGB") << "<cc:ColorRGB><cc:R>255</cc:R><cc:G>128</cc:G><cc:B>0</cc:B></cc:ColorRGB>"
                             << int(ImportedColor::Rgb) << QVector<double>{255, 128, 0} << QString();
        // The failing rows give 0 and an empty vector for kind and values. They are never
        // compared, because the test returns after checking the message.
        QTest::newRow("CMYK above 100") << "<cc:ColorCMYK><cc:Cyan>120</cc:Cyan><cc:Magenta>0</cc:Magenta><cc:Yellow>0</cc:Yellow>"
                                           "<cc:Black>0</cc:Black></cc:ColorCMYK>"
                                        << 0 << QVector<double>() << "element Cyan on line 6: the device value 120 is outside 0 to 100";
        QTest::newRow("Black missing") << "<cc:ColorCMYK><cc:Cyan>1</cc:Cyan><cc:Magenta>0</cc:Magenta><cc:Yellow>0</cc:Yellow>"
                                          "</cc:ColorCMYK>"
                                       << 0 << QVector<double>() << "ColorCMYK needs Cyan, Magenta, Yellow and Black";
    }

    void cxfDeviceValuesAndTags()
    {
        QFETCH(QString, device);
        QFETCH(int, kind);
        QFETCH(QVector<double>, values);
        QFETCH(QString, problem);
        // The device values and a TagCollection are inserted after ColorValues inside the
        // single-line Object, so it stays on one line.
        QString object = labObject("Red", "48", "68", "48");
        object.replace(QLatin1String("</cc:ColorValues>"),
                       QStringLiteral("</cc:ColorValues><cc:DeviceColorValues>%1</cc:DeviceColorValues>"
                                      "<cc:TagCollection Name=\"x\"><cc:Tag Name=\"Origin\" Value=\"Typed\"/></cc:TagCollection>")
                           .arg(device));
        QByteArray doc = cxf(object, colorSpec("lab"));
        doc.replace("<cc:Resources>", "<cc:FileInformation><cc:Tag Name=\"PrinterProfile\" Value=\"/p.icc\"/></cc:FileInformation>\n<cc:Resources>");
        const ImportedColors read = CxfColorReader::read(doc, kFile);
        if (!problem.isEmpty()) {
            QVERIFY(!read.ok());
            QVERIFY2(read.error.contains(problem), qPrintable(read.error));
            return;
        }
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(int(read.colors.first().deviceKind), kind);
        // QVector comparison is exact, so the device values must come back unscaled: percent for
        // CMYK and 0..255 for RGB, as written.
        QCOMPARE(read.colors.first().deviceValues, values);
        QCOMPARE(read.colors.first().tags.value(QStringLiteral("Origin")), QStringLiteral("Typed"));
        QCOMPARE(read.fileTags.value(QStringLiteral("PrinterProfile")), QStringLiteral("/p.icc"));
    }

    // Good CGATS text: names from SAMPLE_NAME (else SAMPLE_ID), quoted texts, Lab, spectra of
    // any even spacing (percent read as such), rows without a spectrum, the keywords.
    void cgatsGood_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<bool>>("hasSpectrum");
        QTest::addColumn<QVector<double>>("firstSpectrum");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("illuminant");

        // The names hold a '#' and doubled quotes inside quotes. They must come back as "Red #
        // one" and as Say "cheese" with single quotes. ILLUMINATION_NAME fills labIlluminant.
        QTest::newRow("Lab with quoted names")
            << cgats("ILLUMINATION_NAME \"D50\"\nOBSERVER_ANGLE \"2\"\n", "SAMPLE_ID SAMPLE_NAME LAB_L LAB_A LAB_B",
                     {"1 \"Red # one\" 48 68 48", "2 \"Say \"\"cheese\"\"\" 90 -5 80"})
            << QStringList{"Red # one", "Say \"cheese\""} << QList<bool>{false, false} << QVector<double>() << QString()
            << "D50";
        // With no SAMPLE_NAME field, the SAMPLE_ID values become the names.
        QTest::newRow("names from SAMPLE_ID")
            << cgats("", "SAMPLE_ID LAB_L LAB_A LAB_B", {"A1 50 0 0", "A2 60 1 1"}) << QStringList{"A1", "A2"}
            << QList<bool>{false, false} << QVector<double>() << QString() << QString();
        const QVector<double> grid = ramp(380, 10, 36);
        // The second row gives 36 empty quoted values, so it has Lab but no spectrum. The first
        // row's spectrum takes "M2" from MEASUREMENT_CONDITION.
        QTest::newRow("spectra as factors, a row without one")
            << cgats("MEASUREMENT_CONDITION \"M2\"\nILLUMINATION_NAME \"D65\"\nOBSERVER_ANGLE \"10\"\n",
                     "SAMPLE_ID SAMPLE_NAME LAB_L LAB_A LAB_B " + spectralFields(380, 10, 36),
                     {"1 \"Measured\" 50 10 10 " + numbers(grid),
                      "2 \"Typed\" 40 0 0" + QString(" \"\"").repeated(36)})
            << QStringList{"Measured", "Typed"} << QList<bool>{true, false} << grid << "M2" << "D65";
        const QVector<double> percent = ramp(400, 10, 31);
        // Values of 18 to 78 are percent of the factors 0.18 to 0.78. The reader must divide by
        // 100 before resampling 400..700 nm onto the grid.
        QTest::newRow("spectra in percent, 400..700 nm")
            << cgats("", "SAMPLE_NAME " + spectralFields(400, 10, 31), {"\"P\" " + numbers(percent, 100.0)})
            << QStringList{"P"} << QList<bool>{true} << onGrid(400, 10, percent) << QString() << QString();
        // As other tools write them: another word on the first line, other line ends, Argyll's
        // names of spectral fields, a chart's patch locations as the only names.
        QTest::newRow("IT8.7/2 with CR LF")
            << cgats("", "SAMPLE_ID LAB_L LAB_A LAB_B", {"A01 37.99 13.56 14.06", "A02 65.71 18.13 17.81"})
                   .replace("CGATS.17", "IT8.7/2")
                   .replace("\n", "\r\n")
            << QStringList{"A01", "A02"} << QList<bool>{false, false} << QVector<double>() << QString() << QString();
        // SPEC_ names and percent values with bare CR line ends. The expected result is the grid
        // in factors, showing that SPEC_ fields are read like SPECTRAL_ ones.
        QTest::newRow("CTI3 with CR alone, SPEC_ fields")
            << cgats("SPECTRAL_BANDS \"36\"\nSPECTRAL_START_NM \"380\"\nSPECTRAL_END_NM \"730\"\n",
                     "SAMPLE_ID " + spectralFields(380, 10, 36, QStringLiteral("SPEC_")), {"1 " + numbers(grid, 100.0)})
                   .replace("CGATS.17", "CTI3")
                   .replace("\n", "\r")
            << QStringList{"1"} << QList<bool>{true} << grid << QString() << QString();
        // SAMPLE_LOC serves as the name, and a quoted location keeps its inner blank.
        QTest::newRow("names from SAMPLE_LOC")
            << cgats("", "SAMPLE_LOC LAB_L LAB_A LAB_B", {"SAT1 50 60 0", "\"A 2\" 60 1 1"}) << QStringList{"SAT1", "A 2"}
            << QList<bool>{false, false} << QVector<double>() << QString() << QString();
        // The factors run from 0.14 at 380 nm to 0.82 at 720 nm, every one below 1.5, so they must
        // not be taken as percent. The 20 nm steps are resampled by onGrid.
        QTest::newRow("factors all below 1.5 stay factors")
            << cgats("", "SAMPLE_NAME " + spectralFields(380, 20, 18), {"\"F\" " + numbers(ramp(380, 20, 18))})
            << QStringList{"F"} << QList<bool>{true} << onGrid(380, 20, ramp(380, 20, 18)) << QString() << QString();
    }

    void cgatsGood()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, hasSpectrum);
        QFETCH(QVector<double>, firstSpectrum);
        QFETCH(QString, condition);
        QFETCH(QString, illuminant);

        const ImportedColors read = CgatsColorReader::read(text, QStringLiteral("/x/colours.txt"));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QStringList gotNames;
        QList<bool> gotSpectrum;
        for (const ImportedColor& c : read.colors) {
            gotNames.append(c.name);
            gotSpectrum.append(!c.spectrum.isEmpty());
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotSpectrum, hasSpectrum);
        // Only the first colour's spectrum and condition are compared. The condition must be empty
        // when that colour has no spectrum.
        QVERIFY(sameSamples(read.colors.first().spectrum.reflectance, firstSpectrum));
        QCOMPARE(read.colors.first().spectrum.condition, hasSpectrum.first() ? condition : QString());
        // Rows that name no illuminant expect an empty labIlluminant.
        QCOMPARE(read.labIlluminant, illuminant);
        // Lab values are not pinned here beyond L* being above zero.
        if (read.colors.first().hasLab)
            QVERIFY(read.colors.first().lab[0] > 0);
    }

    // Files with XYZ and no Lab: Lab relative to the white of the illuminant the file names (D50
    // and 2 degrees unless it says). Expected: the Lab that FOGRA39L.ti3 (public
    // characterisation data, ISO 13655 D50 2 degrees) gives beside the same XYZ, and a D65
    // white that must come out as L* 100.
    void cgatsXyz_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Three values per row, L*, a* and b* in order, flattened into one vector.
        QTest::addColumn<QVector<double>>("expected"); // L*, a*, b* per row
        QTest::addColumn<double>("tolerance");
        QTest::newRow("FOGRA39 patches, D50 by default")
            << cgats("", "SAMPLE_ID XYZ_X XYZ_Y XYZ_Z",
                     {"1 84.48 87.62 74.57", "9 33.03 16.79 15.01", "10 75.23 79.55 73.29"})
            << QVector<double>{95.00, 0.00, -2.00, 48.00, 74.00, -3.00, 91.48, -2.97, -6.96} << 0.05; // both rounded to 0.01
        // XYZ on the 0..100 scale with Y of 100. The reader's D65 10-degree white must match these
        // numbers closely enough to give L* 100 and a* and b* of 0 within 0.05.
        QTest::newRow("white under D65, 10 degrees")
            << cgats("ILLUMINATION_NAME \"D65\"\nOBSERVER_ANGLE \"10\"\n", "SAMPLE_ID XYZ_X XYZ_Y XYZ_Z",
                     {"W 94.811 100 107.304"})
            << QVector<double>{100.0, 0.0, 0.0} << 0.05;
    }

    void cgatsXyz()
    {
        QFETCH(QByteArray, text);
        QFETCH(QVector<double>, expected);
        QFETCH(double, tolerance);
        const ImportedColors read = CgatsColorReader::read(text, QStringLiteral("/x/xyz.ti3"));
        QVERIFY2(read.ok(), qPrintable(read.error));
        // Checks that there is one colour per three expected values before indexing by row.
        QCOMPARE(read.colors.size() * 3, expected.size());
        for (int i = 0; i < read.colors.size(); ++i) {
            QVERIFY(read.colors[i].hasLab);
            for (int k = 0; k < 3; ++k)
                QVERIFY2(std::abs(read.colors[i].lab[k] - expected[3 * i + k]) <= tolerance,
                         qPrintable(QStringLiteral("row %1: %2").arg(i).arg(read.colors[i].lab[k])));
        }
    }

    // Files of other tools that Debian ships: a chart reference whose first line is "IT8.7/2"
    // (argyll-ref), characterisation data whose first line is "CTI3" (icc-profiles-free), a
    // target of three tables of CMYK and XYZ (CTI1) and a chart of RGB in percent (CTI2). The
    // expected Lab are those the files give, or for XYZ the CIE formula under the D50 white.
    void filesOfOtherTools_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("tables");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QVector<double>>("firstLab");
        QTest::addColumn<QVector<double>>("secondDevice"); // empty: none
        // Each row names an installed file. A missing file fails the test through the check below
        // rather than skipping it.
        QTest::newRow("ColorChecker.cie") << "/usr/share/color/argyll/ref/ColorChecker.cie" << 24 << 1 << "A01"
                                          << QVector<double>{37.99, 13.56, 14.06} << QVector<double>();
        QTest::newRow("FOGRA39L.ti3") << "/usr/share/color/icc/FOGRA39L.ti3" << 1617 << 1 << "1"
                                      << QVector<double>{95.00, 0.00, -2.00} << QVector<double>{0, 10, 0, 0};
        // Three tables of 46, 8 and 9 rows read as 63 colours. `tables` must be 3.
        QTest::newRow("FograStrip2.ti1") << "/usr/share/color/argyll/ref/FograStrip2.ti1" << 46 + 8 + 9 << 3 << "1"
                                         << QVector<double>{57.43, -24.50, -37.52} << QVector<double>{70, 0, 0, 0};
        // No Lab is checked for this chart. Its device values are in 0..255, so 51, 102 and 255
        // stand for 20, 40 and 100 percent.
        QTest::newRow("i1_RGB_Scan_1.4.ti2") << "/usr/share/color/argyll/ref/i1_RGB_Scan_1.4.ti2" << 288 << 1 << "1"
                                             << QVector<double>() << QVector<double>{51, 102, 255};
    }

    void filesOfOtherTools()
    {
        QFETCH(QString, path);
        QFETCH(int, count);
        QFETCH(int, tables);
        QFETCH(QString, firstName);
        QFETCH(QVector<double>, firstLab);
        QFETCH(QVector<double>, secondDevice);
        QVERIFY2(QFile::exists(path), qPrintable(path + " is missing (Debian packages argyll-ref and icc-profiles-free; "
                                                        "scripts/setup installs them)"));
        const ImportedColors read = ColorFileReader::read(path);
        QVERIFY2(read.ok(), qPrintable(read.error));
        // The count, table number and first name are compared exactly. Lab is compared within 0.05
        // and device values within 1e-9.
        QCOMPARE(read.colors.size(), count);
        QCOMPARE(read.tables, tables);
        QCOMPARE(read.colors.first().name, firstName);
        for (int k = 0; k < firstLab.size(); ++k)
            QVERIFY2(std::abs(read.colors.first().lab[k] - firstLab[k]) <= 0.05,
                     qPrintable(QString::number(read.colors.first().lab[k])));
        // The second colour is indexed, so every file here must hold at least two colours. An
        // empty secondDevice requires that colour to have no device values.
        QCOMPARE(read.colors[1].deviceValues.size(), secondDevice.size());
        for (int k = 0; k < secondDevice.size(); ++k)
            QVERIFY2(std::abs(read.colors[1].deviceValues[k] - secondDevice[k]) <= 1e-9,
                     qPrintable(QString::number(read.colors[1].deviceValues[k])));
    }

    // Files of several tables: every table with colour data is read, each with its own
    // condition; rows parted into tables come back in the order of their SAMPLE_IDs when those
    // are distinct whole numbers, otherwise in file order; a table without colour data and
    // words after the last table add nothing.
    void cgatsTables_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("conditions");
        QTest::addColumn<int>("tables");
        // SAMPLE_IDs come first so that the rows can be ordered across tables.
        const QString lab = QStringLiteral("SAMPLE_ID SAMPLE_NAME LAB_L LAB_A LAB_B");
        const QString measured = lab + QLatin1Char(' ') + spectralFields(380, 10, 36);
        const QString grid = QLatin1Char(' ') + numbers(ramp(380, 10, 36));
        // IDs 1 and 3 are in the first table, 2 in the second and 4 in the third, so the expected
        // order is A, B, C, D. B has no spectrum, so its condition is empty. C keeps the M0 of its
        // own table, and D has M2.
        QTest::newRow("measured and typed, ordered by SAMPLE_ID")
            << cgats("MEASUREMENT_CONDITION \"M0\"\n", measured, {"1 \"A\" 50 0 0" + grid, "3 \"C\" 50 0 0" + grid})
                   + cgats("", lab, {"2 \"B\" 50 0 0"})
                   + cgats("MEASUREMENT_CONDITION \"M2\"\n", measured, {"4 \"D\" 50 0 0" + grid})
            << QStringList{"A", "B", "C", "D"} << QStringList{"M0", "", "M0", "M2"} << 3;
        // The ID 1 appears twice, so ordering by ID is abandoned and file order holds.
        QTest::newRow("SAMPLE_IDs repeat: file order")
            << cgats("", lab, {"1 \"A\" 50 0 0", "2 \"B\" 50 0 0"}) + cgats("", lab, {"1 \"C\" 50 0 0"})
            << QStringList{"A", "B", "C"} << QStringList{"", "", ""} << 2;
        // Dropping the nine bytes of "CGATS.17\n" makes the second table start at ORIGINATOR. It
        // must still count as a table, and ID order puts A before B.
        QTest::newRow("a second table that begins with its keywords")
            << cgats("", lab, {"2 \"B\" 50 0 0"}) + cgats("", lab, {"1 \"A\" 50 0 0"}).mid(int(qstrlen("CGATS.17\n")))
            << QStringList{"A", "B"} << QStringList{"", ""} << 2;
        // The CAL table has only RGB_I and RGB fields and the trailing text has no data. Neither
        // adds colours or tables, so `tables` is 1.
        QTest::newRow("a calibration table is passed over, words after the last table too")
            << cgats("", lab, {"1 \"A\" 50 0 0"}) + cgats("", "RGB_I RGB_R RGB_G RGB_B", {"0 0 0 0", "1 1 1 1"}).replace("CGATS.17", "CAL")
                   + "CTI3\nORIGINATOR \"x\"\n"
            << QStringList{"A"} << QStringList{""} << 1;
    }

    void cgatsTables()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, names);
        QFETCH(QStringList, conditions);
        QFETCH(int, tables);
        const ImportedColors read = CgatsColorReader::read(text, QStringLiteral("/x/tables.txt"));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QStringList gotNames, gotConditions;
        for (const ImportedColor& c : read.colors) {
            gotNames.append(c.name);
            gotConditions.append(c.spectrum.condition);
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotConditions, conditions);
        QCOMPARE(read.tables, tables);
    }

    // Device values beside the colours: CMYK in percent, RGB 0..255 (in percent in the
    // characterisation files, CTI1 to CTI3), none where the fields are empty.
    void cgatsDeviceValues_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVector<double>>("values");
        // CMYK percent and RGB 0..255 are passed through unchanged.
        QTest::newRow("CMYK") << cgats("", "SAMPLE_ID LAB_L LAB_A LAB_B CMYK_C CMYK_M CMYK_Y CMYK_K", {"1 50 0 0 100 12.5 0 7"})
                              << int(ImportedColor::Cmyk) << QVector<double>{100, 12.5, 0, 7};
        QTest::newRow("RGB") << cgats("", "SAMPLE_ID LAB_L LAB_A LAB_B RGB_R RGB_G RGB_B", {"1 50 0 0 255 127.5 0"})
                             << int(ImportedColor::Rgb) << QVector<double>{255, 127.5, 0};
        // Under a CTI3 first line RGB is in percent, so 100 and 50 must become 255 and 127.5. The
        // fields here also come before the Lab ones.
        QTest::newRow("RGB in percent (CTI3)")
            << cgats("", "SAMPLE_ID RGB_R RGB_G RGB_B LAB_L LAB_A LAB_B", {"1 100 50 0 50 0 0"}).replace("CGATS.17", "CTI3")
            << int(ImportedColor::Rgb) << QVector<double>{255, 127.5, 0};
        // All four CMYK fields are empty quotes, so the colour carries NoDevice and an empty
        // vector.
        QTest::newRow("empty device values")
            << cgats("", "SAMPLE_ID LAB_L LAB_A LAB_B CMYK_C CMYK_M CMYK_Y CMYK_K", {"1 50 0 0 \"\" \"\" \"\" \"\""})
            << int(ImportedColor::NoDevice) << QVector<double>();
    }

    void cgatsDeviceValues()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QFETCH(QVector<double>, values);
        const ImportedColors read = CgatsColorReader::read(text, QStringLiteral("/x/device.txt"));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(int(read.colors.first().deviceKind), kind);
        // The comparison is exact, so the reader's percent-to-0..255 conversion must produce
        // exactly 255, 127.5 and 0.
        QCOMPARE(read.colors.first().deviceValues, values);
    }

    // Palettes (.gpl) as painting programs write them: names after the values (tabs or
    // blanks, blanks inside), none at all, comments, CR LF; each colour an RGB swatch.
    void paletteFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QVector<double>>("lastRgb");
        QTest::addColumn<QString>("problem");
        const QByteArray head("GIMP Palette\nName: Test\nColumns: 4\n#\n");
        // A tab before "Red", a comment line, a name with blanks, an empty line, and a last colour
        // with no name. The last colour's name is expected to be empty.
        QTest::newRow("names, comments, no name")
            << head + "255   0   0\tRed\n# a comment\n  0 128 255 Sky blue two\n\n 10 20 30\n"
            << QStringList{"Red", "Sky blue two", ""} << QVector<double>{10, 20, 30} << QString();
        // The three leading bytes are a UTF-8 byte order mark, and the name is UTF-8. Both must be
        // handled for "Grün" to come back intact.
        QTest::newRow("CR LF, a byte order mark")
            << QByteArray("\xEF\xBB\xBFGIMP Palette\r\nName: x\r\n1 2 3 Grün\r\n")
            << QStringList{"Grün"} << QVector<double>{1, 2, 3} << QString();
        QTest::newRow("another first line") << QByteArray("JASC-PAL\n0100\n") << QStringList() << QVector<double>()
                                            << "palette.gpl, line 1: not a palette file";
        QTest::newRow("a value above 255") << head + "255 0 0 Red\n256 0 0 Hot\n" << QStringList() << QVector<double>()
                                           << "palette.gpl, line 6: \"256\" is not a value from 0 to 255";
        QTest::newRow("two values") << head + "255 0\n" << QStringList() << QVector<double>()
                                    << "palette.gpl, line 5: a color needs red, green and blue";
        QTest::newRow("a word for a value") << head + "red 0 0 Red\n" << QStringList() << QVector<double>()
                                            << "palette.gpl, line 5: \"red\" is not a value";
        QTest::newRow("no colours") << head << QStringList() << QVector<double>() << "palette.gpl: the palette holds no colors";
    }

    void paletteFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QFETCH(QVector<double>, lastRgb);
        QFETCH(QString, problem);
        // Writing to palette.gpl makes ColorFileReader choose the palette reader by suffix.
        const ImportedColors read = ColorFileReader::read(write(QStringLiteral("palette.gpl"), bytes));
        if (!problem.isEmpty()) {
            QVERIFY(!read.ok());
            QVERIFY(read.colors.isEmpty());
            // The whole expected text must be the start of the message, including the file name
            // and line.
            QVERIFY2(read.error.startsWith(problem), qPrintable(read.error));
            return;
        }
        QVERIFY2(read.ok(), qPrintable(read.error));
        QStringList got;
        for (const ImportedColor& c : read.colors) {
            got.append(c.name);
            QCOMPARE(c.deviceKind, ImportedColor::Rgb);
            QVERIFY(!c.hasLab);
        }
        QCOMPARE(got, names);
        QCOMPARE(read.colors.last().deviceValues, lastRgb);
    }

    // Each kind of bad CGATS text, with the line at fault.
    void cgatsBad_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("problem");

        const QString lab = QStringLiteral("SAMPLE_NAME LAB_L LAB_A LAB_B");
        // The length 8 is passed because the literal holds zero bytes, which would otherwise end
        // the array at "ASEF".
        QTest::newRow("binary") << QByteArray("ASEF\0\1\0\0", 8) << "colours.txt:" << "binary";
        QTest::newRow("first line") << QByteArray("# only a comment\n\"quoted\"\n") << "line 2" << "first line";
        QTest::newRow("END_DATA missing") << cgats("", lab, {"\"A\" 50 0 0"}).replace("END_DATA\n", "")
                                          << "line 10" << "END_DATA is missing";
        QTest::newRow("too few values") << cgats("", lab, {"\"A\" 50 0 0", "\"B\" 50 0"}) << "line 10" << "3 values";
        QTest::newRow("sets miscounted") << cgats("", lab, {"\"A\" 50 0 0"}).replace("NUMBER_OF_SETS 1", "NUMBER_OF_SETS 2")
                                         << "line 10" << "NUMBER_OF_SETS says 2";
        QTest::newRow("fields miscounted") << cgats("", lab, {"\"A\" 50 0 0"}).replace("NUMBER_OF_FIELDS 4", "NUMBER_OF_FIELDS 5")
                                           << "line 6" << "NUMBER_OF_FIELDS says 5";
        QTest::newRow("LAB_L alone") << cgats("", "SAMPLE_NAME LAB_L", {"\"A\" 50"}) << "line 6" << "must come together";
        QTest::newRow("XYZ_X alone") << cgats("", "SAMPLE_NAME XYZ_X", {"\"A\" 50"}) << "line 6" << "XYZ_X, XYZ_Y and XYZ_Z";
        QTest::newRow("NaN XYZ") << cgats("", "SAMPLE_NAME XYZ_X XYZ_Y XYZ_Z", {"\"A\" 50 nan 50"}) << "line 9"
                                 << "cannot be taken to Lab";
        // The illuminant is a file-wide keyword, so only the file name and the quoted name are
        // required.
        QTest::newRow("XYZ under an unknown light")
            << cgats("ILLUMINATION_NAME \"TL99\"\n", "SAMPLE_NAME XYZ_X XYZ_Y XYZ_Z", {"\"A\" 50 50 50"})
            << "colours.txt:" << "(\"TL99\")";
        // A single CMYK_C field gives neither Lab, XYZ nor a spectrum.
        QTest::newRow("nothing to take") << cgats("", "SAMPLE_NAME CMYK_C", {"\"A\" 50"}) << "line 6" << "neither";
        const QString cmyk = lab + QStringLiteral(" CMYK_C CMYK_M CMYK_Y CMYK_K");
        QTest::newRow("CMYK above 100") << cgats("", cmyk, {"\"A\" 50 0 0 120 0 0 0"}) << "line 9" << "CMYK_C 120 is outside 0 to 100";
        // CTI2 makes RGB percent, so the limit is 100 and 101 in RGB_G fails.
        QTest::newRow("RGB in percent above 100")
            << cgats("", lab + " RGB_R RGB_G RGB_B", {"\"A\" 50 0 0 0 101 0"}).replace("CGATS.17", "CTI2")
            << "line 9" << "RGB_G 101 is outside 0 to 100";
        QTest::newRow("RGB_R alone") << cgats("", lab + " RGB_R", {"\"A\" 50 0 0 1"}) << "line 6" << "RGB_R, RGB_G and RGB_B";
        QTest::newRow("device values half empty") << cgats("", cmyk, {"\"A\" 50 0 0 10 \"\" 0 0"}) << "line 9"
                                                  << "device values are incomplete";
        QTest::newRow("a second table cut short") << cgats("", lab, {"\"A\" 50 0 0"}) + cgats("", lab, {"\"B\" 50 0 0"}).replace("END_DATA\n", "")
                                                  << "line 20" << "END_DATA is missing";
        QTest::newRow("a word for L") << cgats("", lab, {"\"A\" fifty 0 0"}) << "line 9" << "LAB_L \"fifty\" is not a number";
        // NaN and an a* of 300 both get the same range message as an out-of-range L*. The message
        // must name the L* range even when a* is at fault.
        QTest::newRow("NaN Lab") << cgats("", lab, {"\"A\" 50 nan 0"}) << "line 9" << "outside L* 0..100";
        QTest::newRow("a* of 300") << cgats("", lab, {"\"A\" 50 300 0"}) << "line 9" << "outside L* 0..100";
        // The first of 36 spectral values is inf. The message names its wavelength.
        QTest::newRow("infinite reflectance")
            << cgats("", "SAMPLE_NAME " + spectralFields(380, 10, 36), {"\"A\" inf " + numbers(ramp(390, 10, 35))})
            << "line 9" << "at 380 nm";
        QTest::newRow("spectrum half empty")
            << cgats("", "SAMPLE_NAME " + spectralFields(380, 10, 36),
                     {"\"A\" " + numbers(ramp(380, 10, 35)) + " \"\""})
            << "line 9" << "spectral values are incomplete";
        QTest::newRow("uneven wavelengths") << cgats("", "SAMPLE_NAME SPECTRAL_400 SPECTRAL_410 SPECTRAL_430", {"\"A\" 1 1 1"})
                                            << "line 6" << "evenly spaced";
        // Twenty-nine samples from 420 nm reach 700 nm but start above 400 nm.
        QTest::newRow("too narrow") << cgats("", "SAMPLE_NAME " + spectralFields(420, 10, 29), {"\"A\" " + numbers(ramp(420, 10, 29))})
                                    << "line 9" << "at least 400..700 nm";
        QTest::newRow("quote not closed") << cgats("", lab, {"\"A 50 0 0"}) << "line 9" << "not closed";
        QTest::newRow("no data") << QByteArray("CGATS.17\nORIGINATOR \"x\"\n") << "line 3" << "has no data";
        // Every Lab and spectral value is an empty quote, leaving the row with nothing to take.
        QTest::newRow("a row with nothing")
            << cgats("", lab + " " + spectralFields(380, 10, 36), {"\"A\" \"\" \"\" \"\"" + QString(" \"\"").repeated(36)})
            << "line 9" << "neither Lab values nor a spectrum";
    }

    void cgatsBad()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, place);
        QFETCH(QString, problem);
        const ImportedColors read = CgatsColorReader::read(text, QStringLiteral("/x/colours.txt"));
        QVERIFY(!read.ok());
        QVERIFY(read.colors.isEmpty());
        QVERIFY2(read.error.startsWith(QLatin1String("colours.txt")), qPrintable(read.error));
        QVERIFY2(read.error.contains(place), qPrintable(read.error));
        QVERIFY2(read.error.contains(problem), qPrintable(read.error));
    }

    // Swatch files: Lab swatches as Lab, RGB and CMYK with their device values, grey counted
    // as left out; values that are not finite or out of range refuse the file.
    void swatchFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("problem");

        // The Lab L of 0.5 must become 50 and a* and b* stay as given. RGB 1, 0.5 and 0 must
        // become 255, 127.5 and 0, and CMYK must become percent. The grey swatch is left out and
        // counted in `skipped`.
        QTest::newRow("Lab, RGB, CMYK and grey")
            << ase({{"LAB ", {0.5f, 20.0f, -30.0f}, "Lab"},
                    {"RGB ", {1.0f, 0.5f, 0.0f}, "Orange"},
                    {"CMYK", {1.0f, 0.5f, 0.0f, 0.1f}, "Blue"},
                    {"Gray", {0.5f}, "Grey"}})
            << QStringList{"Lab", "Orange", "Blue"} << QString();
        // Swatches are numbered from 1 in messages and named in quotes.
        QTest::newRow("NaN") << ase({{"RGB ", {1.0f, std::nanf(""), 0.0f}, "Bad"}}) << QStringList()
                             << "swatch 1 (\"Bad\"): a value is not a finite number";
        QTest::newRow("RGB above 1") << ase({{"LAB ", {0.5f, 0, 0}, "Ok"}, {"RGB ", {1.5f, 0, 0}, "Hot"}})
                                     << QStringList() << "swatch 2 (\"Hot\"): the value 1.5 is outside 0..1";
        // An L of 1.2 scales to 120, beyond L* 100.
        QTest::newRow("Lab L above 100") << ase({{"LAB ", {1.2f, 0, 0}, "Bright"}}) << QStringList() << "outside L* 0..100";
        // Thirty bytes keep the 12-byte header, the 6-byte block header and 12 bytes of a 26-byte
        // block.
        QTest::newRow("cut short") << ase({{"LAB ", {0.5f, 0, 0}, "Ok"}}).left(30) << QStringList() << "cut short";
        // The header alone with a count of 0.
        QTest::newRow("no swatches") << ase({}) << QStringList() << "no swatches";
    }

    void swatchFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QFETCH(QString, problem);
        const ImportedColors read = ColorFileReader::read(write(QStringLiteral("swatches.ase"), bytes));
        if (!problem.isEmpty()) {
            QVERIFY(!read.ok());
            QVERIFY(read.colors.isEmpty());
            QVERIFY2(read.error.startsWith(QLatin1String("swatches.ase: ")), qPrintable(read.error));
            QVERIFY2(read.error.contains(problem), qPrintable(read.error));
            return;
        }
        QVERIFY2(read.ok(), qPrintable(read.error));
        QStringList got;
        for (const ImportedColor& c : read.colors)
            got.append(c.name);
        QCOMPARE(got, names);
        QCOMPARE(read.skipped, 1);
        QVERIFY(read.colors[0].hasLab);
        QCOMPARE(read.colors[0].lab[0], 50.0);
        QCOMPARE(read.colors[0].lab[2], -30.0);
        QCOMPARE(read.colors[1].deviceKind, ImportedColor::Rgb);
        QCOMPARE(read.colors[1].deviceValues, (QVector<double>{255.0, 127.5, 0.0}));
        QCOMPARE(read.colors[2].deviceKind, ImportedColor::Cmyk);
        QCOMPARE(read.colors[2].deviceValues[1], 50.0);
        // 0.1f is not exactly 0.1, so percent K is compared within 1e-5 rather than exactly.
        QVERIFY(std::fabs(read.colors[2].deviceValues[3] - 10.0) < 1e-5);
    }

    // What every reader refuses before reading: a missing file, a folder, a FIFO (which would
    // block), a device, a file larger than 64 MiB; the suffix chooses the reader.
    void files_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        // `kind` is a file name inside m_dir, or an absolute path when it starts with '/'.
        QTest::newRow("missing cxf") << "missing.cxf" << "does not exist";
        QTest::newRow("folder") << "folder.txt" << "not a regular file";
        QTest::newRow("fifo") << "fifo.cxf" << "not a regular file";
        QTest::newRow("fifo ase") << "fifo.ase" << "not a regular file";
        QTest::newRow("device") << "/dev/zero" << "not a regular file";
        QTest::newRow("huge cgats") << "huge.txt" << "larger than 64 MiB";
        QTest::newRow("huge ase") << "huge.ase" << "larger than 64 MiB";
        // An upper-case suffix still chooses the CxF reader. An unknown suffix such as .cgats
        // falls to the CGATS reader.
        QTest::newRow("cxf by suffix") << "lab.CXF" << QString();
        QTest::newRow("cgats by default") << "lab.cgats" << QString();
    }

    void files()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QString path = kind.startsWith('/') ? kind : m_dir.filePath(kind);
        if (kind.startsWith(QLatin1String("folder"))) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind.startsWith(QLatin1String("fifo"))) {
            // mkfifo fails when the path already exists, so any file of that name is removed
            // first.
            QFile::remove(path);
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind.startsWith(QLatin1String("huge"))) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // resize extends the file without writing data, so the size check can be tested
            // without 64 MiB on disk. The file closes when `f` leaves the branch.
            QVERIFY(f.resize(ColorFileReader::kMaxFileSize + 1)); // sparse
        } else if (kind == QLatin1String("lab.CXF")) {
            write(kind, cxf(labObject("Red", "48", "68", "48"), colorSpec("lab")));
        } else if (kind == QLatin1String("lab.cgats")) {
            write(kind, cgats("", "SAMPLE_NAME LAB_L LAB_A LAB_B", {"\"Red\" 48 68 48"}));
        }
        // Rows for missing files create nothing, so the path does not exist when read.
        const ImportedColors read = ColorFileReader::read(path);
        if (problem.isEmpty()) {
            QVERIFY2(read.ok(), qPrintable(read.error));
            QCOMPARE(read.colors.size(), 1);
            QCOMPARE(read.colors.first().name, QStringLiteral("Red"));
            return;
        }
        QVERIFY(!read.ok());
        // Every refusal message starts with the file name and ": ". For /dev/zero that is "zero:
        // ".
        QVERIFY2(read.error.startsWith(QFileInfo(path).fileName() + QLatin1String(": ")), qPrintable(read.error));
        QVERIFY2(read.error.contains(problem), qPrintable(read.error));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc include below is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestColorFileReaders)
#include "tst_colorfilereaders.moc"
