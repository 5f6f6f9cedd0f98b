#include "MeasuredColor.h"

#include "ColorSpace.h"
#include "ColorValue.h"
#include "MeasuredColorValue.h"

#include "DeviceException.h"
#include "DeviceKeys.h"
#include "Measurement.h"

#include "LogStream.h"

#include <new>

namespace KVCT {

namespace {

void report(int line, const QString& text)
{
    LogStream::reportError(QStringLiteral("MeasuredColor"), line, text);
}

QString unableToConvert()
{
    return QStringLiteral("MeasuredColor::setMeasuredColorValues: Unable to convert MeasurementRep into MeasureColorValue");
}

} // namespace

int illuminationModeOf(const KelvraDevice::MeasurementRep& rep, const std::string& modeText)
{
    const KelvraDevice::DeviceKeys& keys = KelvraDevice::DeviceKeys::texts();
    if (modeText == keys.kKVDeviceMeasurementModeReflective || modeText == keys.kKVDeviceMeasurementModeOBC) {
        const std::string illumination = rep.attributeForKey(keys.kKVDeviceAttributeIllumination);
        if (illumination == keys.kKVDeviceIlluminationM0)
            return MeasuredColorValue::M0;
        if (illumination == keys.kKVDeviceIlluminationM1)
            return MeasuredColorValue::M1;
        if (illumination == keys.kKVDeviceIlluminationM2)
            return MeasuredColorValue::M2;
        if (illumination == keys.kKVDeviceIlluminationM3)
            return MeasuredColorValue::M3;
        return MeasuredColorValue::NoMode;
    }
    if (modeText == keys.kKVDeviceMeasurementModeEmissive)
        return MeasuredColorValue::Emissive;
    if (modeText == keys.kKVDeviceMeasurementModeAmbient)
        return MeasuredColorValue::Ambient;
    LogStream::reportMessage(QStringLiteral("Unable to create MeasureColorValue from KVD Measurement for illumination mode [%1]")
                                 .arg(QString::fromStdString(modeText)));
    return MeasuredColorValue::NoMode;
}

bool MeasuredColor::find(int mode, MeasuredColorValue** out) const
{
    for (MeasuredColorValue* value : *this) {
        if (value && value->illuminationMode == mode) {
            if (out)
                *out = value;
            return true;
        }
    }
    return false;
}

bool MeasuredColor::setMeasuredColorValues(const KelvraDevice::Measurement& measurement)
{
    try {
        const std::string modeText = measurement.mode();
        // Each representation's colour-space name, read once.
        const std::vector<KelvraDevice::MeasurementRep>& reps = measurement.representations();
        std::vector<std::string> names;
        names.reserve(reps.size());
        for (const KelvraDevice::MeasurementRep& rep : reps)
            names.push_back(rep.colorSpace());
        for (const std::string& name : measurement.colorSpaces()) {
            for (size_t i = 0; i < reps.size(); ++i) {
                if (names[i] == name && !takeRepresentation(reps[i], modeText, name))
                    return false;
            }
        }
    } catch (const KelvraDevice::DeviceException& e) {
        report(248, QStringLiteral("MeasuredColor::setMeasuredColorValues: unreadable measurement (%1)")
                        .arg(QString::fromUtf8(e.what())));
        return false;
    }
    return true;
}

bool MeasuredColor::takeRepresentation(const KelvraDevice::MeasurementRep& rep, const std::string& modeText,
                                       const std::string& colorSpaceName)
{
    const int mode = illuminationModeOf(rep, modeText);
    if (mode == MeasuredColorValue::NoMode)
        return true;

    MeasuredColorValue* element = nullptr;
    if (find(mode, &element)) {
        if (!element->setFromMeasurementRep(rep)) {
            report(271, unableToConvert());
            return false;
        }
    } else {
        element = new (std::nothrow) MeasuredColorValue(mode, nullptr);
        if (!element) {
            report(265, QStringLiteral("MeasuredColor::setMeasuredColorValues: Unable to add MeasureColorValue into MeasureColor"));
            return false;
        }
        if (!element->setFromMeasurementRep(rep)) {
            delete element;
            report(260, unableToConvert());
            return false;
        }
        append(element);
    }

    int space = None;
    ColorValue* value = nullptr;
    if (colorSpaceOfDeviceName(colorSpaceName, &space) && element->colors.find(space, &value))
        value->setEmissive(true);
    return true;
}

} // namespace KVCT
