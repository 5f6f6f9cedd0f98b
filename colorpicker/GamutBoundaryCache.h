#pragma once
// The printers' gamut boundaries of the process, each sampled once on a worker thread of the
// application's thread pool (the sampling takes longer than the GUI thread may wait), kept for
// the last few printers and made again when the profile file changes. Lives on the GUI
// thread; created on first use and never destroyed, so a sampling that ends late always has
// somewhere to go.

#include "GamutBoundary.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class GamutBoundaryCache : public QObject
{
    Q_OBJECT
public:
    // The profiles a sampling converts through (those of ColorConversions).
    struct Printer
    {
        QString labPath;
        QString displayPath;
        QString printerPath;
        QString colorSpace;

        bool operator==(const Printer& other) const
        {
            return labPath == other.labPath && displayPath == other.displayPath && printerPath == other.printerPath
                && colorSpace == other.colorSpace;
        }
        bool operator!=(const Printer& other) const { return !(*this == other); }
    };

    // How many printers' boundaries are kept.
    static constexpr int kKept = 6;

    static GamutBoundaryCache& instance();

    // The boundary of `printer`; null while it is being sampled (`ready` follows). A printer
    // that cannot be sampled gets an empty boundary.
    std::shared_ptr<const GamutBoundary> boundary(const Printer& printer);

    // Samplings started since the process began (for tests and diagnostics).
    int samplingsStarted() const { return m_started; }

signals:
    // A sampling finished: ask `boundary` again.
    void ready();

private:
    struct Entry
    {
        Printer printer;
        QDateTime modified;
        qint64 size = -1;
        std::shared_ptr<const GamutBoundary> boundary; // null while sampling
        quint64 generation = 0;
    };

    GamutBoundaryCache() = default;
    void finished(quint64 generation, std::shared_ptr<const GamutBoundary> boundary);

    std::vector<Entry> m_entries; // the most recently asked first
    quint64 m_generation = 0;
    int m_started = 0;
};
