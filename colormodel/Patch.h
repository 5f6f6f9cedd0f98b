#pragma once
// A measured patch of a chart. Colour values point to the patch they belong to (borrowed) so
// that the library colours they build carry the patch's chart location.

#include "PatchLocation.h"

#include <QObject>

namespace KVCT {

class Patch : public QObject
{
public:
    PatchLocation location;
};

} // namespace KVCT
