#pragma once
// A device value of CMYK and two extra inks (6 inks in percent, 0 to 100), described by the
// CMYK + 2 profile of the shared profiles folder.

#include "CmykColorValue.h"
#include "PlusColorNamer.h"

namespace KVCT {

class SixColorValue : public CmykColorValue, public PlusColorNamer
{
public:
    SixColorValue();
    SixColorValue(const SixColorValue& other) = default;

    using ColorValue::checkColorSpace;

    QString profilePath() const override;
    bool checkColorSpace(int colorSpace) const override;
    bool checkCoordinates(const QVector<double>& coords) const override;
};

} // namespace KVCT
