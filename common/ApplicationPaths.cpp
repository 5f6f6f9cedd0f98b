/*
 * Builds the program's folder and profile paths, each folder ending in a slash. Several rest on
 * the platform's common application data folder. The display profile path is a process-wide string
 * that stays empty until setDefaultDisplayProfile sets it.
 */
#include "ApplicationPaths.h"

#include "Exception.h"
#include "Os.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Being a function-local static, the string exists on first use whatever the order of static
// initialisation.
QString& displayProfileStorage()
{
    static QString path;
    return path;
}

} // namespace

QString commonAppDataFolder()
{
    QString folder;
    Os::commonAppDataFolder(&folder);
    return folder + QLatin1Char('/');
}

QString installedProfilesFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).absolutePath() + QStringLiteral("/Profiles/");
}

QString sharedProfilesFolder()
{
    return commonAppDataFolder() + QStringLiteral("Profiles/");
}

QString colorBookFolder()
{
    QString folder = commonAppDataFolder() + QStringLiteral("Kelvra/") + QStringLiteral("PigmentaBooks/");
    // Only this path turns backslashes into forward slashes; the other folders keep the separators
    // the platform gave.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder;
}

QString colorDirectory()
{
    QString folder;
    // Unlike the other folders, a failure here throws instead of returning a path.
    if (!Os::colorDirectory(&folder))
        throw Exception(QStringLiteral("Unable to get color directory."));
    return folder + QLatin1Char('/');
}

const QString& defaultLabProfilePath()
{
    // Computed on the first call and kept, so a later change of the platform folder is not seen.
    static const QString path = [] {
        const QString fileName = QStringLiteral("Kelvra Generic Lab Profile.icc");
        return commonAppDataFolder() + QStringLiteral("Kelvra/Pravix/Profiles/") + fileName;
    }();
    return path;
}

const QString& defaultDisplayProfile()
{
    return displayProfileStorage();
}

void setDefaultDisplayProfile(const QString& path)
{
    displayProfileStorage() = path;
}
