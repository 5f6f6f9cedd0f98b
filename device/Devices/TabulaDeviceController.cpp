/*
 * Drives a chart table through a chain of states. nextStep picks the next state from the current
 * one, using a spot chain or a scanning chain chosen by m_spotMode; performStep sends what that
 * state needs, and the response hooks record results and call advance to move on. In scanning mode
 * the head first measures three corners, whose coordinates feed both measure and
 * validateChartGeometry; the rows are then scanned and counted in m_currentRow. The electrostatic
 * foil is switched on at the top-left corner and off when the scan ends. A firmware query runs
 * beside the steps, with a wait cursor held until its answer arrives or the device is lost.
 */
#include "TabulaDeviceController.h"

#include "DeviceKeys.h"
#include "MeasurementRep.h"

#include <LogStream.h>

#include <QByteArray>
#include <QCursor>
#include <QGuiApplication>

#include <cmath>
#include <cstdlib>

namespace KelvraDevice {

namespace {

// Name of the option query sent by requestFirmwareVersion; onCommand and handleCommandResponse
// recognise its answer by this name.
const char* const kGetOption = "GetOption";
// Table firmware from this version on handles M1 measurements with a second-generation head.
constexpr int kFirstM1Firmware = 0x107;
// How far (mm, degrees) measured corners may be off the chart's expected shape and size.
constexpr double kLengthTolerance = 20.0;
constexpr double kAngleTolerance = 2.0;

// Straight-line distance between two table points in mm, used for the edges and the diagonal of
// the measured chart.
float distance(float x1, float y1, float x2, float y2)
{
    return std::hypot(x1 - x2, y1 - y2);
}

} // namespace

TabulaDeviceController::TabulaDeviceController()
    : TabulaDeviceController(DeviceKeys::texts().kKVDeviceIdentifierTabula)
{
}

// Used by model subclasses to pass their own identifier; the default constructor delegates here
// with the Tabula one.
TabulaDeviceController::TabulaDeviceController(const std::string& identifier)
    : DeviceController(identifier)
{
}

// Stored as given, with no check; measure sends all three values, and validateChartGeometry uses
// rows and columns for the expected size.
void TabulaDeviceController::setChartLayout(int rows, int columns, int columnsInLastRow)
{
    m_numberOfRows = rows;
    m_numberOfColumns = columns;
    m_numberOfColumnsInLastRow = columnsInLastRow;
}

// ---- Model texts --------------------------------------------------------------------------------

std::string TabulaDeviceController::firmwareVersionKey() const
{
    return "TABULA_FirmwareVersion";
}

std::string TabulaDeviceController::foilKey() const
{
    return DeviceKeys::texts().kKVDeviceTabulaAttributeEnableElectrostaticFoil;
}

std::string TabulaDeviceController::foilButtonKey() const
{
    return DeviceKeys::texts().kKVDeviceTabulaAttributeEnableElectrostaticFoilButton;
}

std::string TabulaDeviceController::onValue() const
{
    // The foil attributes take "yes" and "no" on this model; the Tabula 3 overrides these with
    // "true" and "false".
    return "yes";
}

std::string TabulaDeviceController::offValue() const
{
    return "no";
}

std::string TabulaDeviceController::parkX() const
{
    // Sent as text in the x and y arguments of the position command by moveToParkPosition.
    return "283.299988";
}

std::string TabulaDeviceController::parkY() const
{
    return "137.199997";
}

// ---- Measuring ----------------------------------------------------------------------------------

bool TabulaDeviceController::spotDualMode()
{
    // Only this mode lets measure name a single row and lets onMeasure request the next one.
    return mode() == DeviceKeys::texts().kKVDeviceModeSpotReflectanceDual;
}

void TabulaDeviceController::measure()
{
    // Nothing is sent once every row has been counted, and also for a layout of zero rows, since 0
    // <= 0.
    if (m_numberOfRows <= m_currentRow)
        return;
    const DeviceKeys& k = DeviceKeys::texts();
    Command command(k.kKVDeviceCommandMeasure);
    // The three corners fix the chart's position on the table; they stay zero until onMeasure has
    // stored them.
    command.setFloatArgumentForKey(m_topLeftX, k.kKVDeviceTabulaCmdArgChartTopLeftX);
    command.setFloatArgumentForKey(m_topLeftY, k.kKVDeviceTabulaCmdArgChartTopLeftY);
    command.setFloatArgumentForKey(m_bottomLeftX, k.kKVDeviceTabulaCmdArgChartBotLeftX);
    command.setFloatArgumentForKey(m_bottomLeftY, k.kKVDeviceTabulaCmdArgChartBotLeftY);
    command.setFloatArgumentForKey(m_bottomRightX, k.kKVDeviceTabulaCmdArgChartBotRightX);
    command.setFloatArgumentForKey(m_bottomRightY, k.kKVDeviceTabulaCmdArgChartBotRightY);
    command.setIntArgumentForKey(m_numberOfRows, k.kKVDeviceTabulaCmdArgChartNumberOfRows);
    command.setIntArgumentForKey(m_numberOfColumns, k.kKVDeviceTabulaCmdArgChartNumberOfColumns);
    command.setIntArgumentForKey(m_numberOfColumnsInLastRow, k.kKVDeviceTabulaCmdArgChartNumberOfColumnsInLastRow);
    // Only in dual mode is the device told which row to scan; onMeasure then asks for each further
    // row itself.
    if (m_measurementsPerSpot > 0 && spotDualMode())
        command.setIntArgumentForKey(m_currentRow, k.kKVDeviceTabulaCmdArgChartRowToScan);
    command.setIntArgumentForKey(m_measurementsPerSpot, k.kKVDeviceTabulaCmdArgChartNumberOfMeasurementsPerSpot);
    sendCommand(command);
}

int TabulaDeviceController::measurementCondition()
{
    const Device* d = device();
    int illuminationMode = -1;
    // Returns -1 when there is no instrument or it does not report the illumination mode; mode 0
    // gives condition 2, mode 1 gives 0, and any other value gives -1.
    if (!d || !d->intAttributeForKey(DeviceKeys::texts().kKVDeviceAttributeIlluminationMode, illuminationMode))
        return -1;
    switch (illuminationMode) {
    case 0: return 2;
    case 1: return 0;
    default: return -1;
    }
}

// ---- Chart-reader operations --------------------------------------------------------------------

bool TabulaDeviceController::canScanRows()
{
    return true;
}

bool TabulaDeviceController::canFeedCharts()
{
    return false;
}

void TabulaDeviceController::markRowMeasured()
{
    // Only a flag: the scan stops when the next row response reaches onMeasure, which then cancels
    // the measure.
    m_rowMeasured = true;
}

void TabulaDeviceController::reconnect()
{
}

void TabulaDeviceController::skipToEnd()
{
    // Unlike most transitions here, listeners are not told of the new state.
    setState(ScanStopped, false);
}

int TabulaDeviceController::currentRow()
{
    return m_currentRow;
}

int TabulaDeviceController::numberOfRows()
{
    return m_numberOfRows;
}

bool TabulaDeviceController::illuminationModeHasZero()
{
    // Looks for the character '0' anywhere in the attribute text, so "10" counts as well.
    return deviceStringAttribute(DeviceKeys::texts().kKVDeviceAttributeIlluminationMode).find('0')
           != std::string::npos;
}

void TabulaDeviceController::setElectrostaticFoil(bool on)
{
    // Switching on takes two commands when the button attribute is not yet on: the button is set
    // first, and onCommand sets the foil once the device confirms the button. Switching off sets
    // only the foil attribute.
    if (!on)
        setFoilAttribute(offValue());
    else if (deviceStringAttribute(foilButtonKey()) == onValue())
        setFoilAttribute(onValue());
    else
        setFoilButtonAttribute(onValue());
}

int TabulaDeviceController::validateChartGeometry(float rowPitch, float columnPitch, float gap, int chartType,
                                                  int& result)
{
    // The left edge runs from top-left to bottom-left, the bottom edge from bottom-left to
    // bottom-right, and the diagonal joins top-left to bottom-right.
    const double diagonal = distance(m_topLeftX, m_topLeftY, m_bottomRightX, m_bottomRightY);
    const double bottom = distance(m_bottomLeftX, m_bottomLeftY, m_bottomRightX, m_bottomRightY);
    const double left = distance(m_topLeftX, m_topLeftY, m_bottomLeftX, m_bottomLeftY);

    bool shapeFits = false;
    // A one-row chart has its top-left and bottom-left corners almost together, so the left edge
    // must stay within 20 mm and the diagonal must nearly equal the bottom edge.
    if (m_numberOfRows == 1) {
        shapeFits = std::fabs(diagonal - bottom) <= kLengthTolerance && left <= kLengthTolerance;
    } else {
        // The left and bottom edges meet at a right angle; corners off the chart (or one measured
        // twice) give no angle at all and fail.
        const double toDegrees = 180.0 / 3.14159;
        // At a right angle, left and bottom over the diagonal are the sines of two complementary
        // angles, so the arcsines add to 90 degrees. Example: left 100, bottom 200 and diagonal
        // 223.6 give 26.57 + 63.43 = 90.0.
        const double angles = (std::asin(left / diagonal) + std::asin(bottom / diagonal)) * toDegrees;
        shapeFits = std::fabs(angles - 90.0) <= kAngleTolerance;
    }
    bool sizeFits = shapeFits;
    // Chart types 13, 18 and 19 skip the size test. Otherwise, 11 rows at pitch 10 need a left
    // edge of 100 mm, and 21 columns at pitch 9 with gap 1 need a bottom edge of 200 mm, each
    // within 20 mm.
    if (shapeFits && chartType != 13 && chartType != 18 && chartType != 19) {
        sizeFits = std::fabs(left - (m_numberOfRows - 1) * double(rowPitch)) <= kLengthTolerance
                   && std::fabs(bottom - (m_numberOfColumns - 1) * (double(columnPitch) + gap)) <= kLengthTolerance;
    }
    // On success result is left untouched; only a failing chart writes it.
    if (sizeFits)
        return 1;
    result = shapeFits ? 1 : 0;
    // From Parked the next step is TopLeftCorner, so the corners are measured again.
    setState(Parked, false);
    return 0;
}

float TabulaDeviceController::tableConstant()
{
    return 1.0f;
}

void TabulaDeviceController::requestFirmwareVersion()
{
    // Without an instrument nothing is sent and no wait cursor is set.
    if (!device())
        return;
    Command command(kGetOption);
    command.setArgumentForKey(firmwareVersionKey(), DeviceKeys::texts().kKVDeviceCommandArgKey);
    // The flag lets handleCommandResponse read only an answer that was asked for; onDeviceLost
    // clears it.
    m_firmwareCheckPending = true;
    // The wait cursor needs a GUI application and is set at most once, so a single restoreCursor
    // undoes it.
    if (!m_cursorOverridden && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_cursorOverridden = true;
    }
    sendCommand(command);
}

void TabulaDeviceController::restoreCursor()
{
    // Guarded so that onCommand, handleCommandResponse and onDeviceLost together restore the
    // override no more than once for each time it is set.
    if (!m_cursorOverridden)
        return;
    m_cursorOverridden = false;
    QGuiApplication::restoreOverrideCursor();
}

void TabulaDeviceController::setFoilButtonAttribute(const std::string& value)
{
    sendSetAttribute(foilButtonKey(), value);
}

void TabulaDeviceController::setFoilAttribute(const std::string& value)
{
    sendSetAttribute(foilKey(), value);
}

void TabulaDeviceController::moveToParkPosition()
{
    Command command(DeviceKeys::texts().kKVDeviceTabulaCommandSetDevicePosition);
    command.setArgumentForKey(parkX(), "x");
    command.setArgumentForKey(parkY(), "y");
    sendCommand(command);
}

// ---- Steps --------------------------------------------------------------------------------------

int TabulaDeviceController::calibrationCheck(int uncalibrated)
{
    // Only calibration status 1 counts as calibrated: spot reflectance mode then goes straight to
    // Parked and other modes to Calibrated. Otherwise the caller's fallback is returned, so
    // Connected and NeedsCalibration alternate until the head is calibrated.
    if (calibrationStatus() != 1)
        return uncalibrated;
    return mode() == DeviceKeys::texts().kKVDeviceModeSpotReflectance ? int(Parked) : int(Calibrated);
}

int TabulaDeviceController::nextStep()
{
    // Without an instrument the chain rests at Idle.
    if (!device())
        return Idle;
    return m_spotMode ? nextSpotStep() : nextScanningStep();
}

int TabulaDeviceController::nextSpotStep()
{
    switch (state()) {
    case Connected: return calibrationCheck(NeedsCalibration);
    case NeedsCalibration: return calibrationCheck(Connected);
    case Calibrated: return Parked;
    case Parked: return SpotMeasuring;
    // The state repeats itself, so each spot response that onMeasure advances on lands in
    // SpotMeasuring again.
    case SpotMeasuring: return SpotMeasuring;
    // Any state outside the spot chain throws.
    default: KV_DEVICE_THROW("nextStep undefined");
    }
}

int TabulaDeviceController::nextScanningStep()
{
    switch (state()) {
    // Scanning runs Calibrated, Parked, the three corners, CornersMeasured, ReadyForScan and
    // ScanFinished; a stopped scan runs StoppingScan to ScanStopped instead. Both end states and
    // Error lead back to Connected.
    case Connected: return calibrationCheck(NeedsCalibration);
    case NeedsCalibration: return calibrationCheck(Connected);
    case ReadyForScan: return ScanFinished;
    case StoppingScan: return ScanStopped;
    case Error: return Connected;
    case Calibrated: return Parked;
    case TopLeftCorner: return BottomLeftCorner;
    case BottomLeftCorner: return BottomRightCorner;
    case BottomRightCorner: return CornersMeasured;
    case Parked: return TopLeftCorner;
    case CornersMeasured: return ReadyForScan;
    case ScanStopped:
    case ScanFinished: return Connected;
    default: KV_DEVICE_THROW("nextStep undefined");
    }
}

void TabulaDeviceController::performStep()
{
    // In spot mode the only action is parking the head.
    if (m_spotMode) {
        if (state() == Parked)
            moveToParkPosition();
        return;
    }
    switch (state()) {
    case ReadyForScan:
        // Row counting starts over for each scan, and a stop request left from an earlier scan is
        // dropped.
        m_currentRow = 0;
        m_rowMeasured = false;
        break;
    case TopLeftCorner: setElectrostaticFoil(true); break;
    case Parked: moveToParkPosition(); break;
    case ScanStopped:
    case ScanFinished: setElectrostaticFoil(false); break;
    default: break;
    }
}

void TabulaDeviceController::notifyStateChanged()
{
    const int current = state();
    forEachListener([this, current](IDeviceControllerListener* l) { l->deviceStateChanged(this, current); });
}

// ---- Response hooks -----------------------------------------------------------------------------

void TabulaDeviceController::fail(int code)
{
    // Listeners hear the error before the state switches to Error with notification.
    notifyError(code);
    setState(Error, true);
}

void TabulaDeviceController::onBeginCalibrate(const Command&)
{
    forEachListener([this](IDeviceControllerListener* l) { l->calibrationStarted(this); });
}

void TabulaDeviceController::onCalibrate(const Command& command, int errorCode)
{
    // A failed calibration still reaches calibrationFinished with its error code, after the Error
    // state has been set.
    if (errorCode != 0)
        fail(errorCode);
    const bool byButton = startedByHardwareButton(command);
    forEachListener(
        [this, byButton, errorCode](IDeviceControllerListener* l) { l->calibrationFinished(this, byButton, errorCode); });
}

void TabulaDeviceController::onMeasure(const Command&, const std::vector<Measurement>& measurements, int errorCode)
{
    // An empty list takes the failure path with the error code as given.
    if (errorCode != 0 || measurements.empty()) {
        fail(errorCode);
        return;
    }
    switch (state()) {
    case TopLeftCorner:
    case BottomLeftCorner:
    case BottomRightCorner: {
        // Only the first representation of the first measurement is read; std::atof gives 0 for x
        // or y text it cannot read.
        const MeasurementRep rep = measurements.front().representationAtIndex(0);
        const float x = float(std::atof(rep.attributeForKey("x").c_str()));
        const float y = float(std::atof(rep.attributeForKey("y").c_str()));
        // The state in which the response arrives decides which corner is stored; advance then
        // moves on to the next corner or to CornersMeasured.
        if (state() == TopLeftCorner) {
            m_topLeftX = x;
            m_topLeftY = y;
        } else if (state() == BottomLeftCorner) {
            m_bottomLeftX = x;
            m_bottomLeftY = y;
        } else {
            m_bottomRightX = x;
            m_bottomRightY = y;
        }
        advance();
        break;
    }
    case ReadyForScan:
        // Counted before the checks, so with 3 rows the third response makes m_currentRow 3 and
        // advances to ScanFinished.
        ++m_currentRow;
        forEachListener(
            [this, &measurements](IDeviceControllerListener* l) { l->measurementsReceived(this, measurements); });
        // A stop request takes precedence over the end of the chart: the measure is cancelled, and
        // onCancelMeasure advances from StoppingScan.
        if (m_rowMeasured) {
            setState(StoppingScan, true);
            sendCommand(Command(DeviceKeys::texts().kKVDeviceCommandCancelMeasure));
        } else if (m_currentRow == m_numberOfRows) {
            advance();
        } else if (m_measurementsPerSpot >= 1 && spotDualMode()) {
            measure();
        }
        break;
    case SpotMeasuring: {
        // Listeners get a copy of the list; advance keeps the state at SpotMeasuring.
        const std::vector<Measurement> list(measurements.begin(), measurements.end());
        forEachListener([this, &list](IDeviceControllerListener* l) { l->measurementsReceived(this, list); });
        advance();
        break;
    }
    default: break;
    }
}

void TabulaDeviceController::onCancelMeasure(const Command&)
{
    // The stopped scan ends: foil off, then back to Connected with the next step.
    if (state() == StoppingScan)
        advance();
}

void TabulaDeviceController::onCommand(const Command& command, int errorCode)
{
    const DeviceKeys& k = DeviceKeys::texts();
    // Restored before the error check, so a failed firmware query does not leave the cursor
    // waiting.
    if (command.name() == kGetOption)
        restoreCursor();
    if (errorCode != 0) {
        fail(errorCode);
        return;
    }
    if (command.name() != k.kKVDeviceCommandSetAttribute)
        return;
    const std::string key = command.argumentForKey(k.kKVDeviceCommandArgKey);
    // A confirmed foil button completes setElectrostaticFoil by switching the foil on; a confirmed
    // low-resolution scan attribute advances the steps.
    if (key == foilButtonKey() && command.argumentForKey(k.kKVDeviceCommandArgValue) == onValue())
        setFoilAttribute(onValue());
    else if (key == k.kKVDeviceAttributeLowResolutionScan)
        advance();
}

bool TabulaDeviceController::handleCommandResponse(const CommandResponse& response)
{
    const Command command = response.command();
    // Returning false leaves other commands and failed answers to the caller.
    if (command.name() != kGetOption || response.errorCode() != 0)
        return false;
    // Whatever the answer, the wait for it is over.
    restoreCursor();
    const std::vector<uint8_t> data = response.data();
    // An answer that was not asked for, or has fewer than 3 or more than 127 bytes, is taken but
    // not read; in the size case the pending flag stays set.
    if (!m_firmwareCheckPending || data.size() < 3 || data.size() > 127)
        return true;
    const QByteArray text = QByteArray(reinterpret_cast<const char*>(data.data()), int(data.size()));
    bool number = false;
    // Building a QByteArray from the raw pointer stops at the first zero byte; surrounding
    // whitespace is trimmed, and the rest must parse as a decimal integer.
    const int version = QByteArray(text.constData()).trimmed().toInt(&number);
    m_firmwareCheckPending = false;
    if (!number || version < 0) {
        LogStream::reportError(QStringLiteral(__FILE__), __LINE__,
                               QStringLiteral("unreadable firmware version \"%1\"")
                                   .arg(QString::fromLatin1(text.left(32).toHex())));
        return true;
    }
    // The version holds the major number in the high byte and the minor in the low byte. Example:
    // 0x107 is 263, shown as 263 / 256 = 1 and 263 % 256 = 7 padded to "1.07"; 262 prints 1.06
    // followed by the advice.
    if (version < kFirstM1Firmware) {
        const QString versionText = tr("Your Tabula table runs firmware version %1.%2\n")
                                        .arg(version / 256)
                                        .arg(version % 256, 2, 10, QLatin1Char('0'));
        const QString advice =
            tr("M1 measurements with a second-generation Vireo head need table firmware 1.07 or later.");
        LogStream::reportMessage(versionText + advice);
    }
    return true;
}

// ---- Change hooks -------------------------------------------------------------------------------

void TabulaDeviceController::onCalibrationStatusChanged(int status)
{
    forEachListener([this, status](IDeviceControllerListener* l) { l->calibrationStatusChanged(this, status); });
}

void TabulaDeviceController::onModeChanged(std::string mode)
{
    forEachListener([this, &mode](IDeviceControllerListener* l) { l->modeChanged(this, mode); });
}

void TabulaDeviceController::onAttributesChanged(std::map<std::string, std::string> changed)
{
    forEachListener([this, &changed](IDeviceControllerListener* l) { l->attributesChanged(this, changed); });
}

// ---- Listener and device hooks ------------------------------------------------------------------

void TabulaDeviceController::onListenerAddedWhileReady(IDeviceControllerListener* listener)
{
    // The others are not notified of this move to Connected; only the new listener is told the
    // current state.
    if (state() == Idle)
        setState(Connected, false);
    const int current = state();
    callListener(listener, [this, current](IDeviceControllerListener* l) { l->deviceStateChanged(this, current); });
}

void TabulaDeviceController::onDeviceReady()
{
    // Each new instrument restarts the chain at Connected, with notification.
    setState(Connected, true);
}

void TabulaDeviceController::onDeviceLost()
{
    // The firmware answer can no longer come, so its cursor and pending flag are cleared before
    // the state drops to Idle with notification.
    restoreCursor();
    m_firmwareCheckPending = false;
    setState(Idle, true);
}

} // namespace KelvraDevice
