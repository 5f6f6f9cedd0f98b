#pragma once
// A colour of the colour-science library, released at the end of the scope; and the
// non-finite numbers the colour value suites try.

#include "Tintora.h"

#include <QVector>

#include <limits>

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct LibraryColor
{
    LibraryColor(int colorSpace, const QVector<double>& coords)
        : ref(KVColorCreate(coords.constData(), coords.size(), colorSpace, 0, nullptr))
    {
    }
    ~LibraryColor() { KVColorRelease(ref); }
    LibraryColor(const LibraryColor&) = delete;
    LibraryColor& operator=(const LibraryColor&) = delete;
    KVColorRef ref;
};
