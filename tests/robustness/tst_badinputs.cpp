// Bad input from outside, as a user meets it: damaged or hostile printer profiles chosen on the
// page, colour books that cannot be read, lines colortool cannot take, an export name outside
// the Basic Multilingual Plane and an instrument that goes away while it measures. Each row says
// what the user is told (or what the tool prints and returns) and checks that nothing else
// changed: the loaded profile, the colour list, the books read before, the user's files.
//
// Neighbouring cases live with their units and are not repeated here: the library's status for
// each damaged profile and CxF3 document (tst_iccprofiles), each malformed book (tst_colorbooks),
// colortool's arguments, a convert line with too few numbers and the lines of export-ase
// (tst_colortool, tst_exportase), an export into a folder that cannot be written
// (tst_swatchexport: the old file stays, no partial file) and the instrument's error codes 28,
// 62, 65 and 80 on the page (tst_devicerow).

#include "PageTestSupport.h"

#include "ColorBookKey.h"
#include "ColorBookReader.h"
#include "DeviceController.h"
#include "DeviceKeys.h"
#include "Tintora.h"
#include "TitleWidget.h"
#include "ToolRunner.h"
#include "Vireo3DeviceController.h"

#include <KelvraDeviceSimulator.h>
#include <SimulatorQuiet.h>

#include <QSignalSpy>
#include <QtEndian>
#include <QTemporaryDir>

using namespace support;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

std::u16string u16(const QString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
}

// A copy of the printer profile `source` whose 'CxF ' tag holds `xml` in `encoding`, written
// by the colour-science library as colortool set-illuminant writes it.
bool writeWithCxf(const QString& source, const QString& target, const QByteArray& xml, int encoding)
{
    int status = 0;
    KVBufferRef document = KVBufferCreate(xml.constData(), std::size_t(xml.size()), &status);
    if (!document)
        return false;
    KVProfileWriteCxfData(u16(source).c_str(), u16(target).c_str(), document, encoding, &status);
    KVBufferRelease(document);
    return status == kKVStatusOk;
}

// A CxF3 document with one ColorSpecification; `tristimulus` is its TristimulusSpec (none
// when empty) and `prolog` comes before the root element.
QByteArray cxfDocument(const QByteArray& tristimulus, const QByteArray& prolog = QByteArray(),
                       const QByteArray& padding = QByteArray())
{
    return prolog + "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"><cc:Resources>"
                    "<cc:ColorSpecificationCollection><cc:ColorSpecification Id=\"Viewing\">"
         + tristimulus + padding
         + "<cc:MeasurementSpec><cc:MeasurementType>Spectrum_Reflectance</cc:MeasurementType>"
           "<cc:GeometryChoice><cc:UnknownGeometry>n/a</cc:UnknownGeometry></cc:GeometryChoice>"
           "</cc:MeasurementSpec></cc:ColorSpecification></cc:ColorSpecificationCollection></cc:Resources></cc:CxF>";
}

QByteArray tristimulus(const QByteArray& illuminant)
{
    return "<cc:TristimulusSpec><cc:Illuminant>" + illuminant
         + "</cc:Illuminant><cc:Observer>2_Degree</cc:Observer><cc:Method>E308_Table5</cc:Method></cc:TristimulusSpec>";
}

// Ten levels of entities, each ten of the one below: 10^10 "lol" once expanded.
QByteArray billionLaughs()
{
    QByteArray dtd = "<?xml version=\"1.0\"?><!DOCTYPE cc:CxF [<!ENTITY lol0 \"lol\">";
    for (int i = 1; i <= 10; ++i) {
        dtd += "<!ENTITY lol" + QByteArray::number(i) + " \"";
        for (int k = 0; k < 10; ++k)
            dtd += "&lol" + QByteArray::number(i - 1) + ';';
        dtd += "\">";
    }
    return dtd + "]>";
}

// A path of exactly `units` UTF-16 code units under `folder`, most of them characters outside
// the Basic Multilingual Plane (two units each), in folders short enough for the file system.
QString pathOfUnits(const QString& folder, int units)
{
    const QString palettes = QString(QStringLiteral("\U0001F3A8")).repeated(40); // 80 units, 160 bytes
    QString path = folder + QLatin1Char('/');
    while (units - path.size() > palettes.size() + 1 + 8)
        path += palettes + QLatin1Char('/');
    QDir().mkpath(path);
    return path + QString(units - path.size() - 4, QLatin1Char('x')) + QStringLiteral(".icc");
}

// What the page shows and holds that a refused input must leave alone.
struct PageState
{
    QString profile;
    QString colorSpace;
    QString illuminant;
    QStringList names;
    QList<QList<double>> values; // per entry: device and edited CMYK, CIE Lab
    int events = 0;

    static PageState of(const Page& p)
    {
        PageState s{p.page.printerProfilePath(), p.text("colorspaceLabel"), p.text("illuminationTypeLabel"),
                    p.names(), {}, int(p.tracker.events.size())};
        for (ColorObjectWidget* e : p.page.colorEntries()) {
            QList<double> v;
            for (double x : e->deviceCmyk)
                v << x;
            for (double x : e->editedCmyk)
                v << x;
            for (double x : e->cieLab)
                v << x;
            s.values << v;
        }
        return s;
    }
    bool operator==(const PageState& o) const
    {
        return profile == o.profile && colorSpace == o.colorSpace && illuminant == o.illuminant && names == o.names
            && values == o.values && events == o.events;
    }
};

KelvraDevice::Vireo3DeviceController* vireo3()
{
    return dynamic_cast<KelvraDevice::Vireo3DeviceController*>(KelvraDevice::DeviceController::controllerForIdentifier(
        KelvraDevice::DeviceKeys::texts().kKVDeviceIdentifierVireo3));
}

} // namespace

class TestBadInputs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_demo;
    QString m_cmyk;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A page with the demo CMYK press profile loaded, two colours in the list and the second
    // of them edited.
    void prepare(Page& p)
    {
        p.prompts->fileToOpen = m_cmyk;
        p.click("loadProfileButton");
        QCOMPARE(p.page.printerProfilePath(), m_cmyk);
        p.add(60, 20, -30, QStringLiteral("Sky"));
        p.add(40, -10, 20, QStringLiteral("Moss"));
        Page::type(p.box("kSpinBox"), QStringLiteral("12"));
        p.prompts->informations.clear();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_demo = installProfiles();
        m_cmyk = m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc");
        QVERIFY(QFileInfo::exists(m_cmyk));
        KVSimulatorSetTimeScale(0.02);
        QVERIFY(vireo3());
    }

    void cleanup()
    {
        KVSimulatorDetachAll();
        QTRY_VERIFY(quiet());
    }

    // A printer profile chosen with "Load Profile" that cannot be used: the user is told, the
    // host's log says why and what to do (when anything is logged), and the loaded profile,
    // the colours and their edits stay; the chosen file is not touched.
    void printerProfiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told");
        // The log line as a pattern: %1 the file, %2 the length the file should have (the demo
        // profile's unless the row says otherwise), %3 the length it has; empty: no line.
        QTest::addColumn<QString>("logged");
        const QString unsupported = QStringLiteral("Profile not supported. Please select an RGB or CMYK printer profile.");
        const QString unreadable = QStringLiteral("Error reading profile. Please select a different profile.");
        const QString cutTag = QStringLiteral("Printer profile %1: the file is cut short: tag '....' runs past the end "
                                              "\\(it should be at least %2 bytes long, it has %3\\): choose an ICC "
                                              "profile that is not damaged");
        const QString cutHeader = QStringLiteral("Printer profile %1: the file is cut short: it should be at least %2 "
                                                 "bytes long, it has %3: choose an ICC profile that is not damaged");
        const QString parameters = QStringLiteral(": add printer parameters with `colortool set-illuminant`");
        // Cut at an offset (negative: from the end); %3 is the length left.
        QTest::newRow("cut inside the tag table") << "cut 140" << unsupported << cutHeader;
        QTest::newRow("cut at 400 bytes") << "cut 400" << unsupported << cutTag;
        QTest::newRow("cut at half its length") << "cut half" << unsupported << cutTag;
        QTest::newRow("one byte short") << "cut -1" << unsupported << cutHeader;
        // Whole files whose tag table asks for more than 32 bits can count.
        QTest::newRow("tag count that would overflow") << "count" << unsupported << cutHeader;
        QTest::newRow("tag size past the end") << "size" << unsupported << cutTag;
        QTest::newRow("CxF3 with an external entity")
            << "external entity" << unreadable
            << "Printer profile %1: CxF tag: the printer parameters contain a DTD, which is never loaded" + parameters;
        QTest::newRow("CxF3 with a billion-laughs DTD")
            << "billion laughs" << unreadable
            << "Printer profile %1: CxF tag: the printer parameters contain a DTD, which is never loaded" + parameters;
        QTest::newRow("zxml bomb") << "bomb" << unreadable
                                   << "Printer profile %1: CxF tag: the printer parameters are larger than 16 MB once "
                                      "unpacked"
                                          + parameters;
        QTest::newRow("CxF3 without the viewing illuminant")
            << "no illuminant" << unreadable << "Printer profile %1: no viewing illuminant" + parameters;
        QTest::newRow("path of 256 UTF-16 units")
            << "long path"
            << "The path of this profile is longer than 255 characters. Please move the profile to a folder with a "
               "shorter path."
            << QString();
    }

    void printerProfiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        QFETCH(QString, logged);
        const QByteArray demo = readAll(m_cmyk);
        QVERIFY(demo.size() > 400);
        QString file = path(QStringLiteral("%1.icc").arg(QTest::currentDataTag()));
        int length = demo.size();
        qint64 needed = demo.size();
        if (kind.startsWith(QLatin1String("cut "))) {
            const QString at = kind.mid(4);
            length = at == QLatin1String("half") ? demo.size() / 2 : at.toInt() < 0 ? demo.size() + at.toInt() : at.toInt();
            QVERIFY(writeAll(file, demo.left(length)));
        } else if (kind == QLatin1String("count") || kind == QLatin1String("size")) {
            // The tag count (offset 128), or the size of the first tag (offset 140), set to
            // nearly 2^32.
            QByteArray changed = demo;
            const int at = kind == QLatin1String("count") ? 128 : 140;
            const quint32 firstOffset = qFromBigEndian<quint32>(demo.constData() + 136);
            qToBigEndian<quint32>(0xFFFFFFF0u, changed.data() + at);
            needed = kind == QLatin1String("count") ? 132 + 12 * qint64(0xFFFFFFF0u) : qint64(firstOffset) + 0xFFFFFFF0u;
            QVERIFY(writeAll(file, changed));
        } else if (kind == QLatin1String("external entity")) {
            QVERIFY(writeWithCxf(m_cmyk, file,
                                 cxfDocument(tristimulus("&ill;"), "<?xml version=\"1.0\"?><!DOCTYPE cc:CxF "
                                                                   "[<!ENTITY ill SYSTEM \"file:///etc/hostname\">]>"),
                                 kKVCxfEncodingUtf8));
        } else if (kind == QLatin1String("billion laughs")) {
            QVERIFY(writeWithCxf(m_cmyk, file, cxfDocument(tristimulus("&lol10;"), billionLaughs()), kKVCxfEncodingZxml));
        } else if (kind == QLatin1String("bomb")) {
            // 17 MB of white space inside a valid document, a few kilobytes once compressed.
            QVERIFY(writeWithCxf(m_cmyk, file, cxfDocument(tristimulus("D50"), QByteArray(), QByteArray(17 << 20, ' ')),
                                 kKVCxfEncodingZxml));
            QVERIFY(QFileInfo(file).size() < demo.size() + 100000);
        } else if (kind == QLatin1String("no illuminant")) {
            QVERIFY(writeWithCxf(m_cmyk, file, cxfDocument(QByteArray()), kKVCxfEncodingZxml));
        } else if (kind == QLatin1String("long path")) {
            file = pathOfUnits(m_dir.path(), 256);
            QCOMPARE(file.size(), 256);
            QVERIFY(QFile::copy(m_cmyk, file));
        }
        const QByteArray bytes = readAll(file);
        QVERIFY(!bytes.isEmpty());

        Page p;
        prepare(p);
        const PageState before = PageState::of(p);
        QSignalSpy log(&p.page, &ColorPickerViewerPage::sgLogError);
        p.prompts->fileToOpen = file;
        p.click("loadProfileButton");

        QCOMPARE(p.prompts->informations, QStringList{told});
        QVERIFY(p.prompts->criticals.isEmpty()); // no question about recalculating
        QStringList lines;
        for (const QList<QVariant>& line : qAsConst(log))
            lines << line.first().toString();
        if (logged.isEmpty()) {
            QCOMPARE(lines, QStringList());
        } else {
            QCOMPARE(lines.size(), 1);
            const QRegularExpression pattern(
                QLatin1Char('^')
                + QString(logged).replace(QLatin1String("%1"), QRegularExpression::escape(file))
                      .replace(QLatin1String("%2"), QString::number(needed))
                      .replace(QLatin1String("%3"), QString::number(length))
                + QLatin1Char('$'));
            QVERIFY2(pattern.match(lines.first()).hasMatch(), qPrintable(lines.first()));
        }
        QVERIFY(PageState::of(p) == before);
        QCOMPARE(readAll(file), bytes);

        // The same file chosen again is refused again: nothing of it was kept.
        p.prompts->informations.clear();
        p.click("loadProfileButton");
        QCOMPARE(p.prompts->informations, QStringList{told});
        QVERIFY(PageState::of(p) == before);
    }

    // The limit counts UTF-16 units: 255 of them, characters outside the BMP included, load.
    void profilePathAtTheLimit()
    {
        const QString file = pathOfUnits(path(QStringLiteral("limit")), 255);
        QCOMPARE(file.size(), 255);
        QVERIFY(QFile::copy(m_cmyk, file));
        Page p;
        p.prompts->fileToOpen = file;
        p.click("loadProfileButton");
        QCOMPARE(p.prompts->informations, QStringList());
        QCOMPARE(p.page.printerProfilePath(), file);
    }

    // Colour books the page cannot read when the host asks it to load them: the host's log
    // names the file (or folder) and the reason; the books read before stay as they were.
    void colourBooks_data()
    {
        QTest::addColumn<QByteArray>("content"); // the bad book's text; "%folder": the folder is a file
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("logged");
        const QByteArray ok = "[{\"code\":\"B 1\",\"lab\":{\"l\":50,\"a\":0,\"b\":0},\"rgb\":{\"r\":1,\"g\":2,\"b\":3}}]";
        QTest::newRow("scrambled with another key") << ok << QByteArray("another key") << "no JSON document";
        QTest::newRow("member of the wrong type")
            << QByteArray(ok).replace("\"l\":50", "\"l\":\"50\"") << QByteArray(kColorBookKey)
            << "colour 1: \"lab.l\" must be a number, not string";
        QTest::newRow("empty file") << QByteArray() << QByteArray(kColorBookKey) << "no JSON document, parsing stopped at byte 1";
        QTest::newRow("nested a million deep") << QByteArray(1 << 20, '[') + QByteArray(1 << 20, ']')
                                               << QByteArray(kColorBookKey)
                                               << "arrays and objects are nested deeper than 64 levels (at byte 65)";
        QTest::newRow("number too large") << QByteArray(ok).replace("\"r\":1", "\"r\":1e999") << QByteArray(kColorBookKey)
                                          << "no JSON document (number overflow parsing '1e999')";
        QTest::newRow("folder that cannot be read") << QByteArray("%folder") << QByteArray()
                                                    << "(Not a directory). No colour books are loaded.";
    }

    void colourBooks()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, key);
        QFETCH(QString, logged);
        const QString folder = colorBookFolder();
        QDir(folder).removeRecursively();
        QFile::remove(folder.chopped(1));
        QVERIFY(QDir().mkpath(folder));
        const QString good = folder + QStringLiteral("Good.json");
        QString error;
        QVERIFY2(writeColorBook(good, "[{\"code\":\"G 1\",\"lab\":{\"l\":70,\"a\":1,\"b\":2},\"rgb\":{\"r\":9,\"g\":8,\"b\":7}}]",
                                kColorBookKey, &error),
                 qPrintable(error));

        Page p;
        p.page.setPageAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
        QCOMPARE(p.page.colorBooks().keys(), QStringList{good});
        const QString goodName = p.page.colorBooks().value(good).color(0).name;
        QCOMPARE(goodName, QStringLiteral("G 1"));

        QString bad = folder + QStringLiteral("Zzz Bad.json");
        if (content == "%folder") {
            // The books stay in memory; on the disk the folder is replaced by a file.
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(writeAll(folder.chopped(1), "not a folder"));
            bad = folder;
        } else {
            QVERIFY2(writeColorBook(bad, content.toStdString(), key.toStdString(), &error), qPrintable(error));
        }
        const QByteArray badBytes = readAll(content == "%folder" ? folder.chopped(1) : bad);

        QSignalSpy log(&p.page, &ColorPickerViewerPage::sgLogError);
        p.page.setPageAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
        QCOMPARE(log.size(), 1);
        const QString line = log.first().first().toString();
        QVERIFY2(line.contains(bad) && line.contains(logged), qPrintable(line));
        // The book read before is still there, with its colours.
        QCOMPARE(p.page.colorBooks().keys(), QStringList{good});
        QCOMPARE(p.page.colorBooks().value(good).color(0).name, goodName);
        QCOMPARE(readAll(content == "%folder" ? folder.chopped(1) : bad), badBytes);
        QFile::remove(folder.chopped(1));
        QDir(folder).removeRecursively();
    }

    // Lines colortool convert cannot take: the lines before the bad one are converted and
    // printed, the bad one is named with the reason, nothing after it is read, exit status 1.
    void colortoolLines_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "%cmyk": the demo CMYK press profile
        QTest::addColumn<QByteArray>("badLine");
        QTest::addColumn<QString>("message");
        const QStringList labToSrgb = {"convert", "--from", "lab", "--to", "srgb"};
        const QStringList srgbToLab = {"convert", "--from", "srgb", "--to", "lab"};
        const QStringList cmykToLab = {"convert", "--from", "%cmyk", "--to", "lab"};
        const QString lab = QStringLiteral("line 2: L* must lie within 0 to 100, a* and b* within -128 to 127.");
        const QString rgb = QStringLiteral("line 2: R, G and B must lie within 0 to 255.");
        const QString ink = QStringLiteral("line 2: Ink values must lie within 0 to 100 %.");
        QTest::newRow("too many numbers") << cmykToLab << QByteArray("1 2 3 4 5")
                                          << "line 2: 4 values expected for CMYK, got 5.";
        QTest::newRow("text") << labToSrgb << QByteArray("50 zero 0") << "line 2: \"zero\" is not a number.";
        QTest::newRow("NaN") << labToSrgb << QByteArray("nan 0 0") << "line 2: \"nan\" is not a number.";
        QTest::newRow("infinite") << srgbToLab << QByteArray("0 -inf 0") << "line 2: \"-inf\" is not a number.";
        QTest::newRow("past a double") << srgbToLab << QByteArray("1e999 0 0") << "line 2: \"1e999\" is not a number.";
        QTest::newRow("L* above 100") << labToSrgb << QByteArray("150 0 0") << lab;
        QTest::newRow("L* below 0") << labToSrgb << QByteArray("-0.5 0 0") << lab;
        QTest::newRow("a* below -128") << labToSrgb << QByteArray("50 -128.5 0") << lab;
        QTest::newRow("RGB above 255") << srgbToLab << QByteArray("0 255.5 0") << rgb;
        QTest::newRow("RGB below 0") << srgbToLab << QByteArray("-5 0 0") << rgb;
        QTest::newRow("ink above 100 %") << cmykToLab << QByteArray("0 0 0 120") << ink;
        QTest::newRow("ink below 0 %") << cmykToLab << QByteArray("-1 0 0 0") << ink;
    }

    void colortoolLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, badLine);
        QFETCH(QString, message);
        arguments.replaceInStrings(QStringLiteral("%cmyk"), m_cmyk);
        // A good first line at the edge of the source's range.
        const QByteArray good = arguments.at(2) == QLatin1String("lab") ? "100 -128 127\n"
                                : arguments.at(2) == QLatin1String("srgb") ? "255 0 0\n"
                                                                           : "100 0 0 100\n";
        const ToolResult r = runTool(arguments, good + badLine + "\n" + good);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QLatin1String("kKVStatus")), qPrintable(r.err));
        const ToolResult first = runTool(arguments, good);
        QCOMPARE(first.code, 0);
        QCOMPARE(first.out.count(QLatin1Char('\n')), 1);
        QCOMPARE(r.out, first.out);
    }

    // An export file name outside the Basic Multilingual Plane is written under exactly that
    // name, replacing the old file of that name whole.
    void exportNameOutsideTheBmp()
    {
        const QString file = path(QStringLiteral("Farben \U0001F3A8\U0001F33F.ase"));
        QVERIFY(writeAll(file, "earlier export"));
        Page p;
        prepare(p);
        p.click("selectAllColorsButton");
        p.prompts->fileToSave = file;
        p.click("exportColorsButton");
        QCOMPARE(p.prompts->informations, QStringList{"Selected colors have been successfully exported to ASE."});
        const SwatchFile written = readSwatches(file);
        QCOMPARE(written.status, 0);
        QCOMPARE(written.names, (QStringList{"Sky", "Moss"}));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("Farben*")}), QStringList{QFileInfo(file).fileName()});
    }

    // An instrument unplugged while it measures: the page asks for it again, no colour comes
    // into the list and the colours there stay as they were.
    void instrumentUnpluggedMidMeasurement()
    {
        Page p;
        prepare(p);
        const int id = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_COMPARE(vireo3()->state(), int(KelvraDevice::DeviceController::NeedsCalibration));
        QTRY_VERIFY(quiet());
        KVSimulatorSetOnPlate(id, true);
        QTRY_VERIFY(quiet());
        p.click("calibrateButton");
        QTRY_COMPARE(vireo3()->state(), int(KelvraDevice::DeviceController::ReadyForSpot));
        KVSimulatorSetOnPlate(id, false);
        QTRY_VERIFY(quiet());
        const PageState before = PageState::of(p);

        KVSimulatorArmFault(id, kKVSimFaultVanish, KelvraDevice::DeviceKeys::texts().kKVDeviceCommandMeasure.c_str(), 0);
        KVSimulatorPressButton(id);
        QTRY_COMPARE(vireo3()->state(), int(KelvraDevice::DeviceController::Idle));
        QTRY_VERIFY(quiet());
        QCOMPARE(p.child<TitleWidget>("deviceTitleWidget")->findChild<QLabel*>(QStringLiteral("textLabel"))->text(),
                 QStringLiteral("Please connect your Vireo 3"));
        QVERIFY(!p.child<QPushButton>("calibrateButton")->isEnabled());
        QVERIFY(PageState::of(p) == before);
        QVERIFY(p.prompts->informations.isEmpty());
    }
};

QTEST_MAIN(TestBadInputs)
#include "tst_badinputs.moc"
