#pragma once
// How a colour came into the colour list; kept with each list row under Qt::UserRole.

enum ColorOrigin {
    Measured = 0,
    ManualLab = 1,
    ColorBook = 2,
    // Read from a colour exchange file (CxF3, CGATS text, .ase).
    Imported = 3
};
