#pragma once
// The colour-space numbers of the colour values: the numbers the colour-science library uses
// in its colour objects. Only the spaces listed here have a colour value class.

#include <QString>

#include <string>

namespace KVCT {

enum ColorSpace {
    XYZ = 0,
    Lab = 1,
    Yxy = 4,
    RGB = 5,
    CMYK = 9,
    Spectral = 12,
    FiveColor = 13,
    SixColor = 14,
    SevenColor = 15,
    EightColor = 16,
    LCh = 17,
    None = 29
};

// "Lab", "FiveColor", ... for the numbers above; "ColorSpace(<n>)" for any other number.
QString colorSpaceName(int colorSpace);

// The colour space of an instrument's colour-space name ("XYZ", "Lab", "Spectral", "yxY"), from
// one process-wide table. False (colorSpace unchanged) for any other name, "LUX" among them.
bool colorSpaceOfDeviceName(const std::string& name, int* colorSpace);

} // namespace KVCT
