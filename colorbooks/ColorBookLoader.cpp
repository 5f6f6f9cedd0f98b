#include "ColorBookLoader.h"

#include "ApplicationPaths.h"
#include "ColorBookKey.h"
#include "Os.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>

#include <QHash>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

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

// What tells a book file from itself as it was: the same file (device and inode) of the same
// size, neither its contents nor its metadata changed since (nanoseconds).
struct FileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
            && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
            && changed.tv_nsec == o.changed.tv_nsec;
    }
};

bool stampOf(const QString& path, FileStamp* stamp)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    *stamp = {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    return true;
}

// The colours of the books read before, by path, with the stamp of the file they came from:
// the host asks for the books each time the step is shown, and a file that did not change
// need not be unscrambled and parsed again.
struct ReadBook
{
    FileStamp stamp;
    std::vector<ColorBookColor> colors;
};

QHash<QString, ReadBook>& readBooks()
{
    static QHash<QString, ReadBook> books;
    return books;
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

void forgetReadColorBooks()
{
    readBooks().clear();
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
    QHash<QString, ReadBook>& cache = readBooks();
    QHash<QString, ReadBook> seen;
    while (files.hasNext()) {
        const QString path = files.next();
        FileStamp stamp;
        const bool stamped = stampOf(path, &stamp);
        const auto cached = cache.constFind(path);
        if (stamped && cached != cache.constEnd() && cached->stamp == stamp) {
            books.insert(path, ColorBookWidgets(cached->colors));
            seen.insert(path, *cached);
            continue;
        }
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
        deleteColorBookEntries(entries);
        // A file that changed while it was read is read again next time.
        FileStamp after;
        if (stamped && stampOf(path, &after) && after == stamp)
            seen.insert(path, ReadBook{stamp, colors});
        books.insert(path, ColorBookWidgets(std::move(colors)));
    }
    // Books removed, changed or not reached (after a failing file) are forgotten.
    cache = std::move(seen);
    Os::beep();
}
