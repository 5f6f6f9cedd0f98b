#pragma once
// The controller of the Strator chart reader (identifier kKVDeviceIdentifierStrator), which pulls
// a chart sheet through itself. Once a chart is in, the chart type is set, a prescan reads the
// chart's description (heard by StratorDeviceControllerListener), and the rows are read one by
// one. Its own states lie above 300 (see State).

#include "DeviceController.h"
#include "StratorDeviceControllerListener.h"

namespace KelvraDevice {

class StratorDeviceController : public DeviceController
{
public:
    enum State {
        ChartSetUp = 300,   // the chart type is set; the prescan comes next
        WaitingForChart = 301, // no chart in the reader yet
        ChartInDevice = 302,   // a chart is in; its type is set next
        Prescanned = 303,      // the chart's description is known
        ReadStopped = 304,     // reading stopped before the last row
        ChartRead = 305        // every row was read
    };

    StratorDeviceController();

    // Reads the chart's rows; an error (-1) for a chart without rows.
    void measure() override;
    bool canMeasureSpots() override;
    bool canMeasureAmbientLight() override;

    // Tells the reader to take the chart as a barcode chart (in ChartInDevice); its answer advances.
    void setUpChart();
    // Starts the prescan (in ChartSetUp); its answer reads the chart description and advances.
    void prescan();
    const StratorChartDescription& chart() const { return m_chart; }
    // The row read last, -1 before the first reading.
    int rowCounter() const { return m_rowCounter; }

protected:
    void onCalibrate(const Command& command, int errorCode) override;
    void onMeasure(const Command& command, const std::vector<Measurement>& measurements, int errorCode) override;
    void onCommand(const Command& command, int errorCode) override;
    void onPrescan(const Command& command, int errorCode) override;
    void onListenerAddedWhileReady(IDeviceControllerListener* listener) override;
    void onDeviceReady() override;
    void onDeviceLost() override;
    void onAttributesChanged(std::map<std::string, std::string> changed) override;
    void performStep() override;
    int nextStep() override;
    void notifyStateChanged() override;

private:
    void fail(int code);

    int m_rowCounter = -1;
    bool m_prescanPending = false;
    StratorChartDescription m_chart;
};

} // namespace KelvraDevice
