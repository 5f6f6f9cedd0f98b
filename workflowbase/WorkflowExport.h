#pragma once
// Marks what the plug-in library shows to its host. Everything else in the library keeps the
// build's default (hidden) visibility.

#include <QtGlobal>

#if defined(KV_WORKFLOW_LIBRARY)
#define KV_WORKFLOW_EXPORT Q_DECL_EXPORT
#else
#define KV_WORKFLOW_EXPORT Q_DECL_IMPORT
#endif
