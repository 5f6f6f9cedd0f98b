#pragma once
// A colour of the colour-science library, released at the end of the scope.

#include "Tintora.h"

#include <QVector>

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
