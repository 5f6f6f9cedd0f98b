/*
 * Drives the Strator chart reader through one chart. From Connected it waits for a chart unless
 * one is already in, sets the chart up, and prescans it to learn its layout. It then measures rows
 * in ReadyForScan, reaches ChartRead and returns to Connected. Response and attribute change hooks
 * call advance() once each step's condition holds.
 */
#include "StratorDeviceController.h"

#include "DeviceKeys.h"
#include "MeasurementRep.h"

#include <cstdlib>

namespace KelvraDevice {

namespace {

const char* const kChartInDevice = "YES";

} // namespace

StratorDeviceController::StratorDeviceController()
    : DeviceController(DeviceKeys::texts().kKVDeviceIdentifierStrator)
{
}

// ---- Operations ---------------------------------------------------------------------------------

void StratorDeviceController::measure()
{
    // While the stored chart has fewer than one row, the call is refused with error -1 and nothing
    // is sent.
    if (m_chart.numberOfRows < 1) {
        fail(-1);
        return;
    }
    sendCommand(Command(DeviceKeys::texts().kKVDeviceCommandMeasure));
}

bool StratorDeviceController::canMeasureSpots()
{
    return false;
}

bool StratorDeviceController::canMeasureAmbientLight()
{
    return false;
}

void StratorDeviceController::setUpChart()
{
    const DeviceKeys& k = DeviceKeys::texts();
    Command command(k.kKVDeviceCommandSetAttributes);
    command.setArgumentForKey(k.kKVDeviceStratorChartTypeBarcodeChartInfo, k.kKVDeviceStratorAttributeChartType);
    sendCommand(command);
}

void StratorDeviceController::prescan()
{
    if (!device())
        return;
    // Marks the prescan as sent here, so onPrescan reads the chart only for a prescan this
    // controller asked for.
    m_prescanPending = true;
    sendCommand(Command(DeviceKeys::texts().kKVDeviceStratorCommandPrescan));
}

// ---- Steps --------------------------------------------------------------------------------------

int StratorDeviceController::nextStep()
{
    switch (state()) {
    case Connected:
        // The chart's presence comes from the device attribute, which must equal "YES" exactly;
        // anything else, or no device (""), waits for a chart.
        return deviceStringAttribute(DeviceKeys::texts().kKVDeviceStratorAttributeIsChartInDevice) == kChartInDevice
                   ? int(ChartInDevice)
                   : int(WaitingForChart);
    case WaitingForChart: return ChartInDevice;
    case ChartInDevice: return ChartSetUp;
    case ChartSetUp: return Prescanned;
    case Prescanned: return ReadyForScan;
    case ReadyForScan: return ChartRead;
    case 5: return ReadStopped;
    case Error:
    case ReadStopped:
    case ChartRead: return Connected;
    // Idle and any other state not listed have no step and raise.
    default: KV_DEVICE_THROW("nextStep undefined");
    }
}

void StratorDeviceController::performStep()
{
    // Entering ReadyForScan starts the row count of a new read at 0.
    if (state() == ReadyForScan)
        m_rowCounter = 0;
}

void StratorDeviceController::notifyStateChanged()
{
    const int current = state();
    forEachListener([this, current](IDeviceControllerListener* l) { l->deviceStateChanged(this, current); });
}

// ---- Response hooks -----------------------------------------------------------------------------

void StratorDeviceController::fail(int code)
{
    notifyError(code);
    setState(Error, true);
}

void StratorDeviceController::onCalibrate(const Command& command, int errorCode)
{
    // A failure moves to Error, but listeners still hear calibrationFinished with the code.
    if (errorCode != 0)
        fail(errorCode);
    const bool byButton = startedByHardwareButton(command);
    forEachListener(
        [this, byButton, errorCode](IDeviceControllerListener* l) { l->calibrationFinished(this, byButton, errorCode); });
}

void StratorDeviceController::onMeasure(const Command&, const std::vector<Measurement>& measurements, int errorCode)
{
    if (errorCode != 0 || measurements.empty()) {
        fail(errorCode);
        return;
    }
    forEachListener([this, &measurements](IDeviceControllerListener* l) { l->measurementsReceived(this, measurements); });
    const MeasurementRep rep = measurements.back().representationAtIndex(0);
    // The row is read from the first representation of the last measurement; atoi gives 0 for a
    // missing or non-numeric value. Rows count from 0: with numberOfRows 12, a "Row" of 11
    // satisfies 12 == 11 + 1 and advances to ChartRead.
    m_rowCounter = std::atoi(rep.attributeForKey("Row").c_str());
    if (m_chart.numberOfRows == m_rowCounter + 1)
        advance();
}

void StratorDeviceController::onCommand(const Command& command, int errorCode)
{
    if (errorCode != 0) {
        fail(errorCode);
        return;
    }
    const DeviceKeys& k = DeviceKeys::texts();
    // A success advances only for a SetAttributes response while in ChartInDevice whose chart type
    // argument is the barcode chart info value; other successes change nothing.
    if (command.name() == k.kKVDeviceCommandSetAttributes && state() == ChartInDevice
        && command.argumentForKey(k.kKVDeviceStratorAttributeChartType) == k.kKVDeviceStratorChartTypeBarcodeChartInfo)
        advance();
}

void StratorDeviceController::onPrescan(const Command&, int errorCode)
{
    if (errorCode != 0) {
        // A failed prescan clears the pending mark, so a later response is not read as this one.
        m_prescanPending = false;
        fail(errorCode);
        return;
    }
    const Device* d = device();
    // A response with no device or no prescan pending is ignored.
    if (!d || !m_prescanPending)
        return;
    m_prescanPending = false;
    const DeviceKeys& k = DeviceKeys::texts();
    StratorChartDescription chart;
    chart.numberOfRows = d->intAttributeForKey(k.kKVDeviceStratorAttributeChartNumberOfRows);
    chart.numberOfColumns = d->intAttributeForKey(k.kKVDeviceStratorAttributeChartNumberOfColumns);
    chart.chartWidth = d->floatAttributeForKey(k.kKVDeviceStratorAttributeChartWidth);
    chart.largeBarWidth = d->floatAttributeForKey(k.kKVDeviceStratorAttributeChartLargeBarWidth);
    chart.largeBarHeight = d->floatAttributeForKey(k.kKVDeviceStratorAttributeChartLargeBarHeight);
    chart.distanceToLargeBar = d->floatAttributeForKey(k.kKVDeviceStratorAttributeChartDistanceToLargeBar);
    chart.distanceToFirstLineY = d->floatAttributeForKey(k.kKVDeviceStratorAttributeChartDistanceToFirstLineY);
    chart.markerDistance = d->floatAttributeForKey(k.kKVDeviceStratorAttributeChartMarkerDistance);
    chart.patchWidth = d->floatAttributeForKey(k.kKVDeviceStratorAttributeChartPatchWidth);
    chart.patchHeight = d->floatAttributeForKey(k.kKVDeviceStratorAttributeChartPatchHeight);
    chart.distanceToFirstField = d->floatAttributeForKey(k.kKVDeviceStratorAttributeChartDistanceToFirstField);
    // Stored before listeners hear it, so both they and later measure() calls see the new layout.
    m_chart = chart;
    forEachListener<StratorDeviceControllerListener>(
        [this](StratorDeviceControllerListener* l) { l->prescanFinished(this, m_chart); });
    // Only from ChartSetUp does a prescan move on, to Prescanned.
    if (state() == ChartSetUp)
        advance();
}

// ---- Change hooks -------------------------------------------------------------------------------

void StratorDeviceController::onAttributesChanged(std::map<std::string, std::string> changed)
{
    forEachListener([this, &changed](IDeviceControllerListener* l) { l->attributesChanged(this, changed); });
    // Every listener hears the changes. Only in WaitingForChart can the chart flag advance to
    // ChartInDevice, and only when it becomes "YES".
    if (state() != WaitingForChart)
        return;
    auto inDevice = changed.find(DeviceKeys::texts().kKVDeviceStratorAttributeIsChartInDevice);
    if (inDevice != changed.end() && inDevice->second == kChartInDevice)
        advance();
}

// ---- Listener and device hooks ------------------------------------------------------------------

void StratorDeviceController::onListenerAddedWhileReady(IDeviceControllerListener* listener)
{
    // Idle becomes Connected without notifying the others. Only the new listener hears the state,
    // and Error is reported as it stands.
    if (state() == Idle)
        setState(Connected, false);
    const int current = state();
    callListener(listener, [this, current](IDeviceControllerListener* l) { l->deviceStateChanged(this, current); });
}

void StratorDeviceController::onDeviceReady()
{
    setState(Connected, true);
}

void StratorDeviceController::onDeviceLost()
{
    // Clearing the pending mark keeps a late prescan response from being read after the instrument
    // has gone.
    m_prescanPending = false;
    setState(Idle, true);
}

} // namespace KelvraDevice
