// The fuzz targets run without a desktop: colortool's fallback to the desktop's display profile
// finds none, as it does on a machine without a colour service, and goes on with sRGB. Linked in
// place of the display-profile lookup, so that no fuzz target loads D-Bus or X libraries.

#include "ApplicationPaths.h"

QString displayProfilePath(int)
{
    return QString();
}
