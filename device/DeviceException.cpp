/*
 * Builds the device layer's exception, which keeps where it was raised, logs that place once at
 * the library's current level, and offers its message through what().
 */
#include "DeviceException.h"

#include <KelvraDevice.h>

#include <utility>

namespace KelvraDevice {

DeviceException::DeviceException(int line, std::string function, std::string file, std::string message)
    : m_line(line), m_function(std::move(function)), m_file(std::move(file)), m_message(std::move(message))
{
    KVLogWithLevel(KVLogGetLevel(), "DeviceException in '%s' at line %d in function '%s'\n", m_file.c_str(),
                   m_line, m_function.c_str());
}

DeviceException::~DeviceException() = default;

const char* DeviceException::what() const noexcept
{
    // The pointer is only valid while this exception lives.
    return m_message.c_str();
}

} // namespace KelvraDevice
