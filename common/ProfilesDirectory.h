#pragma once
// The standard profiles the colour values convert through: eleven paths fixed when the
// process-wide instance is first asked for. The CMYK + n profiles live in the shared folder
// and are copied there from the installed folder the first time their path is asked for.

#include <QString>

// File names of the standard profiles, as installed in the application's "Profiles" folder.
namespace ProfileFiles {
inline constexpr char kLab[] = "Lab-Profile.icm";
inline constexpr char kSrgb[] = "sRGB-Profile.icc";
inline constexpr char kCmyk[] = "CMYK-Profile.icc";
inline constexpr char kCmykPlus1[] = "CMYK_1-Profile.icc";
inline constexpr char kCmykPlus2[] = "CMYK_2-Profile.icc";
inline constexpr char kCmykPlus3[] = "CMYK_3-Profile.icc";
inline constexpr char kCmykPlus4[] = "CMYK_4-Profile.icc";
inline constexpr char kXyz[] = "XYZ-Profile.icc";
inline constexpr char kLabPreview[] = "labpreview.icc";
inline constexpr char kCmykPreview[] = "cmykPreview.icc";
inline constexpr char kLinear[] = "Kelvra_LinearProfile.icc";
// The host's generic Lab profile, kept in its folder under the common application data.
inline constexpr char kGenericLab[] = "Kelvra Generic Lab Profile.icc";
} // namespace ProfileFiles

class ProfilesDirectory
{
public:
    // The process-wide instance over installedProfilesFolder() and sharedProfilesFolder(),
    // created on first use and never destroyed. Not guarded against concurrent first use.
    static ProfilesDirectory* instance();

    // An instance over the given folders, each ending with "/".
    ProfilesDirectory(const QString& installedFolder, const QString& sharedFolder);

    QString labProfile() const { return m_labProfile; }
    QString srgbProfile() const { return m_srgbProfile; }
    QString cmykProfile() const { return m_cmykProfile; }
    // The CMYK + n paths, after ensureSharedProfile() has had its say.
    QString cmykPlus1Profile() const;
    QString cmykPlus2Profile() const;
    QString cmykPlus3Profile() const;
    QString cmykPlus4Profile() const;
    QString xyzProfile() const { return m_xyzProfile; }
    QString labPreviewProfile() const { return m_labPreviewProfile; }
    QString cmykPreviewProfile() const { return m_cmykPreviewProfile; }
    QString linearProfile() const { return m_linearProfile; }

    // Makes sure a file is at `destination`: when none is, creates the shared folder and copies
    // the installed `fileName` there, never replacing a file. False only when the shared
    // folder cannot be created; a failed copy is not reported.
    bool ensureSharedProfile(const QString& destination, const QString& fileName) const;

private:
    QString sharedProfile(const QString& path, const char* fileName) const;

    QString m_installedFolder;
    QString m_sharedFolder;

    QString m_labProfile;
    QString m_srgbProfile;
    QString m_cmykProfile;
    QString m_cmykPlus1Profile;
    QString m_cmykPlus2Profile;
    QString m_cmykPlus3Profile;
    QString m_cmykPlus4Profile;
    QString m_xyzProfile;
    QString m_labPreviewProfile;
    QString m_cmykPreviewProfile;
    QString m_linearProfile;
};
