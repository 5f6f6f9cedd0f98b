#pragma once
// A device value of CMYK and one extra ink (5 inks in percent, 0 to 100), described by the
// CMYK + 1 profile of the shared profiles folder.

#include "CmykColorValue.h"
#include "PlusColorNamer.h"

namespace KVCT {

class FiveColorValue : public CmykColorValue, public PlusColorNamer
{
public:
    FiveColorValue();
    FiveColorValue(const FiveColorValue& other) = default;

    using ColorValue::checkColorSpace;

    QString profilePath() const override;
    bool checkColorSpace(int colorSpace) const override;
    bool checkCoordinates(const QVector<double>& coords) const override;
};

} // namespace KVCT
