#pragma once
// The host's view of a plug-in workflow: the abstract class whose virtual operations the host
// calls after it got the object from the plug-in's factory. Host and plug-ins share this
// declaration; the host needs none of the plug-in's code to use it.

#include "WorkflowExport.h"
#include "WorkflowTypes.h"

#include <QList>
#include <QObject>
#include <QString>

#include <string>

class DemoWorkflowButton;
class QLabel;
class QScrollArea;
class QWidget;
class WorkflowButtonBase;

class KV_WORKFLOW_EXPORT DynamicWorkflow : public QObject
{
    Q_OBJECT
public:
    DynamicWorkflow();
    ~DynamicWorkflow() override;

    virtual const QString& getWorkflowName() = 0;
    virtual void setWorkflowTypeID(int typeId);
    virtual int getWorkflowTypeID();
    virtual bool canSupportColorSpace(TestChartColorSpace colorSpace);
    virtual bool canSupportM3();
    virtual void initWorkflowSelectorButton(DemoWorkflowButton* button, QWidget* container) = 0;
    // Connects sgSelectorButtonCLicked to `member` (a SIGNAL()/SLOT() string) of `receiver`.
    virtual bool connectSelectorButtonClick(QObject* receiver, const char* member);
    virtual QWidget* workflowWidget() = 0;
    virtual void setWorkflowButtonBar(QLabel* title, QLabel* icon, WorkflowButtonBase** firstButton) = 0;
    virtual WorkflowButtonBase* workflowButton(int index) = 0;
    virtual QLabel* workflowButtonLabel(int index) = 0;
    // Hands out the flow buttons and labels; returns the first step id after this workflow's.
    virtual int initButtonAndLabelLists(int firstStep, QList<WorkflowButtonBase*>& buttons, QList<QLabel*>& labels) = 0;
    // Connects sgFlowButtonClicked(QWidget*,WorkflowButtonBase*) to `member` of `receiver`.
    virtual void initWorkflowButtons(QObject* receiver, const char* member) = 0;
    virtual eWorkflowStep getFirstWorkflowStepID();
    virtual void setWorkflowControls(bool& flag, int& number) = 0;
    virtual bool areAssetsHidden();
    // Shows the step's page in `area` and its title in `title`. The host must take a page back
    // out of the area (takeWidget) before it puts another widget there.
    virtual void setViewForStep(eWorkflowStep step, QLabel* title, QScrollArea* area) = 0;
    virtual const QString& getHelpForStep(eWorkflowStep step) = 0;
    virtual void setWorkflowAttribute(const QString& key, void* value) = 0;

    // The translation file looked for under a system locale name, e.g. ("ColorPickerWorkflow",
    // "zh_HK") gives "ColorPickerWorkflow_zh_TW".
    static QString translationFileName(const QString& name, const QString& localeName);

signals:
    void sgSelectorButtonCLicked(std::string title, eWorkflowType wType);

protected:
    // Loads "<application dir>/Translations/<name>_<locale>.qm" into a new translator owned by
    // the workflow and installs it; a missing file leaves the texts untranslated.
    void initTranslations(const QString& name);
    void onWorkflowSelectorButtonClicked();

    int firstStepId = 0;

private:
    int m_workflowTypeId = 0;
};
