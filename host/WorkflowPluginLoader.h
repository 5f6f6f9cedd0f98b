#pragma once
// Loads a workflow plug-in library and asks its factory for the workflow object. The library
// stays loaded for the rest of the process: the objects it made keep running its code.

#include <QString>

class DynamicWorkflow;

class WorkflowPluginLoader
{
public:
    // "<folder>/lib<workflowName>.so"
    static QString libraryPath(const QString& folder, const QString& workflowName);

    // The new workflow object (owned by the caller), or null with a message in `error`.
    static DynamicWorkflow* load(const QString& libraryPath, QString* error);
};
