#pragma once
// The controller of the Vireo 3 handheld spectrophotometers (identifier kKVDeviceIdentifierVireo3),
// the one the colour picker page drives. Adds the variant and model queries, the model
// constraint, the launch error check, the indicator LED and the precision calibration notice.

#include "VireoDeviceController.h"

namespace KelvraDevice {

class Vireo3DeviceController : public VireoDeviceController
{
    Q_DECLARE_TR_FUNCTIONS(Vireo3DeviceController)

public:
    Vireo3DeviceController();

    // 0 without a device or device type, 1 the standard variant, 2 the PLUS variant.
    int vireo3Variant();
    bool isPlusModel();
    // The model number of the name table: 0 "Vireo 3", 1 "Vireo 3 PLUS", 2 "Vireo 3 PLUS M3".
    int modelType();
    bool hasAmbientHead();
    // Which variant is accepted: -1 any, 0 the standard one, 1 the PLUS one (2 counts as 1);
    // other values are ignored. An instrument of another variant is treated as lost.
    void setModelConstraint(int constraint);
    int modelConstraint() const { return m_modelConstraint; }

    int measurementCondition() override;
    bool hasPlusHandheldFeatures() override;
    bool canMeasureAmbientLight() override;
    void setIndicatorLed(int led) override;
    // Clears the calibration: with clear the instrument's calibration is reset as well.
    virtual void resetCalibration(bool clear);

protected:
    void onMeasure(const Command& command, const std::vector<Measurement>& measurements, int errorCode) override;
    void onListenerAddedWhileReady(IDeviceControllerListener* listener) override;
    void onDeviceReady() override;
    void onAttributesChanged(std::map<std::string, std::string> changed) override;
    bool handleCommandResponse(const CommandResponse& response) override;
    // An instrument turned away by the model constraint stays away while it does not match.
    bool acceptsDevice() override;

private:
    // Whether the followed instrument's variant is one the constraint accepts.
    bool matchesModelConstraint();

    int m_modelConstraint = -1;
    // The path of the instrument last turned away by the model constraint.
    std::string m_rejectedPath;
};

} // namespace KelvraDevice
