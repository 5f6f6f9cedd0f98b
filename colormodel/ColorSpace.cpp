/*
 * Converts between colour-space numbers and names.
 */
#include "ColorSpace.h"

#include "DeviceKeys.h"

#include <map>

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
    // Any number outside the enum's cases still gets a readable name that carries the number.
    return QStringLiteral("ColorSpace(%1)").arg(colorSpace);
}

bool colorSpaceOfDeviceName(const std::string& name, int* colorSpace)
{
    // The table is built once, on first use, from the device key texts and is never freed. Only
    // the four names listed here map to a space; every other name gives false.
    static const auto* table = [] {
        const KelvraDevice::DeviceKeys& keys = KelvraDevice::DeviceKeys::texts();
        return new std::map<std::string, int>{
            {keys.kKVDeviceColorSpaceXYZ, XYZ},
            {keys.kKVDeviceColorSpaceLab, Lab},
            {keys.kKVDeviceColorSpaceSpectral, Spectral},
            {keys.kKVDeviceColorSpaceYxy, Yxy},
        };
    }();
    const auto found = table->find(name);
    if (found == table->end())
        return false;
    if (colorSpace)
        *colorSpace = found->second;
    return true;
}

} // namespace KVCT
