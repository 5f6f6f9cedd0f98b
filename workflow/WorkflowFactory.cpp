/*
 * Exports the plug-in factory; each call returns a new colour picker workflow.
 */
#include "WorkflowFactory.h"

#include "ColorPickerWorkflow.h"

extern "C" KV_WORKFLOW_EXPORT DynamicWorkflow* getWorkflowObject()
{
    return new ColorPickerWorkflow();
}
