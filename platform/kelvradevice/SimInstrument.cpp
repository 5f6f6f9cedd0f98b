// The helpers of the simulated instruments: their attributes and the readings they return.

#include "SimFamily.h"

#include <cstdio>

namespace kvsim {

namespace {

// The illuminance of the room, for the ambient-light mode.
constexpr double kAmbientLux = 480.0;

// Builds one colour's attribute dictionary: the chart reader's extra pairs first, then the
// illumination when one is given, then illuminant D50 and observer 2 for colorimetric values. The
// counts makeString hands out here are released once the dictionary is built.
const KVDictionaryObject* colorAttributes(const char* illumination, bool colorimetric, const ExtraAttributes& extra)
{
    std::vector<KVDictionaryObject::Entry> entries;
    for (const auto& e : extra)
        entries.emplace_back(kvlib::makeString(e.first), kvlib::makeString(e.second));
    if (illumination)
        entries.emplace_back(kvlib::makeString(kKVDeviceAttributeIllumination->chars), kvlib::makeString(illumination));
    if (colorimetric) {
        entries.emplace_back(kvlib::makeString(kKVDeviceColorAttributeIlluminant->chars), kvlib::makeString("D50"));
        entries.emplace_back(kvlib::makeString(kKVDeviceColorAttributeObserver->chars), kvlib::makeString("2"));
    }
    auto* d = new KVDictionaryObject(entries);
    for (const auto& e : entries) {
        kvlib::release(e.first);
        kvlib::release(e.second);
    }
    return d;
}

const KVObjectBase* makeColor(const char* space, std::vector<double> values, bool spectral,
                              const char* illumination, const ExtraAttributes& extra = {})
{
    auto* c = new KVMeasurementColorObject;
    c->colorSpace = kvlib::makeString(space);
    c->values = std::move(values);
    // Only spectra carry a wavelength range, and below they get no illuminant or observer, which
    // belong to the computed values alone.
    if (spectral) {
        c->start = kStartWavelength;
        c->end = kEndWavelength;
        c->interval = kInterval;
    }
    c->attributes = colorAttributes(illumination, !spectral, extra);
    return c;
}

std::vector<double> yxy(const Tristimulus& t)
{
    const double sum = t.X + t.Y + t.Z;
    const Tristimulus w = whitePoint();
    const double ws = w.X + w.Y + w.Z;
    // A black sample (X + Y + Z = 0) takes the white point's chromaticity instead of dividing by
    // zero; X = Y = Z = 10 gives x = y = 1/3.
    const double x = sum > 0 ? t.X / sum : w.X / ws;
    const double y = sum > 0 ? t.Y / sum : w.Y / ws;
    return {y, x, t.Y}; // in the order of the name "yxY"
}

} // namespace

std::string decimal(double value)
{
    char text[64];
    // %f keeps six decimals: 12.5 becomes 12.500000.
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

void setString(Instrument& in, const std::string& key, const std::string& value)
{
    in.device->setAttribute(key, kvlib::makeString(value));
}

std::string sensorPosition(const Instrument& in)
{
    // The ambient head reports its own position whether or not the instrument is on the plate.
    if (in.head == kKVSimHeadAmbient)
        return kKVDeviceSensorPositionAmbient->chars;
    return in.onPlate ? kKVDeviceSensorPositionWhiteTile->chars : kKVDeviceSensorPositionSubstrate->chars;
}

const KVDictionaryObject* features(const std::vector<std::pair<const char*, bool>>& values)
{
    std::vector<KVDictionaryObject::Entry> entries;
    for (const auto& v : values)
        entries.emplace_back(kvlib::makeString(v.first), new KVNumberObject(v.second ? 1 : 0, v.second ? 1.0 : 0.0, false));
    auto* d = new KVDictionaryObject(entries);
    for (const auto& e : entries) {
        kvlib::release(e.first);
        kvlib::release(e.second);
    }
    return d;
}

const KVMeasurementObject* measureOne(const Instrument& in, const Spectrum& reflectance, const ExtraAttributes& extra,
                                      double brightener)
{
    const std::string mode = kvlib::text(in.device->mode);
    std::vector<const KVObjectBase*> colors;
    const char* modeText = kKVDeviceMeasurementModeReflective->chars;

    // Only the emission and ambient modes measure light; every other mode, including one the
    // simulator does not know, reads reflectance.
    if (mode == kKVDeviceModeSpotEmission->chars || mode == kKVDeviceModeSpotAmbientLight->chars) {
        // The light of a D50 source (seen through the sample for emission), absolute units.
        const bool ambient = mode == kKVDeviceModeSpotAmbientLight->chars;
        modeText = ambient ? kKVDeviceMeasurementModeAmbient->chars : kKVDeviceMeasurementModeEmissive->chars;
        Spectrum flat{};
        flat.fill(1.0);
        // Ambient mode sees the D50 source itself (flat factors of 1); emission sees it through
        // the sample, so the sample's reflectance shapes the light. The radiance scales each
        // factor by the white point's Y over 100.
        const Spectrum& seen = ambient ? flat : reflectance;
        const Tristimulus t = spectrumToXYZ(seen);
        std::vector<double> radiance(kSampleCount);
        const Tristimulus w = whitePoint();
        for (int s = 0; s < kSampleCount; ++s)
            radiance[size_t(s)] = seen[size_t(s)] * w.Y / 100.0;
        colors.push_back(makeColor(kKVDeviceColorSpaceSpectral->chars, radiance, true, nullptr));
        colors.push_back(makeColor(kKVDeviceColorSpaceXYZ->chars, {t.X, t.Y, t.Z}, false, nullptr));
        colors.push_back(makeColor(kKVDeviceColorSpaceYxy->chars, yxy(t), false, nullptr));
        // Only ambient readings add an illuminance, the fixed room value of 480 lux.
        if (ambient)
            colors.push_back(makeColor(kKVDeviceColorSpaceLux->chars, {kAmbientLux}, false, nullptr));
    } else {
        // The family decides the conditions; for instance the M3 head of the Vireo 3 yields M3
        // alone.
        const std::vector<const char*> conditions = in.family->reflectanceConditions(in);
        // Samples without optical brighteners read alike under every condition; a brightener
        // adds its fluorescence as far as the condition's light excites it.
        const Spectrum emission = brightenerEmission(brightener);
        std::vector<Spectrum> seen;
        std::vector<Tristimulus> t;
        for (const char* c : conditions) {
            Spectrum r = reflectance;
            const double excitation = brightenerExcitation(c);
            // Each condition gets its own copy of the reflectance with the brightener's emission
            // added in proportion to how strongly that condition's light excites it.
            for (int s = 0; s < kSampleCount; ++s)
                r[size_t(s)] += excitation * emission[size_t(s)];
            seen.push_back(r);
            t.push_back(spectrumToXYZ(r));
        }
        // Colours are grouped by space, not by condition: all spectra, then Lab, XYZ and Yxy, each
        // in condition order, so three conditions give twelve colours.
        for (size_t i = 0; i < conditions.size(); ++i)
            colors.push_back(makeColor(kKVDeviceColorSpaceSpectral->chars, std::vector<double>(seen[i].begin(), seen[i].end()),
                                       true, conditions[i], extra));
        for (size_t i = 0; i < conditions.size(); ++i) {
            const Lab lab = xyzToLab(t[i]);
            colors.push_back(makeColor(kKVDeviceColorSpaceLab->chars, {lab.L, lab.a, lab.b}, false, conditions[i], extra));
        }
        for (size_t i = 0; i < conditions.size(); ++i)
            colors.push_back(makeColor(kKVDeviceColorSpaceXYZ->chars, {t[i].X, t[i].Y, t[i].Z}, false, conditions[i], extra));
        for (size_t i = 0; i < conditions.size(); ++i)
            colors.push_back(makeColor(kKVDeviceColorSpaceYxy->chars, yxy(t[i]), false, conditions[i], extra));
    }

    auto* m = new KVMeasurementObject;
    m->mode = kvlib::makeString(modeText);
    // The array holds the colours; the counts returned by the makeColor calls above are released
    // here, as makeSet does for measurements.
    m->colors = new KVArrayObject(colors);
    for (const KVObjectBase* c : colors)
        kvlib::release(c);
    return m;
}

const KVMeasurementSetObject* makeSet(const std::vector<const KVMeasurementObject*>& measurements)
{
    // Takes over the callers' counts: each measurement's count is released once the set holds it,
    // so measureOne's results can go straight in, as SimFamily::measure passes them.
    auto* set = new KVMeasurementSetObject(measurements);
    for (const KVMeasurementObject* m : measurements)
        kvlib::release(m);
    return set;
}

} // namespace kvsim
