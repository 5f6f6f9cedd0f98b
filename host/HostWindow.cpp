#include "HostWindow.h"

#include "DemoWorkflowButton.h"
#include "DisplayProfile.h"
#include "DynamicWorkflow.h"
#include "GenericLabProfile.h"
#include "HostAnalyticsTracker.h"
#include "InstrumentsPanel.h"
#include "WorkflowButtonBase.h"
#include "WorkflowPluginLoader.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

Q_LOGGING_CATEGORY(lcHost, "pravix.host")

namespace {

const char kStyle[] = R"(
QMainWindow { background: #eef1f5; }
#workflowBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3b4658, stop:1 #232a36); }
#workflowBar QLabel { color: #f2f4f8; }
#barTitle { font-size: 15pt; font-weight: bold; }
#workflowPanel { background: #2b3240; }
#workflowPanel QLabel { color: #c9d1de; }
#workflowListHeader { font-weight: bold; padding: 4px 2px; }
#workflowListContainer QPushButton { background: #3a4354; border: 1px solid #4d5870; border-radius: 3px; }
#workflowListContainer QPushButton:hover { background: #47526a; }
#instrumentsButton { background: #3a4354; color: #ffffff; border: 1px solid #4d5870; border-radius: 3px; padding: 4px; }
#instrumentsButton:checked { background: #47526a; }
#workflowListContainer QLabel { color: #ffffff; }
#stepTitleLabel { font-size: 16pt; font-weight: bold; color: #273043; padding: 6px 2px; }
#stepScrollArea { background: #ffffff; border: 1px solid #c8cfda; }
#hostLog { background: #1f242d; color: #b8f0c0; font-family: monospace; font-size: 9pt; border: none; }
)";

} // namespace

HostWindow::HostWindow(const QString& pluginPath, QWidget* parent)
    : QMainWindow(parent)
    , m_tracker(std::make_unique<HostAnalyticsTracker>([this](const QString& line) { appendLog(line); }))
{
    buildUi();

    QString error;
    m_workflow = WorkflowPluginLoader::load(pluginPath, &error);
    if (!m_workflow) {
        appendLog(error);
        m_stepTitle->setText(tr("No workflow"));
        auto* message = new QLabel(tr("The workflow plug-in could not be loaded.\n%1").arg(error));
        message->setObjectName(QStringLiteral("loadErrorLabel"));
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        m_stepArea->setWidget(message);
        return;
    }
    appendLog(tr("Loaded workflow plug-in %1").arg(pluginPath));
    setUpWorkflow();
}

HostWindow::~HostWindow()
{
    // The page in the scroll area belongs to the window now; the workflow goes first, the
    // widgets (and the pages among them) with the window.
    delete m_workflow;
}

void HostWindow::buildUi()
{
    setObjectName(QStringLiteral("PravixMainWindow"));
    setWindowTitle(tr("Pravix"));
    setStyleSheet(QString::fromLatin1(kStyle));
    resize(1520, 800);

    auto* central = new QWidget(this);
    auto* rootLayout = new QVBoxLayout(central);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    // The workflow bar: the workflow's icon and title, then its flow buttons.
    auto* bar = new QFrame(central);
    bar->setObjectName(QStringLiteral("workflowBar"));
    bar->setFixedHeight(132);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(14, 6, 14, 6);
    auto* titleBox = new QVBoxLayout();
    auto* titleRow = new QHBoxLayout();
    m_barIcon = new QLabel(bar);
    m_barIcon->setObjectName(QStringLiteral("barIcon"));
    m_barIcon->setFixedSize(16, 16);
    m_barTitle = new QLabel(tr("Pravix"), bar);
    m_barTitle->setObjectName(QStringLiteral("barTitle"));
    titleRow->addWidget(m_barIcon);
    titleRow->addWidget(m_barTitle);
    titleBox->addStretch();
    titleBox->addLayout(titleRow);
    titleBox->addStretch();
    barLayout->addLayout(titleBox);
    barLayout->addSpacing(36);
    m_flowButtonRow = new QHBoxLayout();
    m_flowButtonRow->setSpacing(12);
    barLayout->addLayout(m_flowButtonRow);
    barLayout->addStretch();
    rootLayout->addWidget(bar);

    auto* body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    // The workflow list: a header and the container the workflows put their selector buttons in.
    auto* panel = new QFrame(central);
    panel->setObjectName(QStringLiteral("workflowPanel"));
    panel->setFixedWidth(200);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    auto* header = new QLabel(tr("Workflows"), panel);
    header->setObjectName(QStringLiteral("workflowListHeader"));
    panelLayout->addWidget(header);
    m_workflowList = new QWidget(panel);
    m_workflowList->setObjectName(QStringLiteral("workflowListContainer"));
    auto* listLayout = new QVBoxLayout(m_workflowList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(4);
    panelLayout->addWidget(m_workflowList);
    panelLayout->addStretch();
    m_instruments = new InstrumentsPanel(this);
    addDockWidget(Qt::RightDockWidgetArea, m_instruments);
    auto* instrumentsButton = new QToolButton(panel);
    instrumentsButton->setObjectName(QStringLiteral("instrumentsButton"));
    instrumentsButton->setDefaultAction(m_instruments->toggleViewAction());
    instrumentsButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    panelLayout->addWidget(instrumentsButton);
    body->addWidget(panel);

    // The step: its title and its page, with the host's log under them.
    auto* splitter = new QSplitter(Qt::Vertical, central);
    auto* stepBox = new QWidget(splitter);
    auto* stepLayout = new QVBoxLayout(stepBox);
    stepLayout->setContentsMargins(12, 6, 12, 6);
    m_stepTitle = new QLabel(stepBox);
    m_stepTitle->setObjectName(QStringLiteral("stepTitleLabel"));
    stepLayout->addWidget(m_stepTitle);
    m_stepArea = new QScrollArea(stepBox);
    m_stepArea->setObjectName(QStringLiteral("stepScrollArea"));
    m_stepArea->setWidgetResizable(true);
    stepLayout->addWidget(m_stepArea, 1);
    splitter->addWidget(stepBox);
    m_log = new QPlainTextEdit(splitter);
    m_log->setObjectName(QStringLiteral("hostLog"));
    m_log->setReadOnly(true);
    m_log->setPlaceholderText(tr("Host log"));
    splitter->addWidget(m_log);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    body->addWidget(splitter, 1);

    rootLayout->addLayout(body, 1);
    setCentralWidget(central);
}

void HostWindow::setUpWorkflow()
{
    m_workflow->setWorkflowTypeID(WorkflowTypeColorPicker);
    m_workflow->setWorkflowAttribute(QStringLiteral("AnalyticsTracker"), m_tracker.get());

    QList<QLabel*> labels;
    m_firstStep = m_nextFreeStep;
    m_nextFreeStep = m_workflow->initButtonAndLabelLists(m_firstStep, m_flowButtons, labels);
    for (int i = 0; i < m_flowButtons.size(); ++i) {
        auto* cell = new QVBoxLayout();
        cell->setSpacing(2);
        cell->addWidget(m_flowButtons.at(i), 0, Qt::AlignHCenter);
        if (i < labels.size() && labels.at(i))
            cell->addWidget(labels.at(i));
        m_flowButtonRow->addLayout(cell);
    }
    WorkflowButtonBase* firstButton = nullptr;
    m_workflow->setWorkflowButtonBar(m_barTitle, m_barIcon, &firstButton);
    m_workflow->initWorkflowButtons(this, SLOT(onFlowButtonClicked(QWidget*,WorkflowButtonBase*)));

    m_selectorButton = new DemoWorkflowButton(m_workflowList);
    m_workflow->initWorkflowSelectorButton(m_selectorButton, m_workflowList);
    if (!m_workflow->connectSelectorButtonClick(this, SLOT(onSelectorButtonClicked(std::string,eWorkflowType))))
        appendLog(tr("The workflow's selector button could not be connected."));

    const QString labProfileLine = installGenericLabProfile();
    if (!labProfileLine.isEmpty())
        appendLog(labProfileLine);
    m_displayProfile = currentDisplayProfile();
    appendLog(tr("Display profile: %1").arg(m_displayProfile));
    showStep(m_workflow->getFirstWorkflowStepID());
}

void HostWindow::showStep(int step)
{
    if (!m_workflow)
        return;
    // The step on show stays where it is: a page taken out of the scroll area is hidden, and
    // hiding the colour picker page empties its colour list.
    if (step == m_shownStep && m_stepArea->widget()) {
        markFlowButtons(step);
        return;
    }
    // The workflow keeps its pages: take the shown one back before the next goes in.
    clearStepArea();
    m_shownStep = 0;
    const bool shown = callWorkflow([&] {
        m_workflow->setViewForStep(static_cast<eWorkflowStep>(step), m_stepTitle, m_stepArea);
        // A page that reports problems to its host (its signal sgLogError(QString)) writes to
        // the log, from the attributes below on.
        QWidget* page = m_stepArea->widget();
        if (page && page->metaObject()->indexOfSignal("sgLogError(QString)") >= 0)
            connect(page, SIGNAL(sgLogError(QString)), this, SLOT(onPageLogError(QString)), Qt::UniqueConnection);
        m_workflow->setWorkflowAttribute(QStringLiteral("defaultdisplayprofile"), &m_displayProfile);
        if (step == m_firstStep)
            m_workflow->setWorkflowAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
    });
    if (shown)
        m_shownStep = step;
    markFlowButtons(step);
}

void HostWindow::markFlowButtons(int step)
{
    for (WorkflowButtonBase* button : qAsConst(m_flowButtons)) {
        const bool current = button->stepId() == step;
        button->setChecked(current);
        if (current)
            button->setProperty("isGreen", true);
    }
}

void HostWindow::clearStepArea()
{
    QWidget* taken = m_stepArea->takeWidget();
    if (taken && taken->objectName() == QLatin1String("stepErrorLabel"))
        delete taken;
}

bool HostWindow::callWorkflow(const std::function<void()>& call)
{
    QString reason;
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
        reason = tr("unknown error");
    }
    const QString text = tr("The step cannot be shown: %1").arg(reason);
    appendLog(text);
    m_stepTitle->clear();
    clearStepArea();
    auto* message = new QLabel(text);
    message->setObjectName(QStringLiteral("stepErrorLabel"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    m_stepArea->setWidget(message);
    return false;
}

void HostWindow::appendLog(const QString& line)
{
    m_logLines << line;
    if (m_log)
        m_log->appendPlainText(line);
    qCInfo(lcHost).noquote() << line;
}

void HostWindow::onPageLogError(const QString& text)
{
    appendLog(text);
}

void HostWindow::onFlowButtonClicked(QWidget* /*workflowWidget*/, WorkflowButtonBase* flowButton)
{
    if (flowButton)
        showStep(flowButton->stepId());
}

void HostWindow::onSelectorButtonClicked(std::string name, eWorkflowType type)
{
    appendLog(tr("Workflow selected: %1 (type %2)").arg(QString::fromLatin1(name.c_str()), QString::number(type)));
    if (m_workflow)
        showStep(m_workflow->getFirstWorkflowStepID());
}
