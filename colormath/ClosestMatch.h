#pragma once
// The device values of a printer whose colour, through the printer profile's device -> Lab
// direction, lies closest to a Lab colour by ΔE 2000. The profile's Lab -> device table is only
// an approximation of the inverse of that direction; this search starts from the table's answer
// and refines it: a damped Gauss-Newton search on the device values within their range and the
// printer's ink limit, measuring differences with the ΔE 2000 form at the target colour.
// Deterministic and bounded: at most kMostEvaluations conversions per colour.

#include <functional>

class ClosestMatch
{
public:
    // Device values -> Lab through the printer profile; false when the conversion fails.
    using Forward = std::function<bool(const double* device, double lab[3])>;
    // Lab -> CMYK through the printer profile's table; false when the conversion fails.
    using Table = std::function<bool(const double lab[3], double cmyk[4])>;

    struct Result
    {
        double device[4] = {0, 0, 0, 0}; // CMYK in percent, or RGB 0..255 and a 0
        double lab[3] = {0, 0, 0};       // the colour the device values give
        double deltaE00 = 0;             // of that colour from the target
        int evaluations = 0;             // device -> Lab conversions made
    };

    // A ΔE 2000 left at or below this counts as reached: the search stops there, and a CMYK
    // search keeps the table's black when C, M and Y alone get this close.
    static constexpr double kReached = 0.01;
    // The most device -> Lab conversions one colour takes.
    static constexpr int kMostEvaluations = 40;

    // CMYK (percent) for Lab `target` from the table's values `start`: C, M and Y with the
    // table's K; where they cannot reach the colour, K moves as well, as little as it must. No
    // value leaves 0..100 and the total stays at or below `inkLimit` (percent). False when a
    // conversion fails; `result` holds the best values found whenever true.
    static bool cmyk(const Forward& forward, const double target[3], const double start[4], double inkLimit,
                     Result* result);
    // The ink limit built into a CMYK printer's Lab -> device table: the largest total of the
    // inks (percent) it gives over a grid of Lab colours, within and beyond the gamut; 400 when
    // no colour converts. About 28,000 conversions: once per profile.
    static double inkLimit(const Table& table);
    // RGB (0..255) for Lab `target` from the table's values `start`.
    static bool rgb(const Forward& forward, const double target[3], const double start[3], Result* result);
};
