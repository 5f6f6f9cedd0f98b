/*
 * Installs the generic Lab profile only when its target is missing, returning an empty string when
 * a file is already there; otherwise it makes the target's folder, copies the installed profile,
 * and returns a log line saying whether that worked.
 */
#include "GenericLabProfile.h"

#include "ApplicationPaths.h"
#include "ProfilesDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString installGenericLabProfile()
{
    const QString target = defaultLabProfilePath();
    if (QFileInfo::exists(target))
        return QString();
    const QString source = installedProfilesFolder() + QLatin1String(ProfileFiles::kGenericLab);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
        return QCoreApplication::translate("HostWindow", "The generic Lab profile could not be copied from %1 to %2.")
            .arg(source, target);
    return QCoreApplication::translate("HostWindow", "Generic Lab profile installed: %1").arg(target);
}
