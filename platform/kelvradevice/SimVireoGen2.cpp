// The second-generation Vireo handhelds: hardware revision D, and revision E with a UV-cut filter
// (which measures M2 only).

#include "SimFamily.h"

namespace kvsim {

namespace {

class SimVireoGen2 : public SimFamily
{
public:
    // Reports the plain Vireo identifier, with two variants: revisions D and E.
    SimVireoGen2() : SimFamily(kKVSimFamilyVireoGen2, kKVDeviceIdentifierVireo, 2) {}

    void setUp(Instrument& in) const override
    {
        KVDeviceObject& d = *in.device;
        // Only the revision E variant has the UV-cut filter; everything that differs between the
        // two revisions follows from this flag.
        const bool uvCut = in.variant == kKVSimVireoGen2RevisionEUVCut;
        // Both revisions offer the same four modes and start in spot reflectance.
        d.setModes({kKVDeviceModeSpotReflectance->chars, kKVDeviceModeScanningReflectance->chars,
                    kKVDeviceModeSpotEmission->chars, kKVDeviceModeSpotAmbientLight->chars});
        d.setMode(kKVDeviceModeSpotReflectance->chars);
        setString(in, kKVDeviceHardwareRevision->chars, uvCut ? "E" : "D");
        // Illumination mode "0" for the filtered revision E, "1" for revision D.
        setString(in, kKVDeviceAttributeIlluminationMode->chars, uvCut ? "0" : "1");
        setString(in, kKVDeviceAttributeCalibratesOnButtonPress->chars, kKVDeviceFalse->chars);
        setString(in, kKVDeviceVireoAttributeOnMeasurementSuccessNoLedIndication->chars, kKVDeviceFalse->chars);
        setString(in, kKVDeviceVireoAttributeRecognition->chars, kKVDeviceVireoRecognitionAdvanced->chars);
        setString(in, kKVDeviceVireoAttributeScanningDirection->chars, "1");
        // The UV-cut filter and the indicator LED are reported only on revision E; ambient light
        // is reported on both revisions.
        d.setAttribute(kKVDeviceAttributeFeatures->chars,
                       features({{kKVDeviceVireoFeatureHasUVCutFilter->chars, uvCut},
                                 {kKVDeviceVireoFeatureHasZebraRulerSensor->chars, false},
                                 {kKVDeviceVireoFeatureHasIndicatorLed->chars, uvCut},
                                 {kKVDeviceVireoFeatureHasAmbientLight->chars, true},
                                 {kKVDeviceVireoFeatureHasLowResolution->chars, false},
                                 {kKVDeviceVireoFeatureHasUVLed->chars, false},
                                 {kKVDeviceVireoFeatureHasWavelengthLed->chars, false}}));
    }

    std::vector<const char*> reflectanceConditions(const Instrument& in) const override
    {
        // The filtered revision measures only M2; revision D gets the base family's conditions.
        if (in.variant == kKVSimVireoGen2RevisionEUVCut)
            return {kKVDeviceIlluminationM2->chars};
        return SimFamily::reflectanceConditions(in);
    }
};

} // namespace

const SimFamily& vireoGen2Family()
{
    static const auto* family = new SimVireoGen2; // never destroyed, like the library
    return *family;
}

} // namespace kvsim
