#pragma once
// The one function a workflow plug-in exports with C linkage: it creates the workflow object,
// which the caller owns. The host resolves it by name (kWorkflowFactoryName).

#include "DynamicWorkflow.h"

extern "C" KV_WORKFLOW_EXPORT DynamicWorkflow* getWorkflowObject();

using GetWorkflowObjectFunction = DynamicWorkflow* (*)();
