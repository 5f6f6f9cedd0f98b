#pragma once
// The host's analytics tracker: every event becomes one line, "Analytics: <category>, <action>,
// <label>", for the sink it is given (the host's analytics logging category, "pravix.analytics",
// not the log the user reads).

#include "AnalyticsTracker.h"

#include <QString>

#include <functional>

class HostAnalyticsTracker : public AnalyticsTracker
{
public:
    using LineSink = std::function<void(const QString&)>;
    explicit HostAnalyticsTracker(LineSink sink);

    void sendEvent(const std::string& category, const std::string& action, const std::string& label) override;

    static QString formatEvent(const std::string& category, const std::string& action, const std::string& label);

private:
    LineSink m_sink;
};
