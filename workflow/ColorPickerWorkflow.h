#pragma once
// The Color Picker workflow: two steps (colour picker, image inspector) with one page each,
// one flow button offered to the host, host attributes routed to the current step's page,
// and the analytics record its pages report through.

#include "DynamicWorkflow.h"
#include "WorkflowButtonBase.h"

#include <QMap>
#include <QPointer>

#include <memory>

class ColorPickerWorkflowForm;
class DemoWorkflowButton;
class WorkflowEvents;
class WorkflowPage;

class KV_WORKFLOW_EXPORT ColorPickerWorkflow : public DynamicWorkflow
{
    Q_OBJECT
public:
    ColorPickerWorkflow();
    ~ColorPickerWorkflow() override;

    const QString& getWorkflowName() override;
    void initWorkflowSelectorButton(DemoWorkflowButton* button, QWidget* container) override;
    QWidget* workflowWidget() override;
    void setWorkflowButtonBar(QLabel* title, QLabel* icon, WorkflowButtonBase** firstButton) override;
    WorkflowButtonBase* workflowButton(int index) override;
    QLabel* workflowButtonLabel(int index) override;
    int initButtonAndLabelLists(int firstStep, QList<WorkflowButtonBase*>& buttons, QList<QLabel*>& labels) override;
    void initWorkflowButtons(QObject* receiver, const char* member) override;
    void setWorkflowControls(bool& flag, int& number) override;
    bool areAssetsHidden() override;
    void setViewForStep(eWorkflowStep step, QLabel* title, QScrollArea* area) override;
    const QString& getHelpForStep(eWorkflowStep step) override;
    void setWorkflowAttribute(const QString& key, void* value) override;

    // The step last set up or shown; 0 before any.
    int currentStep() const { return m_currentStep; }
    const std::shared_ptr<WorkflowEvents>& workflowEvents() const { return m_events; }

    // Flow buttons the workflow offers to the host (the image inspector button is not offered).
    static constexpr int kFlowButtonCount = 1;

signals:
    void sgFlowButtonClicked(QWidget* workFlowWidget, WorkflowButtonBase* flowButton);

private slots:
    void flowButtonClicked(WorkflowButtonBase* flowButton);

private:
    WorkflowPage* getWorkflowPage(eWorkflowStep step);
    const QString& workflowStepTitle(eWorkflowStep step);
    ColorPickerWorkflowForm* initWorkflowForm();

    // Shared with the colour picker page, which may outlive the workflow in the host's window.
    std::shared_ptr<WorkflowEvents> m_events;
    QPointer<ColorPickerWorkflowForm> m_form;
    QPointer<DemoWorkflowButton> m_selectorButton;
    int m_currentStep = 0;
    QString m_workflowName;
    // Pages by step id. A page put into the host's window belongs to it and may be deleted
    // there; a deleted page is made anew on the next lookup.
    QMap<int, QPointer<WorkflowPage>> m_pages;
};
