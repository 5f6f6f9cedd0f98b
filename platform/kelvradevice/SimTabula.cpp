// The Tabula 2 chart table, which carries a second-generation Vireo head.

#include "SimTable.h"

namespace kvsim {

namespace {

class SimTabula : public SimTable
{
public:
    SimTabula() : SimTable(kKVSimFamilyTabula, kKVDeviceIdentifierTabula, 1, "TABULA_FirmwareVersion") {}

protected:
    void setUpAttributes(Instrument& in) const override
    {
        setString(in, kKVDeviceHardwareRevision->chars, "D");
        setString(in, kKVDeviceAttributeIlluminationMode->chars, "1");
        setString(in, kKVDeviceTabulaAttributeEnableElectrostaticFoil->chars, "no");
        setString(in, kKVDeviceTabulaAttributeEnableElectrostaticFoilButton->chars, "no");
    }
};

} // namespace

const SimFamily& tabulaFamily()
{
    static const auto* family = new SimTabula; // never destroyed, like the library
    return *family;
}

} // namespace kvsim
