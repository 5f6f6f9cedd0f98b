#pragma once
// A listener of the Strator controller: also hears the chart description read after a prescan.

#include "IDeviceControllerListener.h"

namespace KelvraDevice {

// The chart the Strator found in its prescan: patch rows and columns, and its lengths in mm.
struct StratorChartDescription
{
    int numberOfRows = 0;
    int numberOfColumns = 0;
    float chartWidth = 0.0f;
    float largeBarWidth = 0.0f;
    float largeBarHeight = 0.0f;
    float distanceToLargeBar = 0.0f;
    float distanceToFirstLineY = 0.0f;
    float markerDistance = 0.0f;
    float patchWidth = 0.0f;
    float patchHeight = 0.0f;
    float distanceToFirstField = 0.0f;
};

class StratorDeviceControllerListener : public IDeviceControllerListener
{
public:
    virtual void prescanFinished(DeviceController* controller, const StratorChartDescription& chart) = 0;
};

} // namespace KelvraDevice
