/*
 * Looks up a printer's gamut boundary by its four profile paths plus the printer profile file's
 * modification time and size, in a short list kept most recently asked first. A hit moves to the
 * front. A miss inserts an entry with no boundary and a fresh generation number, trims the list,
 * and samples on the global thread pool. The result returns through a queued call to finished,
 * which stores it under the matching generation and emits ready. Until then callers get null and
 * ask again.
 */
#include "GamutBoundaryCache.h"

#include "ColorConversions.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThreadPool>

#include <algorithm>

// How long each sampling took: QT_LOGGING_RULES="kv.colorpicker.gamut.debug=true".
Q_LOGGING_CATEGORY(lcGamut, "kv.colorpicker.gamut", QtInfoMsg)

GamutBoundaryCache& GamutBoundaryCache::instance()
{
    // A function-local static is initialised exactly once, even when the first calls race.
    static GamutBoundaryCache* const cache = new GamutBoundaryCache;
    return *cache;
}

std::shared_ptr<const GamutBoundary> GamutBoundaryCache::boundary(const Printer& printer)
{
    const QFileInfo file(printer.printerPath);
    const QDateTime modified = file.lastModified();
    // A missing file is marked by size -1, so a profile that appears or vanishes later no longer
    // matches the entry.
    const qint64 size = file.exists() ? file.size() : -1;
    const auto kept = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.printer == printer; });
    if (kept != m_entries.end()) {
        if (kept->modified == modified && kept->size == size) {
            // The rotate moves the hit to the front and keeps the others in order: A B C with a
            // hit on C becomes C A B. A hit still being sampled returns its null boundary and
            // starts no second sampling.
            std::rotate(m_entries.begin(), kept, kept + 1);
            return m_entries.front().boundary;
        }
        m_entries.erase(kept); // the file changed since it was sampled
    }

    Entry entry;
    entry.printer = printer;
    entry.modified = modified;
    entry.size = size;
    // Each sampling gets its own generation, so the result for an entry that was replaced or
    // dropped finds no match in finished.
    entry.generation = ++m_generation;
    m_entries.insert(m_entries.begin(), entry);
    // The least recently asked entry falls off the end; with kKept at 6, a seventh printer evicts
    // the oldest one.
    if (m_entries.size() > size_t(kKept))
        m_entries.resize(size_t(kKept));
    ++m_started;

    const quint64 generation = entry.generation;
    // The task captures copies of printer and generation and touches m_entries only through the
    // queued call, so the list changes only on the cache's own thread.
    QThreadPool::globalInstance()->start([this, printer, generation] {
        QElapsedTimer clock;
        clock.start();
        ColorConversions conversions;
        conversions.setLabProfilePath(printer.labPath);
        conversions.setDisplayProfilePath(printer.displayPath);
        conversions.setPrinterProfile(printer.printerPath, printer.colorSpace);
        auto sampled = std::make_shared<const GamutBoundary>(GamutBoundary::sample(conversions));
        qCDebug(lcGamut) << "sampled the gamut of" << printer.printerPath << ":" << sampled->sampleCount() << "colours in"
                        << clock.elapsed() << "ms";
        QMetaObject::invokeMethod(
            this, [this, generation, sampled] { finished(generation, sampled); }, Qt::QueuedConnection);
    });
    return nullptr;
}

void GamutBoundaryCache::finished(quint64 generation, std::shared_ptr<const GamutBoundary> boundary)
{
    const auto entry =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.generation == generation; });
    // A printer dropped from the cache meanwhile is not kept.
    if (entry == m_entries.end())
        return;
    entry->boundary = std::move(boundary);
    // A printer that cannot be sampled still stores an empty, non-null boundary, so asking again
    // after ready ends the wait.
    emit ready();
}
