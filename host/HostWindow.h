#pragma once
// The host's main window: a workflow list with the selector buttons, a workflow bar with the
// flow buttons, the current step's title and page, and the host's log. It loads the workflow
// plug-in and drives it through the DynamicWorkflow interface only.

#include "WorkflowTypes.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <string>

class DemoWorkflowButton;
class DynamicWorkflow;
class HostAnalyticsTracker;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QWidget;
class WorkflowButtonBase; // kept incomplete here: the host never needs the plug-in's code for it

class HostWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Loads the plug-in at `pluginPath` and sets it up; a failure is shown in the window.
    explicit HostWindow(const QString& pluginPath, QWidget* parent = nullptr);
    ~HostWindow() override;

    DynamicWorkflow* workflow() const { return m_workflow; }
    int firstStep() const { return m_firstStep; }
    int nextFreeStep() const { return m_nextFreeStep; }
    QLabel* stepTitleLabel() const { return m_stepTitle; }
    QScrollArea* stepArea() const { return m_stepArea; }
    QWidget* workflowListContainer() const { return m_workflowList; }
    DemoWorkflowButton* selectorButton() const { return m_selectorButton; }
    QStringList logLines() const { return m_logLines; }
    // The workflow's flow buttons, as placed in the workflow bar.
    QList<WorkflowButtonBase*> flowButtons() const { return m_flowButtons; }

    // Takes the shown page back out of the scroll area and asks the workflow for `step`.
    void showStep(int step);
    void appendLog(const QString& line);

    // The first step id the host hands to a plug-in workflow.
    static constexpr int kFirstPluginStep = WorkflowStepFirstPlugin;

private slots:
    void onFlowButtonClicked(QWidget* workflowWidget, WorkflowButtonBase* flowButton);
    void onSelectorButtonClicked(std::string name, eWorkflowType type);
    // A page's sgLogError(QString): the text goes to the log.
    void onPageError(const QString& text);

private:
    void buildUi();
    void setUpWorkflow();

    DynamicWorkflow* m_workflow = nullptr;
    std::unique_ptr<HostAnalyticsTracker> m_tracker;
    QString m_displayProfile;
    int m_firstStep = 0;
    int m_nextFreeStep = kFirstPluginStep;

    QWidget* m_workflowList = nullptr;
    DemoWorkflowButton* m_selectorButton = nullptr;
    QLabel* m_barIcon = nullptr;
    QLabel* m_barTitle = nullptr;
    QHBoxLayout* m_flowButtonRow = nullptr;
    QList<WorkflowButtonBase*> m_flowButtons;
    QLabel* m_stepTitle = nullptr;
    QScrollArea* m_stepArea = nullptr;
    QPlainTextEdit* m_log = nullptr;
    QStringList m_logLines;
};
