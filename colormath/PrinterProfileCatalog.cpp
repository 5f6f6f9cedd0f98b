/*
 * Lists the supported printer profiles under a folder by walking it recursively within limits on
 * entries and depth. It remembers the size, modification time and support verdict of each profile
 * file it sees. A listing's Walk carries the canonical root, the entry count shared by all levels,
 * the profiles found and the files seen. At the end the files seen replace the remembered ones, so
 * a file is opened again only when it is new or its size or time has changed.
 */
#include "PrinterProfileCatalog.h"

#include "PrinterProfileReader.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProfileCatalog, "kv.colorpicker.profiles")

struct PrinterProfileCatalog::Walk
{
    QString root; // the listed folder, canonical
    int entries = 0;
    QStringList profiles;
    QHash<QString, Known> seen;
};

QStringList PrinterProfileCatalog::list(const QString& directory)
{
    m_opened = 0;
    m_truncated = false;
    Walk w;
    // A folder that does not exist has an empty canonical path, so the list comes back empty.
    w.root = QFileInfo(directory).canonicalFilePath();
    if (!w.root.isEmpty())
        walk(w, directory, 0);
    if (m_truncated)
        qCWarning(lcProfileCatalog) << "listed only part of" << directory << "- more than" << kMaxEntries
                                    << "entries or" << kMaxDepth << "levels of folders";
    // Swapping drops files that are no longer present from the remembered set.
    m_known.swap(w.seen);
    w.profiles.sort();
    return w.profiles;
}

void PrinterProfileCatalog::walk(Walk& w, const QString& folder, int depth)
{
    // Files and folders only: no devices, FIFOs or sockets.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable);
    while (it.hasNext()) {
        // The count spans every level of the walk, so the limit holds for the whole tree, not for
        // each folder.
        if (++w.entries > kMaxEntries) {
            m_truncated = true;
            return;
        }
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) {
            // Only to a file inside the folder; a linked folder would be listed twice at best.
            const QString target = info.canonicalFilePath();
            // A broken link has an empty canonical path and fails the prefix test; the added slash
            // stops a sibling folder whose name starts with the root's name from passing.
            if (info.isDir() || !target.startsWith(w.root + QLatin1Char('/')))
                continue;
        }
        if (info.isDir()) {
            if (depth < kMaxDepth)
                walk(w, path, depth + 1);
            else
                m_truncated = true;
            // The subfolder may have used up the budget; returning here unwinds every level at
            // once.
            if (w.entries > kMaxEntries)
                return;
            continue;
        }
        if (!path.endsWith(QLatin1String(".icc"), Qt::CaseInsensitive)
            && !path.endsWith(QLatin1String(".icm"), Qt::CaseInsensitive))
            continue;
        Known known{info.size(), info.lastModified(), false};
        const auto cached = m_known.constFind(path);
        // With the same size and time, the earlier verdict is reused without opening the file.
        if (cached != m_known.constEnd() && cached->size == known.size && cached->modified == known.modified) {
            known.supported = cached->supported;
        } else {
            known.supported = PrinterProfileReader::isSupportedPrinterProfile(path);
            ++m_opened;
        }
        w.seen.insert(path, known);
        if (known.supported)
            w.profiles.append(path);
    }
}
