/*
 * Defines the kv.workflow category; its debug messages stay off unless logging rules enable them.
 */
#include "WorkflowLogging.h"

Q_LOGGING_CATEGORY(lcWorkflow, "kv.workflow", QtInfoMsg)
