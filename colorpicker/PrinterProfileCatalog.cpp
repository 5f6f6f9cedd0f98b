/*
 * Scans a folder tree for .icc and .icm files and keeps the supported printer profiles, reusing a
 * remembered verdict when a file's size and modification time match and opening the file
 * otherwise.
 */
#include "PrinterProfileCatalog.h"

#include "PrinterProfileReader.h"

#include <QDirIterator>
#include <QFileInfo>

QStringList PrinterProfileCatalog::list(const QString& directory)
{
    m_opened = 0;
    QStringList profiles;
    QHash<QString, Known> seen;
    QDirIterator it(directory, {QStringLiteral("*.icc"), QStringLiteral("*.icm")}, QDir::Files | QDir::Readable,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        Known known{info.size(), info.lastModified(), false};
        const auto cached = m_known.constFind(path);
        if (cached != m_known.constEnd() && cached->size == known.size && cached->modified == known.modified) {
            known.supported = cached->supported;
        } else {
            known.supported = PrinterProfileReader::isSupportedPrinterProfile(path);
            ++m_opened;
        }
        seen.insert(path, known);
        if (known.supported)
            profiles.append(path);
    }
    // Swapping in only the files seen this time forgets removed ones, so the cache holds no more
    // than the current folder.
    m_known.swap(seen);
    profiles.sort();
    return profiles;
}
