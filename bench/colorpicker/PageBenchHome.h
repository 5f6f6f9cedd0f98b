#pragma once
// What the page benchmarks set up before they make a page: data, config and cache folders of
// their own (the page keeps its generic Lab profile under the data folder), the offscreen
// platform unless another is asked for, and the host's generic Lab profile where the page
// looks for it. Make one before the QApplication; it removes its folders when it goes.
// runPageBenchmarks() is the whole main() of a page benchmark that needs nothing more.

#include "ApplicationPaths.h"
#include "ProfilesDirectory.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class PageBenchHome
{
public:
    PageBenchHome()
    {
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", m_home.filePath(QStringLiteral("cache")).toLocal8Bit());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    // Call once the application object exists.
    static void installGenericLabProfile()
    {
        const QString labPath = defaultLabProfilePath();
        QDir().mkpath(QFileInfo(labPath).absolutePath());
        QFile::copy(installedProfilesFolder() + QLatin1String(ProfileFiles::kGenericLab), labPath);
    }

private:
    QTemporaryDir m_home;
};

// Runs the benchmarks with their own folders, an application and the generic Lab profile, and
// states the ratio of each pair.
inline int runPageBenchmarks(int argc, char** argv, RatioReporter::Pairs pairs)
{
    PageBenchHome home;
    QApplication app(argc, argv);
    PageBenchHome::installGenericLabProfile();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
