#pragma once
// Targets a file cannot be written to, for the writers that must refuse them without leaving a
// partial file or touching what was there: a file in a read-only folder, a path below a regular
// file, a name too long for the temporary file written beside it, and a folder. Each lives in a
// temporary folder of its own, with an earlier export in place; intact() tells whether a refused
// write left that folder as it was.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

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
            QFile probe(dir.filePath(QStringLiteral("probe")));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                skipReason = QStringLiteral("this user may write into read-only folders");
            }
        }
    }
    ~UnwritableTarget() { QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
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
    // Not empty when the target cannot be made unwritable here; the test skips then.
    QString skipReason;

private:
    static void writeEarlier(const QString& file)
    {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(earlier());
    }
};
