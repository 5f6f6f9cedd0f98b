#pragma once
// The analytics record shared by the workflow and its pages: the event category and the host's
// tracker. Events go to the tracker once the host has given one.

#include <QString>

#include <string>

class AnalyticsTracker;

class WorkflowEvents
{
public:
    WorkflowEvents() = default;

    const std::string& category() const { return m_category; }
    AnalyticsTracker* tracker() const { return m_tracker; }

    // Stores the tracker for "AnalyticsTracker"; every other key is ignored.
    void setAttribute(const QString& key, void* value);
    // Sends (category, action, label) to the tracker; nothing without one.
    void sendEvent(const std::string& action, const std::string& label = std::string()) const;

private:
    std::string m_category = "ColorPickerEvents";
    AnalyticsTracker* m_tracker = nullptr;
};
