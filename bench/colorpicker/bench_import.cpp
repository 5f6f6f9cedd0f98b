// Importing colours: a CxF3 file of 1,000 colours, each with its Lab and a reflectance
// spectrum, read by the reader alone (parsing, checking, resampling onto the library's grid),
// against the whole import on the page with the demo CMYK press profile (the spectra to Lab
// under the profile's illuminant, the device values, 1,000 entries in the list). The ratio
// (page / parsing alone, CPU time) is printed at the end; the page's figure is what the user
// waits for, and must stay under 0.5 s. Also the characterisation data FOGRA39L.ti3 (1,617
// colours of CGATS text with CMYK and Lab, Debian's icc-profiles-free) through the page, against
// the same colours as a CxF3 file: the CGATS import may take at most 1.5 times as long. And the
// list of 1,000 colours with spectra kept across leaving the step: the time "Restore" takes to
// bring it back (the session file's size is reported with it), against the import of the same
// colours; and writing that list, as happens at most once a second while the user works.
// A chart of 50 patches measured with spectra (CGATS text, as chart readers' software writes it)
// imported on the page until the window has laid out and painted the last entry as the current
// colour, which is what the user waits for after pressing Return in the file dialog; the same
// as the first import after the printer profile was chosen (the window idle in between), and
// through the real file dialog from its accepting the name. Select All
// and Delete of the 1,000 colours on the shown page, and Ctrl+Z of that Delete. The bare baseline
// of the page's list work is a plain QListWidget doing the same with as many plain items
// (BareList.h); Ctrl+Z is set against its taking 1,000 items.

#include "ApplicationPaths.h"
#include "ColorExchangeWriter.h"
#include "ColorFileReader.h"
#include "ColorPickerViewerPage.h"
#include "ProfilesDirectory.h"
#include "SessionFile.h"
#include "UserPrompts.h"
#include "WorkflowEvents.h"

#include "BareList.h"
#include "PageBenchHome.h"
#include "RatioReporter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

namespace {

constexpr int kColors = 1000;

// `text` as the file `name` in `dir`, UTF-8; its path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QString& text)
{
    const QString file = dir.filePath(name);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(file));
    return file;
}

// The file, written once: colours spread over lightness and hue, smooth spectra.
const QString& importFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QString objects;
        for (int i = 0; i < kColors; ++i) {
            QStringList samples;
            for (int s = 0; s < 36; ++s)
                samples.append(QString::number(0.05 + 0.9 * ((i * 7 + s * (i % 5 + 1)) % 36) / 36.0, 'f', 4));
            objects += QStringLiteral("<cc:Object ObjectType=\"Standard\" Name=\"Colour %1\" Id=\"c%1\">"
                                      "<cc:CreationDate>2026-12-13T00:00:00Z</cc:CreationDate><cc:ColorValues>"
                                      "<cc:ColorCIELab ColorSpecification=\"lab\"><cc:L>%2</cc:L><cc:A>%3</cc:A>"
                                      "<cc:B>%4</cc:B></cc:ColorCIELab><cc:ReflectanceSpectrum ColorSpecification=\"m0\">"
                                      "%5</cc:ReflectanceSpectrum></cc:ColorValues></cc:Object>\n")
                           .arg(i)
                           .arg(10 + i % 85)
                           .arg(-60 + i * 53 % 120)
                           .arg(-60 + i * 71 % 120)
                           .arg(samples.join(QLatin1Char(' ')));
        }
        const QString xml = QStringLiteral(
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"><cc:Resources>"
                                "<cc:ObjectCollection>\n%1</cc:ObjectCollection><cc:ColorSpecificationCollection>"
                                "<cc:ColorSpecification Id=\"lab\"><cc:MeasurementSpec><cc:MeasurementType>"
                                "Colorimetric_Reflectance</cc:MeasurementType><cc:GeometryChoice><cc:UnknownGeometry/>"
                                "</cc:GeometryChoice></cc:MeasurementSpec></cc:ColorSpecification>"
                                "<cc:ColorSpecification Id=\"m0\"><cc:MeasurementSpec><cc:MeasurementType>"
                                "Spectrum_Reflectance</cc:MeasurementType><cc:GeometryChoice><cc:UnknownGeometry/>"
                                "</cc:GeometryChoice><cc:WavelengthRange StartWL=\"380\" Increment=\"10\"/>"
                                "<cc:Device><cc:DeviceIllumination>M0_Incandescent</cc:DeviceIllumination></cc:Device>"
                                "</cc:MeasurementSpec></cc:ColorSpecification></cc:ColorSpecificationCollection>"
                                "</cc:Resources></cc:CxF>\n")
                                .arg(objects);
        return writeFile(dir, QStringLiteral("colours.cxf"), xml);
    }();
    return path;
}

constexpr int kChartColors = 50;

// The chart's measurements, written once: patches A01 ... E10 with Lab and M0 spectra.
const QString& chartFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QStringList fields;
        for (int nm = 380; nm <= 730; nm += 10)
            fields.append(QStringLiteral("SPECTRAL_%1").arg(nm));
        QString rows;
        for (int i = 0; i < kChartColors; ++i) {
            QStringList samples;
            for (int s = 0; s < 36; ++s)
                samples.append(QString::number(0.05 + 0.9 * ((i * 11 + s * (i % 4 + 1)) % 36) / 36.0, 'f', 4));
            rows += QStringLiteral("%1 \"%2%3\" %4 %5 %6 %7\n")
                        .arg(i + 1)
                        .arg(QChar(QLatin1Char('A').unicode() + i / 10))
                        .arg(i % 10 + 1, 2, 10, QLatin1Char('0'))
                        .arg(20 + i % 70)
                        .arg(-50 + i * 37 % 100)
                        .arg(-50 + i * 59 % 100)
                        .arg(samples.join(QLatin1Char(' ')));
        }
        const QString text = QStringLiteral("CGATS.17\nMEASUREMENT_CONDITION \"M0\"\nNUMBER_OF_FIELDS %1\n"
                                            "BEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME LAB_L LAB_A LAB_B %2\n"
                                            "END_DATA_FORMAT\nNUMBER_OF_SETS %3\nBEGIN_DATA\n%4END_DATA\n")
                                 .arg(5 + fields.size())
                                 .arg(fields.join(QLatin1Char(' ')))
                                 .arg(kChartColors)
                                 .arg(rows);
        return writeFile(dir, QStringLiteral("chart.txt"), text);
    }();
    return path;
}

const QString kFogra39 = QStringLiteral("/usr/share/color/icc/FOGRA39L.ti3");
constexpr int kFogra39Colors = 1617;

// The colours of FOGRA39L.ti3 as a CxF3 file (names, Lab, CMYK), written once.
const QString& fogra39AsCxf3()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const ImportedColors colors = ColorFileReader::read(kFogra39);
        ColorExchangeWriter writer(QStringLiteral("CMYK"));
        const double rgb[3] = {0, 0, 0};
        for (const ImportedColor& c : colors.colors)
            writer.addColor(c.name, c.lab, c.deviceValues.constData(), rgb);
        const QString file = dir.filePath(QStringLiteral("FOGRA39L.cxf"));
        QString error;
        if (colors.colors.size() != kFogra39Colors || !writer.write(file, ColorExchangeWriter::Cxf3, &error))
            qFatal("cannot write %s: %s", qPrintable(file), qPrintable(error + colors.error));
        return file;
    }();
    return path;
}

// The open dialog answers with the file at once; messages are counted, not shown.
class FilePrompts : public UserPrompts
{
public:
    explicit FilePrompts(QString path) : m_path(std::move(path)) {}
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return m_path; }
    void information(QWidget*, const QString&, const QString&) override { ++messages; }
    int messages = 0;

private:
    QString m_path;
};

void ParseOnly(benchmark::State& state)
{
    for (auto _ : state) {
        const ImportedColors colors = ColorFileReader::read(importFile());
        if (colors.colors.size() != kColors)
            state.SkipWithError("the file was not read");
        benchmark::DoNotOptimize(colors.colors.data());
    }
    state.SetItemsProcessed(state.iterations() * kColors);
}

// A shown page with the demo CMYK press whose open dialog answers with `path`.
struct ImportPage
{
    std::shared_ptr<FilePrompts> prompts;
    ColorPickerViewerPage page{std::make_shared<WorkflowEvents>()};

    ImportPage(benchmark::State& state, const QString& path)
        : prompts(std::make_shared<FilePrompts>(path))
    {
        const QString installed = installedProfilesFolder();
        setDefaultDisplayProfile(installed + QLatin1String(ProfileFiles::kSrgb));
        page.setPrompts(prompts);
        page.resize(968, 714);
        page.show();
        if (!page.setPrinterProfile(installed + QStringLiteral("Demo/Demo-CMYK-Press-D50.icc")))
            state.SkipWithError("no printer profile");
    }
    void import() { QMetaObject::invokeMethod(&page, "on_importColorsButton_clicked"); }
};

// The import of the file at `path` (`count` colours) on the page, with the demo CMYK press.
void importOnPage(benchmark::State& state, const QString& path, int count)
{
    ImportPage p(state, path);
    for (auto _ : state) {
        p.import();
        QApplication::processEvents(); // what the user sees before the next click
        state.PauseTiming();
        if (p.page.colorEntries().size() != count || p.prompts->messages != 0)
            state.SkipWithError("the colours were not imported");
        p.page.removeAllColors();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void PageImport(benchmark::State& state)
{
    importOnPage(state, importFile(), kColors);
}

// The chart imported on the shown page until the window is idle again, the last patch current.
void PageImportChart(benchmark::State& state)
{
    ImportPage p(state, chartFile());
    untilIdle();
    for (auto _ : state) {
        p.import();
        untilIdle();
        state.PauseTiming();
        if (p.page.colorEntries().size() != kChartColors || p.prompts->messages != 0)
            state.SkipWithError("the chart was not imported");
        p.page.removeAllColors();
        untilIdle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kChartColors);
}

// The same, as the first import after the printer profile was chosen.
void PageImportChartAfterProfile(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ImportPage p(state, chartFile());
        untilIdle();
        state.ResumeTiming();
        p.import();
        untilIdle();
        state.PauseTiming();
        if (p.page.colorEntries().size() != kChartColors || p.prompts->messages != 0)
            state.SkipWithError("the chart was not imported");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kChartColors);
}

// The chart through the file dialog the user sees: from the dialog's accepting the typed name
// (Return) until the window is idle again, the last patch current. The first time after the
// printer profile was chosen, and then again.
void importThroughDialog(benchmark::State& state, bool fresh)
{
    std::unique_ptr<ImportPage> p;
    for (auto _ : state) {
        if (!p || fresh) {
            p = std::make_unique<ImportPage>(state, chartFile());
            p->page.setPrompts(std::make_shared<UserPrompts>());
            untilIdle();
        }
        QElapsedTimer clock;
        QTimer::singleShot(0, [&clock] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                qFatal("no file dialog");
            dialog->selectFile(chartFile());
            clock.start();
            static_cast<QDialog*>(dialog)->accept(); // what Return does
        });
        QMetaObject::invokeMethod(&p->page, "on_importColorsButton_clicked");
        untilIdle();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (p->page.colorEntries().size() != kChartColors)
            state.SkipWithError("the chart was not imported");
        p->page.removeAllColors();
        untilIdle();
    }
    state.SetItemsProcessed(state.iterations() * kChartColors);
}

void DialogImportChartAfterProfile(benchmark::State& state)
{
    importThroughDialog(state, true);
}

void DialogImportChart(benchmark::State& state)
{
    importThroughDialog(state, false);
}

// A shown plain list taking `count` plain items until the window is idle again.
void bareListImport(benchmark::State& state, int count)
{
    BareList bare(true);
    untilIdle();
    for (auto _ : state) {
        bare.append(count);
        untilIdle();
        state.PauseTiming();
        bare.list.clear();
        untilIdle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BareListImportChart(benchmark::State& state)
{
    bareListImport(state, kChartColors);
}

void BareListImport(benchmark::State& state)
{
    bareListImport(state, kColors);
}

// Select All and Delete of the 1,000 imported colours on the shown page, each until the window
// is idle again; and Ctrl+Z of that Delete.
void PageDeleteAllShown(benchmark::State& state)
{
    ImportPage p(state, importFile());
    for (auto _ : state) {
        state.PauseTiming();
        p.import();
        untilIdle();
        state.ResumeTiming();
        QMetaObject::invokeMethod(&p.page, "on_selectAllColorsButton_clicked");
        untilIdle();
        QMetaObject::invokeMethod(&p.page, "deleteListWidgetItem");
        untilIdle();
        state.PauseTiming();
        if (!p.page.colorEntries().isEmpty())
            state.SkipWithError("the colours were not deleted");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kColors);
}

void PageUndoDeleteAllShown(benchmark::State& state)
{
    ImportPage p(state, importFile());
    for (auto _ : state) {
        state.PauseTiming();
        p.import();
        QMetaObject::invokeMethod(&p.page, "on_selectAllColorsButton_clicked");
        QMetaObject::invokeMethod(&p.page, "deleteListWidgetItem");
        untilIdle();
        state.ResumeTiming();
        QMetaObject::invokeMethod(&p.page, "undoDelete");
        untilIdle();
        state.PauseTiming();
        if (p.page.colorEntries().size() != kColors)
            state.SkipWithError("the colours did not come back");
        p.page.removeAllColors();
        untilIdle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kColors);
}

void BareListDeleteAllShown(benchmark::State& state)
{
    BareList bare(true);
    for (auto _ : state) {
        state.PauseTiming();
        bare.append(kColors);
        untilIdle();
        state.ResumeTiming();
        bare.selectAndDeleteAll();
        untilIdle();
    }
    state.SetItemsProcessed(state.iterations() * kColors);
}

void PageImportFogra39Cgats(benchmark::State& state)
{
    if (!QFile::exists(kFogra39)) {
        state.SkipWithError("FOGRA39L.ti3 is missing (Debian package icc-profiles-free)");
        return;
    }
    importOnPage(state, kFogra39, kFogra39Colors);
}

void PageImportFogra39Cxf3(benchmark::State& state)
{
    if (!QFile::exists(kFogra39)) {
        state.SkipWithError("FOGRA39L.ti3 is missing (Debian package icc-profiles-free)");
        return;
    }
    importOnPage(state, fogra39AsCxf3(), kFogra39Colors);
}

// The list of the 1,000 colours of importFile() kept when the step is left, brought back by
// "Restore" when it is shown again.
void PageRestoreSession(benchmark::State& state)
{
    ImportPage p(state, importFile());
    p.import();
    p.page.hide(); // keeps the list
    state.counters["file_bytes"] = double(QFileInfo(SessionFile::defaultPath()).size());
    for (auto _ : state) {
        state.PauseTiming();
        p.page.show();
        QApplication::processEvents();
        state.ResumeTiming();
        QMetaObject::invokeMethod(&p.page, "restoreSavedList");
        QApplication::processEvents();
        state.PauseTiming();
        if (p.page.colorEntries().size() != kColors)
            state.SkipWithError("the list was not restored");
        p.page.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kColors);
}

// Writing the kept list of those 1,000 colours, as happens at most once a second while the
// user works on the list.
void PageSaveSession(benchmark::State& state)
{
    ImportPage p(state, importFile());
    p.import();
    auto* session = p.page.findChild<SessionFile*>();
    for (auto _ : state) {
        if (!session || !session->save())
            state.SkipWithError("the list was not written");
    }
    state.SetItemsProcessed(state.iterations() * kColors);
}

BENCHMARK(ParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(PageImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BareListImport)->Unit(benchmark::kMillisecond);
BENCHMARK(PageImportChart)->Unit(benchmark::kMillisecond);
BENCHMARK(PageImportChartAfterProfile)->Unit(benchmark::kMillisecond);
BENCHMARK(DialogImportChartAfterProfile)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DialogImportChart)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareListImportChart)->Unit(benchmark::kMillisecond);
BENCHMARK(PageDeleteAllShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BareListDeleteAllShown)->Unit(benchmark::kMillisecond);
BENCHMARK(PageUndoDeleteAllShown)->Unit(benchmark::kMillisecond);
BENCHMARK(PageImportFogra39Cgats)->Unit(benchmark::kMillisecond);
BENCHMARK(PageImportFogra39Cxf3)->Unit(benchmark::kMillisecond);
BENCHMARK(PageRestoreSession)->Unit(benchmark::kMillisecond);
BENCHMARK(PageSaveSession)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runPageBenchmarks(argc, argv, RatioReporter::Pairs{{"PageImport", "ParseOnly"},
                                                          {"PageImport", "BareListImport"},
                                                          {"PageImportChart", "BareListImportChart"},
                                                          {"PageImportChartAfterProfile", "BareListImportChart"},
                                                          {"PageDeleteAllShown", "BareListDeleteAllShown"},
                                                          {"PageUndoDeleteAllShown", "BareListImport"},
                                                          {"PageImportFogra39Cgats", "PageImportFogra39Cxf3"},
                                                          {"PageRestoreSession", "PageImport"}});
}
