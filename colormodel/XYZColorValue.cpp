/*
 * Holds a CIE XYZ colour and turns it into Lab or a screen colour. convertTo starts from the
 * library's D50, 2 degree Lab definition and replaces its illuminant and observer with the
 * requested ones. setDisplayRGB picks a path by light mode: a surface colour goes through
 * convertTo and Lab's own display colour, and a light source goes through emissiveToScreen, which
 * converts against the shared white point with the cached sRGB definition. Every failure is
 * reported through LogStream under this class's name, and the screen colour falls back to opaque
 * white.
 */
#include "XYZColorValue.h"

#include "LabColorValue.h"
#include "LibraryCache.h"

#include "LogStream.h"
#include "ProfilesDirectory.h"

#include <cmath>

namespace KVCT {

namespace {

void report(int line, const QString& text)
{
    LogStream::reportError(QStringLiteral("XYZColorValue"), line, text);
}

// The screen colour of an XYZ value that cannot be shown.
const QColor& failureColor()
{
    // Made on first use; every failed setDisplayRGB hands out this same opaque white.
    static const QColor* white = new QColor(QColor::fromRgba(0xffffffff));
    return *white;
}

} // namespace

XYZColorValue::XYZColorValue()
    : ColorValue(XYZ)
{
    coordinates() = {0.0, 0.0, 0.0};
}

XYZColorValue::XYZColorValue(const XYZColorValue& other)
    : ColorValue(other)
    , m_lightMode(other.m_lightMode)
{
}

const XYZColorValue& XYZColorValue::whitePoint()
{
    // The lambda runs once, on the first call, and C++ static initialisation makes that single run
    // hold even when several threads call at once.
    static const XYZColorValue* white = [] {
        auto* value = new XYZColorValue;
        value->setCoordinates({95.0, 100.0, 108.9});
        value->setLightMode(LightSource);
        return value;
    }();
    return *white;
}

double XYZColorValue::X() const
{
    // checkCoordinates refuses negative values, so -10000.0 cannot be confused with a stored
    // coordinate; the same holds for Y() and Z().
    return coordinates().size() > 0 ? coordinates().at(0) : -10000.0;
}

double XYZColorValue::Y() const
{
    return coordinates().size() > 1 ? coordinates().at(1) : -10000.0;
}

double XYZColorValue::Z() const
{
    return coordinates().size() > 2 ? coordinates().at(2) : -10000.0;
}

bool XYZColorValue::convertTo(LabColorValue& out, int illuminant, int observer)
{
    int status = 0;
    // Only a base definition: its illuminant and observer are replaced below before any
    // conversion.
    KVColorSpaceDefinitionRef definition = KVCreateD502degLabColorSpaceDefinition(&status);
    if (!definition) {
        report(216, QStringLiteral("XYZColorValue::convertTo(): KVCreateD502degLabColorSpaceDefinition() failed."));
        return false;
    }
    KVIlluminantRef standard = KVIlluminantCreateForStandard(illuminant, &status);
    // A non-null illuminant that comes with a bad status still counts as a failure and is
    // released.
    if (!standard || status != kKVStatusOk) {
        KVIlluminantRelease(standard);
        KVColorSpaceDefinitionRelease(definition);
        report(223, QStringLiteral("XYZColorValue::convertTo(): KVIlluminantCreateForStandard() failed."));
        return false;
    }
    // Used for the steps after both references exist, so that each exit releases both of them.
    const auto fail = [&](int line, const QString& text) {
        KVIlluminantRelease(standard);
        KVColorSpaceDefinitionRelease(definition);
        report(line, text);
        return false;
    };
    KVSetColorSpaceDefinitionIlluminant(definition, standard, &status);
    if (status != kKVStatusOk)
        return fail(230, QStringLiteral("XYZColorValue::convertTo(): KVSetColorSpaceDefinitionIlluminant() failed."));
    KVSetColorSpaceDefinitionObserverCurve(definition, observer, &status);
    if (status != kKVStatusOk)
        return fail(237, QStringLiteral("XYZColorValue::convertTo(): KVSetColorSpaceDefinitionObserverCurve() failed."));
    // The result is released even when it comes back non-null with a bad status.
    KVColorRef result = KVConvertColorWithColorSpaceDefinition(kvUpdate(), definition, &status);
    if (!result || status != kKVStatusOk) {
        KVColorRelease(result);
        return fail(244, QStringLiteral("XYZColorValue::convertTo(): KVConvertColorWithColorSpaceDefinition() failed."));
    }
    // The result is released only after out has been set from it.
    out.setFromColorRef(result);
    KVColorRelease(result);
    KVIlluminantRelease(standard);
    KVColorSpaceDefinitionRelease(definition);
    return true;
}

QString XYZColorValue::toString() const
{
    // A missing coordinate prints as -10000.
    return QStringLiteral("X : %1\t Y : %2\t Z : %3\n").arg(X()).arg(Y()).arg(Z());
}

QString XYZColorValue::profilePath() const
{
    return ProfilesDirectory::instance()->xyzProfile();
}

bool XYZColorValue::setDisplayRGB(int display, QColor& rgb)
{
    bool shown = false;
    if (m_lightMode == Surface) {
        LabColorValue lab;
        // A surface colour shows as its Lab value, so a failed Lab conversion also fails the
        // screen colour.
        if (convertTo(lab, 1, 0)) {
            rgb = lab.displayRGB(display);
            shown = true;
        }
    } else if (m_lightMode == LightSource) {
        shown = emissiveToScreen(rgb);
    } else {
        // setLightMode takes any int, so a mode other than 0 or 1 ends up here.
        report(547, QStringLiteral("XYZColorValue::setDisplayRGB(): unsupported method."));
    }
    // Every failed path, including an unsupported mode, leaves the caller with white rather than a
    // stale colour.
    if (!shown)
        rgb = failureColor();
    return shown;
}

bool XYZColorValue::emissiveToScreen(QColor& rgb)
{
    const XYZColorValue& white = whitePoint();
    int status = 0;
    KVColorRef xyzRef = kvUpdate();
    KVColorSetWhitePoint(xyzRef, white.X(), white.Y(), white.Z(), &status);
    if (status != kKVStatusOk) {
        report(456, QStringLiteral("KVColorSetWhitePoint() failed. error = %1.").arg(status));
        return false;
    }
    KVColorSetEmmisive(xyzRef, 1, &status);
    if (status != kKVStatusOk) {
        report(462, QStringLiteral("KVColorSetEmmisive() failed. error = %1.").arg(status));
        return false;
    }
    // The cached definition is not released here, unlike the Lab definition that convertTo
    // creates.
    KVColorSpaceDefinitionRef srgb = LibraryCache::srgbDefinition(&status);
    if (!srgb) {
        report(469, QStringLiteral("KVCreate_sRGB_ColorSpaceDefinition() failed."));
        return false;
    }
    KVColorRef result = KVConvertColorWithColorSpaceDefinition(xyzRef, srgb, &status);
    if (!result || status != kKVStatusOk) {
        KVColorRelease(result);
        report(476, QStringLiteral("Error calling KVConvertColorWithColorSpaceDefinition(xyzRef, sRGBDef, &kvStatus):%1")
                        .arg(status));
        return false;
    }
    double channels[3] = {0.0, 0.0, 0.0};
    // The result is released before its status is checked, so it is released on both paths.
    KVColorGetCoordinates(result, channels, 3, &status);
    KVColorRelease(result);
    if (status != kKVStatusOk) {
        report(484, QStringLiteral("KVColorGetCoordinates() failed. error = %1.").arg(status));
        return false;
    }
    // The alpha is always 255: a shown colour is opaque.
    rgb.setRgb(screenChannel(channels[0]), screenChannel(channels[1]), screenChannel(channels[2]), 255);
    return true;
}

bool XYZColorValue::convertWithTransform(KVTransformRef, ColorValue&)
{
    // XYZ has no transform path; out is left untouched.
    return false;
}

bool XYZColorValue::checkColorSpace(int colorSpace) const
{
    if (colorSpace == XYZ)
        return true;
    report(619, QStringLiteral("XYZColorValue::checkColorSpace(): KVColorRef must be XYZ (found colorspace=%1).")
                    .arg(colorSpace));
    return false;
}

bool XYZColorValue::checkCoordinates(const QVector<double>& coords) const
{
    // Only this failure is reported; bad values below are refused silently.
    if (coords.size() != 3) {
        report(117, QStringLiteral("XYZColorValue: Expected 3 coordinates, got %1.").arg(coords.size()));
        return false;
    }
    for (double v : coords) {
        // The negated comparison also refuses NaN, which fails every comparison. For example, (95,
        // -1, 108) is refused at its second value.
        if (!(v >= 0.0) || !std::isfinite(v))
            return false;
    }
    return true;
}

} // namespace KVCT
