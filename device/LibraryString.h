#pragma once
// A device-library string made from a std::string for the length of a call, and the reading of
// library strings back into std::string.

#include <KelvraDevice.h>

#include <string>

namespace KelvraDevice {

class LibraryString
{
public:
    explicit LibraryString(const std::string& text);
    ~LibraryString();
    LibraryString(const LibraryString&) = delete;
    LibraryString& operator=(const LibraryString&) = delete;

    KVStringRef ref() const { return m_ref; }

    // The text of a library string, or "" when ref is null or no string.
    static std::string text(KVTypeRef ref);
    static bool isString(KVTypeRef ref);
    static bool isNumber(KVTypeRef ref);

private:
    KVStringRef m_ref;
};

} // namespace KelvraDevice
