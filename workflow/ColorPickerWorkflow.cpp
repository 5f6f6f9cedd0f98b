/*
 * Implements a two-step workflow for a host application: a colour picker step and an image
 * inspector step. The form, its flow button and the pages are created lazily on first request, and
 * are created anew if the host deleted them. Step ids come from the host through
 * initButtonAndLabelLists. Page lookup, button step ids and attribute routing all count from that
 * first id, so it must be called before them.
 */
#include "ColorPickerWorkflow.h"

#include "ColorPickerViewerPage.h"
#include "ColorPickerWorkflowForm.h"
#include "DemoWorkflowButton.h"
#include "ImageInspectorPage.h"
#include "WorkflowEvents.h"
#include "WorkflowLogging.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

// The page class of the colour picker step; this alias is the one place that names it.
using ColorPickerStepPage = ColorPickerViewerPage;

namespace {

// Gives the const QString& accessors something that stays valid to return when no page exists.
const QString& emptyString()
{
    static const QString empty;
    return empty;
}

} // namespace

// This events record is handed to the colour picker page. Attributes set before any step reach it
// directly.
ColorPickerWorkflow::ColorPickerWorkflow()
    : m_events(std::make_shared<WorkflowEvents>())
{
    // The translator goes in first so that the name below is already translated.
    initTranslations(QStringLiteral("ColorPickerWorkflow"));
    m_workflowName = tr("Color Picker Workflow");
}

// A page set into a QScrollArea is reparented by Qt and is deleted with it. Only unparented pages
// and the form are deleted here; QPointer is null for any that were already deleted.
ColorPickerWorkflow::~ColorPickerWorkflow()
{
    // Pages and the form that no widget of the host has taken are still ours.
    for (const QPointer<WorkflowPage>& page : qAsConst(m_pages)) {
        if (page && !page->parent())
            delete page.data();
    }
    if (m_form && !m_form->parent())
        delete m_form.data();
}

const QString& ColorPickerWorkflow::getWorkflowName()
{
    return m_workflowName;
}

void ColorPickerWorkflow::initWorkflowSelectorButton(DemoWorkflowButton* button, QWidget* container)
{
    // Only the first non-null button is taken; later calls change nothing.
    if (m_selectorButton || !button)
        return;
    auto* layout = container ? qobject_cast<QVBoxLayout*>(container->layout()) : nullptr;

    m_selectorButton = button;
    button->setObjectName(QStringLiteral("btnColorPickerViewer"));
    // The fixed height is 21 pixels; 16777215 is Qt's maximum widget size, so the width stays
    // free.
    button->setMinimumSize(QSize(0, 21));
    button->setMaximumSize(QSize(16777215, 21));
    button->setStyleSheet(QStringLiteral("advanced_mode_button"));
    button->setFlat(true);
    button->setCaption(tr("Color Picker (Beta)"));
    if (layout)
        layout->addWidget(button, 0);
    else
        qCWarning(lcWorkflow) << "the workflow list container has no vertical box layout; the selector button is not placed";
    // The click is connected even when the button could not be placed in a layout.
    connect(button, &QPushButton::clicked, this, &ColorPickerWorkflow::onWorkflowSelectorButtonClicked);
}

QWidget* ColorPickerWorkflow::workflowWidget()
{
    return initWorkflowForm();
}

void ColorPickerWorkflow::setWorkflowButtonBar(QLabel* title, QLabel* icon, WorkflowButtonBase** firstButton)
{
    if (title)
        title->setText(getWorkflowName());
    if (icon)
        icon->setPixmap(QPixmap(QStringLiteral(":/Save_Load_C_16x16.png")).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    if (firstButton)
        *firstButton = workflowButton(0);
}

WorkflowButtonBase* ColorPickerWorkflow::workflowButton(int index)
{
    return initWorkflowForm()->flowButton(index);
}

QLabel* ColorPickerWorkflow::workflowButtonLabel(int index)
{
    return initWorkflowForm()->flowButtonLabel(index);
}

// Step ids run from firstStep, one per flow button. With firstStep 10 and one button, the step is
// 10 and 11 is returned as the next free id.
int ColorPickerWorkflow::initButtonAndLabelLists(int firstStep, QList<WorkflowButtonBase*>& buttons, QList<QLabel*>& labels)
{
    firstStepId = firstStep;
    m_currentStep = firstStep;
    initWorkflowForm();
    for (int i = 0; i < kFlowButtonCount; ++i) {
        buttons.append(workflowButton(i));
        labels.append(workflowButtonLabel(i));
    }
    return firstStep + kFlowButtonCount;
}

void ColorPickerWorkflow::initWorkflowButtons(QObject* receiver, const char* member)
{
    initWorkflowForm();
    for (int i = 0; i < kFlowButtonCount; ++i) {
        WorkflowButtonBase* button = workflowButton(i);
        if (!button)
            continue;
        // The button gets step id firstStepId + i, so initButtonAndLabelLists must have set
        // firstStepId first.
        button->setProperty("useCheck", true);
        button->setStepId(firstStepId + i);
        connect(button, &QPushButton::clicked, this, [this, button] { flowButtonClicked(button); });
    }
    // Uses the string-based connect because the host gives the slot as a SIGNAL/SLOT-style member
    // name. The connection is made only when both are given.
    if (receiver && member)
        connect(this, SIGNAL(sgFlowButtonClicked(QWidget*,WorkflowButtonBase*)), receiver, member);
}

void ColorPickerWorkflow::setWorkflowControls(bool& flag, int& number)
{
    // Reports that this workflow offers none of these controls.
    flag = false;
    number = 0;
}

bool ColorPickerWorkflow::areAssetsHidden()
{
    return true;
}

void ColorPickerWorkflow::setViewForStep(eWorkflowStep step, QLabel* title, QScrollArea* area)
{
    m_currentStep = step;
    WorkflowPage* page = getWorkflowPage(step);
    if (title)
        title->setText(page ? page->stepTitle() : QString());
    if (page && area) {
        // setWidget reparents the page to the scroll area, so the destructor no longer deletes it.
        area->setWidget(page);
        page->show();
    }
}

const QString& ColorPickerWorkflow::getHelpForStep(eWorkflowStep step)
{
    WorkflowPage* page = getWorkflowPage(step);
    return page ? page->stepHelp() : emptyString();
}

void ColorPickerWorkflow::setWorkflowAttribute(const QString& key, void* value)
{
    // Step 0 means no step is set up yet, so the attribute goes to the shared events record.
    // Later, only a colour picker page receives attributes; for the inspector they are dropped.
    if (m_currentStep == 0) {
        m_events->setAttribute(key, value);
        return;
    }
    if (auto* page = qobject_cast<ColorPickerStepPage*>(getWorkflowPage(static_cast<eWorkflowStep>(m_currentStep))))
        page->setPageAttribute(key, value);
}

void ColorPickerWorkflow::flowButtonClicked(WorkflowButtonBase* flowButton)
{
    emit sgFlowButtonClicked(initWorkflowForm(), flowButton);
}

WorkflowPage* ColorPickerWorkflow::getWorkflowPage(eWorkflowStep step)
{
    // A page deleted elsewhere leaves a null QPointer, so it falls through and is rebuilt.
    if (WorkflowPage* page = m_pages.value(step))
        return page;

    WorkflowPage* page = nullptr;
    // The offset from the first step picks the page. With firstStepId 10, step 10 gives the colour
    // picker and step 11 the inspector. Any other step returns null and caches nothing.
    switch (static_cast<qint64>(step) - firstStepId) {
    case 0:
        page = new ColorPickerStepPage(m_events, nullptr);
        // The page stays hidden until setViewForStep shows it.
        page->hide();
        break;
    case 1:
        page = new ImageInspectorPage(nullptr);
        break;
    default:
        return nullptr;
    }
    m_pages.insert(step, page);
    return page;
}

const QString& ColorPickerWorkflow::workflowStepTitle(eWorkflowStep step)
{
    WorkflowPage* page = getWorkflowPage(step);
    return page ? page->stepTitle() : emptyString();
}

ColorPickerWorkflowForm* ColorPickerWorkflow::initWorkflowForm()
{
    // QPointer is null again if the host deleted the form, so a fresh one is made.
    if (!m_form)
        m_form = new ColorPickerWorkflowForm(nullptr);
    return m_form;
}
