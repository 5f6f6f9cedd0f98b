#pragma once
// The six conversions of the colour picker through the colour-science library: Lab to screen,
// to device RGB and to CMYK, CMYK to Lab and to screen, RGB to Lab, between the generic Lab
// profile, the display profile and the printer profile. Also the device and screen values a
// colour entry takes from its CIE Lab. No widgets: tools, tests and benchmarks use it as the
// page does.
//
// The printer's device values of a Lab colour come from the printer profile's Lab -> device
// table, or as the closest match through its device -> Lab direction (PrinterValues); the gamut
// round trip is always the closest match, so that a colour counts as out of gamut only when no
// device values reach it.
//
// Transforms are made once per source, destination and intent and kept until a profile path
// changes. A path longer than 255 UTF-16 code units cannot be handed to the library: every
// conversion that needs it fails.

#include "ClosestMatch.h"

#include <QString>

#include <limits>
#include <vector>

typedef struct KVTransform* KVTransformRef;

class ColorConversions
{
public:
    // Every conversion uses this ICC rendering intent (absolute colorimetric).
    static constexpr int kRenderingIntent = 3;
    // The longest profile path (UTF-16 code units) the library takes.
    static constexpr int kMaxPathLength = 255;

    // What an entry of the colour list holds besides its CIE Lab.
    struct EntryValues
    {
        double displayRgb[3] = {0, 0, 0}; // Lab -> screen
        double deviceCmyk[4] = {0, 0, 0, 0}; // Lab -> printer; all 0 unless the printer is "CMYK"
        double deviceRgb[3] = {0, 0, 0}; // Lab -> device RGB; 0, 0, 0 when that fails
        // The printer's colour: the closest match's device values back to Lab through the printer
        // profile (the nearest colour the printer reaches), and its ΔE 2000 from the CIE Lab. NaN
        // when there is no round trip: no "CMYK" or "RGB" printer, or a conversion failed.
        double printerLab[3] = {kNoValue, kNoValue, kNoValue};
        double gamutDeltaE = kNoValue;
        // With the round trip left for later: true when there is one to make (from the device
        // values above), for printerRoundTripFrom().
        bool roundTripPending = false;
    };

    // Whether entryValues() makes the round trip through the printer now, or leaves it to a
    // later printerRoundTripFrom() (long lists check their entries out of view in idle time).
    enum class RoundTrip { Now, Later };

    // Where the printer's device values of a Lab colour come from: the profile's Lab -> device
    // table, or the closest match through its device -> Lab direction.
    enum class PrinterValues { FromProfile, ClosestMatch };

    // The default gamut tolerance (ΔE 2000).
    static constexpr double kDefaultGamutTolerance = 2.0;
    static constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

    ColorConversions();
    ~ColorConversions();
    ColorConversions(const ColorConversions&) = delete;
    ColorConversions& operator=(const ColorConversions&) = delete;

    // Changing a path drops the kept transforms.
    void setLabProfilePath(const QString& path);
    void setDisplayProfilePath(const QString& path);
    // The printer profile and its colour-space text ("RGB", "CMYK", "CMYK+1" ... "CMYK+4").
    void setPrinterProfile(const QString& path, const QString& colorSpace);

    const QString& labProfilePath() const { return m_labPath; }
    const QString& displayProfilePath() const { return m_displayPath; }
    const QString& printerProfilePath() const { return m_printerPath; }
    const QString& printerColorSpace() const { return m_printerColorSpace; }

    void setPrinterValues(PrinterValues choice) { m_printerValues = choice; }
    PrinterValues printerValues() const { return m_printerValues; }

    // Each returns false on any library error or a wrong number of results; the output is then
    // left as it was. Lab as L*, a*, b*; RGB 0..255; CMYK in percent.
    bool labToScreenRgb(const double lab[3], double rgb[3]);
    // To the printer when it is an RGB printer, else to the display.
    bool labToDeviceRgb(const double lab[3], double rgb[3]);
    bool labToCmyk(const double lab[3], double cmyk[4]);
    bool cmykToLab(const double cmyk[4], double lab[3]);
    bool cmykToScreenRgb(const double cmyk[4], double rgb[3]);
    // From the printer when it is an RGB printer, else from the display.
    bool rgbToLab(const double rgb[3], double lab[3]);

    // The values of an entry of CIE Lab `lab`: false (and `values` unchanged) when the screen
    // colour, or with a CMYK printer the CMYK values, cannot be computed. The device values follow
    // printerValues(); with the closest match the round trip is always made now.
    bool entryValues(const double lab[3], EntryValues* values, RoundTrip roundTrip = RoundTrip::Now);

    // Makes ahead what the values of an entry and its showing need, so that the first entry does
    // not wait for it: the transforms between the profiles and, for the closest match, the
    // printer's ink limit.
    void prepareEntryValues();

    // The round trip of CIE Lab `lab` through the printer: the closest match to `lab` from the
    // table's device values, its colour and the ΔE 2000 between `lab` and that colour. False
    // (outputs unchanged) without a "CMYK" or "RGB" printer profile or when a conversion fails.
    bool printerRoundTrip(const double lab[3], double printerLab[3], double* deltaE00);
    // Its second half from the printer's device values `device` of `lab` (CMYK with a "CMYK"
    // printer, RGB with an "RGB" one), as entryValues() computed them: the search starts there.
    bool printerRoundTripFrom(const double lab[3], const double* device, double printerLab[3], double* deltaE00);
    // The printer's device values of `lab` as printerValues() says: CMYK with a "CMYK" printer,
    // RGB with an "RGB" one. False (output unchanged) without such a printer or on failure.
    bool printerValuesOf(const double lab[3], double* device);
    // The closest match to `lab` from the device values `start` (see printerRoundTripFrom).
    bool closestMatch(const double lab[3], const double* start, ClosestMatch::Result* match);
    // The printer's ink limit (percent): the largest total of the inks that its Lab -> device
    // table gives, over a grid of Lab colours; sampled once per profile. 400 without a "CMYK"
    // printer or when the table cannot be sampled.
    double printerInkLimit();
    // True when a round-trip ΔE 2000 lies above `tolerance`; never for NaN.
    static bool isOutOfGamut(double deltaE00, double tolerance) { return deltaE00 > tolerance; }

    // Transforms kept now, and made since construction (for tests and diagnostics).
    int cachedTransformCount() const { return int(m_cache.size()); }
    int transformsCreated() const { return m_created; }

    // True when `path` can be handed to the library: not empty, at most kMaxPathLength code
    // units, no null character.
    static bool isUsablePath(const QString& path);

private:
    struct CachedTransform
    {
        QString source;
        QString destination;
        int intent;
        KVTransformRef transform;
    };

    bool convert(const QString& source, const QString& destination, const double* in, int inCount, int inSpace,
                 double* out, int outCount);
    KVTransformRef transform(const QString& source, const QString& destination);
    // The second half of the round trip: device values `device` (`count` values in colour space
    // `space`) of the printer back to Lab, and their ΔE 2000 from `lab`.
    const QString& deviceRgbProfile() const;
    // The printer's device values of `lab` from its Lab -> device table: CMYK with a "CMYK"
    // printer, RGB with an "RGB" one; false without such a printer or on failure.
    bool tableValues(const double lab[3], double* device);
    void dropTransforms();

    QString m_labPath;
    QString m_displayPath;
    QString m_printerPath;
    QString m_printerColorSpace;
    PrinterValues m_printerValues = PrinterValues::FromProfile;
    double m_inkLimit = -1.0; // not sampled yet
    std::vector<CachedTransform> m_cache;
    std::vector<std::pair<QString, QString>> m_reportedFailures;
    int m_created = 0;
};
