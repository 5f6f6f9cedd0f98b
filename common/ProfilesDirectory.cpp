/*
 * Joins the standard profile file names onto two folders. Most paths point into the installed
 * folder; the four CMYK + n paths point into the shared folder. All eleven strings are built once,
 * in the constructor. On every call, the CMYK + n getters make sure a file exists at their path,
 * copying the installed one there if needed, before they return the path.
 */
#include "ProfilesDirectory.h"

#include "ApplicationPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ProfilesDirectory* ProfilesDirectory::instance()
{
    // The folders are read once, on the first call; the pointer is never deleted.
    static ProfilesDirectory* const directory =
        new ProfilesDirectory(installedProfilesFolder(), sharedProfilesFolder());
    return directory;
}

// The paths are plain concatenations, so each folder must end with "/". For example,
// "/opt/app/Profiles/" + "Lab-Profile.icm".
ProfilesDirectory::ProfilesDirectory(const QString& installedFolder, const QString& sharedFolder)
    : m_installedFolder(installedFolder)
    , m_sharedFolder(sharedFolder)
    , m_labProfile(installedFolder + QLatin1String(ProfileFiles::kLab))
    , m_srgbProfile(installedFolder + QLatin1String(ProfileFiles::kSrgb))
    , m_cmykProfile(installedFolder + QLatin1String(ProfileFiles::kCmyk))
    , m_cmykPlus1Profile(sharedFolder + QLatin1String(ProfileFiles::kCmykPlus1))
    , m_cmykPlus2Profile(sharedFolder + QLatin1String(ProfileFiles::kCmykPlus2))
    , m_cmykPlus3Profile(sharedFolder + QLatin1String(ProfileFiles::kCmykPlus3))
    , m_cmykPlus4Profile(sharedFolder + QLatin1String(ProfileFiles::kCmykPlus4))
    , m_xyzProfile(installedFolder + QLatin1String(ProfileFiles::kXyz))
    , m_labPreviewProfile(installedFolder + QLatin1String(ProfileFiles::kLabPreview))
    , m_cmykPreviewProfile(installedFolder + QLatin1String(ProfileFiles::kCmykPreview))
    , m_linearProfile(installedFolder + QLatin1String(ProfileFiles::kLinear))
{
}

QString ProfilesDirectory::cmykPlus1Profile() const
{
    return sharedProfile(m_cmykPlus1Profile, ProfileFiles::kCmykPlus1);
}

QString ProfilesDirectory::cmykPlus2Profile() const
{
    return sharedProfile(m_cmykPlus2Profile, ProfileFiles::kCmykPlus2);
}

QString ProfilesDirectory::cmykPlus3Profile() const
{
    return sharedProfile(m_cmykPlus3Profile, ProfileFiles::kCmykPlus3);
}

QString ProfilesDirectory::cmykPlus4Profile() const
{
    return sharedProfile(m_cmykPlus4Profile, ProfileFiles::kCmykPlus4);
}

QString ProfilesDirectory::sharedProfile(const QString& path, const char* fileName) const
{
    // The result of ensureSharedProfile is ignored. The path is returned even when the folder
    // could not be made or the copy failed.
    ensureSharedProfile(path, QLatin1String(fileName));
    return path;
}

bool ProfilesDirectory::ensureSharedProfile(const QString& destination, const QString& fileName) const
{
    // An existing file is kept as it is, whatever its content.
    if (QFileInfo::exists(destination))
        return true;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_sharedFolder))
        return false;
    // The copy's result is not checked, so a missing installed file still returns true.
    QFile::copy(m_installedFolder + fileName, destination);
    return true;
}
