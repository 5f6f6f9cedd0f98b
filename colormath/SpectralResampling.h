#pragma once
// Spectra onto the colour library's grid (36 samples from 380 nm to 730 nm in 10 nm steps),
// for spectra measured or stored on another one: instruments and files give 3.33 nm, 5 nm or
// 20 nm steps and ranges that start or end elsewhere.

#include <QVector>

// The samples at start, start + step, ... resampled onto the library's grid: linear between
// neighbouring samples, a grid wavelength within 1e-9 steps of a sample taking that sample, and
// the first or last sample held beyond the ends. The samples themselves when they already lie
// on the grid. Empty when there are none, or when start or step is not a finite number or step
// is not positive.
QVector<double> resampleToLibraryGrid(double start, double step, const QVector<double>& samples);
