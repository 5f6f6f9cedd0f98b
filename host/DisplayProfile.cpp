#include "DisplayProfile.h"

#include "ProfilesDirectory.h"

QString currentDisplayProfile()
{
    // The only place that decides the display profile: the query of the desktop's profile
    // through the colour-science layer goes here, before the fallback below.
    return ProfilesDirectory::instance()->srgbProfile();
}
