// The Vireo 3 handhelds: standard, PLUS and PLUS M3. A PLUS takes the standard, the M3 and the
// ambient-light head.

#include "SimFamily.h"

#include <algorithm>

namespace kvsim {

namespace {

// The head name followed by ";Attached"; any head other than M3 or ambient reports the standard
// head.
std::string headSensorText(int head)
{
    switch (head) {
    case kKVSimHeadM3: return std::string(kKVDeviceVireoHeadM3->chars) + ";Attached";
    case kKVSimHeadAmbient: return std::string(kKVDeviceVireoDeviceAmientHead->chars) + ";Attached";
    default: return std::string(kKVDeviceVireoHeadStandard->chars) + ";Attached";
    }
}

// The modes, the head sensor and the illumination of the head on the instrument.
void applyHead(Instrument& in)
{
    // Five modes are offered with every head; the M3 and ambient heads each add one of their own.
    std::vector<std::string> modes = {kKVDeviceModeSpotReflectance->chars, kKVDeviceModeSpotReflectanceDual->chars,
                                      kKVDeviceModeScanningReflectance->chars,
                                      kKVDeviceModeScanningReflectanceDual->chars, kKVDeviceModeSpotEmission->chars};
    if (in.head == kKVSimHeadM3)
        modes.push_back(kKVDeviceModeSpotM3Reflectance->chars);
    if (in.head == kKVSimHeadAmbient)
        modes.push_back(kKVDeviceModeSpotAmbientLight->chars);
    in.device->setModes(modes);
    // The current mode survives a head change only if still offered. Leaving the M3 head while in
    // M3 mode, for example, falls back to spot reflectance.
    const std::string mode = kvlib::text(in.device->mode);
    if (std::find(modes.begin(), modes.end(), mode) == modes.end())
        in.device->setMode(kKVDeviceModeSpotReflectance->chars);
    setString(in, kKVDeviceVireoAttributeHeadSensorKey->chars, headSensorText(in.head));
    // Illumination follows the head: M3 for the M3 head, M0 for all others.
    setString(in, kKVDeviceAttributeIllumination->chars,
              in.head == kKVSimHeadM3 ? kKVDeviceIlluminationM3->chars : kKVDeviceIlluminationM0->chars);
}

class SimVireo3 : public SimFamily
{
public:
    SimVireo3() : SimFamily(kKVSimFamilyVireo3, kKVDeviceIdentifierVireo3, 3) {}

    void setUp(Instrument& in) const override
    {
        KVDeviceObject& d = *in.device;
        // Both PLUS variants count as plus.
        const bool plus = in.variant != kKVSimVireo3Standard;
        // The PLUS M3 starts with the M3 head and the others with the standard head; the ambient
        // head comes only through changeHead.
        in.head = in.variant == kKVSimVireo3PlusM3 ? kKVSimHeadM3 : kKVSimHeadStandard;
        // The mode is set before applyHead so that its check finds a mode that is offered and
        // keeps it.
        d.setMode(kKVDeviceModeSpotReflectance->chars);
        setString(in, kKVDeviceVireoDeviceTypeKey->chars,
                  plus ? kKVDeviceVireoDeviceTypeVireo3Plus->chars : kKVDeviceVireoDeviceTypeVireo3SA->chars);
        applyHead(in);
        setString(in, kKVDeviceHardwareRevision->chars, "F");
        setString(in, kKVDeviceAttributeCalibratesOnButtonPress->chars, kKVDeviceFalse->chars);
        setString(in, kKVDeviceVireoAttributeOnMeasurementSuccessNoLedIndication->chars, kKVDeviceFalse->chars);
        setString(in, kKVDeviceVireoAttributeRecognition->chars, kKVDeviceVireoRecognitionAdvanced->chars);
        setString(in, kKVDeviceVireoAttributeScanningDirection->chars, "1");
        setString(in, kKVDeviceVireoAttributeIndicatorLed->chars, kKVDeviceVireoIndicatorLedOff->chars);
        // The ambient-light and wavelength-LED features are present only on the PLUS variants; the
        // other flags are the same on all three.
        d.setAttribute(kKVDeviceAttributeFeatures->chars,
                       features({{kKVDeviceVireoFeatureHasUVCutFilter->chars, false},
                                 {kKVDeviceVireoFeatureHasZebraRulerSensor->chars, true},
                                 {kKVDeviceVireoFeatureHasIndicatorLed->chars, true},
                                 {kKVDeviceVireoFeatureHasAmbientLight->chars, plus},
                                 {kKVDeviceVireoFeatureHasLowResolution->chars, false},
                                 {kKVDeviceVireoFeatureHasUVLed->chars, true},
                                 {kKVDeviceVireoFeatureHasWavelengthLed->chars, plus}}));
    }

    // Only a PLUS changes heads; the new head wants a new calibration.
    int changeHead(Instrument& in, int head) const override
    {
        // The standard variant refuses any head change, even to the head it already carries.
        if (in.variant == kKVSimVireo3Standard)
            return kKVSimErrorNotSupported;
        // Choosing the head already attached changes nothing, so its calibration is kept.
        if (in.head == head)
            return kKVSimOk;
        in.head = head;
        applyHead(in);
        // Calibration is cleared and the sensor position refreshed only after applyHead has set
        // the new head's attributes.
        in.device->setCalibrationStatus(0);
        setString(in, kKVDeviceAttributeSensorPosition->chars, sensorPosition(in));
        return kKVSimOk;
    }

    std::vector<const char*> reflectanceConditions(const Instrument& in) const override
    {
        return vireo3HeadConditions(in.head);
    }
};

} // namespace

// Shared with the Tabula 3, whose head is the Vireo 3's.
std::vector<const char*> vireo3HeadConditions(int head)
{
    if (head == kKVSimHeadM3)
        return {kKVDeviceIlluminationM3->chars};
    // Every head other than M3 measures the three conditions M0, M1 and M2.
    return {kKVDeviceIlluminationM0->chars, kKVDeviceIlluminationM1->chars, kKVDeviceIlluminationM2->chars};
}

const SimFamily& vireo3Family()
{
    static const auto* family = new SimVireo3; // never destroyed, like the library
    return *family;
}

} // namespace kvsim
