/*
 * Keeps the host's tracker when it arrives under its key and forwards events with the fixed
 * category, dropping them until a tracker is set.
 */
#include "WorkflowEvents.h"

#include "AnalyticsTracker.h"

void WorkflowEvents::setAttribute(const QString& key, void* value)
{
    if (key == QLatin1String("AnalyticsTracker"))
        m_tracker = static_cast<AnalyticsTracker*>(value);
}

void WorkflowEvents::sendEvent(const std::string& action, const std::string& label) const
{
    if (m_tracker)
        m_tracker->sendEvent(m_category, action, label);
}
