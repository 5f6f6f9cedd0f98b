#pragma once
// The host keeps its generic Lab profile in its folder under the common application data; the
// workflows convert Lab values through it. A fresh machine gets the installed copy.

#include <QString>

// Copies the installed generic Lab profile to defaultLabProfilePath() when no file is there.
// Returns the line for the host's log: what was done, or why it failed; empty when the profile
// was already in place.
QString installGenericLabProfile();
