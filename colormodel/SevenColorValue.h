#pragma once
// A device value of CMYK and three extra inks (7 inks in percent, 0 to 100), described by the
// CMYK + 3 profile of the shared profiles folder.

#include "CmykColorValue.h"
#include "PlusColorNamer.h"

namespace KVCT {

class SevenColorValue : public CmykColorValue, public PlusColorNamer
{
public:
    SevenColorValue();
    SevenColorValue(const SevenColorValue& other) = default;

    using ColorValue::checkColorSpace;

    QString profilePath() const override;
    bool checkColorSpace(int colorSpace) const override;
    bool checkCoordinates(const QVector<double>& coords) const override;
};

} // namespace KVCT
