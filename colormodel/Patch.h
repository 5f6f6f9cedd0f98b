#pragma once
// A measured patch of a chart: its colour, the measured colour of each illumination condition
// and its chart location. Colour values point to the patch they belong to (borrowed) so that
// the library colours they build carry the patch's chart location.

#include "Color.h"
#include "MeasuredColor.h"
#include "PatchLocation.h"

#include <QObject>

namespace KVCT {

class MeasuredColorValue;

class Patch : public QObject
{
    Q_OBJECT
public:
    Patch() = default;

    // The measured colour of illumination condition `mode` into `out`; false when there is none.
    bool measuredColorValue(int mode, MeasuredColorValue** out) const;
    // Replaces the measured colour by a copy of `measured` whose values belong to this patch.
    bool setMeasuredColor(const MeasuredColor& measured);

    Color color;
    MeasuredColor measuredColor;
    PatchLocation location;
    int index = -1;

signals:
    // Asks for the patch viewer of patch `index`.
    void sgShowPatchViewerDialog(int index);
};

} // namespace KVCT
