#pragma once
// One colour in one colour space: its colour-space number, its coordinates and the
// colour-science library's colour built from them. The abstract base of every colour value:
// it creates the class for a colour space, compares values, converts to sRGB and caches the
// screen colour per screen. Failures are reported to log channel 0 and answered with a failure
// value (false, null); nothing throws.

#include "ColorSpace.h"

#include "Tintora.h"

namespace KelvraDevice {
class MeasurementRep;
}

#include <QColor>
#include <QObject>
#include <QString>
#include <QVarLengthArray>
#include <QVector>

namespace KVCT {

class Patch;
class RgbColorValue;
class SpectralColorValue;

class ColorValue : public QObject
{
public:
    // A value of `colorSpace` with no coordinates and no library colour.
    explicit ColorValue(int colorSpace);
    // Copies the colour space, the coordinates and the cached screen colours; the copy has no
    // library colour and no patch.
    ColorValue(const ColorValue& other);
    ColorValue& operator=(const ColorValue&) = delete;
    ~ColorValue() override;

    // A new value of the class for `colorSpace`, owned by the caller: default-constructed, or
    // copied from `source`, which must be of that class. Null, with a report, for a colour
    // space without a class or a source of another class.
    static ColorValue* factoryHelper(int colorSpace, const ColorValue* source);
    static ColorValue* factory(int colorSpace);
    static ColorValue* factory(const ColorValue& source);

    // Takes the values of one representation of an instrument measurement. The base stores them
    // through setCoordinates(); a class whose instrument order differs rearranges them.
    virtual void setFromMeasurement(const KelvraDevice::MeasurementRep& rep);
    virtual QVector<double>& coordinates();
    // Stores `coords` when checkCoordinates() accepts them and forgets the screen colours.
    // The library colour follows at the next kvUpdate().
    virtual bool setCoordinates(const QVector<double>& coords);
    virtual bool hasCoordinates() const;
    virtual QString toString() const;
    // Same colour space, same count, and every coordinate closer than `tolerance`. Values of
    // different spaces or counts are reported and never within tolerance.
    virtual bool withinTolerance(const ColorValue& other, double tolerance) const;
    virtual bool isWhite() const;
    // True when `ref` has this value's colour space and its coordinates agree with this
    // value's to four decimals, truncated.
    virtual bool isSameAs(KVColorRef ref) const;
    virtual bool convertToSrgb(RgbColorValue& out);
    // The ICC profile that describes this value's colour space.
    virtual QString profilePath() const = 0;
    // Computes the screen colour for screen `display` into `rgb`.
    virtual bool setDisplayRGB(int display, QColor& rgb);
    // Runs `transform` on this value and gives the result to `out`.
    virtual bool convertWithTransform(KVTransformRef transform, ColorValue& out) = 0;
    // Computes the screen colour anew, replacing the cached one.
    virtual bool refreshDisplayRGB(int display, QColor& rgb);
    // Whether this class holds colours of `colorSpace`; a mismatch is reported.
    virtual bool checkColorSpace(int colorSpace) const = 0;
    // Whether `coords` are valid coordinates of this class; failures are reported.
    virtual bool checkCoordinates(const QVector<double>& coords) const = 0;
    // Reloads colour space and coordinates from the library colour.
    virtual void update();
    // Rebuilds the library colour from the coordinates, keeping its emissive flag, and returns
    // it. The value owns it; it is valid until the next kvUpdate(), setColorRef() or the
    // value's destruction. Null, with a report, when the library refuses the coordinates.
    virtual KVColorRef kvUpdate();

    const QVector<double>& coordinates() const { return m_coordinates; }
    int colorSpace() const { return m_colorSpace; }
    // This value as a spectral one: true with `out` set when it is one, false with `out` null
    // when it is not.
    bool asSpectral(SpectralColorValue** out);

    // Takes a copy of `ref` (none for null) and reloads the value from it; forgets the patch.
    void setColorRef(KVColorRef ref);
    // A null `ref` passes; otherwise its colour space must be this class's.
    bool checkColorSpace(KVColorRef ref) const;
    // setColorRef(), then checkColorSpace(); a mismatch is reported, not returned.
    void setFromColorRef(KVColorRef ref);
    // Marks the library colour as a light source (true) or a surface (false), creating it from
    // the coordinates when there is none yet. kvUpdate() keeps the flag.
    void setEmissive(bool emissive);
    void clearDisplayCache();
    // The screen colour of screen `display` (-1: the screen of the active window, or the
    // primary screen), computed once and cached; opaque black when it cannot be computed.
    // The reference is valid until the cache changes.
    QColor& displayRGB(int display = -1);
    // The process-wide transform from profilePath() to the screen's display profile (sRGB when
    // the screen has none), one per screen and colour space, created on first use and kept,
    // also when its creation failed (then null).
    KVTransformRef transformForDisplay(int display);

    // The patch this value belongs to, borrowed; null by default.
    Patch* patch() const { return m_patch; }
    void setPatch(Patch* patch) { m_patch = patch; }

protected:
    // A screen channel of a value meant as 0..255: clamped to that range first (NaN gives 0),
    // then truncated toward zero.
    static int screenChannel(double value);
    // Three zero coordinates, one shared vector (what a failed conversion leaves in its result).
    static const QVector<double>& threeZeros();
    // Runs `source` through `transform` and gives `out` the result; false (and the library's
    // status in `status`) when the library fails.
    static bool transformInto(KVTransformRef transform, KVColorRef source, ColorValue& out, int* status = nullptr);
    // The measurement's values through setCoordinates(); false when they were refused.
    bool takeMeasurement(const KelvraDevice::MeasurementRep& rep);
    // Makes this value a copy of `other` as the copy constructor does.
    void assignFrom(const ColorValue& other);
    // The coordinates the library colour is made from: the value's own, unless a class keeps
    // them in a form the library does not take; such a class makes them in `made` and returns
    // that.
    virtual const QVector<double>& libraryCoordinates(QVector<double>& made) const
    {
        Q_UNUSED(made)
        return m_coordinates;
    }

private:
    // As setFromColorRef() with a copy of `owned`, taking `owned` itself (the value releases it).
    void takeFromColorRef(KVColorRef owned);
    // The screen colour cached for `screen`, or null.
    QColor* cachedDisplayRGB(int screen);

    // The screen colours by screen number; hardly ever more than two.
    QVarLengthArray<QPair<int, QColor>, 2> m_displayRGBs;
    QVector<double> m_coordinates;
    int m_colorSpace = None;
    KVColorRef m_colorRef = nullptr;
    Patch* m_patch = nullptr;
};

} // namespace KVCT
