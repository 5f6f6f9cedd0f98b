#pragma once
// The controller of the Tabula chart table (identifier kKVDeviceIdentifierTabula), which moves a
// second-generation Vireo head over a chart lying on it. It measures single spots (spot mode) or
// scans a chart row by row after the user has measured three of its corners (scanning mode).
// The table's own states lie above 100 (see State); results and errors reach the listeners as
// with the handheld controllers.

#include "DeviceController.h"

#include <string>

namespace KelvraDevice {

class TabulaDeviceController : public DeviceController
{
    Q_DECLARE_TR_FUNCTIONS(TabulaDeviceController)

public:
    enum State {
        StoppingScan = 5,        // the scan was stopped (markRowMeasured); the measure is cancelled
        Calibrated = 100,        // the head is calibrated
        TopLeftCorner = 101,     // foil on; waiting for the top-left corner
        BottomLeftCorner = 102,  // waiting for the bottom-left corner
        BottomRightCorner = 103, // waiting for the bottom-right corner
        Parked = 104,            // the head was sent to its park position
        CornersMeasured = 105,   // all three corners are known
        SpotMeasuring = 106,     // spot mode: every response is reported
        ScanStopped = 107,       // foil off after a stopped scan
        ScanFinished = 108       // foil off after the last row
    };

    TabulaDeviceController();

    // What the caller sets before the steps start: spot measuring or row scanning, the chart's
    // rows and columns (the last row may be shorter) and the measurements per spot.
    void setSpotMode(bool on) { m_spotMode = on; }
    bool isSpotMode() const { return m_spotMode; }
    void setChartLayout(int rows, int columns, int columnsInLastRow);
    void setMeasurementsPerSpot(int count) { m_measurementsPerSpot = count; }
    // The x of the bottom-right corner measured last, in table coordinates (mm).
    float bottomRightCornerX() const { return m_bottomRightX; }

    // Sends the row scan (or the row to scan next) with the chart's corners and layout; nothing
    // when every row has been scanned.
    void measure() override;
    int measurementCondition() override;

    // ---- Chart-reader operations ----
    // The table scans rows; it does not pull charts in by itself.
    virtual bool canScanRows();
    virtual bool canFeedCharts();
    // Asks the current scan to stop after the row being read.
    virtual void markRowMeasured();
    // Tabula 3: starts the configuration cycle again (Connected, notified). Nothing on the Tabula.
    virtual void reconnect();
    // Jumps to ScanStopped without notifying.
    virtual void skipToEnd();
    virtual int currentRow();
    virtual int numberOfRows();
    // The illumination mode attribute contains "0" (the head has a UV-cut filter).
    virtual bool illuminationModeHasZero();
    virtual void setElectrostaticFoil(bool on);
    // Whether the measured corners fit the chart: 1 when plausible, else 0 with result 1 (only
    // the size is off) or 0 (the shape is off), and the state back to Parked (not notified).
    virtual int validateChartGeometry(float rowPitch, float columnPitch, float gap, int chartType, int& result);
    // A per-model constant of the table: 1.0 on the Tabula, 0.0 on the Tabula 3.
    virtual float tableConstant();
    // Asks the table for its firmware version; an old one is reported to log channel 0.
    virtual void requestFirmwareVersion();
    virtual void setFoilButtonAttribute(const std::string& value);
    virtual void setFoilAttribute(const std::string& value);
    virtual void moveToParkPosition();

protected:
    explicit TabulaDeviceController(const std::string& identifier);

    // The model's texts: firmware option, foil keys, the values that switch the foil, park position.
    virtual std::string firmwareVersionKey() const;
    virtual std::string foilKey() const;
    virtual std::string foilButtonKey() const;
    virtual std::string onValue() const;
    virtual std::string offValue() const;
    virtual std::string parkX() const;
    virtual std::string parkY() const;

    void onBeginCalibrate(const Command& command) override;
    void onCalibrate(const Command& command, int errorCode) override;
    void onMeasure(const Command& command, const std::vector<Measurement>& measurements, int errorCode) override;
    void onCommand(const Command& command, int errorCode) override;
    void onCancelMeasure(const Command& command) override;
    void onListenerAddedWhileReady(IDeviceControllerListener* listener) override;
    void onDeviceReady() override;
    void onDeviceLost() override;
    void onCalibrationStatusChanged(int status) override;
    void onModeChanged(std::string mode) override;
    void onAttributesChanged(std::map<std::string, std::string> changed) override;
    void performStep() override;
    int nextStep() override;
    void notifyStateChanged() override;
    bool handleCommandResponse(const CommandResponse& response) override;

    int nextSpotStep();
    int nextScanningStep();

private:
    int calibrationCheck(int uncalibrated);
    bool spotDualMode();
    void fail(int code);
    void restoreCursor();

    bool m_firmwareCheckPending = false;
    bool m_rowMeasured = false;
    float m_topLeftX = 0.0f;
    float m_topLeftY = 0.0f;
    float m_bottomLeftX = 0.0f;
    float m_bottomLeftY = 0.0f;
    float m_bottomRightX = 0.0f;
    float m_bottomRightY = 0.0f;
    int m_numberOfRows = 0;
    int m_numberOfColumns = 0;
    int m_numberOfColumnsInLastRow = 0;
    int m_currentRow = 0;
    int m_measurementsPerSpot = 0;
    bool m_spotMode = false;
    bool m_cursorOverridden = false;
};

} // namespace KelvraDevice
