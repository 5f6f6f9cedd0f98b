/*
 * Turns one instrument measurement into the list's colour values, with one MeasuredColorValue per
 * illumination condition. illuminationModeOf gives each representation its condition.
 * setMeasuredColorValues walks the measurement's colour-space names in order and passes each
 * matching representation to takeRepresentation, which fills the list's element for that condition
 * or appends a new one. spectrumOf reads the representations in the same way but builds only
 * spectral values for the conditions it is asked for, and leaves every list untouched. Device
 * exceptions thrown while reading are caught and reported as an unreadable measurement.
 */
#include "MeasuredColor.h"

#include "ColorSpace.h"
#include "ColorValue.h"
#include "MeasuredColorValue.h"
#include "SpectralColorValue.h"

#include "DeviceException.h"
#include "DeviceKeys.h"
#include "Measurement.h"

#include "LogStream.h"

#include <algorithm>
#include <new>

namespace KVCT {

namespace {

// Every error of this file goes out under the "MeasuredColor" tag, with the caller's number passed
// through unchanged.
void report(int line, const QString& text)
{
    LogStream::reportError(QStringLiteral("MeasuredColor"), line, text);
}

// Shared by setMeasuredColorValues and spectrumOf, so both report the same number and text,
// followed by the exception's own message.
void reportUnreadable(const KelvraDevice::DeviceException& e)
{
    report(248, QStringLiteral("MeasuredColor::setMeasuredColorValues: unreadable measurement (%1)")
                    .arg(QString::fromUtf8(e.what())));
}

// The failure text is shared by several places, and each caller chooses its own number (260 or
// 271).
QString unableToConvert()
{
    return QStringLiteral("MeasuredColor::setMeasuredColorValues: Unable to convert MeasurementRep into MeasureColorValue");
}

} // namespace

// Reflective and OBC measurements take the condition from each representation's illumination
// attribute. Emissive and ambient measurements take it from the mode text alone, whatever the
// attributes say.
int illuminationModeOf(const KelvraDevice::MeasurementRep& rep, const std::string& modeText)
{
    const KelvraDevice::DeviceKeys& keys = KelvraDevice::DeviceKeys::texts();
    if (modeText == keys.kKVDeviceMeasurementModeReflective || modeText == keys.kKVDeviceMeasurementModeOBC) {
        // Compared as the library's strings, without making texts of them (an absent attribute
        // or one that is no string matches none).
        const KVTypeRef illumination = KVMeasurementColorGetAttribute(rep.colorRef(), kKVDeviceAttributeIllumination);
        const KVStringRef conditions[] = {kKVDeviceIlluminationM0, kKVDeviceIlluminationM1, kKVDeviceIlluminationM2,
                                          kKVDeviceIlluminationM3};
        // Relies on M0..M3 being 0..3, so the loop counter also indexes `conditions`. For example,
        // an attribute equal to kKVDeviceIlluminationM2 returns 2.
        for (int mode = MeasuredColorValue::M0; mode <= MeasuredColorValue::M3; ++mode) {
            if (KVEqual(illumination, conditions[mode]))
                return mode;
        }
        // A reflective representation with no known illumination gets NoMode without any notice.
        // Only an unknown mode text, below, logs one.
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

// A linear scan that skips null elements and stops at the first match. If two elements share a
// mode, the later one is never returned.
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

// The names are read once before the loops, because the nested loop below compares each of them
// once per listed colour space.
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
        // The outer loop sets the order of taking: by position in colorSpaces(), then by
        // representation order. For example, colorSpaces {"Lab", "Spectral"} with representations
        // [Spectral, Lab] takes Lab first. A representation whose name is not listed is never
        // taken, and a name listed twice is taken twice.
        for (const std::string& name : measurement.colorSpaces()) {
            for (size_t i = 0; i < reps.size(); ++i) {
                // The first representation that cannot be taken ends the walk. Values added before
                // it stay in the list.
                if (names[i] == name && !takeRepresentation(reps[i], modeText, name))
                    return false;
            }
        }
    } catch (const KelvraDevice::DeviceException& e) {
        // Values taken before the throw stay in the list as well.
        reportUnreadable(e);
        return false;
    }
    return true;
}

std::unique_ptr<SpectralColorValue> MeasuredColor::spectrumOf(const KelvraDevice::Measurement& measurement,
                                                              std::initializer_list<int> modes, int* used)
{
    // The spectrum taken last under each of `modes`, as setMeasuredColorValues() replaces a
    // colour value by the next one of the same space and mode.
    std::vector<std::unique_ptr<SpectralColorValue>> taken(modes.size());
    try {
        const std::string modeText = measurement.mode();
        // The spectral representations in library order are the order setMeasuredColorValues()
        // takes them in; it stops at the first one it cannot take. (The names are compared as
        // the library's strings: no text is made of the others.)
        for (const KelvraDevice::MeasurementRep& rep : measurement.representations()) {
            // Non-spectral representations are skipped by comparing library strings, so no text is
            // made of their names.
            if (!KVEqual(KVMeasurementColorGetColorSpace(rep.colorRef()), kKVDeviceColorSpaceSpectral))
                continue;
            // A representation whose condition is not in `modes` is skipped. NoMode (-1) is taken
            // only if the caller lists it.
            const auto wanted = std::find(modes.begin(), modes.end(), illuminationModeOf(rep, modeText));
            if (wanted == modes.end())
                continue;
            // The slot is the position of the condition in `modes`. If a mode is listed twice,
            // std::find picks its first position.
            std::unique_ptr<SpectralColorValue>& slot = taken[size_t(wanted - modes.begin())];
            std::unique_ptr<ColorValue> value(MeasuredColorValue::colorValueOf(rep, Spectral));
            if (!value) {
                // The numbers follow takeRepresentation: 271 when a spectrum of this condition was
                // already taken (the replacing path), 260 for a first one (the new-element path).
                // The walk then stops, as setMeasuredColorValues does.
                report(slot ? 271 : 260, unableToConvert());
                break;
            }
            // The cast relies on colorValueOf having been asked for Spectral. Resetting the slot
            // deletes any earlier spectrum, so the last one taken under each condition is kept.
            slot.reset(static_cast<SpectralColorValue*>(value.release()));
        }
    } catch (const KelvraDevice::DeviceException& e) {
        // Spectra taken before the throw are still returned below.
        reportUnreadable(e);
    }
    // Slots are checked in the order of `modes`, so the first listed condition that has a spectrum
    // wins. For example, modes {M2, M0} with only an M0 spectrum returns it and sets `used` to 0.
    for (size_t i = 0; i < taken.size(); ++i) {
        if (taken[i]) {
            if (used)
                *used = modes.begin()[i];
            return std::move(taken[i]);
        }
    }
    // Nothing was found, so `used` is left unchanged.
    return nullptr;
}

bool MeasuredColor::takeRepresentation(const KelvraDevice::MeasurementRep& rep, const std::string& modeText,
                                       const std::string& colorSpaceName)
{
    // Representations with no known condition count as taken (true), so they never stop
    // setMeasuredColorValues.
    const int mode = illuminationModeOf(rep, modeText);
    if (mode == MeasuredColorValue::NoMode)
        return true;

    MeasuredColorValue* element = nullptr;
    if (find(mode, &element)) {
        // An existing element takes the representation into its colours. On failure it stays in
        // the list with what it already held.
        if (!element->setFromMeasurementRep(rep)) {
            report(271, unableToConvert());
            return false;
        }
    } else {
        // nothrow lets an allocation failure be reported as 265 rather than thrown past the try
        // block in the caller, which catches only DeviceException. The new element has no patch
        // yet.
        element = new (std::nothrow) MeasuredColorValue(mode, nullptr);
        if (!element) {
            report(265, QStringLiteral("MeasuredColor::setMeasuredColorValues: Unable to add MeasureColorValue into MeasureColor"));
            return false;
        }
        if (!element->setFromMeasurementRep(rep)) {
            // The element is appended only once it holds a value, so a refused first
            // representation leaves no empty element in the list.
            delete element;
            report(260, unableToConvert());
            return false;
        }
        append(element);
    }

    int space = None;
    ColorValue* value = nullptr;
    // The value just stored for this colour space is looked up by space and set emissive. A LUX
    // representation, or a name with no space, finds nothing here and is passed over.
    if (colorSpaceOfDeviceName(colorSpaceName, &space) && element->colors.find(space, &value))
        value->setEmissive(true);
    return true;
}

} // namespace KVCT
