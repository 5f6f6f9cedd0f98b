#pragma once
// The host's main window: a workflow list with the selector buttons, a workflow bar with the
// flow buttons, the current step's title and page, and the host's log (one line with a toggle,
// opened on a page's error). It loads the workflow plug-in and drives it through the
// DynamicWorkflow interface only. It remembers its size and whether the log was open.

#include "WorkflowTypes.h"

#include <QMainWindow>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

class DemoWorkflowButton;
class DynamicWorkflow;
class HostAnalyticsTracker;
class InstrumentsPanel;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class QScrollArea;
class QSettings;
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
    // The panel of simulated instruments (a dock at the window's right).
    InstrumentsPanel* instrumentsPanel() const { return m_instruments; }
    // Shows the panel beside the page, widening the window for it, when the screen has room for
    // both; otherwise the panel waits for its button, so that the page stays whole. Returns
    // whether it is shown.
    bool showInstrumentsBesideThePage();
    // The same for a screen `roomAcross` pixels wide.
    bool showInstrumentsBesideThePage(int roomAcross);
    // The workflow's flow buttons, as placed in the workflow bar.
    QList<WorkflowButtonBase*> flowButtons() const { return m_flowButtons; }

    // Asks the workflow for `step`, taking the shown page back out of the scroll area first; a
    // step that is shown already stays in place. When the workflow cannot make the step's page,
    // the reason is shown in the step's place and logged.
    void showStep(int step);
    void appendLog(const QString& line);
    // The log in full (true) or as its last line only.
    bool isLogExpanded() const;
    void setLogExpanded(bool expanded);

    // The host's own settings (Kelvra/Pravix.conf in the user's configuration folder).
    static std::unique_ptr<QSettings> settings();

    // The size a window takes when it has none remembered, within the screen's free area.
    static QSize defaultSize();

    // The first step id the host hands to a plug-in workflow.
    static constexpr int kFirstPluginStep = WorkflowStepFirstPlugin;

private slots:
    // A page's sgLogError(QString): the text goes to the log.
    void onPageLogError(const QString& text);
    // A page's sgLogMessage(QString): the text goes to the log, which stays as it is.
    void onPageLogMessage(const QString& text);
    void onFlowButtonClicked(QWidget* workflowWidget, WorkflowButtonBase* flowButton);
    void onSelectorButtonClicked(std::string name, eWorkflowType type);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void restoreSettings();
    // Shows the log in full or its last line, without remembering the choice.
    void showLog(bool expanded);
    void setUpWorkflow();
    void markFlowButtons(int step);
    // Takes the step's widget out of the scroll area; the host's own message goes away.
    void clearStepArea();
    // Runs one call into the workflow; a failure thrown out of it is shown and logged, and
    // false returned.
    bool callWorkflow(const std::function<void()>& call);

    DynamicWorkflow* m_workflow = nullptr;
    std::unique_ptr<HostAnalyticsTracker> m_tracker;
    QString m_displayProfile;
    int m_firstStep = 0;
    int m_nextFreeStep = kFirstPluginStep;
    int m_shownStep = 0; // the step whose page the scroll area holds; 0 for none

    QWidget* m_workflowList = nullptr;
    DemoWorkflowButton* m_selectorButton = nullptr;
    QLabel* m_barIcon = nullptr;
    QLabel* m_barTitle = nullptr;
    QHBoxLayout* m_flowButtonRow = nullptr;
    QList<WorkflowButtonBase*> m_flowButtons;
    QLabel* m_stepTitle = nullptr;
    QScrollArea* m_stepArea = nullptr;
    QPlainTextEdit* m_log = nullptr;
    QToolButton* m_logToggle = nullptr;
    QLabel* m_logLastLine = nullptr;
    QStringList m_logLines;
    InstrumentsPanel* m_instruments = nullptr;
};
