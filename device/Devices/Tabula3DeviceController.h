#pragma once
// The controller of the Tabula 3 chart table (identifier kKVDeviceIdentifierTabula3), which carries
// a Vireo 3 head. Steps as the Tabula; differs in its model, park position, foil keys and values,
// firmware option and measurement condition.

#include "TabulaDeviceController.h"

namespace KelvraDevice {

class Tabula3DeviceController : public TabulaDeviceController
{
public:
    Tabula3DeviceController();

    // 0 without an instrument, 7 ("Tabula 3") for a standard head, 8 ("Tabula 3 PLUS") otherwise.
    int modelType();
    bool hasPlusChartReaderFeatures() override;
    // 3 for the M3 illumination, else 0.
    int measurementCondition() override;
    void reconnect() override;
    float tableConstant() override;

protected:
    std::string firmwareVersionKey() const override;
    std::string foilKey() const override;
    std::string foilButtonKey() const override;
    std::string onValue() const override;
    std::string offValue() const override;
    std::string parkX() const override;
    std::string parkY() const override;
};

} // namespace KelvraDevice
