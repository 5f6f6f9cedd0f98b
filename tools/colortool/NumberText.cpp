/*
 * Both functions check cheaply whether a value is in the common form and return false for anything
 * else, leaving the decision to the caller's general path. Only input that passes reaches
 * std::from_chars or std::to_chars, which do not use the locale. parsePlain checks the token's
 * shape itself first, because from_chars also accepts forms such as "inf" or long exponents.
 * appendPlain picks the number of decimals from the value's decimal exponent so that seven
 * significant digits remain, then trims the zeros.
 */
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace NumberText {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether `value` lies exactly halfway between two numbers of `decimals` decimals: with
// value = m * 2^e and m odd, exactly when e == -(decimals + 1) (value * 10^decimals then has
// the fraction one half).
bool isHalfway(double value, int decimals)
{
    // Example: 0.50390625 = 129 * 2^-8 gives m 129, e -8, so it is halfway at 7 decimals
    // (0.5039062|5); 0.5 reduces to m 1, e -1, halfway only at 0 decimals.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent); // value = fraction * 2^exponent
    // The 53-bit integer significand and its power of two.
    auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int e = exponent - 53;
    // Shifting out the trailing zero bits makes m odd, which the halfway test relies on.
    while (m != 0 && (m & 1u) == 0) {
        m >>= 1;
        ++e;
    }
    return e == -(decimals + 1);
}

} // namespace

bool parsePlain(const char* begin, const char* end, double* value)
{
    const char* p = begin;
    if (p != end && *p == '-')
        ++p;
    const char* digits = p;
    while (p != end && isDigit(*p))
        ++p;
    // Digits on both sides of the point are counted together: "-12.5" gives 3.
    int count = int(p - digits);
    if (count == 0)
        return false;
    if (p != end && *p == '.') {
        const char* fraction = ++p;
        while (p != end && isDigit(*p))
            ++p;
        if (p == fraction)
            return false;
        count += int(p - fraction);
    }
    if (count > 30)
        return false;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != end && (*p == '-' || *p == '+'))
            ++p;
        const char* exponent = p;
        while (p != end && isDigit(*p))
            ++p;
        // An exponent with no digits ("3e") or with three or more ("1e100") is left to the general
        // path.
        if (p == exponent || p - exponent > 2)
            return false;
    }
    if (p != end)
        return false;
    double parsed = 0.0;
    // The range still includes the minus sign, which from_chars accepts; r.ptr must reach end so
    // that nothing is left unparsed.
    const std::from_chars_result r = std::from_chars(begin, end, parsed);
    if (r.ec != std::errc() || r.ptr != end)
        return false;
    *value = parsed;
    return true;
}

bool appendPlain(double value, std::string& out)
{
    if (value == 0.0) {
        out += '0';
        return true;
    }
    const double magnitude = std::fabs(value);
    if (!std::isfinite(value) || magnitude < 1e-90 || magnitude > 1e15)
        return false;
    // Example: 12.3456789 gives exponent 1 and 5 decimals, "12.34568"; 0.001234 gives exponent -3
    // and 9 decimals, "0.001234000", which is trimmed to "0.001234".
    const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    const int decimals = std::max(0, 6 - exponent);
    if (isHalfway(value, decimals))
        return false;
    char text[160];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return false;
    const char* last = r.ptr;
    // Zeros are trimmed only after a point, so with 0 decimals an integer such as "1000" keeps its
    // zeros.
    if (std::memchr(text, '.', size_t(last - text))) {
        while (last[-1] == '0')
            --last;
        if (last[-1] == '.')
            --last;
    }
    if (last - text == 2 && text[0] == '-' && text[1] == '0')
        out += '0';
    else
        out.append(text, size_t(last - text));
    return true;
}

} // namespace NumberText
