#pragma once
// A failure the caller cannot work around, carrying a human-readable text.

#include <QString>
#include <stdexcept>

class Exception : public std::runtime_error
{
public:
    // Keeps the text as UTF-8; what() returns it unchanged.
    explicit Exception(const QString& message);
};
