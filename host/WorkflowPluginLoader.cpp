/*
 * Builds the plug-in path and loads a workflow from it. QLibrary loads the file, the factory
 * symbol named by kWorkflowFactoryName is resolved, and the factory is called. Each step that
 * fails returns null and puts a translated message in error when the caller passed one.
 */
#include "WorkflowPluginLoader.h"

#include "WorkflowFactory.h"

#include <QCoreApplication>
#include <QLibrary>

QString WorkflowPluginLoader::libraryPath(const QString& folder, const QString& workflowName)
{
    return folder + QStringLiteral("/lib") + workflowName + QStringLiteral(".so");
}

DynamicWorkflow* WorkflowPluginLoader::load(const QString& libraryPath, QString* error)
{
    // A null error pointer is allowed, and the message is then dropped.
    auto fail = [error](const QString& message) -> DynamicWorkflow* {
        if (error)
            *error = message;
        return nullptr;
    };

    // The QLibrary object is never unloaded, and Qt does not unload a library when its QLibrary is
    // destroyed.
    QLibrary library(libraryPath);
    if (!library.load())
        return fail(QCoreApplication::translate("WorkflowPluginLoader", "Cannot load %1: %2").arg(libraryPath, library.errorString()));
    auto factory = reinterpret_cast<GetWorkflowObjectFunction>(library.resolve(kWorkflowFactoryName));
    if (!factory)
        return fail(QCoreApplication::translate("WorkflowPluginLoader", "%1 has no workflow factory.").arg(libraryPath));
    DynamicWorkflow* workflow = factory();
    if (!workflow)
        return fail(QCoreApplication::translate("WorkflowPluginLoader", "The factory of %1 made no workflow.").arg(libraryPath));
    return workflow;
}
