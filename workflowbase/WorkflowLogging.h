#pragma once
// Diagnostics of the workflow plug-in.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWorkflow)
