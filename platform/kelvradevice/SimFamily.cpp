/*
 * Gives every simulated family its lookup by number and the behaviour of a plain handheld, which
 * each family subclass keeps or overrides. withId searches a fixed table of the six family objects
 * by id(); the other virtuals answer as a handheld that reads no charts: readings under M0 only,
 * no white tile of its own, no head change, no commands of its own, no scans, and every chart
 * operation refused.
 */
#include "SimFamily.h"

namespace kvsim {

// ---- The families -----------------------------------------------------------------------------

// Each defined in its family's file.
const SimFamily& vireo3Family();
const SimFamily& vireoGen2Family();
const SimFamily& pocketaFamily();
const SimFamily& tabulaFamily();
const SimFamily& tabula3Family();
const SimFamily& stratorFamily();

const SimFamily* SimFamily::withId(int id)
{
    // The table is filled once, on the first call; an id no family has, such as 6 or -1, passes
    // through the loop and gets null.
    static const SimFamily* const families[] = {&vireo3Family(), &vireoGen2Family(), &pocketaFamily(),
                                                &tabulaFamily(), &tabula3Family(),   &stratorFamily()};
    for (const SimFamily* family : families)
        if (family->id() == id)
            return family;
    return nullptr;
}

// ---- What a handheld does ---------------------------------------------------------------------

SimFamily::SimFamily(int id, KVStringRef identifier, int variants)
    : m_id(id), m_identifier(identifier), m_variants(variants)
{
}

const char* SimFamily::identifier() const
{
    return m_identifier->chars;
}

const char* SimFamily::buttonCalibrationKey() const
{
    return kKVDeviceAttributeCalibratesOnButtonPress->chars;
}

int SimFamily::changeHead(Instrument&, int) const
{
    return kKVSimErrorNotSupported;
}

std::vector<const char*> SimFamily::reflectanceConditions(const Instrument&) const
{
    return {kKVDeviceIlluminationM0->chars};
}

bool SimFamily::hasOwnWhiteTile() const
{
    return false;
}

const KVMeasurementSetObject* SimFamily::measure(const Instrument& in) const
{
    // On the plate the white tile lies under the aperture, so the sample's brightener plays no
    // part; off the plate the sample is read with its brightener.
    if (in.onPlate)
        return makeSet({measureOne(in, whiteTileReflectance(), {})});
    return makeSet({measureOne(in, in.sample, {}, in.brightener)});
}

bool SimFamily::runCommand(Instrument&, const KVDeviceCommandObject&, const std::string&, int&, std::string&) const
{
    return false;
}

bool SimFamily::scans(const KVDeviceCommandObject&) const
{
    return false;
}

double SimFamily::rowDelay() const
{
    return 0.0;
}

int SimFamily::startScan(const Instrument&, const KVDeviceCommandObject&, Scan&) const
{
    return kKVDeviceErrorNoChart;
}

const KVMeasurementSetObject* SimFamily::measureRow(const Instrument&, const Scan&, int) const
{
    return makeSet({});
}

int SimFamily::setChart(Instrument&, int, int, int) const
{
    return kKVSimErrorNotSupported;
}

int SimFamily::layChart(Instrument&, double, double, double, double) const
{
    return kKVSimErrorNotSupported;
}

int SimFamily::feedChart(Instrument&) const
{
    return kKVSimErrorNotSupported;
}

int SimFamily::removeChart(Instrument&) const
{
    return kKVSimErrorNotSupported;
}

int SimFamily::moveHead(Instrument&, double, double) const
{
    return kKVSimErrorNotSupported;
}

int SimFamily::setFirmwareVersion(Instrument&, int) const
{
    return kKVSimErrorNotSupported;
}

std::unique_ptr<Chart> SimFamily::greyChart(int rows, int columns, int columnsInLastRow)
{
    auto chart = std::make_unique<Chart>();
    chart->rows = rows;
    chart->columns = columns;
    // 0 asks for a full last row: rows 3, columns 5 and columnsInLastRow 0 give row 2 five
    // patches.
    chart->columnsInLastRow = columnsInLastRow == 0 ? columns : columnsInLastRow;
    Spectrum grey{};
    // Every patch starts at reflectance 0.18 across the whole spectrum, the mid grey the simulator
    // interface promises.
    grey.fill(0.18);
    // The vector holds rows * columns patches even when the last row is shorter, so a patch sits
    // at row * columns + column: 3 rows of 5 with 2 in the last still make 15.
    chart->patches.assign(size_t(rows * columns), grey);
    return chart;
}

} // namespace kvsim
