/*
 * Adapts the Tabula table controller to the Tabula 3. It reports its model and measurement
 * condition from the instrument's attributes, and it reconnects by returning to Connected with
 * notification. It also supplies its own firmware option, foil keys, foil values and park
 * position, which the inherited steps read through the overridden text methods.
 */
#include "Tabula3DeviceController.h"

#include "DeviceKeys.h"

namespace KelvraDevice {

Tabula3DeviceController::Tabula3DeviceController()
    : TabulaDeviceController(DeviceKeys::texts().kKVDeviceIdentifierTabula3)
{
}

int Tabula3DeviceController::modelType()
{
    if (!device())
        return 0;
    const DeviceKeys& k = DeviceKeys::texts();
    // A missing type attribute gives an empty string, which differs from the standard type and so
    // yields 8 whenever an instrument is present.
    return deviceStringAttribute(k.kKVDeviceVireoDeviceTypeKey) == k.kKVDeviceVireoDeviceTypeVireo3SA ? 7 : 8;
}

bool Tabula3DeviceController::hasPlusChartReaderFeatures()
{
    // True only with an instrument present whose type is not the standard Vireo 3 one, since
    // modelType gives 0 without one.
    return modelType() == 8;
}

int Tabula3DeviceController::measurementCondition()
{
    const DeviceKeys& k = DeviceKeys::texts();
    return deviceStringAttribute(k.kKVDeviceAttributeIllumination) == k.kKVDeviceIlluminationM3 ? 3 : 0;
}

void Tabula3DeviceController::reconnect()
{
    setState(Connected, true);
}

float Tabula3DeviceController::tableConstant()
{
    return 0.0f;
}

std::string Tabula3DeviceController::firmwareVersionKey() const
{
    return "VIREO3T_FirmwareVersion";
}

std::string Tabula3DeviceController::foilKey() const
{
    return "VIREO3T_EnableElectrostaticFoil";
}

std::string Tabula3DeviceController::foilButtonKey() const
{
    return "VIREO3T_EnableElectrostaticFoilButton";
}

std::string Tabula3DeviceController::onValue() const
{
    return "true";
}

std::string Tabula3DeviceController::offValue() const
{
    return "false";
}

std::string Tabula3DeviceController::parkX() const
{
    return "240.000000";
}

std::string Tabula3DeviceController::parkY() const
{
    return "150.000000";
}

} // namespace KelvraDevice
