#pragma once
// Plays the host's receiving end of a loaded plug-in: the slots the host hands over as SLOT()
// strings. It knows the plug-in's button class only by name, as a host that links none of the
// plug-in's code does.

#include "WorkflowTypes.h"

#include <QObject>
#include <QWidget>

#include <string>

class WorkflowButtonBase;

class HostSideReceiver : public QObject
{
    Q_OBJECT
public:
    QWidget* flowForm = nullptr;
    WorkflowButtonBase* flowButton = nullptr;
    int flowClicks = 0;
    std::string selectedName;
    int selectedType = -1;
    int selectorClicks = 0;

public slots:
    void onFlowButtonClicked(QWidget* form, WorkflowButtonBase* button)
    {
        flowForm = form;
        flowButton = button;
        ++flowClicks;
    }
    void onSelectorButtonClicked(std::string name, eWorkflowType type)
    {
        selectedName = name;
        selectedType = type;
        ++selectorClicks;
    }
};
