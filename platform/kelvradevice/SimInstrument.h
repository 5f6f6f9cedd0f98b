#pragma once
// Inside the simulator: one simulated instrument (its device, its command queue, the sample under
// its aperture and, for chart readers, its chart), and the helpers that its family's code
// (SimFamily and the Sim<Family>.cpp files) shares with the simulator's core (KVSimulator.cpp).
// Everything here is used with the library lock held.

#include "KelvraDeviceSimulator.h"
#include "KVLibrary.h"
#include "SpectralModel.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvsim {

class SimFamily;

// The largest number of rows or columns of a chart.
constexpr int kMaxChartSide = 100;

struct Trap
{
    std::string command; // empty: any command
    int code;
    int fault; // -1: an injected error code, else kKVSimFault...
};

// How a chart scan runs: the rows to read, and for the table the corners it scans between.
struct Scan
{
    int firstRow = 0;
    int lastRow = -1;
    int rows = 0, columns = 0, columnsInLastRow = 0;
    double tlx = 0, tly = 0, blx = 0, bly = 0, brx = 0, bry = 0;
};

// A chart of patches, as set up for a chart reader (row-major; the last row may be shorter).
struct Chart
{
    int rows = 0;
    int columns = 0;
    int columnsInLastRow = 0;
    std::vector<Spectrum> patches; // rows * columns, the unused end of the last row included
    bool placed = false;           // on the table or in the reader
    double x = 0, y = 0, rowPitch = 0, columnPitch = 0;

    int columnsInRow(int row) const { return row == rows - 1 ? columnsInLastRow : columns; }
};

struct Instrument
{
    int id = 0;
    const SimFamily* family = nullptr;
    int variant = 0;
    int head = kKVSimHeadStandard;
    KVDeviceObject* device = nullptr; // counted
    bool attached = true;
    bool onPlate = false;
    Spectrum sample{};
    // The sample's optical brightener: the peak of its emission under D50's ultraviolet (0: none).
    double brightener = 0.0;
    std::deque<KVDeviceCommandObject*> queue; // owned
    KVDeviceCommandObject* current = nullptr; // owned
    uint64_t job = 0;
    std::vector<Trap> traps;
    // Chart readers.
    std::unique_ptr<Chart> chart;
    Scan scan; // the chart scan under way
    double headX = 0, headY = 0;
    int firmware = 0x107;

    ~Instrument()
    {
        for (auto* c : queue)
            kvlib::release(c);
        kvlib::release(current);
        kvlib::release(device);
    }
};

// Attributes a chart reader adds to every representation (head position, row).
using ExtraAttributes = std::vector<std::pair<std::string, std::string>>;

// The value in the "%f" form of the instrument's attributes.
std::string decimal(double value);
void setString(Instrument& in, const std::string& key, const std::string& value);
// The sensor position attribute: the ambient head, the white tile (on the plate) or the substrate.
std::string sensorPosition(const Instrument& in);
// A features dictionary of the given flags (counted).
const KVDictionaryObject* features(const std::vector<std::pair<const char*, bool>>& values);

// One measurement of a reflectance (a light source in the emission modes), in the instrument's
// current mode and under the measurement conditions of its family. A sample with an optical
// brightener (`brightener` > 0) reads higher in the blue under the conditions whose light holds
// ultraviolet.
const KVMeasurementObject* measureOne(const Instrument& in, const Spectrum& reflectance, const ExtraAttributes& extra,
                                      double brightener = 0.0);
// A set of the measurements; takes their counts.
const KVMeasurementSetObject* makeSet(const std::vector<const KVMeasurementObject*>& measurements);

} // namespace kvsim
