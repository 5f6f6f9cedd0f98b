#include "HostWindow.h"

#include "DemoWorkflowButton.h"
#include "DisplayProfile.h"
#include "DynamicWorkflow.h"
#include "GenericLabProfile.h"
#include "HostAnalyticsTracker.h"
#include "InstrumentsPanel.h"
#include "SpotreadInstruments.h"
#include "WorkflowButtonBase.h"
#include "WorkflowPluginLoader.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

Q_LOGGING_CATEGORY(lcHost, "pravix.host")
// The workflows' analytics events: for whoever studies the program's use, not for the user's log.
Q_LOGGING_CATEGORY(lcAnalytics, "pravix.analytics")

namespace {

const char kStyle[] = R"(
QMainWindow { background: #eef1f5; }
#workflowBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3b4658, stop:1 #232a36); }
#workflowBar QLabel { color: #f2f4f8; }
#barTitle { font-size: 13pt; font-weight: bold; }
#workflowPanel { background: #2b3240; }
#workflowPanel QLabel { color: #c9d1de; }
#workflowListHeader { font-weight: bold; padding: 4px 2px; }
#workflowListContainer QPushButton { background: #3a4354; border: 1px solid #4d5870; border-radius: 3px; }
#workflowListContainer QPushButton:hover { background: #47526a; }
#instrumentsButton { background: #3a4354; color: #ffffff; border: 1px solid #4d5870; border-radius: 3px; padding: 4px; }
#instrumentsButton:checked { background: #47526a; }
#workflowListContainer QLabel { color: #ffffff; }
#workflowBar #stepTitleLabel { font-size: 13pt; font-weight: bold; color: #ffffff; padding: 2px 8px; }
#stepScrollArea { background: #ffffff; border: 1px solid #c8cfda; }
#hostLog { background: #1f242d; color: #b8f0c0; font-family: monospace; font-size: 9pt; border: none; }
#hostLogBar { background: #1f242d; }
#hostLogBar QLabel { color: #b8f0c0; font-family: monospace; font-size: 9pt; }
#hostLogToggle { color: #f2f4f8; background: #3a4354; border: 1px solid #4d5870; border-radius: 3px; padding: 1px 6px; }
)";

// The host's own settings; the plug-in keeps none.
const char kSettingsOrganization[] = "Kelvra";
const char kSettingsApplication[] = "Pravix";
const char kWindowSizeKey[] = "window/size";
const char kLogExpandedKey[] = "window/logExpanded";

// The flow buttons in the slim bar: a smaller button with its caption beside it.
constexpr int kFlowButtonSize = 48;
constexpr int kFlowIconSize = 40;
constexpr int kBarHeight = 60;
constexpr int kExpandedLogHeight = 150;

// What the page needs to show whole, with the host's bar, workflow list and log line.
constexpr QSize kPageRoom(1340, 740);
constexpr int kWorkflowListWidth = 170;
constexpr int kStepMargin = 6;

// The primary screen's free area, less a margin for the window frame.
QSize screenRoom()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() - QSize(0, 28) : QSize();
}

QSize withinScreen(const QSize& size)
{
    const QSize room = screenRoom();
    return room.isValid() ? size.boundedTo(room).expandedTo(QSize(640, 480)) : size;
}

} // namespace

HostWindow::HostWindow(const QString& pluginPath, QWidget* parent)
    : QMainWindow(parent)
    , m_tracker(std::make_unique<HostAnalyticsTracker>([](const QString& line) { qCInfo(lcAnalytics).noquote() << line; }))
{
    buildUi();
    restoreSettings();

    QString error;
    m_workflow = WorkflowPluginLoader::load(pluginPath, &error);
    if (!m_workflow) {
        appendLog(error);
        setLogExpanded(true);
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
    resize(defaultSize());

    auto* central = new QWidget(this);
    auto* rootLayout = new QVBoxLayout(central);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    // The workflow bar: the workflow's icon and title, then its flow buttons.
    auto* bar = new QFrame(central);
    bar->setObjectName(QStringLiteral("workflowBar"));
    bar->setFixedHeight(kBarHeight);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(14, 4, 14, 4);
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
    barLayout->addSpacing(24);
    // The step's title sits in the bar, so that the page below has all the height there is.
    m_stepTitle = new QLabel(bar);
    m_stepTitle->setObjectName(QStringLiteral("stepTitleLabel"));
    barLayout->addWidget(m_stepTitle, 0, Qt::AlignVCenter);
    barLayout->addStretch();
    rootLayout->addWidget(bar);

    auto* body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    // The workflow list: a header and the container the workflows put their selector buttons in.
    auto* panel = new QFrame(central);
    panel->setObjectName(QStringLiteral("workflowPanel"));
    panel->setFixedWidth(kWorkflowListWidth);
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
    connect(m_instruments->spotreadInstruments(), &SpotreadInstruments::logLine, this, &HostWindow::appendLog);
    // Hidden until asked for (the button below, or --simulate): beside the page it would leave
    // too little room on a laptop screen.
    m_instruments->hide();
    auto* instrumentsButton = new QToolButton(panel);
    instrumentsButton->setObjectName(QStringLiteral("instrumentsButton"));
    instrumentsButton->setDefaultAction(m_instruments->toggleViewAction());
    instrumentsButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    panelLayout->addWidget(instrumentsButton);
    body->addWidget(panel);

    // The step's page, with the host's log under it: one line with a toggle, or the whole log.
    auto* stepColumn = new QVBoxLayout();
    stepColumn->setContentsMargins(0, 0, 0, 0);
    stepColumn->setSpacing(0);
    auto* stepBox = new QWidget(central);
    auto* stepLayout = new QVBoxLayout(stepBox);
    stepLayout->setContentsMargins(kStepMargin, 4, kStepMargin, 4);
    m_stepArea = new QScrollArea(stepBox);
    m_stepArea->setObjectName(QStringLiteral("stepScrollArea"));
    m_stepArea->setWidgetResizable(true);
    stepLayout->addWidget(m_stepArea, 1);
    stepColumn->addWidget(stepBox, 1);

    auto* logBar = new QFrame(central);
    logBar->setObjectName(QStringLiteral("hostLogBar"));
    auto* logBarLayout = new QHBoxLayout(logBar);
    logBarLayout->setContentsMargins(6, 2, 6, 2);
    m_logToggle = new QToolButton(logBar);
    m_logToggle->setObjectName(QStringLiteral("hostLogToggle"));
    m_logToggle->setCheckable(true);
    m_logToggle->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_logToggle->setText(tr("Show log"));
    m_logToggle->setToolTip(tr("Show or hide the host's log"));
    logBarLayout->addWidget(m_logToggle);
    m_logLastLine = new QLabel(logBar);
    m_logLastLine->setObjectName(QStringLiteral("hostLogLastLine"));
    // The line never widens the window: it is cut to the room there is.
    m_logLastLine->setMinimumWidth(1);
    m_logLastLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    logBarLayout->addWidget(m_logLastLine, 1);
    stepColumn->addWidget(logBar);

    m_log = new QPlainTextEdit(central);
    m_log->setObjectName(QStringLiteral("hostLog"));
    m_log->setReadOnly(true);
    m_log->setPlaceholderText(tr("Host log"));
    m_log->setFixedHeight(kExpandedLogHeight);
    m_log->hide();
    stepColumn->addWidget(m_log);
    connect(m_logToggle, &QToolButton::toggled, this, &HostWindow::setLogExpanded);
    body->addLayout(stepColumn, 1);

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
        // The slim bar: a smaller button, its caption beside it.
        auto* cell = new QHBoxLayout();
        cell->setSpacing(6);
        WorkflowButtonBase* button = m_flowButtons.at(i);
        button->setMinimumSize(kFlowButtonSize, kFlowButtonSize);
        button->setMaximumSize(kFlowButtonSize, kFlowButtonSize);
        button->setIconSize(QSize(kFlowIconSize, kFlowIconSize));
        cell->addWidget(button, 0, Qt::AlignVCenter);
        if (i < labels.size() && labels.at(i))
            cell->addWidget(labels.at(i), 0, Qt::AlignVCenter);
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
        // Its notices (sgLogMessage(QString)) are logged without opening the log.
        if (page && page->metaObject()->indexOfSignal("sgLogMessage(QString)") >= 0)
            connect(page, SIGNAL(sgLogMessage(QString)), this, SLOT(onPageLogMessage(QString)), Qt::UniqueConnection);
        m_workflow->setWorkflowAttribute(QStringLiteral("defaultdisplayprofile"), &m_displayProfile);
        if (step == m_firstStep)
            m_workflow->setWorkflowAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
    });
    if (shown)
        m_shownStep = step;
    // A step that could not be shown is not the current one: no button says it is.
    markFlowButtons(shown ? step : 0);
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
    setLogExpanded(true);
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
    if (m_logLastLine) {
        // Only the first line of a report that spans several.
        m_logLastLine->setText(line.section(QLatin1Char('\n'), 0, 0));
        m_logLastLine->setToolTip(line);
    }
    qCInfo(lcHost).noquote() << line;
}

bool HostWindow::isLogExpanded() const
{
    return m_log && !m_log->isHidden();
}

void HostWindow::setLogExpanded(bool expanded)
{
    if (!m_log || expanded == isLogExpanded())
        return;
    showLog(expanded);
    settings()->setValue(QString::fromLatin1(kLogExpandedKey), expanded);
}

void HostWindow::showLog(bool expanded)
{
    m_log->setVisible(expanded);
    m_logLastLine->setVisible(!expanded);
    m_logToggle->setChecked(expanded);
    m_logToggle->setText(expanded ? tr("Hide log") : tr("Show log"));
    if (expanded)
        m_log->ensureCursorVisible();
}

std::unique_ptr<QSettings> HostWindow::settings()
{
    return std::make_unique<QSettings>(QString::fromLatin1(kSettingsOrganization),
                                       QString::fromLatin1(kSettingsApplication));
}

QSize HostWindow::defaultSize()
{
    return withinScreen(kPageRoom);
}

bool HostWindow::showInstrumentsBesideThePage()
{
    return showInstrumentsBesideThePage(screenRoom().width());
}

bool HostWindow::showInstrumentsBesideThePage(int roomAcross)
{
    // The page at its narrowest (with room for a vertical scroll bar), the workflow list and
    // the panel at its narrowest, with the separator between page and panel.
    const QWidget* page = m_stepArea->widget();
    const int pageWidth = (page ? page->minimumSizeHint().width() : 0) + 2 * m_stepArea->frameWidth()
        + m_stepArea->verticalScrollBar()->sizeHint().width();
    const int needed = kWorkflowListWidth + 2 * kStepMargin + pageWidth
        + style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this)
        + m_instruments->minimumSizeHint().width();
    if (needed > roomAcross)
        return false;
    if (width() < needed)
        resize(needed, height());
    m_instruments->show();
    return true;
}

void HostWindow::restoreSettings()
{
    const std::unique_ptr<QSettings> stored = settings();
    const QSize size = stored->value(QString::fromLatin1(kWindowSizeKey)).toSize();
    if (size.isValid() && !size.isEmpty())
        resize(withinScreen(size));
    showLog(stored->value(QString::fromLatin1(kLogExpandedKey), false).toBool());
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    // A maximised or full-screen window keeps the size it had before.
    const QSize size = (isMaximized() || isFullScreen()) ? normalGeometry().size() : this->size();
    if (size.isValid())
        settings()->setValue(QString::fromLatin1(kWindowSizeKey), size);
    QMainWindow::closeEvent(event);
}

void HostWindow::onPageLogError(const QString& text)
{
    appendLog(text);
    // A page's problem opens the log, so that it is seen.
    setLogExpanded(true);
}

void HostWindow::onPageLogMessage(const QString& text)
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
