#pragma once
// Where a measured patch sits on a chart (page, row, column, sample), and how that place is
// written into a library colour: as its "Location" user map and as its colour locations.

#include "Tintora.h"

#include <QString>

namespace KVCT {

struct PatchLocation
{
    int page = -1;
    int row = -1;
    int column = -1;
    int sampleId = -1;
    QString sampleName;

    // Writes this location into `color`; does nothing while page, row or column is unknown
    // (-1). Failures are reported.
    void addLocation(KVColorRef color) const;
};

} // namespace KVCT
