/*
 * Shared behaviour of the chart tables: a measuring head at a position on the table, and an
 * optional chart laid at an origin with a row and column pitch. The Instrument carries the state
 * that the commands and simulator controls share: headX/headY, chart and firmware. A Measure
 * command either reads the single spot under the head (measure) or, when scans sees the rows
 * argument, is parsed by startScan into a Scan that measureRow walks one row at a time. Both paths
 * resolve a table coordinate through tableSpot. A chart must exist (setChart) before layChart can
 * place it.
 */
#include "SimTable.h"

#include <cmath>
#include <cstdlib>

namespace kvsim {

namespace {

// The head's crossing of one row, in milliseconds before the time scale.
constexpr double kTableRowDelay = 1800;

// What lies on the table at x, y: the nearest patch of a laid chart, or the table itself.
Spectrum tableSpot(const Instrument& in, double x, double y)
{
    // The chart is optional; without one, or while it is not placed, every spot is the bare table.
    const Chart* chart = in.chart.get();
    if (chart && chart->placed && chart->rows > 0) {
        // Fractional row and column indices from the chart origin. With chart.x = 10 and
        // columnPitch = 6, x = 22.5 gives fc ≈ 2.08, so column 2 is seen. With x = 25, fc = 2.5
        // rounds away from zero to 3, and |2.5 − 3| = 0.5 > 0.4, so the table sample is seen
        // instead.
        const double fr = (y - chart->y) / chart->rowPitch;
        const double fc = (x - chart->x) / chart->columnPitch;
        const long row = std::lround(fr);
        const long column = std::lround(fc);
        // The aperture sees a patch within 40 % of the pitch of its centre.
        if (std::fabs(fr - row) <= 0.4 && std::fabs(fc - column) <= 0.4 && row >= 0 && row < chart->rows
            && column >= 0 && column < chart->columnsInRow(int(row)))
            return chart->patches[size_t(row * chart->columns + column)];
    }
    // A point between patches, or off the chart, reads the instrument's own sample spectrum.
    return in.sample;
}

ExtraAttributes position(double x, double y)
{
    // The coordinates become the measurement's extra "x" and "y" attributes.
    return {{"x", decimal(x)}, {"y", decimal(y)}};
}

} // namespace

// The key pointer is stored as given, not copied, so it must outlive the family; the shown
// families pass string literals.
SimTable::SimTable(int id, KVStringRef identifier, int variants, const char* firmwareKey)
    : SimFamily(id, identifier, variants), m_firmwareKey(firmwareKey)
{
}

void SimTable::setUp(Instrument& in) const
{
    KVDeviceObject& d = *in.device;
    d.setModes({kKVDeviceModeScanningReflectance->chars, kKVDeviceModeSpotReflectance->chars,
                kKVDeviceModeSpotReflectanceDual->chars});
    d.setMode(kKVDeviceModeScanningReflectance->chars);
    // The subclass's attributes are set before the button attribute below, so that key cannot be
    // changed by setUpAttributes.
    setUpAttributes(in);
    setString(in, kKVDeviceAttributeCalibratesOnButtonPress->chars, kKVDeviceFalse->chars);
    // Parking position; measure reads here until SetDevicePosition or moveHead moves the head.
    in.headX = 283.3;
    in.headY = 137.2;
}

bool SimTable::hasOwnWhiteTile() const
{
    return true;
}

const KVMeasurementSetObject* SimTable::measure(const Instrument& in) const
{
    // A set of exactly one measurement, tagged with the head's position.
    return makeSet({measureOne(in, tableSpot(in, in.headX, in.headY), position(in.headX, in.headY))});
}

bool SimTable::runCommand(Instrument& in, const KVDeviceCommandObject& c, const std::string& name, int& code,
                          std::string& data) const
{
    if (name == kKVDeviceTabulaCommandSetDevicePosition->chars) {
        // Text that is not a number parses as 0 with atof; the presence check below only rejects
        // absent arguments.
        const double x = std::atof(c.argumentText("x").c_str());
        const double y = std::atof(c.argumentText("y").c_str());
        // On a bad argument the head stays where it was. The command still counts as handled, and
        // the error travels in code.
        if (!c.argument("x") || !c.argument("y") || !std::isfinite(x) || !std::isfinite(y))
            code = kKVDeviceErrorBadArgument;
        else {
            in.headX = x;
            in.headY = y;
        }
        return true;
    }
    // Only the family's own firmware key is answered; any other key is a bad argument.
    if (name == "GetOption") {
        if (c.argumentText(kKVDeviceCommandArgKey->chars) == m_firmwareKey)
            data = std::to_string(in.firmware);
        else
            code = kKVDeviceErrorBadArgument;
        return true;
    }
    // Any other command name is left to the caller.
    return false;
}

bool SimTable::scans(const KVDeviceCommandObject& measure) const
{
    // The presence of the rows argument alone picks a scan over a single spot read.
    return measure.argument(kKVDeviceTabulaCmdArgChartNumberOfRows->chars) != nullptr;
}

double SimTable::rowDelay() const
{
    return kTableRowDelay;
}

// The scan from the command's chart arguments; a bad argument where they make no chart.
int SimTable::startScan(const Instrument&, const KVDeviceCommandObject& c, Scan& scan) const
{
    auto number = [&c](const KVStringRef key) { return std::atof(c.argumentText(key->chars).c_str()); };
    auto whole = [&c](const KVStringRef key) { return std::atoi(c.argumentText(key->chars).c_str()); };
    scan.rows = whole(kKVDeviceTabulaCmdArgChartNumberOfRows);
    scan.columns = whole(kKVDeviceTabulaCmdArgChartNumberOfColumns);
    // A missing or non-positive last-row count means the last row is full, e.g. columns = 5 gives
    // columnsInLastRow = 5.
    scan.columnsInLastRow = whole(kKVDeviceTabulaCmdArgChartNumberOfColumnsInLastRow);
    if (scan.columnsInLastRow <= 0)
        scan.columnsInLastRow = scan.columns;
    scan.tlx = number(kKVDeviceTabulaCmdArgChartTopLeftX);
    scan.tly = number(kKVDeviceTabulaCmdArgChartTopLeftY);
    scan.blx = number(kKVDeviceTabulaCmdArgChartBotLeftX);
    scan.bly = number(kKVDeviceTabulaCmdArgChartBotLeftY);
    scan.brx = number(kKVDeviceTabulaCmdArgChartBotRightX);
    scan.bry = number(kKVDeviceTabulaCmdArgChartBotRightY);
    // Both sides are bounded by kMaxChartSide, and a last row wider than the others is refused.
    if (scan.rows < 1 || scan.rows > kMaxChartSide || scan.columns < 1 || scan.columns > kMaxChartSide
        || scan.columnsInLastRow > scan.columns)
        return kKVDeviceErrorBadArgument;
    for (double v : {scan.tlx, scan.tly, scan.blx, scan.bly, scan.brx, scan.bry})
        if (!std::isfinite(v))
            return kKVDeviceErrorBadArgument;
    scan.firstRow = 0;
    scan.lastRow = scan.rows - 1;
    // RowToScan narrows the scan to that single row, which must lie within the chart.
    if (c.argument(kKVDeviceTabulaCmdArgChartRowToScan->chars)) {
        const int row = whole(kKVDeviceTabulaCmdArgChartRowToScan);
        if (row < 0 || row >= scan.rows)
            return kKVDeviceErrorBadArgument;
        scan.firstRow = scan.lastRow = row;
    }
    return kKVDeviceErrorNone;
}

// The patches of the row between the corners.
const KVMeasurementSetObject* SimTable::measureRow(const Instrument& in, const Scan& scan, int row) const
{
    std::vector<const KVMeasurementObject*> measurements;
    // Only the last row may be shorter; every other row has scan.columns patches.
    const int columns = row == scan.rows - 1 ? scan.columnsInLastRow : scan.columns;
    // t runs down the rows and u across the columns; a single row or column uses 0, which avoids
    // dividing by zero.
    const double t = scan.rows > 1 ? double(row) / (scan.rows - 1) : 0.0;
    for (int column = 0; column < columns; ++column) {
        const double u = scan.columns > 1 ? double(column) / (scan.columns - 1) : 0.0;
        // The three corners span a parallelogram: top-left moves toward bottom-left with t, and
        // the bottom edge gives the column offset. With tl = (0,0), bl = (0,20), br = (40,20) and
        // 3×5 patches, row 1 column 2 has t = u = 0.5, giving x = 20, y = 10.
        const double x = scan.tlx + t * (scan.blx - scan.tlx) + u * (scan.brx - scan.blx);
        const double y = scan.tly + t * (scan.bly - scan.tly) + u * (scan.bry - scan.bly);
        measurements.push_back(measureOne(in, tableSpot(in, x, y), position(x, y)));
    }
    return makeSet(measurements);
}

int SimTable::setChart(Instrument& in, int rows, int columns, int columnsInLastRow) const
{
    // Only zero rows is refused here; every other count goes to greyChart as given.
    if (rows == 0)
        return kKVSimErrorBadArgument;
    // Any previous chart, placed or not, is replaced.
    in.chart = greyChart(rows, columns, columnsInLastRow);
    return kKVSimOk;
}

int SimTable::layChart(Instrument& in, double x, double y, double rowPitch, double columnPitch) const
{
    if (!in.chart)
        return kKVSimErrorNoChart;
    // The negated form also rejects NaN. The pitches must be positive because tableSpot divides by
    // them.
    if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(rowPitch) && std::isfinite(columnPitch) && rowPitch > 0
          && columnPitch > 0))
        return kKVSimErrorBadArgument;
    Chart& chart = *in.chart;
    // Laying an already placed chart again simply moves it.
    chart.placed = true;
    chart.x = x;
    chart.y = y;
    chart.rowPitch = rowPitch;
    chart.columnPitch = columnPitch;
    return kKVSimOk;
}

int SimTable::removeChart(Instrument& in) const
{
    if (!in.chart)
        return kKVSimErrorNoChart;
    // The chart is kept, only unplaced, so layChart can lay it again without setChart.
    in.chart->placed = false;
    return kKVSimOk;
}

int SimTable::moveHead(Instrument& in, double x, double y) const
{
    // Same effect as SetDevicePosition, for the simulator's own controls.
    if (!std::isfinite(x) || !std::isfinite(y))
        return kKVSimErrorBadArgument;
    in.headX = x;
    in.headY = y;
    return kKVSimOk;
}

int SimTable::setFirmwareVersion(Instrument& in, int version) const
{
    // Any version is accepted; GetOption reports it in decimal through std::to_string.
    in.firmware = version;
    return kKVSimOk;
}

} // namespace kvsim
