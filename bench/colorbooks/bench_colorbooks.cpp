// Colour books: loading 20 books of 2,000 colours into a book map against reading, unscrambling
// and parsing the same files alone; loading them again while no file changed (as each showing of
// the step does) against that first loading; showing a book of 2,000 colours in the colour book dialog
// (construction to the list filled) against filling a bare list widget with the same rows; and
// the cipher's throughput against XORing the same bytes with a key stream known in advance. For
// the record, making one book's 2,000 colour entry widgets at once, which the book map avoids.
// The ratios (ours / bare, CPU time; medians when repeated) are printed at the end. On a shared
// machine run it with --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true.

#include "ARACrypt.h"
#include "ApplicationPaths.h"
#include "ColorBookKey.h"
#include "ColorBookLoader.h"
#include "ColorBookReader.h"
#include "ColorObjectWidget.h"
#include "PigmentaColorsDialog.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kBooks = 20;
constexpr int kColors = 2000;

// A book of `count` colours with names and values like a real book's.
std::string bookText(int book, int count)
{
    nlohmann::json colors = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        colors.push_back({{"code", "PIGMENTA " + std::to_string(book * 10000 + i) + " C"},
                          {"lab", {{"l", 20 + (i % 80) + 0.25}, {"a", (i % 160) - 80.5}, {"b", 60.75 - (i % 120)}}},
                          {"rgb", {{"r", (i * 7) % 256}, {"g", (i * 13) % 256}, {"b", (i * 29) % 256}}}});
    return colors.dump(1);
}

struct Books
{
    QTemporaryDir home;
    QStringList paths;
    std::size_t bytes = 0;

    Books()
    {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        QDir().mkpath(colorBookFolder());
        for (int b = 0; b < kBooks; ++b) {
            const QString path = colorBookFolder() + QStringLiteral("PIGMENTA Bench %1.json").arg(b);
            const std::string text = bookText(b, kColors);
            bytes += text.size();
            QString error;
            if (!writeColorBook(path, text, kColorBookKey, &error))
                std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
            paths.append(path);
        }
    }
};

Books& books()
{
    static Books b;
    return b;
}

void BM_LoadColorBooks(benchmark::State& state)
{
    books();
    for (auto _ : state) {
        state.PauseTiming();
        forgetReadColorBooks();
        state.ResumeTiming();
        ColorBookMap map;
        loadColorBooks(map);
        if (map.size() != kBooks)
            state.SkipWithError("not every book was loaded");
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_LoadColorBooks)->Unit(benchmark::kMillisecond);

// Each showing of the step asks for the books again; no file changed since the last time.
void BM_LoadUnchangedColorBooks(benchmark::State& state)
{
    books();
    ColorBookMap first;
    loadColorBooks(first);
    for (auto _ : state) {
        ColorBookMap map;
        loadColorBooks(map);
        if (map.size() != kBooks)
            state.SkipWithError("not every book was loaded");
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_LoadUnchangedColorBooks)->Unit(benchmark::kMillisecond);

// The bare work: every file read, unscrambled and parsed, nothing kept.
void BM_DecryptAndParse(benchmark::State& state)
{
    books();
    for (auto _ : state) {
        QDirIterator files(colorBookFolder(), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
        std::size_t colors = 0;
        while (files.hasNext()) {
            std::ifstream in(QFile::encodeName(files.next()).toStdString(), std::ios::binary);
            std::stringstream content;
            content << in.rdbuf();
            std::string text = content.str();
            ARACrypt cipher;
            cipher.transform(kColorBookKey, text);
            const nlohmann::json document = nlohmann::json::parse(text);
            colors += document.size();
        }
        benchmark::DoNotOptimize(colors);
    }
}
BENCHMARK(BM_DecryptAndParse)->Unit(benchmark::kMillisecond);

ColorBookMap& oneBook()
{
    static ColorBookMap map = [] {
        books();
        ColorBookMap all;
        loadColorBooks(all);
        ColorBookMap one;
        one.insert(all.firstKey(), all.first());
        return one;
    }();
    return map;
}

void BM_ShowBookInDialog(benchmark::State& state)
{
    const ColorBookMap& map = oneBook();
    for (auto _ : state) {
        PigmentaColorsDialog dialog(map);
        QMetaObject::invokeMethod(&dialog, "on_pigmentaBooksComboBox_activated", Qt::DirectConnection, Q_ARG(int, 0));
        if (dialog.findChild<QListWidget*>(QStringLiteral("listWidget"))->count() != 2 * kColors)
            state.SkipWithError("the list was not filled");
    }
}
BENCHMARK(BM_ShowBookInDialog)->Unit(benchmark::kMillisecond);

// The bare work: a list widget filled with the same two rows per colour.
void BM_BareListWidget(benchmark::State& state)
{
    const ColorBookWidgets book = oneBook().first();
    for (auto _ : state) {
        QListWidget list;
        for (int k = 0; k < book.size(); ++k) {
            auto* swatch = new QListWidgetItem(&list);
            swatch->setData(Qt::UserRole, k);
            swatch->setBackground(book.color(k).display);
            auto* name = new QListWidgetItem(book.color(k).name, &list);
            name->setData(Qt::UserRole, -1);
        }
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_BareListWidget)->Unit(benchmark::kMillisecond);

// What the book map avoids: a book's colour entry widgets made all at once.
void BM_EagerEntryWidgetsOfOneBook(benchmark::State& state)
{
    const ColorBookWidgets book = oneBook().first();
    for (auto _ : state) {
        std::vector<std::unique_ptr<ColorObjectWidget>> widgets;
        widgets.reserve(size_t(book.size()));
        for (int k = 0; k < book.size(); ++k) {
            auto w = std::make_unique<ColorObjectWidget>();
            w->setName(book.color(k).name);
            w->setColor(book.color(k).display);
            widgets.push_back(std::move(w));
        }
        QCoreApplication::processEvents(); // the polish requests every new widget posts
    }
}
BENCHMARK(BM_EagerEntryWidgetsOfOneBook)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Cipher(benchmark::State& state)
{
    std::string data(size_t(1) << 20, 'x');
    for (auto _ : state) {
        ARACrypt cipher;
        cipher.transform(kColorBookKey, data);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_Cipher)->Unit(benchmark::kMillisecond);

// The same by table, as on processors that do not deposit bits quickly.
void BM_CipherByTable(benchmark::State& state)
{
    const ARACrypt::Method before = ARACrypt::method();
    ARACrypt::setMethod(ARACrypt::Method::Tables);
    BM_Cipher(state);
    ARACrypt::setMethod(before);
}
BENCHMARK(BM_CipherByTable)->Unit(benchmark::kMillisecond);

// The bare work of any byte-wise stream cipher: the same bytes XORed with a key stream known in
// advance (each byte read and written once).
void BM_XorKnownKeyStream(benchmark::State& state)
{
    std::string data(size_t(1) << 20, 'x');
    std::string keyStream(data.size(), '\0');
    ARACrypt().transform(kColorBookKey, keyStream);
    for (auto _ : state) {
        char* bytes = data.data();
        const char* key = keyStream.data();
        for (size_t i = 0; i < data.size(); ++i)
            bytes[i] = static_cast<char>(bytes[i] ^ key[i]);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_XorKnownKeyStream)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Headless unless a platform is asked for, as the other benchmarks run.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("%d books of %d colours, %.1f MB of JSON\n", kBooks, kColors, double(books().bytes) / 1e6);
    RatioReporter reporter({{"BM_LoadColorBooks", "BM_DecryptAndParse"},
                            {"BM_LoadUnchangedColorBooks", "BM_LoadColorBooks"},
                            {"BM_ShowBookInDialog", "BM_BareListWidget"},
                            {"BM_Cipher", "BM_XorKnownKeyStream"},
                            {"BM_CipherByTable", "BM_XorKnownKeyStream"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
