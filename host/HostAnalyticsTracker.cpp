/*
 * Formats each analytics event into a single line and hands it to the sink; formatEvent is static,
 * so the format can be used without a tracker.
 */
#include "HostAnalyticsTracker.h"

HostAnalyticsTracker::HostAnalyticsTracker(LineSink sink)
    : m_sink(std::move(sink))
{
}

void HostAnalyticsTracker::sendEvent(const std::string& category, const std::string& action, const std::string& label)
{
    // With an empty sink, events are dropped.
    if (m_sink)
        m_sink(formatEvent(category, action, label));
}

QString HostAnalyticsTracker::formatEvent(const std::string& category, const std::string& action, const std::string& label)
{
    // Line breaks inside a field would split the event over several log lines.
    auto field = [](const std::string& text) {
        QString value = QString::fromStdString(text);
        // A label "a\r\nb", for example, becomes "a  b".
        value.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        return value;
    };
    return QStringLiteral("Analytics: %1, %2, %3").arg(field(category), field(action), field(label));
}
