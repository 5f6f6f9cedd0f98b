// The Strator chart reader, which pulls a barcode chart through itself: it calibrates on its own
// tile, describes the chart fed in after a prescan and reads it row by row.

#include "SimFamily.h"

#include <cmath>

namespace kvsim {

namespace {

// Pulling one row through, in milliseconds before the time scale.
constexpr double kReaderRowDelay = 1200;
// The patch size of the barcode charts, in mm.
constexpr double kReaderPatchSize = 6.0;

class SimStrator : public SimFamily
{
public:
    SimStrator() : SimFamily(kKVSimFamilyStrator, kKVDeviceIdentifierStrator, 1) {}

    void setUp(Instrument& in) const override
    {
        KVDeviceObject& d = *in.device;
        d.setModes({kKVDeviceModeScanningReflectance->chars});
        d.setMode(kKVDeviceModeScanningReflectance->chars);
        d.calibrationStatus = 1; // the reader calibrates itself on its built-in tile
        setString(in, kKVDeviceHardwareRevision->chars, "C");
        setString(in, kKVDeviceStratorAttributeIsChartInDevice->chars, "NO");
    }

    bool hasOwnWhiteTile() const override { return true; }

    // The prescan: the description of the chart fed in.
    bool runCommand(Instrument& in, const KVDeviceCommandObject&, const std::string& name, int& code,
                    std::string&) const override
    {
        if (name != kKVDeviceStratorCommandPrescan->chars)
            return false;
        if (!in.chart || !in.chart->placed)
            code = kKVDeviceErrorNoChart;
        else
            describeChart(in);
        return true;
    }

    // Every measurement reads the chart fed in.
    bool scans(const KVDeviceCommandObject&) const override { return true; }

    double rowDelay() const override { return kReaderRowDelay; }

    int startScan(const Instrument& in, const KVDeviceCommandObject&, Scan& scan) const override
    {
        if (!in.chart || !in.chart->placed)
            return kKVDeviceErrorNoChart;
        if (in.chart->rows < 1)
            return kKVDeviceErrorBadArgument;
        scan.rows = in.chart->rows;
        scan.lastRow = scan.rows - 1;
        return kKVDeviceErrorNone;
    }

    const KVMeasurementSetObject* measureRow(const Instrument& in, const Scan&, int row) const override
    {
        std::vector<const KVMeasurementObject*> measurements;
        const Chart& chart = *in.chart;
        const ExtraAttributes extra = {{"Row", std::to_string(row)}};
        for (int column = 0; column < chart.columnsInRow(row); ++column)
            measurements.push_back(measureOne(in, chart.patches[size_t(row * chart.columns + column)], extra));
        return makeSet(measurements);
    }

    // A chart of no rows may be set up (and is refused when read); a new chart comes out of the reader.
    int setChart(Instrument& in, int rows, int columns, int columnsInLastRow) const override
    {
        if (in.chart && in.chart->placed)
            setString(in, kKVDeviceStratorAttributeIsChartInDevice->chars, "NO");
        in.chart = greyChart(rows, columns, columnsInLastRow);
        return kKVSimOk;
    }

    int feedChart(Instrument& in) const override
    {
        if (!in.chart)
            return kKVSimErrorNoChart;
        in.chart->placed = true;
        setString(in, kKVDeviceStratorAttributeIsChartInDevice->chars, "YES");
        return kKVSimOk;
    }

    int removeChart(Instrument& in) const override
    {
        if (!in.chart)
            return kKVSimErrorNoChart;
        in.chart->placed = false;
        setString(in, kKVDeviceStratorAttributeIsChartInDevice->chars, "NO");
        return kKVSimOk;
    }

private:
    // The chart description attributes of the prescan.
    static void describeChart(Instrument& in)
    {
        const Chart& chart = *in.chart;
        auto set = [&in](const KVStringRef key, double value) {
            in.device->setAttribute(key->chars, new KVNumberObject(long(value), value, value != std::floor(value)));
        };
        const double margin = 10.0;
        set(kKVDeviceStratorAttributeChartNumberOfRows, chart.rows);
        set(kKVDeviceStratorAttributeChartNumberOfColumns, chart.columns);
        set(kKVDeviceStratorAttributeChartWidth, chart.columns * kReaderPatchSize + 2 * margin);
        set(kKVDeviceStratorAttributeChartLargeBarWidth, chart.columns * kReaderPatchSize);
        set(kKVDeviceStratorAttributeChartLargeBarHeight, 4.0);
        set(kKVDeviceStratorAttributeChartDistanceToLargeBar, 5.5);
        set(kKVDeviceStratorAttributeChartDistanceToFirstLineY, 15.0);
        set(kKVDeviceStratorAttributeChartMarkerDistance, 2.5);
        set(kKVDeviceStratorAttributeChartPatchWidth, kReaderPatchSize);
        set(kKVDeviceStratorAttributeChartPatchHeight, kReaderPatchSize);
        set(kKVDeviceStratorAttributeChartDistanceToFirstField, margin);
    }
};

} // namespace

const SimFamily& stratorFamily()
{
    static const auto* family = new SimStrator; // never destroyed, like the library
    return *family;
}

} // namespace kvsim
