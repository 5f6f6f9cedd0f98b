/*
 * Lists which controller class serves each library identifier. Each entry pairs the DeviceKeys
 * member that holds the identifier text with a factory that makes a new controller of that class.
 */
#include "ControllerFamilies.h"

#include "PocketaDeviceController.h"
#include "StratorDeviceController.h"
#include "Tabula3DeviceController.h"
#include "TabulaDeviceController.h"
#include "Vireo3DeviceController.h"
#include "VireoGen2DeviceController.h"

namespace KelvraDevice {

namespace {

template <typename Controller>
DeviceController* make()
{
    return new Controller;
}

} // namespace

const std::vector<ControllerFamily>& controllerFamilies()
{
    // Built once and never destroyed, so the returned reference stays valid for the process. The
    // generic Vireo identifier is served by the second-generation controller.
    static const auto* families = new std::vector<ControllerFamily>{
        {&DeviceKeys::kKVDeviceIdentifierVireo, &make<VireoGen2DeviceController>},
        {&DeviceKeys::kKVDeviceIdentifierTabula, &make<TabulaDeviceController>},
        {&DeviceKeys::kKVDeviceIdentifierStrator, &make<StratorDeviceController>},
        {&DeviceKeys::kKVDeviceIdentifierPocketa, &make<PocketaDeviceController>},
        {&DeviceKeys::kKVDeviceIdentifierVireo3, &make<Vireo3DeviceController>},
        {&DeviceKeys::kKVDeviceIdentifierTabula3, &make<Tabula3DeviceController>},
    };
    return *families;
}

} // namespace KelvraDevice
