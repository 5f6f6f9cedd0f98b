#pragma once
// Registers log channel 0 with an observer that keeps every text it receives, for the life of
// the recorder, so that a test can compare the failure reports of the colour values.

#include "LogObserver.h"
#include "LogStream.h"

#include <QStringList>

class ReportRecorder : public LogObserver
{
public:
    ReportRecorder() { LogStream::registerChannel(0)->addObserver(this); }
    ~ReportRecorder() override { LogStream::unregisterChannel(0); }
    ReportRecorder(const ReportRecorder&) = delete;
    ReportRecorder& operator=(const ReportRecorder&) = delete;

    void logMessage(const std::string& text) override { m_reports.append(QString::fromStdString(text)); }
    void logCode(int code) override { m_reports.append(QStringLiteral("code %1").arg(code)); }

    // The reports received since the last take(), oldest first.
    QStringList take()
    {
        QStringList reports;
        reports.swap(m_reports);
        return reports;
    }

private:
    QStringList m_reports;
};
