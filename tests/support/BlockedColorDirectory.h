#pragma once
// An XDG data home in which the colour directory cannot be had: "icc" there is a file. In
// force while the object lives; the data home the test had before comes back afterwards.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

struct BlockedColorDirectory
{
    BlockedColorDirectory()
        : saved(qgetenv("XDG_DATA_HOME"))
    {
        QFile blocker(blockerPath());
        blocker.open(QIODevice::WriteOnly);
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    }
    ~BlockedColorDirectory() { qputenv("XDG_DATA_HOME", saved); }
    BlockedColorDirectory(const BlockedColorDirectory&) = delete;
    BlockedColorDirectory& operator=(const BlockedColorDirectory&) = delete;

    QString blockerPath() const { return home.filePath(QStringLiteral("icc")); }
    // Takes the file away, so that the colour directory can be made again.
    bool unblock() const { return QFile::remove(blockerPath()); }

    QTemporaryDir home;
    QByteArray saved;
};
