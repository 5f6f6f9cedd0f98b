#include "ColorBookLoader.h"

#include "ApplicationPaths.h"
#include "ColorBookKey.h"
#include "Os.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>

#include <dirent.h>

Q_LOGGING_CATEGORY(lcColorBooks, "kv.colorbooks")

namespace {

// False when the folder is there but cannot be listed (the iteration would quietly find
// nothing), with the reason in `failure` (may be null). A missing folder is listable: it
// simply holds no books.
bool folderListable(const QString& folder, ColorBookLoadFailure* failure)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir) {
        ::closedir(dir);
        return true;
    }
    if (errno == ENOENT)
        return true;
    if (failure) {
        failure->path = folder;
        failure->folderUnreadable = true;
        failure->error.kind = ColorBookError::CannotOpen;
        failure->error.detail = std::strerror(errno);
    }
    return false;
}

} // namespace

QString ColorBookLoadFailure::text() const
{
    if (folderUnreadable)
        return QCoreApplication::translate("ColorBookLoader",
                                           "The colour book folder %1 cannot be read (%2). No colour books are loaded.")
            .arg(path, QString::fromLocal8Bit(error.detail.c_str()));
    return QCoreApplication::translate("ColorBookLoader", "The colour book %1 cannot be read: %2. "
                                                          "It and the books after it are not loaded.")
        .arg(path, error.text());
}

void loadColorBooks(ColorBookMap& books)
{
    loadColorBooks(books, nullptr);
}

void loadColorBooks(ColorBookMap& books, ColorBookLoadFailure* failure)
{
    if (failure)
        *failure = ColorBookLoadFailure();
    const QString folder = colorBookFolder();
    if (!folderListable(folder, failure)) {
        qCWarning(lcColorBooks).noquote() << "colour book folder" << folder << "cannot be read";
        Os::beep();
        return;
    }
    QDirIterator files(colorBookFolder(), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    std::vector<ColorBookEntry*> entries;
    while (files.hasNext()) {
        const QString path = files.next();
        ColorBookError error;
        const bool ok = readColorBook(QFile::encodeName(path).toStdString(), entries, kColorBookKey, &error);
        if (!ok) {
            deleteColorBookEntries(entries);
            qCWarning(lcColorBooks).noquote() << "colour book loading stopped at" << path << ":" << error.text();
            if (failure) {
                failure->path = path;
                failure->error = error;
            }
            break;
        }
        std::vector<ColorBookColor> colors;
        colors.reserve(entries.size());
        for (const ColorBookEntry* entry : entries)
            colors.push_back(ColorBookColor::fromEntry(*entry));
        books.insert(path, ColorBookWidgets(std::move(colors)));
        deleteColorBookEntries(entries);
    }
    Os::beep();
}
