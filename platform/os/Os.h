#pragma once
// What the system asks of the operating system, answered for Linux: the machine's common
// application-data folder, the colour directory, a beep and a sleep. Paths use "/" and carry
// no trailing separator; callers add their own.

#include <QString>

namespace Os {

// The folder for application data shared by all programs: the XDG data home
// (QStandardPaths::GenericDataLocation), created when missing. Returns false when the
// folder cannot be had or created; `path` is left empty then.
bool commonAppDataFolder(QString* path);

// The folder in which the user's ICC profiles live: "<XDG data home>/icc", created when
// missing. Returns false when it cannot be had or created; `path` is left empty then.
bool colorDirectory(QString* path);

// The system's alert sound (library osbeep).
void beep();

// Blocks the calling thread for the given number of milliseconds.
void sleep(unsigned long milliseconds);

} // namespace Os
