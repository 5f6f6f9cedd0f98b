/*
 * Checks a reader's ImportedColors and aborts at the first broken rule, naming it on standard
 * error. A refused result must hold no colours and an accepted one at least one. Each colour needs
 * some value, device values of its kind's count and range, Lab in range, and a spectrum with the
 * library's sample count and only finite samples.
 */
#pragma once
// What the readers of colour exchange files promise about their result; a broken promise
// aborts the run, so that the fuzzer reports it like a crash.

#include "ImportedColors.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

inline void checkImportedColors(const ImportedColors& colors)
{
    auto broken = [](const char* what) {
        std::fprintf(stderr, "broken promise of a colour file reader: %s\n", what);
        std::abort();
    };
    if (!colors.ok()) {
        if (!colors.colors.isEmpty())
            broken("a refused file gives colours");
        return;
    }
    if (colors.colors.isEmpty())
        broken("a file read gives no colour");
    for (const ImportedColor& c : colors.colors) {
        if (!c.hasLab && c.spectrum.isEmpty() && c.deviceKind == ImportedColor::NoDevice)
            broken("a colour without Lab, spectrum and device values");
        // Rgb needs 3 values up to 255, Cmyk 4 up to 100, NoDevice none; a Cmyk colour with 3
        // values, for example, fails here.
        const int deviceCount = c.deviceKind == ImportedColor::Rgb ? 3 : c.deviceKind == ImportedColor::Cmyk ? 4 : 0;
        const double deviceTop = c.deviceKind == ImportedColor::Rgb ? 255.0 : 100.0;
        if (c.deviceValues.size() != deviceCount)
            broken("device values not of their kind");
        for (double v : c.deviceValues)
            if (!(v >= 0.0 && v <= deviceTop))
                broken("a device value out of range");
        // The range tests are negated so that a NaN component fails as well.
        if (c.hasLab && !(c.lab[0] >= 0.0 && c.lab[0] <= 100.0 && std::fabs(c.lab[1]) <= 128.0 && std::fabs(c.lab[2]) <= 128.0))
            broken("Lab out of range");
        if (!c.spectrum.isEmpty() && c.spectrum.reflectance.size() != MeasuredSpectrum::kSampleCount)
            broken("a spectrum off the library's grid");
        for (double v : c.spectrum.reflectance)
            if (!std::isfinite(v))
                broken("a spectrum sample that is not finite");
    }
}
