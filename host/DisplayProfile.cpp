#include "DisplayProfile.h"

#include "ApplicationPaths.h"
#include "ProfilesDirectory.h"

QString currentDisplayProfile()
{
    // The desktop's profile of the first monitor when the colour-science layer can name one,
    // otherwise the installed sRGB profile.
    const QString desktop = displayProfilePath();
    return desktop.isEmpty() ? ProfilesDirectory::instance()->srgbProfile() : desktop;
}
