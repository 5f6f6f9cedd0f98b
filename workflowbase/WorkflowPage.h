#pragma once
// The base of every page a workflow shows in the host's scroll area: its title, the key of its
// help topic, and the workflow attributes routed to it.

#include <QString>
#include <QWidget>

class WorkflowPage : public QWidget
{
    Q_OBJECT
public:
    explicit WorkflowPage(QWidget* parent = nullptr);

    virtual const QString& stepTitle() = 0;
    virtual const QString& stepHelp() = 0;
    virtual void setPageAttribute(const QString& key, void* value) = 0;
};
