#pragma once
// The host's analytics tracker as a workflow sees it. Workflows only ever call sendEvent; the
// host decides where the events go.

#include <string>

class AnalyticsTracker
{
public:
    virtual ~AnalyticsTracker() = default;
    virtual void sendEvent(const std::string& category, const std::string& action, const std::string& label) = 0;
};
