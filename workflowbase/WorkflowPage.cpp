/*
 * Only the constructor lives here; subclasses supply title, help and attribute handling.
 */
#include "WorkflowPage.h"

WorkflowPage::WorkflowPage(QWidget* parent)
    : QWidget(parent, Qt::WindowFlags())
{
}
