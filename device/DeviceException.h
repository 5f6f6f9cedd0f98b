#pragma once
// The failure raised by the device object layer: a missing library reference ("NULL KVTypeRef"),
// a library call that gave no object ("NULL value"), or a bad index ("Out of bounds"). Each one
// carries where it was raised and writes one line to the device library's log when made.

#include <exception>
#include <string>

namespace KelvraDevice {

class DeviceException : public std::exception
{
public:
    DeviceException(int line, std::string function, std::string file, std::string message);
    ~DeviceException() override;
    const char* what() const noexcept override;

    int line() const { return m_line; }
    const std::string& function() const { return m_function; }
    const std::string& file() const { return m_file; }
    const std::string& message() const { return m_message; }

private:
    int m_line;
    std::string m_function;
    std::string m_file;
    std::string m_message;
};

} // namespace KelvraDevice

// Raises a DeviceException located at the point of use.
#define KV_DEVICE_THROW(message) \
    throw ::KelvraDevice::DeviceException(__LINE__, __PRETTY_FUNCTION__, __FILE__, (message))
