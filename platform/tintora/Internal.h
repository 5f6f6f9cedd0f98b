#pragma once
// The insides of the library's handles and the helpers its parts share. Never included by
// users of the library.

#include "Tintora.h"

#include <lcms2.h>

#include <QByteArray>
#include <QString>

#include <cstdint>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tintora {

inline void setStatus(int* status, int value)
{
    if (status)
        *status = value;
}

// The library's engine context: every ICC object is created in it. Its error handler records
// the first error of the calling thread, which takeEngineError() turns into a status code.
cmsContext engineContext();
void clearEngineError();
// The status code for the last engine error since clearEngineError(), or `fallback` when the
// engine reported nothing.
int takeEngineError(int fallback);

constexpr int kSpectralCount = 36;

// How far (in the space's own units: 0..255 for RGB, percent for inks) a value may lie
// outside its range before clipping it counts as clipping a colour.
constexpr double kClipTolerance = 0.01;
// Clips each value into low..high; true when one lay outside by more than kClipTolerance.
bool clipToRange(double* values, int count, double low, double high);
constexpr double kSpectralStart = 380.0;
constexpr double kSpectralInterval = 10.0;

using Xyz = std::array<double, 3>;

// Colorimetry (Colorimetry.cpp). XYZ on the scale Y = 100 for the white.
Xyz d50White(); // the D50 2 deg white of our weighting tables
Xyz srgbWhite();
Xyz xyzToLab(const Xyz& xyz, const Xyz& white);
Xyz labToXyz(const Xyz& lab, const Xyz& white);
Xyz labToLch(const Xyz& lab);
Xyz lchToLab(const Xyz& lch);
Xyz xyzToYxy(const Xyz& xyz, const Xyz& white);
Xyz yxyToXyz(const Xyz& yxy);
// Bradford adaptation from one white to another, with the source white's Y taken as 100.
Xyz adapt(const Xyz& xyz, const Xyz& fromWhite, const Xyz& toWhite);
// D65-referred XYZ to 0..255, clipped; `clipped` (may be null) tells whether a channel lay
// outside by more than kClipTolerance.
Xyz xyzToSrgb(const Xyz& xyz, bool* clipped = nullptr);
Xyz srgbToXyz(const Xyz& rgb);
bool sameWhite(const Xyz& a, const Xyz& b);

// Profile files (Profiles.cpp): regular files only, at most 64 MB read; a status code.
int readProfileFile(const QString& path, QByteArray* bytes);
QString pathFromUtf16(const char16_t* path);

// Where a profile is cut short: the first tag that runs past the end (0 when the tag table
// does, or only the size in the header), the length the profile needs and the length it has.
struct ProfileTruncation
{
    std::uint32_t signature = 0;
    quint64 neededLength = 0;
    quint64 fileLength = 0;
};
// Whether the profile in `bytes` ends inside its tag table or before one of its tags ends.
bool findTruncation(const QByteArray& bytes, ProfileTruncation* found);

// The private tag that carries CxF3 printer parameters, and its decoding (Cxf3.cpp):
// 'zxml' or 'utf8' type to UTF-8 XML; a status code.
constexpr std::uint32_t kCxfTagSignature = 0x43784620; // 'CxF '
int decodeCxfTag(const QByteArray& tag, QByteArray* xml);

} // namespace tintora

namespace tintora {

// The coordinates of a colour, held inside the colour object (at most the 36 of a spectrum),
// so that making a colour costs a single allocation.
class Coordinates
{
public:
    template<typename It>
    void assign(It first, It last)
    {
        m_size = 0;
        for (; first != last && m_size < m_values.size(); ++first)
            m_values[m_size++] = *first;
    }
    void resize(std::size_t n)
    {
        for (std::size_t i = m_size; i < n && i < m_values.size(); ++i)
            m_values[i] = 0.0;
        m_size = std::min(n, m_values.size());
    }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const double* data() const { return m_values.data(); }
    double& operator[](std::size_t i) { return m_values[i]; }
    const double& operator[](std::size_t i) const { return m_values[i]; }

private:
    std::array<double, kSpectralCount> m_values{};
    std::size_t m_size = 0;
};

} // namespace tintora

struct KVColor
{
    int colorSpace = kKVColorSpaceNone;
    tintora::Coordinates coordinates;
    bool emissive = false;
    tintora::Xyz white{};
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> userMaps;
    std::vector<double> locations;
    bool clipped = false; // the conversion that made it clipped a value into range
};

struct KVNameValueMap
{
    std::vector<std::pair<std::string, std::string>> entries;
};

struct KVIlluminant
{
    int type = kKVIlluminantCustom;
    // Relative power at 5 nm from 360 to 780 nm (the CIE tables' wavelengths).
    std::array<double, 85> power{};
    // Weights of the 36 bands (380..730 nm, 10 nm) per observer and axis, normalised so that
    // a perfect reflector has Y = 100, and the white of that reflector.
    std::array<std::array<tintora::Xyz, tintora::kSpectralCount>, 2> weights{};
    std::array<tintora::Xyz, 2> white{};
};

struct KVColorSpaceDefinition
{
    int colorSpace = kKVColorSpaceLab;
    KVIlluminant illuminant;
    int observer = kKVObserver1931_2deg;
};

struct KVUniString
{
    std::u16string text;
};

struct KVBuffer
{
    std::vector<unsigned char> bytes;
};

namespace tintora {
// Spectral weighting (Spectral.cpp).
bool standardIlluminant(int type, KVIlluminant* out);
bool customIlluminant(double start, double interval, const double* values, int count,
                      KVIlluminant* out);
// XYZ of 36 reflectance factors under the illuminant and observer.
Xyz spectralToXyz(const KVIlluminant& illuminant, int observer, const double* values);
// XYZ of 36 relative powers of a light, equal energy of 1.0 giving Y = 100.
Xyz emissiveSpectralToXyz(int observer, const double* values);
} // namespace tintora
