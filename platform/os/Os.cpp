/*
 * Finds folders through Qt's writable generic data location and sleeps through QThread. Each
 * folder function creates its folder when missing and hands back a cleaned path.
 */
#include "Os.h"

#include <QDir>
#include <QStandardPaths>
#include <QThread>

namespace Os {

namespace {

// Clears `path` first, so every failure leaves it empty. mkpath also succeeds when the folder
// already exists, and cleanPath drops any trailing separator.
bool existingOrCreated(const QString& folder, QString* path)
{
    path->clear();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    *path = QDir::cleanPath(folder);
    return true;
}

} // namespace

bool commonAppDataFolder(QString* path)
{
    return existingOrCreated(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), path);
}

bool colorDirectory(QString* path)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty()) {
        path->clear();
        return false;
    }
    return existingOrCreated(dataHome + QStringLiteral("/icc"), path);
}

void sleep(unsigned long milliseconds)
{
    QThread::msleep(milliseconds);
}

} // namespace Os
