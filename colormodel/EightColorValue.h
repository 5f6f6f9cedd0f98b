#pragma once
// A device value of CMYK and four extra inks (8 inks in percent, 0 to 100), described by the
// CMYK + 4 profile of the shared profiles folder.

#include "CmykColorValue.h"
#include "PlusColorNamer.h"

namespace KVCT {

class EightColorValue : public CmykColorValue, public PlusColorNamer
{
public:
    EightColorValue();
    EightColorValue(const EightColorValue& other) = default;

    using ColorValue::checkColorSpace;

    QString profilePath() const override;
    bool checkColorSpace(int colorSpace) const override;
    bool checkCoordinates(const QVector<double>& coords) const override;
};

} // namespace KVCT
