#pragma once
// Receives the responses of instrument commands from the device centre, always on the GUI thread.

namespace KelvraDevice {

class CommandResponse;

class ICommandResponseObserver
{
public:
    virtual ~ICommandResponseObserver() = default;
    virtual void commandResponse(const CommandResponse& response) = 0;
};

} // namespace KelvraDevice
