/*
 * Implements the shared defaults of the plug-in workflow base: the stored type id and first step
 * id, answers that accept every colour space and M3 and keep assets shown, the selector-click
 * signal, and translation loading. onWorkflowSelectorButtonClicked emits the workflow's name and
 * type id, and connectSelectorButtonClick routes that signal to the host's receiver.
 */
#include "DynamicWorkflow.h"

#include "WorkflowLogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

DynamicWorkflow::DynamicWorkflow()
    : QObject(nullptr)
{
}

DynamicWorkflow::~DynamicWorkflow() = default;

void DynamicWorkflow::setWorkflowTypeID(int typeId)
{
    m_workflowTypeId = typeId;
}

int DynamicWorkflow::getWorkflowTypeID()
{
    return m_workflowTypeId;
}

bool DynamicWorkflow::canSupportColorSpace(TestChartColorSpace /*colorSpace*/)
{
    return true;
}

bool DynamicWorkflow::canSupportM3()
{
    return true;
}

bool DynamicWorkflow::connectSelectorButtonClick(QObject* receiver, const char* member)
{
    // The string-based connect checks signatures only at run time; a member that does not fit
    // (std::string,eWorkflowType) makes connect fail and this return false.
    return bool(connect(this, SIGNAL(sgSelectorButtonCLicked(std::string,eWorkflowType)), receiver, member));
}

eWorkflowStep DynamicWorkflow::getFirstWorkflowStepID()
{
    return static_cast<eWorkflowStep>(firstStepId);
}

bool DynamicWorkflow::areAssetsHidden()
{
    return false;
}

QString DynamicWorkflow::translationFileName(const QString& name, const QString& localeName)
{
    QString locale = localeName;
    // Every zh locale maps to one of two files, e.g. zh_HK gives zh_TW and zh_SG gives zh_CN;
    // other locales keep their full name, e.g. de_DE stays de_DE.
    if (localeName.contains(QLatin1String("zh"))) {
        const bool traditional = localeName.contains(QLatin1String("TW")) || localeName.contains(QLatin1String("HK"))
                                 || localeName.contains(QLatin1String("MO"));
        locale = traditional ? QStringLiteral("zh_TW") : QStringLiteral("zh_CN");
    }
    return name + QLatin1Char('_') + locale;
}

void DynamicWorkflow::initTranslations(const QString& name)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QStringLiteral("/Translations");
    const QString fileName = translationFileName(name, QLocale::system().name());
    auto* translator = new QTranslator(this);
    const bool loaded = translator->load(fileName, folder);
    qCDebug(lcWorkflow) << "translation" << fileName << "in" << folder << (loaded ? "loaded" : "not found");
    // The translator is installed even when loading failed, and it is deleted together with the
    // workflow that owns it.
    QCoreApplication::installTranslator(translator);
}

void DynamicWorkflow::onWorkflowSelectorButtonClicked()
{
    const int typeId = getWorkflowTypeID();
    // toLatin1 turns characters outside Latin-1 into '?' in the emitted name.
    const std::string name = getWorkflowName().toLatin1().toStdString();
    emit sgSelectorButtonCLicked(name, static_cast<eWorkflowType>(typeId));
}
