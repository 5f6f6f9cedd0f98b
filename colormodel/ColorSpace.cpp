#include "ColorSpace.h"

namespace KVCT {

QString colorSpaceName(int colorSpace)
{
    switch (colorSpace) {
    case XYZ: return QStringLiteral("XYZ");
    case Lab: return QStringLiteral("Lab");
    case Yxy: return QStringLiteral("Yxy");
    case RGB: return QStringLiteral("RGB");
    case CMYK: return QStringLiteral("CMYK");
    case Spectral: return QStringLiteral("Spectral");
    case FiveColor: return QStringLiteral("FiveColor");
    case SixColor: return QStringLiteral("SixColor");
    case SevenColor: return QStringLiteral("SevenColor");
    case EightColor: return QStringLiteral("EightColor");
    case LCh: return QStringLiteral("LCh");
    case None: return QStringLiteral("None");
    }
    return QStringLiteral("ColorSpace(%1)").arg(colorSpace);
}

} // namespace KVCT
