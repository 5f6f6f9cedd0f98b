/*
 * Collects repeated readings of one colour into a set of fixed size, rates each new reading by its
 * CIEDE2000 from the mean Lab of the earlier ones, and averages a complete set. The caller adds
 * readings until Step::complete, then calls takeAverage; discard or setReadingsPerColor throws a
 * partial set away.
 */
#include "ReadingAverager.h"

#include "ColorDifference.h"
#include "MeasurementConversion.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

double deltaE2000(const double reference[3], const double sample[3])
{
    double value = 0;
    ColorDifference::computeDeltaE(DeltaE2000, reference, sample, &value);
    return value;
}

} // namespace

void ReadingAverager::setReadingsPerColor(int count)
{
    // A new set size drops any partial set, since its readings were counted against the old size.
    m_count = std::clamp(count, kMinReadings, kMaxReadings);
    m_readings.clear();
}

ReadingAverager::Step ReadingAverager::add(const double lab[3], const MeasuredSpectrum& spectrum)
{
    Step step;
    const auto finite = [](double v) { return std::isfinite(v); };
    // A NaN or infinite value anywhere refuses the reading and leaves the set as it was; taken
    // still reports its size.
    if (!std::all_of(lab, lab + 3, finite)
        || !std::all_of(spectrum.reflectance.begin(), spectrum.reflectance.end(), finite)) {
        step.taken = m_readings.size();
        return step;
    }
    // A complete set not taken is over: this reading begins the next one.
    if (m_readings.size() >= m_count)
        m_readings.clear();
    if (!m_readings.isEmpty()) {
        // Mean Lab of the earlier readings; e.g. L of 50 and 52 gives 51, and a third reading at L
        // 53.6, same a and b, lies about 2.6 from it, above 1.5, so it is suspect.
        double before[3] = {0, 0, 0};
        for (const Reading& r : qAsConst(m_readings))
            for (int i = 0; i < 3; ++i)
                before[i] += r.lab[i] / m_readings.size();
        step.deltaE = deltaE2000(before, lab);
        step.suspect = step.deltaE > kSuspectDeltaE;
    }
    m_readings.append({{lab[0], lab[1], lab[2]}, spectrum});
    step.accepted = true;
    step.taken = m_readings.size();
    step.complete = step.taken == m_count;
    return step;
}

bool ReadingAverager::takeAverage(int illuminant, Average* average)
{
    // The readings are taken out first, so every return below leaves an empty set.
    const QVector<Reading> readings = std::exchange(m_readings, {});
    if (readings.isEmpty() || readings.size() != m_count)
        return false;
    const int n = readings.size();
    const bool spectral = std::all_of(readings.begin(), readings.end(), [](const Reading& r) {
        return r.spectrum.reflectance.size() == MeasuredSpectrum::kSampleCount;
    });
    Average result;
    // Only when every reading carries a full reflectance is the spectrum averaged; one reading
    // without it makes the set average Lab instead.
    if (spectral) {
        // Reflectance adds up linearly; its Lab is computed once, from the mean.
        QVector<double> mean(MeasuredSpectrum::kSampleCount, 0.0);
        for (const Reading& r : readings)
            for (int i = 0; i < mean.size(); ++i)
                mean[i] += r.spectrum.reflectance[i] / n;
        if (!MeasurementConversion::labOfReflectance(mean, illuminant, result.lab))
            return false;
        result.spectrum.reflectance = mean;
    } else {
        for (const Reading& r : readings)
            for (int i = 0; i < 3; ++i)
                result.lab[i] += r.lab[i] / n;
    }
    result.spectrum.condition = readings.first().spectrum.condition;
    result.spectrum.readings = n;
    // The spread is the largest CIEDE2000 of any reading from the average.
    for (const Reading& r : readings)
        result.spectrum.spread = std::max(result.spectrum.spread, deltaE2000(result.lab, r.lab));
    *average = result;
    return true;
}

int ReadingAverager::discard()
{
    const int dropped = m_readings.size();
    m_readings.clear();
    return dropped;
}
