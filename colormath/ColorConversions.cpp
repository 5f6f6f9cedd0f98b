/*
 * Runs every colour conversion of the picker through transforms made from pairs of profile paths
 * and kept in a cache until a setter changes a path, which also clears the ink limit and the list
 * of reported failures. Conversions share convert(), which asks transform() for a cached or new
 * handle. The printer round trip goes through closestMatch(), which wraps the printer -> Lab
 * transform as a ClosestMatch::Forward and starts the search from the table's device values.
 * entryValues() combines these for one colour, and prepareEntryValues() runs it once so that the
 * transforms and the ink limit exist before the first entry.
 */
#include "ColorConversions.h"

#include "Tintora.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcConversions, "kv.colorpicker.conversions")

namespace {

const QString& rgbText()
{
    static const QString text = QStringLiteral("RGB");
    return text;
}

const QString& cmykText()
{
    static const QString text = QStringLiteral("CMYK");
    return text;
}

bool samePath(const QString& a, const QString& b)
{
    // Comparing the data pointers first settles copies of the same stored path without comparing
    // characters; different buffers still fall back to comparing the text.
    return a.constData() == b.constData() || a == b;
}

} // namespace

ColorConversions::ColorConversions() = default;

ColorConversions::~ColorConversions()
{
    dropTransforms();
}

void ColorConversions::setLabProfilePath(const QString& path)
{
    if (path == m_labPath)
        return;
    m_labPath = path;
    dropTransforms();
}

void ColorConversions::setDisplayProfilePath(const QString& path)
{
    if (path == m_displayPath)
        return;
    m_displayPath = path;
    dropTransforms();
}

void ColorConversions::setPrinterProfile(const QString& path, const QString& colorSpace)
{
    // The colour space is taken even when the path stays the same: transforms depend only on
    // paths, so they are kept, while the space decides which conversions entryValues() and
    // tableValues() make.
    m_printerColorSpace = colorSpace;
    if (path == m_printerPath)
        return;
    m_printerPath = path;
    dropTransforms();
}

bool ColorConversions::isUsablePath(const QString& path)
{
    // The library takes null-terminated UTF-16, so an embedded null character would cut the path
    // short.
    return !path.isEmpty() && path.size() <= kMaxPathLength && !path.contains(QChar(0));
}

bool ColorConversions::labToScreenRgb(const double lab[3], double rgb[3])
{
    return convert(m_labPath, m_displayPath, lab, 3, kKVColorSpaceLab, rgb, 3);
}

bool ColorConversions::labToDeviceRgb(const double lab[3], double rgb[3])
{
    return convert(m_labPath, deviceRgbProfile(), lab, 3, kKVColorSpaceLab, rgb, 3);
}

bool ColorConversions::labToCmyk(const double lab[3], double cmyk[4])
{
    return convert(m_labPath, m_printerPath, lab, 3, kKVColorSpaceLab, cmyk, 4);
}

bool ColorConversions::cmykToLab(const double cmyk[4], double lab[3])
{
    return convert(m_printerPath, m_labPath, cmyk, 4, kKVColorSpaceCMYK, lab, 3);
}

bool ColorConversions::cmykToScreenRgb(const double cmyk[4], double rgb[3])
{
    return convert(m_printerPath, m_displayPath, cmyk, 4, kKVColorSpaceCMYK, rgb, 3);
}

bool ColorConversions::rgbToLab(const double rgb[3], double lab[3])
{
    return convert(deviceRgbProfile(), m_labPath, rgb, 3, kKVColorSpaceRGB, lab, 3);
}

bool ColorConversions::entryValues(const double lab[3], EntryValues* values, RoundTrip roundTrip)
{
    // Filled locally and copied out only at the end, so `values` stays unchanged on any early
    // false.
    EntryValues v;
    if (!labToScreenRgb(lab, v.displayRgb))
        return false;
    // Exact text match: "CMYK+1" and the like get neither CMYK values nor a round trip, leaving
    // printerLab and gamutDeltaE NaN.
    const bool cmyk = m_printerColorSpace == cmykText();
    if (cmyk && !labToCmyk(lab, v.deviceCmyk))
        return false;
    bool haveDeviceRgb = false;
    if (m_printerColorSpace == rgbText()) {
        haveDeviceRgb = labToDeviceRgb(lab, v.deviceRgb); // a failure leaves 0, 0, 0
    } else {
        // Device RGB goes to the display then: the screen colour computed above.
        std::copy(v.displayRgb, v.displayRgb + 3, v.deviceRgb);
    }
    // The printer's colour from the device values just computed, not from a second Lab -> device.
    if (cmyk || haveDeviceRgb) {
        double* device = cmyk ? v.deviceCmyk : v.deviceRgb;
        if (m_printerValues == PrinterValues::ClosestMatch) {
            ClosestMatch::Result match;
            // When the search fails, the table's device values stay in place and the printer
            // colour stays NaN.
            if (closestMatch(lab, device, &match)) {
                std::copy(match.device, match.device + (cmyk ? 4 : 3), device);
                std::copy(match.lab, match.lab + 3, v.printerLab);
                v.gamutDeltaE = match.deltaE00;
            }
        } else if (roundTrip == RoundTrip::Later) {
            // Nothing more is computed now; the device values in `v` are where a later
            // printerRoundTripFrom() starts.
            v.roundTripPending = true;
        } else {
            printerRoundTripFrom(lab, device, v.printerLab, &v.gamutDeltaE);
        }
    }
    *values = v;
    return true;
}

bool ColorConversions::printerRoundTrip(const double lab[3], double printerLab[3], double* deltaE00)
{
    double device[4];
    return tableValues(lab, device) && printerRoundTripFrom(lab, device, printerLab, deltaE00);
}

bool ColorConversions::tableValues(const double lab[3], double* device)
{
    // A "CMYK" printer gives four values and an "RGB" one three; any other space returns false
    // without a conversion.
    return m_printerColorSpace == cmykText() ? labToCmyk(lab, device)
                                             : m_printerColorSpace == rgbText() && labToDeviceRgb(lab, device);
}

bool ColorConversions::printerRoundTripFrom(const double lab[3], const double* device, double printerLab[3],
                                            double* deltaE00)
{
    ClosestMatch::Result match;
    if (!closestMatch(lab, device, &match))
        return false;
    std::copy(match.lab, match.lab + 3, printerLab);
    *deltaE00 = match.deltaE00;
    return true;
}

bool ColorConversions::printerValuesOf(const double lab[3], double* device)
{
    const bool cmyk = m_printerColorSpace == cmykText();
    // Four places fit both cases: CMYK writes four values, device RGB three.
    double table[4];
    if (!tableValues(lab, table))
        return false;
    if (m_printerValues == PrinterValues::ClosestMatch) {
        ClosestMatch::Result match;
        if (!closestMatch(lab, table, &match))
            return false;
        // All four are copied; for RGB the fourth is the Result's 0, which the copy out below
        // drops.
        std::copy(match.device, match.device + 4, table);
    }
    std::copy(table, table + (cmyk ? 4 : 3), device);
    return true;
}

bool ColorConversions::closestMatch(const double lab[3], const double* start, ClosestMatch::Result* match)
{
    const bool cmyk = m_printerColorSpace == cmykText();
    if (!cmyk && m_printerColorSpace != rgbText())
        return false;
    KVTransformRef forward = transform(m_printerPath, m_labPath);
    if (!forward)
        return false;
    const int space = cmyk ? kKVColorSpaceCMYK : kKVColorSpaceRGB;
    const int count = cmyk ? 4 : 3;
    // The lambda holds the raw handle, which the cache owns, so it stays valid only until
    // dropTransforms() runs on a path change.
    const ClosestMatch::Forward toLab = [forward, space, count](const double* device, double out[3]) {
        int status = kKVStatusOk;
        double buffer[8];
        const int written = KVTransformDoTransformValues(forward, space, device, count, buffer, 8, &status);
        // Only exactly three values count as Lab; the eight-place buffer takes a longer answer
        // without writing past `out`.
        if (status != kKVStatusOk || written != 3)
            return false;
        std::copy(buffer, buffer + 3, out);
        return true;
    };
    // Only CMYK takes an ink limit, and its first use samples the table, so this call can be slow
    // once per profile.
    return cmyk ? ClosestMatch::cmyk(toLab, lab, start, printerInkLimit(), match)
                : ClosestMatch::rgb(toLab, lab, start, match);
}

void ColorConversions::prepareEntryValues()
{
    // A neutral mid grey: the values are thrown away. What matters is the transforms made on the
    // way and, through the round trip with a CMYK printer, the ink limit.
    const double grey[3] = {50.0, 0.0, 0.0};
    EntryValues values;
    if (entryValues(grey, &values) && m_printerColorSpace == cmykText()) {
        double rgb[3];
        // CMYK -> screen is the one transform that entryValues() does not make.
        cmykToScreenRgb(values.deviceCmyk, rgb); // the current colour's printer values on screen
    }
}

double ColorConversions::printerInkLimit()
{
    // A negative value means not sampled since the last path change; dropTransforms() sets it back
    // to -1.
    if (m_inkLimit >= 0.0)
        return m_inkLimit;
    if (m_printerColorSpace != cmykText())
        return 400.0; // not kept: the colour space may change without the path
    m_inkLimit = ClosestMatch::inkLimit([this](const double lab[3], double cmyk[4]) { return labToCmyk(lab, cmyk); });
    return m_inkLimit;
}

const QString& ColorConversions::deviceRgbProfile() const
{
    // Without an RGB printer, labToDeviceRgb() and labToScreenRgb() name the same pair of paths
    // and so share one cached transform.
    return m_printerColorSpace == rgbText() ? m_printerPath : m_displayPath;
}

bool ColorConversions::convert(const QString& source, const QString& destination, const double* in, int inCount,
                               int inSpace, double* out, int outCount)
{
    KVTransformRef t = transform(source, destination);
    if (!t)
        return false;
    int status = kKVStatusOk;
    double buffer[8];
    // The buffer takes up to eight values whatever outCount is; any count other than outCount is a
    // failure and leaves `out` unchanged.
    const int written = KVTransformDoTransformValues(t, inSpace, in, inCount, buffer, 8, &status);
    if (status != kKVStatusOk || written != outCount)
        return false;
    std::copy(buffer, buffer + outCount, out);
    return true;
}

KVTransformRef ColorConversions::transform(const QString& source, const QString& destination)
{
    // A linear search; the pairs come from the three profile paths, so the cache stays small.
    for (const CachedTransform& c : m_cache) {
        if (samePath(c.source, source) && samePath(c.destination, destination) && c.intent == kRenderingIntent)
            return c.transform;
    }
    int status = kKVStatusOk;
    KVTransformRef t = nullptr;
    // An unusable path never reaches the library; the status is set here so that the warning below
    // can name the reason.
    if (isUsablePath(source) && isUsablePath(destination)) {
        // QString keeps its UTF-16 text null-terminated.
        t = KVTransformCreateHandleFromTwoProfiles(reinterpret_cast<const char16_t*>(source.utf16()),
                                                   reinterpret_cast<const char16_t*>(destination.utf16()),
                                                   kRenderingIntent, &status);
    } else {
        status = kKVStatusInvalidArgument;
    }
    // Failures are not cached: each call tries to create the transform again, and only the warning
    // is limited.
    if (!t) {
        // Said once per pair until a path changes: a failing conversion is asked for often.
        const auto pair = std::make_pair(source, destination);
        if (std::find(m_reportedFailures.begin(), m_reportedFailures.end(), pair) == m_reportedFailures.end()) {
            m_reportedFailures.push_back(pair);
            if (status == kKVStatusInvalidArgument)
                qCWarning(lcConversions) << "no transform from" << source << "to" << destination
                                         << "- a path is empty or longer than" << kMaxPathLength << "characters";
            else
                qCWarning(lcConversions) << "no transform from" << source << "to" << destination << ":"
                                         << KVStatusName(status);
        }
        return nullptr;
    }
    ++m_created;
    // The cache owns the handle; dropTransforms() releases it.
    m_cache.push_back(CachedTransform{source, destination, kRenderingIntent, t});
    return t;
}

void ColorConversions::dropTransforms()
{
    // The ink limit is sampled through the Lab and printer profiles, so it is sampled again after
    // any path change.
    m_inkLimit = -1.0;
    for (const CachedTransform& c : m_cache)
        KVTransformRelease(c.transform);
    m_cache.clear();
    // Clearing the reported pairs lets a failure be warned about again once a path changes.
    m_reportedFailures.clear();
}
