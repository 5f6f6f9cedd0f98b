#pragma once
// What a measured colour keeps of its measurement: the reflectance factors (0..1) on the colour
// library's grid, 36 samples from 380 nm to 730 nm in 10 nm steps, and the measurement
// condition they were taken under ("M0", "M1", "M2" or "M3"), and for a colour measured several
// times the number of readings averaged and their spread (the largest CIEDE2000 of a reading from
// their average). Colours that were typed or taken from a colour book have none (empty).

#include <QString>
#include <QVector>

struct MeasuredSpectrum
{
    static constexpr int kSampleCount = 36;
    static constexpr int kStartWavelength = 380;
    static constexpr int kInterval = 10;
    static constexpr int kEndWavelength = 730;

    QVector<double> reflectance;
    QString condition;
    int readings = 1;
    double spread = 0.0;

    bool isEmpty() const { return reflectance.isEmpty(); }
};
