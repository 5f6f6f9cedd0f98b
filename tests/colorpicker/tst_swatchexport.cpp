// Exporting the selected colours as a swatch file: the exporter on its own, and the page's
// "Export Colors to ASE" button, each file read back; the same button's named color profile.

#include "PageTestSupport.h"
#include "SwatchExporter.h"
#include "Tintora.h"

#include <NamedColorProfile.h>
#include <UnwritableTarget.h>

#include <QSignalSpy>

#include <QTemporaryDir>

using namespace support;

namespace {

// Returns an empty array when the file cannot be opened, so a file that vanished reads as empty
// and fails any comparison with non-empty content, such as "earlier export" in tooFewValues.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Values as the file holds them (float32).
QList<double> stored(const QList<double>& values)
{
    // Passing each value through float gives the double the exporter wrote, so QCOMPARE can test
    // exact equality; for example, 128 / 255 = 0.50196078… becomes the nearest float32, not the
    // full double.
    QList<double> out;
    for (double v : values)
        out.append(double(float(v)));
    return out;
}

} // namespace

// All cases write into one temporary folder that lives as long as the test object. initTestCase
// must run first because it fills m_demo and m_cmykPlus1.
class TestSwatchExport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The folder returned by installProfiles(); demo profile file names are appended to it
    // directly, as in m_demo + "Demo-CMYK-Press-D50.icc".
    QString m_demo;
    // Path of the five-colour profile copy that initTestCase writes into the temporary folder;
    // only the CMYK+1 row of pageExport uses it.
    QString m_cmykPlus1;

    // Every file the cases write goes through this, so all of them land inside m_dir.
    QString target(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        // Stop before anything builds paths inside a folder that could not be made.
        QVERIFY(m_dir.isValid());
        m_demo = installProfiles();
        // A five-colour printer profile with printer parameters (D50), so the page loads it.
        m_cmykPlus1 = target(QStringLiteral("cmyk-plus-1.icc"));
        // The status starts at -1, so the closing check passes only if the last call set it to 0.
        int s = -1;
        KVIlluminantRef d50 = KVIlluminantCreateForStandard(1, &s);
        KVBufferRef document = KVCxf3CreatePrinterParamsDocument(d50, 0, &s);
        // The installed five-colour profile is the source and m_cmykPlus1 is the destination; both
        // go to the library as UTF-16 through utf16().
        const QString source = installedProfilesFolder() + QLatin1String(ProfileFiles::kCmykPlus1);
        KVProfileWriteCxfData(reinterpret_cast<const char16_t*>(source.utf16()),
                              reinterpret_cast<const char16_t*>(m_cmykPlus1.utf16()), document, kKVCxfEncodingZxml, &s);
        // Both handles are released before the QCOMPARE, which returns from the function on
        // failure; releasing them after it would leak them in that case.
        KVBufferRelease(document);
        KVIlluminantRelease(d50);
        QCOMPARE(s, 0);
    }

    // Only the exact upper-case "CMYK" selects the CMYK space; every other value falls back to
    // RGB, including "cmyk", "CMYK+1", "CMYK+4" and an empty name.
    void colorSpaces_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<int>("space");
        QTest::newRow("CMYK") << "CMYK" << int(kACColorSpaceCMYK);
        QTest::newRow("RGB") << "RGB" << int(kACColorSpaceRGB);
        QTest::newRow("CMYK+1") << "CMYK+1" << int(kACColorSpaceRGB);
        QTest::newRow("CMYK+4") << "CMYK+4" << int(kACColorSpaceRGB);
        QTest::newRow("none") << "" << int(kACColorSpaceRGB);
        QTest::newRow("lower case") << "cmyk" << int(kACColorSpaceRGB);
    }

    // The colour space and the values follow the printer: edited CMYK / 100 for CMYK, device
    // RGB / 255 otherwise; one swatch per name in the order the names first come.
    void colorSpaces()
    {
        QFETCH(QString, printer);
        QFETCH(int, space);
        SwatchExporter exporter(printer);
        QCOMPARE(exporter.colorSpace(), space);
        // Each swatch is given in both forms, and the exporter keeps the one its space uses; for
        // example, CMYK 50 becomes 0.5 and RGB 128 becomes 128 / 255.
        const double cmyk1[4] = {100, 50, 0, 10}, rgb1[3] = {255, 128, 0};
        const double cmyk2[4] = {0, 0, 0, 0}, rgb2[3] = {0, 0, 0};
        QVERIFY(exporter.addColor(QStringLiteral("B"), cmyk1, rgb1));
        QVERIFY(exporter.addColor(QStringLiteral("A"), cmyk2, rgb2));
        // A repeated name is refused and the first values stay, so the file holds B with cmyk1 /
        // rgb1, and it holds B before A in insertion order rather than sorted.
        QVERIFY(!exporter.addColor(QStringLiteral("B"), cmyk2, rgb2));
        const QString path = target(QStringLiteral("spaces.ase"));
        QVERIFY(exporter.write(path));
        const SwatchFile file = readSwatches(path);
        QCOMPARE(file.status, 0);
        // If this comparison fails the case returns, so values[0] below is indexed only after two
        // swatches were read back.
        QCOMPARE(file.names, (QStringList{"B", "A"}));
        QCOMPARE(file.spaces, (QList<int>{space, space}));
        // Trace: CMYK 100, 50, 0, 10 divided by 100 gives 1.0, 0.5, 0.0, 0.1; RGB 255, 128, 0
        // divided by 255 gives 1.0, 0.50196…, 0.0.
        if (space == kACColorSpaceCMYK)
            QCOMPARE(file.values[0], stored({1.0, 0.5, 0.0, 0.1}));
        else
            QCOMPARE(file.values[0], stored({1.0, 128 / 255.0, 0.0}));
    }

    // A swatch with fewer values than its colour space has coordinates fails the whole write:
    // no file, and a file already there stays as it was.
    void tooFewValues()
    {
        // addSwatch takes values that are already fractions, unlike the 0–100 and 0–255 inputs of
        // addColor.
        SwatchExporter exporter(QStringLiteral("CMYK"));
        QVERIFY(exporter.addSwatch(QStringLiteral("full"), {0.1, 0.2, 0.3, 0.4}));
        // Three values for a CMYK swatch are still accepted here; the count is checked only when
        // write() runs.
        QVERIFY(exporter.addSwatch(QStringLiteral("short"), {0.1, 0.2, 0.3}));
        const QString fresh = target(QStringLiteral("short.ase"));
        QVERIFY(!exporter.write(fresh));
        QVERIFY(!QFileInfo::exists(fresh));
        const QString existing = target(QStringLiteral("kept.ase"));
        {
            QFile f(existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier export");
        }
        QVERIFY(!exporter.write(existing));
        QCOMPARE(readAll(existing), QByteArray("earlier export"));
        // Only kept.ase may match "kept", so the failed write must leave no sibling file whose
        // name contains it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).filter(QStringLiteral("kept")), QStringList{"kept.ase"});
    }

    void exportFolder()
    {
        // The export folder is commonAppDataFolder() followed by a fixed subfolder that ends in
        // '/'; dialogAndEmptyList expects it as the dialog's start folder.
        QCOMPARE(SwatchExporter::exportFolder(), commonAppDataFolder() + QStringLiteral("Kelvra/ColorPicker ASE/"));
    }

    // An empty list says so and asks nothing; with colours the dialog starts in the export
    // folder, made when missing; cancelling it ends silently.
    void dialogAndEmptyList()
    {
        Page p;
        // With no colours, the click records only the information text, with the page as parent
        // and its title, and opens no save dialog.
        p.click("exportColorsButton");
        QCOMPARE(p.prompts->informations, QStringList{"No Colors selected."});
        QCOMPARE(p.prompts->titles, QStringList{"Pravix Test"});
        QCOMPARE(p.prompts->parents, QList<QWidget*>{&p.page});
        QVERIFY(p.prompts->saveDialogs.isEmpty());

        // A printer profile and one colour let the export go on to the dialog. Removing the folder
        // first shows that the click makes it again.
        QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")));
        QVERIFY(p.page.addColor(ManualLab, 50, 0, 0, QStringLiteral("Grey")));
        QVERIFY(QDir(SwatchExporter::exportFolder()).removeRecursively());
        p.tracker.events.clear();
        // An empty file name stands for a cancelled dialog. After the click, the information count
        // stays at 1 and the tracker records nothing.
        p.prompts->fileToSave.clear();
        p.click("exportColorsButton");
        // The dialog gets its caption, the start folder and the filter string, with ASE first;
        // pageNamedColorProfile selects the ICC entry by its exact text.
        QCOMPARE(p.prompts->saveDialogs,
                 (QList<QStringList>{{"ASE FileName", SwatchExporter::exportFolder(),
                                      "ASE Documents (*.ase);;CxF3 (*.cxf);;CGATS text (*.txt);;GIMP palette (*.gpl);;"
                                      "ICC named color profile (*.icc)"}}));
        QCOMPARE(p.prompts->saveParents, QList<QWidget*>{&p.page});
        QVERIFY(QFileInfo(SwatchExporter::exportFolder()).isDir());
        QCOMPARE(p.prompts->informations.size(), 1);
        QVERIFY(p.tracker.events.isEmpty());
    }

    void pageExport_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("edit");     // spin boxes typed into for the first colour
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("space");
        QTest::newRow("RGB") << "rgb" << "rgb" << QStringList{"255", "128", "0"} << int(kACColorSpaceRGB);
        QTest::newRow("RGB over 255") << "rgb" << "rgb" << QStringList{"300.99", "255", "0"} << int(kACColorSpaceRGB);
        QTest::newRow("CMYK") << "cmyk" << "cmyk" << QStringList{"100", "50", "0", "10"} << int(kACColorSpaceCMYK);
        // CMYK+1 types nothing. Its space is not "CMYK", so the file carries deviceRgb / 255. "RGB
        // over 255" types 300.99, which the spin box keeps and the export clamps.
        QTest::newRow("CMYK+1") << "cmyk+1" << "" << QStringList{} << int(kACColorSpaceRGB);
    }

    // Two colours share a name (the upper one wins), a third is not selected, a fourth has a
    // name outside the Basic Multilingual Plane. The file carries the edited device values.
    void pageExport()
    {
        QFETCH(QString, profile);
        QFETCH(QString, edit);
        QFETCH(QStringList, typed);
        QFETCH(int, space);
        Page p;
        // Any profile value other than rgb or cmyk selects the five-colour copy made in
        // initTestCase.
        const QString path = profile == QLatin1String("rgb")    ? m_demo + QStringLiteral("Demo-RGB-Printer-D65.icc")
                             : profile == QLatin1String("cmyk") ? m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")
                                                                : m_cmykPlus1;
        QVERIFY(p.page.setPrinterProfile(path));
        // The page reports the space in upper case: "RGB", "CMYK" or "CMYK+1".
        QCOMPARE(p.page.printerColorSpace(), profile.toUpper());
        QVERIFY(p.page.addColor(ManualLab, 40, 30, 20, QStringLiteral("Twin")));
        const QStringList boxes = edit == QLatin1String("rgb")    ? QStringList{"rSpinBox", "gSpinBox", "bSpinBox"}
                                  : edit == QLatin1String("cmyk") ? QStringList{"cSpinBox", "mSpinBox", "ySpinBox", "kSpinBox"}
                                                                  : QStringList{};
        // Typing happens while the first Twin is the only colour, before the other three are
        // added.
        for (int i = 0; i < boxes.size(); ++i)
            p.type(boxes[i].toLatin1().constData(), typed[i]);
        QVERIFY(p.page.addColor(ManualLab, 70, -20, 10, QStringLiteral("Twin")));
        QVERIFY(p.page.addColor(ManualLab, 80, 0, 50, QStringLiteral("Left out")));
        // U+1F3A8 is a surrogate pair in QString; it has to come back whole from the file's name
        // list.
        QVERIFY(p.page.addColor(ManualLab, 30, 10, -40, QStringLiteral("Indigo \U0001F3A8")));
        // The first, second and fourth selected, the third not.
        p.click(p.entry(0), Qt::ShiftModifier);
        // The flags checked next fix the resulting selection: entries 0, 1 and 3 are selected,
        // entry 2 is not.
        p.click(p.entry(1), Qt::ShiftModifier);
        const QList<bool> flags = {p.entry(0)->selected, p.entry(1)->selected, p.entry(2)->selected, p.entry(3)->selected};
        QCOMPARE(flags, (QList<bool>{true, true, false, true}));

        // Rebuilds the file values from the entry's own fields: CMYK divided by 100, RGB divided
        // by 255 and bounded to [0, 1]. For example, 300.99 / 255 ≈ 1.18 is stored as 1.0.
        auto expected = [&](ColorObjectWidget* e) {
            QList<double> v;
            if (space == kACColorSpaceCMYK) {
                for (double c : e->editedCmyk)
                    v.append(c / 100.0);
            } else {
                for (double c : e->deviceRgb)
                    v.append(qBound(0.0, c / 255.0, 1.0));
            }
            return stored(v);
        };
        const QList<double> first = expected(p.entry(0));
        const QList<double> fourth = expected(p.entry(3));
        // These checks tie the typed numbers to the fields the lambda reads, so the file
        // comparison below also covers what was typed.
        if (edit == QLatin1String("rgb") && typed[0] == QLatin1String("255"))
            QCOMPARE(first, stored({1.0, 128 / 255.0, 0.0}));
        if (edit == QLatin1String("rgb") && typed[0] == QLatin1String("300.99"))
            QCOMPARE(p.entry(0)->deviceRgb[0], 300.99); // written clamped to 1.0
        if (edit == QLatin1String("cmyk"))
            QCOMPARE(first, stored({1.0, 0.5, 0.0, 0.1}));

        p.tracker.events.clear();
        // The data tag gives each row its own file, for example "export-RGB over 255.ase".
        p.prompts->fileToSave = target(QStringLiteral("export-%1.ase").arg(QTest::currentDataTag()));
        p.click("exportColorsButton");
        QCOMPARE(p.prompts->informations, QStringList{"Selected colors have been successfully exported to ASE."});
        QCOMPARE(p.tracker.events, (QList<QStringList>{{"ColorPickerEvents", "ExportToASEButtonClick", ""}}));
        const SwatchFile file = readSwatches(p.prompts->fileToSave);
        QCOMPARE(file.status, 0);
        // Two selected Twins give one swatch, with the values of entry 0 (first); the values of
        // entry 1 appear nowhere in the file.
        QCOMPARE(file.names, (QStringList{"Twin", "Indigo \U0001F3A8"}));
        QCOMPARE(file.spaces, (QList<int>{space, space}));
        QCOMPARE(file.values, (QList<QList<double>>{first, fourth}));
    }

    void pageNamedColorProfile_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<double>>("edited"); // the typed values as fractions
        QTest::newRow("CMYK") << "Demo-CMYK-Press-D50.icc" << QStringList{"cSpinBox", "mSpinBox", "ySpinBox", "kSpinBox"}
                              << QStringList{"100", "50", "0", "10"} << QList<double>{1, 0.5, 0, 0.1};
        // 128 / 255 ≈ 0.50196, the same value colorSpaces expects for G.
        QTest::newRow("RGB") << "Demo-RGB-Printer-D65.icc" << QStringList{"rSpinBox", "gSpinBox", "bSpinBox"}
                             << QStringList{"255", "128", "0"} << QList<double>{1, 128 / 255.0, 0};
    }

    // The file type chosen and a name typed without a suffix: ".icc" is added, and LittleCMS
    // reads back the selected entries in list order with their Lab and edited device values. A
    // name too long for the profile is shortened, which the message and the log tell.
    void pageNamedColorProfile()
    {
        QFETCH(QString, profile);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, typed);
        QFETCH(QList<double>, edited);
        Page p;
        QVERIFY(p.page.setPrinterProfile(m_demo + profile));
        // This name is 35 bytes in UTF-8, over the 31 the message names; it comes back as the
        // 30-byte written name.
        const QString longName = QStringLiteral("PIGMENTA Demo Coated 1234 Warm Grey");
        QVERIFY(p.page.addColor(ManualLab, 40, 30, 20, QStringLiteral("Brick")));
        for (int i = 0; i < boxes.size(); ++i)
            p.type(boxes[i].toLatin1().constData(), typed[i]);
        QVERIFY(p.page.addColor(ManualLab, 80, 0, 50, QStringLiteral("Left out")));
        QVERIFY(p.page.addColor(ManualLab, 30, 10, -40, longName));
        // One shift-click is enough because the last colour added is already selected, which
        // selectedFlags confirms.
        p.click(p.entry(0), Qt::ShiftModifier); // beside the last one added
        QCOMPARE(p.selectedFlags(), (QList<bool>{true, false, true}));

        // The spy exists before the click, so the single log line for the single shortened name is
        // counted.
        const QSignalSpy logged(&p.page, &ColorPickerViewerPage::sgLogMessage);
        p.tracker.events.clear();
        // The recorded dialog returns this filter text; with the name typed without a suffix, the
        // file appears at fileToSave + ".icc".
        p.prompts->filterToChoose = QStringLiteral("ICC named color profile (*.icc)");
        p.prompts->fileToSave = target(QStringLiteral("spot-%1").arg(QTest::currentDataTag()));
        p.click("exportColorsButton");
        const QString written = QStringLiteral("PIGMENTA Demo Coated 1234 Warm");
        QCOMPARE(p.prompts->informations,
                 QStringList{"Selected colors have been successfully exported to ICC named color profile.\n"
                             "Color names shortened to fit the file: 1. The log lists them."});
        QCOMPARE(logged.size(), 1);
        QCOMPARE(logged.first().first().toString(),
                 QStringLiteral("The name \"%1\" is longer than a named color profile holds (31 bytes in UTF-8); it is "
                                "written as \"%2\".")
                     .arg(longName, written));
        QCOMPARE(p.tracker.events, (QList<QStringList>{{"ColorPickerEvents", "ExportToICCButtonClick", ""}}));

        QFile file(p.prompts->fileToSave + QStringLiteral(".icc"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Any parse error is shown in the QVERIFY2 failure message.
        const NamedColorProfile read = readNamedColorProfile(file.readAll());
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.deviceClass, cmsSigNamedColorClass);
        // The device space follows the number of edited values: 4 gives CMYK data, 3 gives RGB
        // data.
        QCOMPARE(read.colorSpace, edited.size() == 4 ? cmsSigCmykData : cmsSigRgbData);
        QCOMPARE(read.names, (QStringList{"Brick", written}));
        // These are the Lab values given to addColor for Brick and for longName, in list order.
        const double labs[2][3] = {{40, 30, 20}, {30, 10, -40}};
        for (int i = 0; i < 2; ++i) {
            for (int k = 0; k < 3; ++k)
                QVERIFY2(std::abs(read.labs[i][k] - labs[i][k]) < 0.01, qPrintable(QString::number(read.labs[i][k])));
        }
        // Only Brick, entry 0, was typed into, so only its device values are compared with the
        // fractions in edited.
        QCOMPARE(int(read.device[0].size()), edited.size());
        for (int k = 0; k < edited.size(); ++k)
            QVERIFY2(std::abs(read.device[0][std::size_t(k)] - edited[k]) < 0.0001,
                     qPrintable(QString::number(read.device[0][std::size_t(k)])));
    }

    // Nothing selected: the page says so, asks for no file and writes none.
    void nothingSelected()
    {
        Page p;
        QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")));
        QVERIFY(p.page.addColor(ManualLab, 50, 0, 0, QStringLiteral("Grey")));
        QVERIFY(p.page.addColor(ManualLab, 60, 0, 0, QStringLiteral("Light")));
        p.click("selectAllColorsButton"); // "Select All", then "Deselect All"
        p.click("selectAllColorsButton");
        // After two colours are added, the first click selects all and the second deselects all.
        QVERIFY(!p.entry(0)->selected && !p.entry(1)->selected);
        p.tracker.events.clear();
        p.prompts->fileToSave = target(QStringLiteral("none.ase"));
        p.click("exportColorsButton");
        QCOMPARE(p.prompts->informations, QStringList{"No Colors selected."});
        QVERIFY(p.prompts->saveDialogs.isEmpty());
        QVERIFY(p.tracker.events.isEmpty());
        // No dialog means no path, so nothing is written at fileToSave.
        QVERIFY(!QFileInfo::exists(p.prompts->fileToSave));
    }

    // A name typed without an extension gets ".ase"; the next dialog starts in the folder of
    // that export.
    void typedNameAndLastFolder()
    {
        Page p;
        QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")));
        QVERIFY(p.page.addColor(ManualLab, 50, 0, 0, QStringLiteral("Grey")));
        const QString folder = target(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(folder));
        // With no suffix, ".ase" is appended, and the bare path itself is never created.
        p.prompts->fileToSave = folder + QStringLiteral("/swatches");
        p.click("exportColorsButton");
        QCOMPARE(p.prompts->informations, QStringList{"Selected colors have been successfully exported to ASE."});
        QVERIFY(!QFileInfo::exists(p.prompts->fileToSave));
        QCOMPARE(readSwatches(p.prompts->fileToSave + QStringLiteral(".ase")).names, QStringList{"Grey"});

        // The name already ends in ".ase", so it is written as given even though it holds another
        // dot.
        p.prompts->fileToSave = folder + QStringLiteral("/swatches.v2.ase");
        p.click("exportColorsButton");
        QCOMPARE(p.prompts->saveDialogs.size(), 2);
        // The first dialog starts in the export folder; the second starts in the folder of the
        // export before it.
        QCOMPARE(p.prompts->saveDialogs.first().at(1), SwatchExporter::exportFolder());
        QCOMPARE(p.prompts->saveDialogs.last().at(1), folder);
        QVERIFY(QFileInfo::exists(p.prompts->fileToSave));
    }

    void unwritableTarget_data()
    {
        QTest::addColumn<QString>("kind");
        // One row per kind that UnwritableTarget offers, named after the kind.
        for (const QString& kind : UnwritableTarget::kinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }

    // A target that cannot be written: the error message, no event, and what was there stays.
    void unwritableTarget()
    {
        QFETCH(QString, kind);
        const UnwritableTarget target(kind, QStringLiteral("ase"));
        // A non-empty problem means the unwritable setup itself failed; the case stops and prints
        // it.
        QVERIFY2(target.problem.isEmpty(), qPrintable(target.problem));
        Page p;
        QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")));
        QVERIFY(p.page.addColor(ManualLab, 50, 0, 0, QStringLiteral("Grey")));
        p.tracker.events.clear();
        p.prompts->fileToSave = target.path;
        p.click("exportColorsButton");
        // The error text is the only message: no success message and no tracker event.
        QCOMPARE(p.prompts->informations, QStringList{"ASE export Error"});
        QVERIFY(p.tracker.events.isEmpty());
        QVERIFY(target.intact());
    }
};

// QTEST_MAIN, not the GUI-less form, because the page cases build widgets.
QTEST_MAIN(TestSwatchExport)
#include "tst_swatchexport.moc"
