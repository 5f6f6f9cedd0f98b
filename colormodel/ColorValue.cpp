/*
 * Base colour value. It keeps coordinates in m_coordinates and a library colour in m_colorRef.
 * kvUpdate() builds the library colour from the coordinates, and update() reads a library colour
 * back into them. Display colours are cached per screen in m_displayRGBs, and that cache is
 * cleared whenever the coordinates change. Screen transforms are cached process-wide by screen and
 * colour space, and every screen conversion writes into one shared RgbColorValue. factory()
 * creates or copies the concrete class that matches a colour-space number.
 */
#include "ColorValue.h"

#include "MeasurementRep.h"

#include "CmykColorValue.h"
#include "EightColorValue.h"
#include "FiveColorValue.h"
#include "LabColorValue.h"
#include "LibraryCache.h"
#include "LchColorValue.h"
#include "Patch.h"
#include "RgbColorValue.h"
#include "SevenColorValue.h"
#include "SixColorValue.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include "ApplicationPaths.h"
#include "LogStream.h"
#include "ProfilesDirectory.h"

#include <QGuiApplication>
#include <QMap>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace KVCT {

namespace {

void report(int line, const QString& text)
{
    LogStream::reportError(QStringLiteral("ColorValue"), line, text);
}

// One transform per screen and colour space (key screen * 1000 + colour space), created on
// first use and never released. Held through a pointer so that it outlives every static
// destructor.
QMap<int, KVTransformRef>& displayTransforms()
{
    // Allocated on the heap and never deleted, so the map is still usable during static
    // destruction.
    static auto* transforms = new QMap<int, KVTransformRef>;
    return *transforms;
}

// The value every screen conversion writes into.
RgbColorValue& displayScratch()
{
    static auto* scratch = new RgbColorValue;
    return *scratch;
}

int activeScreenNumber()
{
    // Without a GUI application there are no screens, so screen 0 is used.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    QScreen* screen = nullptr;
    if (QWindow* window = QGuiApplication::focusWindow())
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The screen's position in the application's screen list; a screen not in the list falls back
    // to 0.
    const int index = QGuiApplication::screens().indexOf(screen);
    return index < 0 ? 0 : index;
}

const char16_t* utf16(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

// With no source, a default value is made. With a source, the source is copied only if it really
// is a T; any other class gives null, which factoryHelper reports.
template <class T>
ColorValue* create(const ColorValue* source)
{
    if (!source)
        return new T;
    const T* typed = dynamic_cast<const T*>(source);
    return typed ? new T(*typed) : nullptr;
}

} // namespace

// update() runs first. The colour space is set afterwards so that the None which update() writes,
// when there is no library colour, does not override the given space.
ColorValue::ColorValue(int colorSpace)
{
    update();
    m_colorSpace = colorSpace;
}

// Copies the coordinates, colour space and display cache only. The library colour and patch are
// not copied; the copy builds its own library colour on its next kvUpdate().
ColorValue::ColorValue(const ColorValue& other)
    : QObject()
    , m_displayRGBs(other.m_displayRGBs)
    , m_coordinates(other.m_coordinates)
    , m_colorSpace(other.m_colorSpace)
{
}

ColorValue::~ColorValue()
{
    KVColorRelease(m_colorRef);
}

// Releases this value's own library colour and drops its patch, so nothing is shared with `other`.
void ColorValue::assignFrom(const ColorValue& other)
{
    if (&other == this)
        return;
    KVColorRelease(m_colorRef);
    m_colorRef = nullptr;
    m_patch = nullptr;
    m_displayRGBs = other.m_displayRGBs;
    m_coordinates = other.m_coordinates;
    m_colorSpace = other.m_colorSpace;
}

ColorValue* ColorValue::factoryHelper(int colorSpace, const ColorValue* source)
{
    ColorValue* value = nullptr;
    switch (colorSpace) {
    case XYZ: value = create<XYZColorValue>(source); break;
    case Lab: value = create<LabColorValue>(source); break;
    case Yxy: value = create<YxyColorValue>(source); break;
    case RGB: value = create<RgbColorValue>(source); break;
    case CMYK: value = create<CmykColorValue>(source); break;
    case Spectral: value = create<SpectralColorValue>(source); break;
    case FiveColor: value = create<FiveColorValue>(source); break;
    case SixColor: value = create<SixColorValue>(source); break;
    case SevenColor: value = create<SevenColorValue>(source); break;
    case EightColor: value = create<EightColorValue>(source); break;
    case LCh: value = create<LchColorValue>(source); break;
    default: break;
    }
    if (!value)
        report(682, QStringLiteral("ColorValue::factoryHelper(): Create class failed for colorspace %1.")
                        .arg(colorSpace));
    return value;
}

ColorValue* ColorValue::factory(int colorSpace)
{
    return factoryHelper(colorSpace, nullptr);
}

ColorValue* ColorValue::factory(const ColorValue& source)
{
    return factoryHelper(source.m_colorSpace, &source);
}

void ColorValue::setFromMeasurement(const KelvraDevice::MeasurementRep& rep)
{
    takeMeasurement(rep);
}

// On success, `out` owns the result through takeFromColorRef. On failure, the result is released
// and `out` is left unchanged.
bool ColorValue::transformInto(KVTransformRef transform, KVColorRef source, ColorValue& out, int* status)
{
    int code = 0;
    KVColorRef result = KVTransformDoTransform(transform, source, &code);
    if (status)
        *status = code;
    if (!result || code != kKVStatusOk) {
        KVColorRelease(result);
        return false;
    }
    out.takeFromColorRef(result);
    return true;
}

bool ColorValue::takeMeasurement(const KelvraDevice::MeasurementRep& rep)
{
    const std::vector<double> values = rep.values();
    return setCoordinates(QVector<double>(values.begin(), values.end()));
}

QVector<double>& ColorValue::coordinates()
{
    return m_coordinates;
}

// checkCoordinates is virtual, so each class applies its own count and range rules. A rejected
// vector leaves the coordinates unchanged. The library colour is not touched here; kvUpdate()
// rebuilds it later.
bool ColorValue::setCoordinates(const QVector<double>& coords)
{
    if (!checkCoordinates(coords))
        return false;
    // Into the coordinates' own storage when the count stays (no new storage, no shared one
    // given up).
    if (m_coordinates.size() == coords.size())
        std::copy(coords.constBegin(), coords.constEnd(), m_coordinates.begin());
    else
        m_coordinates = coords;
    // Cached screen colours belong to the old coordinates.
    clearDisplayCache();
    return true;
}

// `out` must not be null. It receives null whenever this is not a spectral value.
bool ColorValue::asSpectral(SpectralColorValue** out)
{
    *out = dynamic_cast<SpectralColorValue*>(this);
    return *out != nullptr;
}

bool ColorValue::hasCoordinates() const
{
    return !m_coordinates.isEmpty();
}

QString ColorValue::toString() const
{
    return QStringLiteral("<Not yet implemented>");
}

// Every coordinate difference must be strictly below the tolerance. With tolerance 0.5, a
// difference of exactly 0.5 fails, and NaN always fails.
bool ColorValue::withinTolerance(const ColorValue& other, double tolerance) const
{
    const QVector<double>& theirs = other.coordinates();
    if (m_colorSpace != other.m_colorSpace || m_coordinates.size() != theirs.size()) {
        report(950, QStringLiteral("ColorValue::withinTolerance(): Attempted to compare incompatible "
                                   "ColorValues (colorspace1=%1, colorspace2=%2) (size1=%3, size2=%4).")
                        .arg(m_colorSpace)
                        .arg(other.m_colorSpace)
                        .arg(m_coordinates.size())
                        .arg(theirs.size()));
        return false;
    }
    for (int i = 0; i < m_coordinates.size(); ++i) {
        if (!(std::fabs(m_coordinates.at(i) - theirs.at(i)) < tolerance))
            return false;
    }
    return true;
}

bool ColorValue::isWhite() const
{
    return false;
}

// Compares up to the library colour's coordinate count, truncating to four decimals. For example,
// 12.34567 and 12.34561 both become 123456 and compare equal. Extra coordinates held here are
// ignored.
bool ColorValue::isSameAs(KVColorRef ref) const
{
    if (ref && !checkColorSpace(ref))
        return false;
    int status = 0;
    const int count = KVColorGetNumberOfCoordinates(ref, &status);
    if (status != kKVStatusOk || count < 0)
        return false;
    QVector<double> theirs(count, 0.0);
    if (count > 0) {
        KVColorGetCoordinates(ref, theirs.data(), count, &status);
        if (status != kKVStatusOk)
            return false;
    }
    // Fewer coordinates here than in `ref` means they cannot match.
    if (m_coordinates.size() < count)
        return false;
    for (int i = 0; i < count; ++i) {
        if (std::trunc(m_coordinates.at(i) * 10000.0) != std::trunc(theirs.at(i) * 10000.0))
            return false;
    }
    return true;
}

bool ColorValue::convertToSrgb(RgbColorValue& out)
{
    int status = 0;
    KVColorSpaceDefinitionRef srgb = LibraryCache::srgbDefinition(&status);
    // kvUpdate() rebuilds the library colour first, so the conversion sees the current
    // coordinates.
    KVColorRef converted = KVConvertColorWithColorSpaceDefinition(kvUpdate(), srgb, &status);
    if (!converted || status != kKVStatusOk) {
        KVColorRelease(converted);
        // On failure, `out` gets black rather than keeping stale values.
        out.setCoordinates(threeZeros());
        report(1052, QStringLiteral("ColorValue::convertToSrgb(): KVConvertColorWithColorSpaceDefinition() "
                                    "failed. Error=%1.")
                         .arg(status));
        return false;
    }
    out.takeFromColorRef(converted);
    return true;
}

bool ColorValue::setDisplayRGB(int display, QColor& rgb)
{
    KVTransformRef transform = transformForDisplay(display);
    RgbColorValue& scratch = displayScratch();
    // The conversion writes into the shared scratch value, and its channels are clamped to 0..255
    // for the opaque QColor.
    if (convertWithTransform(transform, scratch) && scratch.coordinates().size() >= 3) {
        const QVector<double>& channels = scratch.coordinates();
        rgb.setRgb(screenChannel(channels.at(0)), screenChannel(channels.at(1)), screenChannel(channels.at(2)), 255);
        return true;
    }
    report(791, QStringLiteral("setDisplayRGB() failed."));
    return false;
}

const QVector<double>& ColorValue::threeZeros()
{
    static const QVector<double> zeros(3, 0.0);
    return zeros;
}

// Truncates to an int. For example, 254.7 gives 254, 300 gives 255, and -3 or NaN give 0.
int ColorValue::screenChannel(double value)
{
    if (!(value > 0.0))
        return 0;
    return value >= 255.0 ? 255 : int(value);
}

// -1 stands for the screen that is active right now. Only that screen's cached colour is dropped,
// and then it is computed again.
bool ColorValue::refreshDisplayRGB(int display, QColor& rgb)
{
    const int screen = display == -1 ? activeScreenNumber() : display;
    for (int i = 0; i < m_displayRGBs.size(); ++i) {
        if (m_displayRGBs.at(i).first == screen) {
            m_displayRGBs.remove(i);
            break;
        }
    }
    rgb = displayRGB(screen);
    return true;
}

// Brings the coordinates in line with the library colour. With no library colour, the value
// becomes None with no coordinates. A failed colour-space read sets None but keeps the
// coordinates. A failed count or coordinate read changes nothing.
void ColorValue::update()
{
    if (!m_colorRef) {
        m_colorSpace = None;
        m_coordinates.clear();
        clearDisplayCache();
        return;
    }
    int status = 0;
    const int colorSpace = KVColorGetColorSpace(m_colorRef, &status);
    if (status != kKVStatusOk) {
        m_colorSpace = None;
        report(199, QStringLiteral("ColorValue::update(): KVColorGetColorSpace() failed. Error=%1.").arg(status));
        return;
    }
    const int count = KVColorGetNumberOfCoordinates(m_colorRef, &status);
    if (status != kKVStatusOk || count < 0) {
        report(206, QStringLiteral("ColorValue::update(): KVColorGetNumberOfCoordinates() failed. Error=%1.")
                        .arg(status));
        return;
    }
    // Read into a buffer of their own first: a failure leaves the coordinates as they were.
    QVarLengthArray<double, 40> coords(count);
    if (count > 0) {
        KVColorGetCoordinates(m_colorRef, coords.data(), count, &status);
        if (status != kKVStatusOk) {
            report(214, QStringLiteral("ColorValue::update(): KVColorGetCoordinates() failed. Error=%1.")
                            .arg(status));
            return;
        }
    }
    m_colorSpace = colorSpace;
    // Into the coordinates' own storage when it has the room (as a conversion's result value,
    // used again and again, has).
    if (m_coordinates.size() != count)
        m_coordinates.resize(count);
    std::copy(coords.constBegin(), coords.constEnd(), m_coordinates.begin());
    clearDisplayCache();
}

KVColorRef ColorValue::kvUpdate()
{
    // The emissive flag is carried over from the colour being replaced. It stays 0 if there was
    // none or the read fails.
    int emissive = 0;
    if (m_colorRef) {
        int status = 0;
        emissive = KVColorGetEmmisive(m_colorRef, &status);
        if (status != kKVStatusOk)
            emissive = 0;
        KVColorRelease(m_colorRef);
        m_colorRef = nullptr;
    }
    int status = 0;
    QVector<double> made;
    const QVector<double>& coords = libraryCoordinates(made);
    // On failure, m_colorRef stays null and null is returned.
    KVColorRef created = KVColorCreate(coords.constData(), coords.size(), m_colorSpace, 0, &status);
    if (created && status == kKVStatusOk) {
        KVColorSetEmmisive(created, emissive, nullptr);
        m_colorRef = created;
    } else {
        KVColorRelease(created);
        report(255, QStringLiteral("ColorValue::kvUpdate(): KVColorCreate() failed. Error=%1.").arg(status));
    }
    // A freshly built library colour is registered with the value's patch, if it has one.
    if (m_patch && m_colorRef)
        m_patch->location.addLocation(m_colorRef);
    return m_colorRef;
}

void ColorValue::setColorRef(KVColorRef ref)
{
    // Copy before releasing: `ref` may be this value's own colour, as kvUpdate() returns it.
    KVColorRef copy = nullptr;
    if (ref) {
        int status = 0;
        // A failed copy leaves null, so update() then resets the value to None with no
        // coordinates.
        copy = KVColorCopy(ref, &status);
        if (status != kKVStatusOk) {
            KVColorRelease(copy);
            copy = nullptr;
        }
    }
    KVColorRelease(m_colorRef);
    m_colorRef = copy;
    m_patch = nullptr;
    update();
}

// Takes ownership of `owned` without copying it. The class's colour-space check runs only after
// update(), so a colour of the wrong space is still taken in, but it is reported.
void ColorValue::takeFromColorRef(KVColorRef owned)
{
    KVColorRelease(m_colorRef);
    m_colorRef = owned;
    m_patch = nullptr;
    update();
    checkColorSpace(owned);
}

bool ColorValue::checkColorSpace(KVColorRef ref) const
{
    // A null colour passes the check.
    if (!ref)
        return true;
    int status = 0;
    const int colorSpace = KVColorGetColorSpace(ref, &status);
    if (status != kKVStatusOk) {
        report(816, QStringLiteral("ColorValue::checkColorSpace(): KVColorGetColorSpace() failed. Error=%1.")
                        .arg(status));
        return false;
    }
    return checkColorSpace(colorSpace);
}

void ColorValue::setFromColorRef(KVColorRef ref)
{
    setColorRef(ref);
    checkColorSpace(ref);
}

// Sets the flag on the existing library colour. Without one, a library colour is first built from
// the coordinates, and if that fails the flag is silently not set.
void ColorValue::setEmissive(bool emissive)
{
    if (m_colorRef) {
        KVColorSetEmmisive(m_colorRef, emissive ? 1 : 0, nullptr);
        return;
    }
    int status = 0;
    QVector<double> made;
    const QVector<double>& coords = libraryCoordinates(made);
    KVColorRef created = KVColorCreate(coords.constData(), coords.size(), m_colorSpace, 0, &status);
    if (created && status == kKVStatusOk) {
        KVColorSetEmmisive(created, emissive ? 1 : 0, nullptr);
        m_colorRef = created;
    } else {
        KVColorRelease(created);
    }
}

void ColorValue::clearDisplayCache()
{
    if (!m_displayRGBs.isEmpty())
        m_displayRGBs.clear();
}

QColor* ColorValue::cachedDisplayRGB(int screen)
{
    for (QPair<int, QColor>& entry : m_displayRGBs) {
        if (entry.first == screen)
            return &entry.second;
    }
    return nullptr;
}

// The returned reference points into the cache and lasts only until the cache next changes. A
// failed conversion still caches the opaque black starting colour for that screen.
QColor& ColorValue::displayRGB(int display)
{
    const int screen = display == -1 ? activeScreenNumber() : display;
    if (QColor* cached = cachedDisplayRGB(screen))
        return *cached;
    QColor rgb = QColor::fromRgba(0xff000000);
    if (!setDisplayRGB(screen, rgb))
        report(717, QStringLiteral("ColorValue::displayRGB(): setDisplayRGB() failed. ColorSpace=%1, Display=%2")
                        .arg(m_colorSpace)
                        .arg(screen));
    // setDisplayRGB() may have filled the cache itself.
    if (QColor* cached = cachedDisplayRGB(screen)) {
        *cached = rgb;
        return *cached;
    }
    m_displayRGBs.append(qMakePair(screen, rgb));
    return m_displayRGBs.last().second;
}

KVTransformRef ColorValue::transformForDisplay(int display)
{
    // For example, screen 1 with CMYK (9) gives key 1009.
    const int key = display * 1000 + m_colorSpace;
    QMap<int, KVTransformRef>& transforms = displayTransforms();
    const auto cached = transforms.constFind(key);
    if (cached != transforms.constEnd())
        return cached.value();

    // A screen with no display profile falls back to the sRGB profile.
    QString destination = displayProfilePath(display);
    if (destination.isEmpty())
        destination = ProfilesDirectory::instance()->srgbProfile();
    const QString source = profilePath();
    int status = 0;
    KVTransformRef transform =
        KVTransformCreateHandleFromTwoProfiles(utf16(source), utf16(destination), 3, &status);
    // A failed transform is cached too, so later calls return it without trying to create it
    // again.
    transforms.insert(key, transform);
    if (!transform || status != kKVStatusOk)
        report(1116, QStringLiteral("KVTransformCreateHandleFromTwoProfiles() failed. Error=%1.").arg(status));
    return transform;
}

} // namespace KVCT
