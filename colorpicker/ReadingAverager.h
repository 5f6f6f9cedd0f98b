#pragma once
// The readings of one colour when each colour is measured several times: collects them until
// there are as many as asked for, compares each with the average of those before it, and makes
// their average, of the spectra where every reading has one, else of the CIELAB values. No
// widgets: the page shows the progress and makes the entry.

#include "MeasuredSpectrum.h"

#include <QVector>

class ReadingAverager
{
public:
    static constexpr int kMinReadings = 1;
    static constexpr int kMaxReadings = 10;
    // A reading further than this (CIEDE2000) from the average of those before it is suspect.
    static constexpr double kSuspectDeltaE = 1.5;

    // What became of a reading.
    struct Step
    {
        // False when the reading was refused (values that are not finite); nothing changed then.
        bool accepted = false;
        // Readings taken in the set so far, this one included, and whether the set is complete.
        int taken = 0;
        bool complete = false;
        // CIEDE2000 from the average Lab of the readings before it; -1 for the first reading.
        double deltaE = -1.0;
        bool suspect = false;
    };

    // The average of a complete set.
    struct Average
    {
        double lab[3] = {0, 0, 0};
        // The mean reflectance with its condition, the number of readings and their spread;
        // without reflectance when a reading had none.
        MeasuredSpectrum spectrum;
    };

    // Readings per colour, clamped to 1 ... 10. Readings already taken are dropped (see discard).
    void setReadingsPerColor(int count);
    int readingsPerColor() const { return m_count; }
    // Readings of the unfinished set.
    int taken() const { return m_readings.size(); }

    // Adds a reading: its CIELAB and, where it has one, its spectrum on the library's grid and
    // its condition. A complete set stays until takeAverage or discard.
    Step add(const double lab[3], const MeasuredSpectrum& spectrum);
    // The average of the complete set under `illuminant` (the illuminant the readings' Lab were
    // computed under), and a new set begins. False when the set is not complete or the mean
    // spectrum cannot be converted; the readings are dropped in either case.
    bool takeAverage(int illuminant, Average* average);
    // Drops the readings taken so far; returns how many there were.
    int discard();

private:
    struct Reading
    {
        double lab[3];
        MeasuredSpectrum spectrum;
    };
    int m_count = 1;
    QVector<Reading> m_readings;
};
