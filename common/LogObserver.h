#pragma once
// Receives what a log channel delivers on threads other than the channel's owner thread.

#include <string>

class LogObserver
{
public:
    virtual ~LogObserver() = default;
    // A delivered text, UTF-8.
    virtual void logMessage(const std::string& text) = 0;
    // A delivered status code.
    virtual void logCode(int code) = 0;
};
