#pragma once
// The instrument families that have a controller, as the registry (DeviceController::createController)
// finds them: a family's library identifier and the making of its controller. The table is defined
// with the controllers (Devices/ControllerFamilies.cpp), so that a new family is added there alone
// and the controller base needs none of the families' headers.

#include "DeviceKeys.h"

#include <string>
#include <vector>

namespace KelvraDevice {

class DeviceController;

struct ControllerFamily
{
    // The family's library identifier, one of the DeviceKeys texts.
    std::string DeviceKeys::*identifier;
    // A new controller of the family, owned by the caller.
    DeviceController* (*create)();
};

// Every family with a controller, each identifier once.
const std::vector<ControllerFamily>& controllerFamilies();

} // namespace KelvraDevice
