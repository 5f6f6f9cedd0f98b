#pragma once
// Loading every colour book of the colour book folder (colorBookFolder(), with its
// subfolders) into a book map keyed by the files' full paths.

#include "ColorBookWidgets.h"
#include "ColorBookReader.h"

#include <QString>

// The file at which a loading stopped, and why; an empty path when every file was read.
struct ColorBookLoadFailure
{
    QString path;
    ColorBookError error;
    // The colour book folder itself is there but cannot be listed (no folder, no permission):
    // `path` is the folder, the system's reason in error.detail.
    bool folderUnreadable = false;

    // "<path>: <what is wrong>", translated.
    QString text() const;
};

// Reads the "*.json" files of the colour book folder and its subfolders in the directory's
// order (a missing folder holds no books; one that is there but cannot be listed is a failure)
// and stores each book under its path, replacing a book stored there before (its widgets go
// once no copy of the map holds it). A file read before that did not change since (its inode,
// size and times say so) is taken from memory instead of being unscrambled and parsed again;
// the books are the same either way. Stops at the first file that cannot be read as a book:
// the books read before it stay, that file and the ones after it are not loaded. Ends with a
// beep either way.
void loadColorBooks(ColorBookMap& books);
// The same, telling in `failure` (may be null) where and why the loading stopped.
void loadColorBooks(ColorBookMap& books, ColorBookLoadFailure* failure);
// The next loading reads every file again (for measuring the reading).
void forgetReadColorBooks();
