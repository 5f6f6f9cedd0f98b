// The page's "Import Colors…" button: each colour of a CxF3, CGATS or .ase file becomes an
// entry in file order with its name, a spectrum is kept and gives the entry's Lab under the
// profile's illuminant, swatches of device values go through the profiles and the log says so;
// a file that cannot be read adds nothing and names the place at fault; without a printer
// profile only the usual message comes.

#include "ColordTables.h"
#include "PageTestSupport.h"
#include "WriteFile.h"
#include "Tintora.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>

using namespace support;

namespace {

// Builds a straight-line spectrum of 36 samples running from base to base + 0.5 in steps of
// 0.5/35. With base 0.3 the first sample is 0.3 and the last is 0.8. Thirty-six samples fit 380 to
// 730 nm at 10 nm, the range both test files declare.
QVector<double> reflectance(double base)
{
    QVector<double> v;
    for (int i = 0; i < 36; ++i)
        v.append(base + 0.5 * i / 35.0);
    return v;
}

// Joins the values with single spaces, using 12 significant digits so the file text carries the
// spectrum closely enough for the 1e-3 Lab comparison.
QString numbers(const QVector<double>& values)
{
    QStringList parts;
    for (double v : values)
        parts.append(QString::number(v, 'g', 12));
    return parts.join(QLatin1Char(' '));
}

// Lab of the file's spectra (straight lines, which the interpolation of the samples carries
// exactly) under `illuminant` (D50 or D65), 2 degrees, summed from colord-data's tables.
QVector<double> exactLab(const QVector<double>& samples, int illuminant)
{
    // The returned vector is empty when the sum is not valid, so near() then fails because it
    // needs exactly three values.
    const ColordSum sum(linearBetween(std::vector<double>(samples.begin(), samples.end())),
                        QString::fromLatin1(KVIlluminantTypeName(illuminant)));
    const std::array<double, 3> lab = sum.lab();
    return sum.valid ? QVector<double>{lab[0], lab[1], lab[2]} : QVector<double>();
}

QByteArray cxfFile()
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"><cc:Resources><cc:ObjectCollection>\n"
               "<cc:Object ObjectType=\"Standard\" Name=\"Typed red\" Id=\"a\"><cc:CreationDate>2026-12-13T00:00:00Z"
               "</cc:CreationDate><cc:ColorValues><cc:ColorCIELab ColorSpecification=\"lab\"><cc:L>48</cc:L>"
               "<cc:A>68</cc:A><cc:B>48</cc:B></cc:ColorCIELab></cc:ColorValues></cc:Object>\n"
               "<cc:Object ObjectType=\"Standard\" Name=\"Measured paper\" Id=\"b\"><cc:CreationDate>2026-12-13T00:00:00Z"
               "</cc:CreationDate><cc:ColorValues><cc:ColorCIELab ColorSpecification=\"lab\"><cc:L>1</cc:L>"
               "<cc:A>2</cc:A><cc:B>3</cc:B></cc:ColorCIELab>"
               "<cc:ReflectanceSpectrum ColorSpecification=\"m1\">%1</cc:ReflectanceSpectrum>"
               "</cc:ColorValues></cc:Object>\n"
               "</cc:ObjectCollection><cc:ColorSpecificationCollection>\n"
               "<cc:ColorSpecification Id=\"lab\"><cc:MeasurementSpec><cc:MeasurementType>Colorimetric_Reflectance"
               "</cc:MeasurementType><cc:GeometryChoice><cc:UnknownGeometry/></cc:GeometryChoice></cc:MeasurementSpec>"
               "</cc:ColorSpecification>\n"
               "<cc:ColorSpecification Id=\"m1\"><cc:MeasurementSpec><cc:MeasurementType>Spectrum_Reflectance"
               "</cc:MeasurementType><cc:GeometryChoice><cc:UnknownGeometry/></cc:GeometryChoice>"
               "<cc:WavelengthRange StartWL=\"380\" Increment=\"10\"/><cc:Device><cc:DeviceIllumination>M1_Daylight"
               "</cc:DeviceIllumination></cc:Device></cc:MeasurementSpec></cc:ColorSpecification>\n"
               "</cc:ColorSpecificationCollection></cc:Resources></cc:CxF>\n")
        .arg(numbers(reflectance(0.3)))
        .toUtf8();
}

QByteArray cgatsFile()
{
    // Thirty-six spectral fields plus SAMPLE_ID, SAMPLE_NAME and three Lab fields make the 41 in
    // NUMBER_OF_FIELDS.
    QStringList spectral;
    for (int nm = 380; nm <= 730; nm += 10)
        spectral.append(QStringLiteral("SPECTRAL_%1").arg(nm));
    return QStringLiteral("CGATS.17\nMEASUREMENT_CONDITION \"M0\"\nNUMBER_OF_FIELDS 41\nBEGIN_DATA_FORMAT\n"
                          "SAMPLE_ID SAMPLE_NAME LAB_L LAB_A LAB_B %1\nEND_DATA_FORMAT\nNUMBER_OF_SETS 3\nBEGIN_DATA\n"
                          "1 \"Second\" 60 -10 20%2\n2 \"First\" 1 1 1 %3\n3 \"\" 30 0 -30%2\nEND_DATA\n")
        .arg(spectral.join(' '), QString(" \"\"").repeated(36), numbers(reflectance(0.1)))
        .toUtf8();
}

QByteArray aseFile()
{
    // CMYK and RGB coordinates are given as 0..1, and the Lab L* as 0..1 too. So 0.6 stands for L*
    // 60, and the CMYK 1.0 0.5 0.0 0.1 is the 100 50 0 10 the later comment converts.
    ACPaletteRef palette = ACPaletteCreate();
    const struct
    {
        int space;
        const char16_t* name;
        QVector<double> values;
    } swatches[] = {{kACColorSpaceCMYK, u"Press blue", {1.0, 0.5, 0.0, 0.1}},
                    {kACColorSpaceRGB, u"Screen orange", {1.0, 0.5, 0.0}},
                    {kACColorSpaceLab, u"Lab green", {0.6, -40, 30}}};
    for (const auto& s : swatches) {
        // Each created name and colour is released once it has been handed on, matching every
        // create with a release.
        ACColorRef color = ACColorCreateWithColorSpace(s.space);
        ACStringRef name = ACStringCreateWithWideString(s.name);
        ACColorSetName(color, name);
        ACStringRelease(name);
        ACColorSetCoordinates(color, s.values.constData(), s.values.size());
        ACPaletteAddColor(palette, color);
        ACColorRelease(color);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.ase"));
    // The length passed is path.size(), the count of UTF-16 code units that utf16() points at.
    ACStringRef file = ACStringCreateWithCharacters(reinterpret_cast<const char16_t*>(path.utf16()), size_t(path.size()));
    ACPaletteWriteASEToFile(palette, file);
    ACStringRelease(file);
    ACPaletteRelease(palette);
    // The temporary directory is removed when dir goes out of scope at return, so the bytes are
    // read back here. The result is empty if the file cannot be opened.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns false when want does not hold three values. The negated <= also rejects NaN in either
// operand, which a plain > test would let through.
bool near(const double* got, const QVector<double>& want, double tolerance)
{
    if (want.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(got[i] - want[i]) <= tolerance))
            return false;
    return true;
}

} // namespace

// m_dir holds every file the tests write and lives for the whole run. m_demo is the prefix that
// profile file names are appended to.
class TestColorImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_demo;

    // Returns the path support::writeFile gives back, which tests hand to the prompt as the file
    // to open. Rows that reuse a name write the file again.
    QString write(const QString& name, const QByteArray& bytes)
    {
        return support::writeFile(m_dir.filePath(name), bytes);
    }

private slots:
    // Runs once before every other slot; each test that calls setPrinterProfile depends on m_demo
    // being set here.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_demo = installProfiles();
    }

    // No printer profile is set. The expected outcome is the information message with no open
    // dialog at all, so the check comes before the file is asked for.
    void needsAPrinterProfile()
    {
        Page p;
        p.prompts->fileToOpen = write(QStringLiteral("lab.cxf"), cxfFile());
        p.click("importColorsButton");
        QCOMPARE(p.prompts->informations, QStringList{QStringLiteral("Please load ICC Profile.")});
        QVERIFY(p.prompts->openDialogs.isEmpty());
        QCOMPARE(p.list()->count(), 0);
    }

    // Entries in file order with the file's names (a nameless one numbered), spectra kept with
    // their condition, Lab from the spectrum under the profile's illuminant where there is
    // one, else the file's; swatches of device values through the profiles.
    void importsEveryColorInFileOrder_data()
    {
        // logged is a substring searched for in all log messages joined together. An empty string
        // in conditions means the entry should have no measured spectrum.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("conditions");
        QTest::addColumn<QString>("logged");

        // The D50 and D65 rows import the same file, so only the profile's illuminant changes the
        // Lab that exactLab computes from the spectrum.
        QTest::newRow("CxF3, CMYK press (D50)")
            << "colours.cxf" << cxfFile() << "Demo-CMYK-Press-D50.icc" << QStringList{"Typed red", "Measured paper"}
            << QStringList{"", "M1"} << "from their spectra under the profile's illuminant D50";
        QTest::newRow("CxF3, RGB printer (D65)")
            << "colours.cxf" << cxfFile() << "Demo-RGB-Printer-D65.icc" << QStringList{"Typed red", "Measured paper"}
            << QStringList{"", "M1"} << "illuminant D65";
        // The order "Second", "First" is the file's order, not a sorted one. The nameless third
        // row is named "3" after its position.
        QTest::newRow("CGATS")
            << "colours.txt" << cgatsFile() << "Demo-CMYK-Press-D50.icc"
            << QStringList{"Second", "First", "3"} << QStringList{"", "M0", ""} << "were not used";
        // The second palette line has no name and becomes "Imported Color 2", again numbered by
        // position.
        QTest::newRow("palette, CMYK press")
            << "palette.gpl" << QByteArray("GIMP Palette\nName: p\n#\n255 128 0\tOrange\n0 0 255\n")
            << "Demo-CMYK-Press-D50.icc" << QStringList{"Orange", "Imported Color 2"} << QStringList{"", ""}
            << "2 RGB swatches converted to Lab";
        QTest::newRow("swatches, CMYK press")
            << "swatches.ase" << aseFile() << "Demo-CMYK-Press-D50.icc"
            << QStringList{"Press blue", "Screen orange", "Lab green"} << QStringList{"", "", ""}
            << "CMYK swatches converted to Lab through the printer profile Demo-CMYK-Press-D50.icc";
    }

    void importsEveryColorInFileOrder()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, profile);
        QFETCH(QStringList, names);
        QFETCH(QStringList, conditions);
        QFETCH(QString, logged);

        Page p;
        QVERIFY(p.page.setPrinterProfile(m_demo + profile));
        // The existing entry stays at index 0 and imports are appended, which is why the loop
        // below reads index i + 1.
        p.add(50, 0, 0, QStringLiteral("Already there"));
        QSignalSpy log(&p.page, &ColorPickerViewerPage::sgLogMessage);
        p.prompts->fileToOpen = write(file, bytes);
        p.click("importColorsButton");
        QVERIFY2(p.prompts->informations.isEmpty(), qPrintable(p.prompts->informations.join('\n')));
        QCOMPARE(p.prompts->openDialogs.size(), 1);
        QCOMPARE(p.names(), QStringList{"Already there"} + names);
        QString messages;
        // Each captured signal's first argument is the message text; the messages are joined with
        // newlines.
        for (const QList<QVariant>& args : log)
            messages += args.first().toString() + QLatin1Char('\n');
        QVERIFY2(messages.contains(logged), qPrintable(messages));

        for (int i = 0; i < names.size(); ++i) {
            ColorObjectWidget* entry = p.entry(i + 1);
            // Qt::UserRole of each imported list item holds the Imported kind.
            QCOMPARE(p.list()->item(i + 1)->data(Qt::UserRole).toInt(), int(Imported));
            QCOMPARE(entry->measured.condition, conditions[i]);
            // An entry has a measured spectrum exactly when a condition is expected for it.
            QCOMPARE(entry->measured.isEmpty(), conditions[i].isEmpty());
            if (!entry->measured.isEmpty()) {
                QCOMPARE(entry->measured.reflectance.size(), 36);
                // Compares the stored Lab with the spectrum summed independently under the page's
                // current illuminant, to within 1e-3.
                QVERIFY(near(entry->cieLab, exactLab(entry->measured.reflectance, p.page.illuminant()), 1e-3));
            }
        }
        // The last colour is the current one, with its device values.
        QCOMPARE(p.page.currentColor(), p.entry(names.size()));
        // The typed-only CxF object keeps its file L* of 48 exactly.
        if (file == QLatin1String("colours.cxf"))
            QCOMPARE(p.entry(1)->cieLab[0], 48.0);
        if (file == QLatin1String("swatches.ase")) {
            // As the file holds them: float32, L* as 0..1.
            QCOMPARE(p.entry(3)->cieLab[0], double(0.6f) * 100.0);
            QCOMPARE(p.entry(3)->cieLab[1], -40.0);
            // The CMYK swatch (100 50 0 10) through the press, the RGB one (255 127.5 0) through
            // sRGB, the display (the printer is no RGB printer): LittleCMS's transicc, intent 3.
            QVERIFY(near(p.entry(1)->cieLab, {32.8862, -3.0609, -41.8706}, 0.02));
            QVERIFY(near(p.entry(2)->cieLab, {67.7197, 45.7285, 74.7898}, 0.02));
        }
    }

    // Device values the file gives in the printer's colour space become the entries' edited
    // device values, and the log says so; in another colour space they are not used. Several
    // tables of a file all come in, and the log counts them.
    void deviceValuesOfTheFile_data()
    {
        // In edited, four values mean edited CMYK, three mean device RGB, and none means the
        // edited CMYK equals the profile's device CMYK.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("count");
        QTest::addColumn<QVector<double>>("edited"); // the first entry's; empty: the profile's
        QTest::addColumn<QVector<double>>("editedLab"); // LittleCMS's transicc (intent 3), or the file's
        QTest::addColumn<QStringList>("logged");
        // One CMYK set with typed Lab 60 -20 -30.
        const QByteArray cmyk("CGATS.17\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
                              "SAMPLE_ID LAB_L LAB_A LAB_B CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\n"
                              "NUMBER_OF_SETS 1\nBEGIN_DATA\n1 60 -20 -30 70 10 5 2.5\nEND_DATA\n");
        // RGB is given in percent: 100 50 0 is expected as 255 127.5 0, each value times 2.55.
        const QByteArray rgb("CTI3\nNUMBER_OF_FIELDS 7\nBEGIN_DATA_FORMAT\n"
                             "SAMPLE_ID RGB_R RGB_G RGB_B LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                             "NUMBER_OF_SETS 1\nBEGIN_DATA\n1 100 50 0 65 40 65\nEND_DATA\n");
        QTest::newRow("CMYK of a CMYK press") << write(QStringLiteral("printed.txt"), cmyk) << "Demo-CMYK-Press-D50.icc" << 1
                                              << QVector<double>{70, 10, 5, 2.5} << QVector<double>{57.0105, -21.3167, -33.5204}
                                              << QStringList{"1 colors keep the file's CMYK values as their edited device values"};
        // With an RGB printer the file's CMYK is not used, so the edited Lab is just the file's
        // typed Lab.
        QTest::newRow("CMYK with an RGB printer") << write(QStringLiteral("printed.txt"), cmyk) << "Demo-RGB-Printer-D65.icc"
                                                  << 1 << QVector<double>() << QVector<double>{60, -20, -30}
                                                  << QStringList{"1 colors imported"};
        QTest::newRow("RGB in percent of an RGB printer")
            << write(QStringLiteral("printed.ti3"), rgb) << "Demo-RGB-Printer-D65.icc" << 1 << QVector<double>{255, 127.5, 0}
            << QVector<double>{72.5750, 25.0804, 66.6820}
            << QStringList{"1 colors keep the file's RGB values as their edited device values"};
        // A reference file outside the test directory. Its three tables give 63 colours, the first
        // being 100 0 0 0.
        QTest::newRow("three tables of a strip") << QStringLiteral("/usr/share/color/argyll/ref/FograStrip2.ti1")
                                                 << "Demo-CMYK-Press-D50.icc" << 63 << QVector<double>{100, 0, 0, 0}
                                                 << QVector<double>{54.9999, -36.9993, -50.0004}
                                                 << QStringList{"the colors of 3 tables were read",
                                                                "63 colors keep the file's CMYK values"};
    }

    void deviceValuesOfTheFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, profile);
        QFETCH(int, count);
        QFETCH(QVector<double>, edited);
        QFETCH(QVector<double>, editedLab);
        QFETCH(QStringList, logged);
        // Always true for the files written by write(); the strip file depends on an installed
        // package, and the failure message names the file.
        QVERIFY2(QFile::exists(file), qPrintable(file + " is missing (Debian package argyll-ref; scripts/setup installs it)"));
        Page p;
        QVERIFY(p.page.setPrinterProfile(m_demo + profile));
        QSignalSpy log(&p.page, &ColorPickerViewerPage::sgLogMessage);
        QSignalSpy errors(&p.page, &ColorPickerViewerPage::sgLogError);
        p.prompts->fileToOpen = file;
        p.click("importColorsButton");
        // No entry is added first here, so the list count is the imported count and entry 0 is the
        // first imported colour.
        QCOMPARE(p.list()->count(), count);
        QCOMPARE(errors.count(), 0);
        QString messages;
        for (const QList<QVariant>& args : log)
            messages += args.first().toString() + QLatin1Char('\n');
        for (const QString& text : logged)
            QVERIFY2(messages.contains(text), qPrintable(messages));
        // Exactly one holds: edited values are expected, or the log mentions edited device values.
        // Never both or neither.
        QVERIFY2(edited.isEmpty() != messages.contains(QLatin1String("edited device values")), qPrintable(messages));

        // The edited values and their Lab; the device values stay the profile's.
        ColorObjectWidget* entry = p.entry(0);
        // The file's CMYK must land in editedCmyk while deviceCmyk differs, showing the device
        // values still come from the profile.
        if (edited.size() == 4) {
            QCOMPARE(QVector<double>(entry->editedCmyk, entry->editedCmyk + 4), edited);
            QVERIFY(QVector<double>(entry->deviceCmyk, entry->deviceCmyk + 4) != edited);
        } else if (edited.size() == 3) {
            // For the RGB row the check reads deviceRgb, not an edited RGB field.
            QCOMPARE(QVector<double>(entry->deviceRgb, entry->deviceRgb + 3), edited);
        } else {
            QCOMPARE(QVector<double>(entry->editedCmyk, entry->editedCmyk + 4),
                     QVector<double>(entry->deviceCmyk, entry->deviceCmyk + 4));
        }
        // On failure the message prints the three edited Lab values; the tolerance is 0.02.
        QVERIFY2(near(entry->editedLab, editedLab, 0.02),
                 qPrintable(QStringLiteral("%1 %2 %3").arg(entry->editedLab[0]).arg(entry->editedLab[1]).arg(entry->editedLab[2])));
    }

    // With an RGB printer a CMYK swatch has no profile to go through: it is left out and the
    // log names it; the other swatches come in.
    void cmykSwatchWithoutACmykPrinterIsLeftOut()
    {
        Page p;
        // An RGB printer gives the CMYK swatch nothing to convert through.
        QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-RGB-Printer-D65.icc")));
        QSignalSpy errors(&p.page, &ColorPickerViewerPage::sgLogError);
        p.prompts->fileToOpen = write(QStringLiteral("rgb-printer.ase"), aseFile());
        p.click("importColorsButton");
        // Only the CMYK swatch is missing, and the remaining two keep their file order.
        QCOMPARE(p.names(), (QStringList{"Screen orange", "Lab green"}));
        QCOMPARE(errors.count(), 1);
        // The single error must name both the file and the dropped swatch.
        const QString text = errors.first().first().toString();
        QVERIFY2(text.contains(QLatin1String("rgb-printer.ase")) && text.contains(QLatin1String("Press blue")),
                 qPrintable(text));
    }

    // A file that cannot be read: a message naming the file and the place at fault, the same
    // in the log, nothing added; cancelling the dialog does nothing.
    void badFilesAddNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("place");

        // A NaN in the first object's a* must fail the whole file, not just skip that object.
        QByteArray nan = cxfFile();
        nan.replace("<cc:A>68</cc:A>", "<cc:A>nan</cc:A>");
        QTest::newRow("CxF3 with NaN") << "bad.cxf" << nan << "bad.cxf, element A on line 3";
        QByteArray cut = cgatsFile();
        cut.chop(int(qstrlen("END_DATA\n")));
        QTest::newRow("CGATS cut short") << "cut.txt" << cut << "cut.txt, line 12";
        // Five bytes of plain text, not a swatch exchange file.
        QTest::newRow("not a swatch file") << "text.ase" << QByteArray("hello") << "text.ase: not a swatch exchange file";
        // An empty file name stands for a cancelled dialog; nothing is written for this row.
        QTest::newRow("cancelled") << QString() << QByteArray() << QString();
    }

    void badFilesAddNothing()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, place);
        Page p;
        QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")));
        p.add(50, 0, 0, QStringLiteral("Kept"));
        QSignalSpy errors(&p.page, &ColorPickerViewerPage::sgLogError);
        // Only rows with a file name write one; an empty fileToOpen makes the dialog behave as
        // cancelled.
        p.prompts->fileToOpen = file.isEmpty() ? QString() : write(file, bytes);
        p.click("importColorsButton");
        // In every row, failure or cancel, the pre-existing entry is the only one left.
        QCOMPARE(p.names(), QStringList{"Kept"});
        // A cancel must show no message and log no error, so the checks below apply only to real
        // files.
        if (file.isEmpty()) {
            QVERIFY(p.prompts->informations.isEmpty());
            QCOMPARE(errors.count(), 0);
            return;
        }
        // Exactly one message, containing the place, and the same place in the single logged
        // error.
        QCOMPARE(p.prompts->informations.size(), 1);
        QVERIFY2(p.prompts->informations.first().contains(place), qPrintable(p.prompts->informations.first()));
        QCOMPARE(errors.count(), 1);
        QVERIFY(errors.first().first().toString().contains(place));
    }
};

// QTEST_MAIN supplies main() and runs the private slots in order. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestColorImport)
#include "tst_colorimport.moc"
