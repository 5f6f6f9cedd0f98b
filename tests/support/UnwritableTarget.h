#pragma once
// Targets a file cannot be written to, for the writers that must refuse them without leaving a
// partial file or touching what was there: a file in a read-only folder, a path below a regular
// file, a name too long for the temporary file written beside it, and a folder. Each lives in a
// temporary folder of its own, with an earlier export in place; intact() tells whether a refused
// write left that folder as it was. The read-only folder is also immutable where the user may
// write into read-only folders (root), so that it is refused to everyone.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

struct UnwritableTarget
{
    // The kinds, which are also good names for rows of a data-driven test.
    static QStringList kinds()
    {
        return {QStringLiteral("read-only folder"), QStringLiteral("parent is a regular file"),
                QStringLiteral("name too long for the temporary file"), QStringLiteral("a folder")};
    }

    // A target of `kind` named with the file suffix `suffix` ("ase").
    UnwritableTarget(const QString& targetKind, const QString& suffix)
        : kind(targetKind)
    {
        const QString name = QStringLiteral("old.") + suffix;
        if (kind == QLatin1String("a folder")) {
            path = dir.filePath(name);
            QDir().mkpath(path);
            return;
        }
        if (kind == QLatin1String("parent is a regular file")) {
            // Refused to root as well.
            writeEarlier(dir.filePath(QStringLiteral("plain")));
            path = dir.filePath(QStringLiteral("plain/new.")) + suffix;
            return;
        }
        path = kind == QLatin1String("name too long for the temporary file")
                   ? dir.filePath(QString(250, QLatin1Char('n')) + QLatin1Char('.') + suffix)
                   : dir.filePath(name);
        writeEarlier(path);
        if (kind == QLatin1String("read-only folder")) {
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
            if (writable())
                immutable = setImmutable(true);
            if (writable())
                problem = QStringLiteral("the folder %1 cannot be made unwritable").arg(dir.path());
        }
    }
    ~UnwritableTarget()
    {
        if (immutable)
            setImmutable(false);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    UnwritableTarget(const UnwritableTarget&) = delete;
    UnwritableTarget& operator=(const UnwritableTarget&) = delete;

    // What was there is as it was, and nothing was added beside it.
    bool intact() const
    {
        const bool kept = kind == QLatin1String("a folder") ? QFileInfo(path).isDir()
                          : kind == QLatin1String("parent is a regular file")
                              ? contents(dir.filePath(QStringLiteral("plain"))) == earlier()
                              : contents(path) == earlier();
        return kept && QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() == 1;
    }

    static QByteArray earlier() { return QByteArrayLiteral("earlier export"); }
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString kind;
    QString path;
    // Not empty when the target could not be made unwritable: a fault of the machine.
    QString problem;

private:
    // Whether a file can be made in the folder.
    bool writable() const
    {
        QFile probe(dir.filePath(QStringLiteral("probe")));
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.remove();
        return true;
    }

    // Sets or clears the folder's immutable attribute, which binds root as well.
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    bool immutable = false;

    static void writeEarlier(const QString& file)
    {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(earlier());
    }
};
