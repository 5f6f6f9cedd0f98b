// The Pocketa, the low-cost handheld: reflectance only, and its own attribute for calibrating with
// the button.

#include "SimFamily.h"

namespace kvsim {

namespace {

class SimPocketa : public SimFamily
{
public:
    SimPocketa() : SimFamily(kKVSimFamilyPocketa, kKVDeviceIdentifierPocketa, 1) {}

    void setUp(Instrument& in) const override
    {
        KVDeviceObject& d = *in.device;
        d.setModes({kKVDeviceModeScanningReflectance->chars, kKVDeviceModeSpotReflectance->chars});
        d.setMode(kKVDeviceModeScanningReflectance->chars);
        setString(in, kKVDeviceHardwareRevision->chars, "B");
        setString(in, kKVDeviceAttributeAutoCalibratesOnButtonPress->chars, kKVDeviceFalse->chars);
    }

    const char* buttonCalibrationKey() const override
    {
        return kKVDeviceAttributeAutoCalibratesOnButtonPress->chars;
    }
};

} // namespace

const SimFamily& pocketaFamily()
{
    static const auto* family = new SimPocketa; // never destroyed, like the library
    return *family;
}

} // namespace kvsim
