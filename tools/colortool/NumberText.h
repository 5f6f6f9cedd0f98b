#pragma once
// Numbers as colortool reads and writes them on its long runs of colours, without Qt strings
// or the locale: a plain decimal token into a double, and a double as ColorTool::formatNumber()
// writes it. Each handles only the common forms and says so; the caller hands everything else
// to the general (Qt) reading and writing, so the results are those of the general path.

#include <string>

namespace NumberText {

// A plain decimal number, "-12.5" or "3e-2": an optional minus sign, digits, optionally a point
// and digits, optionally an exponent of one or two digits, at most 30 digits before the
// exponent. True with the correctly rounded `value`; false (value unchanged) for anything else.
bool parsePlain(const char* begin, const char* end, double* value);

// Appends `value` as plain decimal with seven significant digits, trailing zeros dropped ("0"
// for zero), as ColorTool::formatNumber() writes it. False (nothing appended) for a value that
// is not finite, lies outside 1e-90 to 1e15, or falls exactly halfway between two results,
// whose rounding the general path decides.
bool appendPlain(double value, std::string& out);

} // namespace NumberText
