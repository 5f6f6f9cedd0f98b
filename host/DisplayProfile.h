#pragma once
// The path of the ICC profile the host reports to its workflows as the display's profile.

#include <QString>

// The desktop's display profile when the colour-science layer can name one; else the sRGB
// profile of the installed Profiles folder.
QString currentDisplayProfile();
