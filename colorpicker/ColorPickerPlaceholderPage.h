#pragma once
// Placeholder for the colour picker step until the colour picker viewer page exists: it has the
// page interface the workflow relies on (title, help key, attributes, the shared analytics
// record) and says on screen that the page is not available yet. It does not measure, list
// colours or load colour books.

#include "WorkflowPage.h"

#include <memory>

class QLabel;
class WorkflowEvents;

class ColorPickerPlaceholderPage : public WorkflowPage
{
    Q_OBJECT
public:
    ColorPickerPlaceholderPage(std::shared_ptr<WorkflowEvents> events, QWidget* parent = nullptr);
    ~ColorPickerPlaceholderPage() override;

    const QString& stepTitle() override;
    const QString& stepHelp() override;
    // Hands the pair to the analytics record; "defaultdisplayprofile" (a QString*) sets the
    // process-wide display profile path, "loadpigmentabooks" counts a colour book request.
    void setPageAttribute(const QString& key, void* value) override;

    const std::shared_ptr<WorkflowEvents>& workflowEvents() const { return m_events; }
    // How often the host asked for the colour books while this page was current.
    int colorBookRequests() const { return m_colorBookRequests; }

private:
    std::shared_ptr<WorkflowEvents> m_events;
    QString m_title;
    QString m_helpKey;
    int m_colorBookRequests = 0;
    QLabel* m_notice = nullptr;
};
