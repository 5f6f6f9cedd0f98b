// The Tabula 3 chart table, standard and PLUS, which carries the Vireo 3's measuring head.

#include "SimTable.h"

namespace kvsim {

namespace {

class SimTabula3 : public SimTable
{
public:
    // Two variants; the firmware version is answered under the Vireo 3 table key.
    SimTabula3() : SimTable(kKVSimFamilyTabula3, kKVDeviceIdentifierTabula3, 2, "VIREO3T_FirmwareVersion") {}

    // The head's conditions, as for the Vireo 3 handheld: M3 alone for an M3 head, otherwise M0,
    // M1 and M2.
    std::vector<const char*> reflectanceConditions(const Instrument& in) const override
    {
        return vireo3HeadConditions(in.head);
    }

protected:
    void setUpAttributes(Instrument& in) const override
    {
        // The PLUS variant reports the PLUS device type; the other variant reports the standalone
        // type.
        setString(in, kKVDeviceVireoDeviceTypeKey->chars, in.variant == kKVSimTabula3Plus
                                                              ? kKVDeviceVireoDeviceTypeVireo3Plus->chars
                                                              : kKVDeviceVireoDeviceTypeVireo3SA->chars);
        setString(in, kKVDeviceHardwareRevision->chars, "F");
        setString(in, kKVDeviceAttributeIllumination->chars, kKVDeviceIlluminationM0->chars);
        // These keys are plain literals here, not library constants.
        setString(in, "VIREO3T_EnableElectrostaticFoil", kKVDeviceFalse->chars);
        setString(in, "VIREO3T_EnableElectrostaticFoilButton", kKVDeviceFalse->chars);
    }
};

} // namespace

const SimFamily& tabula3Family()
{
    static const auto* family = new SimTabula3; // never destroyed, like the library
    return *family;
}

} // namespace kvsim
