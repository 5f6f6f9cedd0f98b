#pragma once
// The demo printer profiles and colour books that come with the program, put where a new user
// finds them: the profiles into the colour directory, where the colour picker lists printer
// profiles, the books into the colour book folder. Done on a user's first start only (the
// host's settings remember it), so that a demo file the user removed stays removed.

#include <QString>
#include <QStringList>

class QSettings;

struct DemoDataFolders
{
    QString profiles;        // the demo printer profiles that come with the program
    QString books;           // the demo colour books that come with the program
    QString colorDirectory;  // the user's colour directory; empty when there is none
    QString colorBookFolder; // the user's colour book folder
};

// The program's demo folders (beside it, as its profiles are) and the user's folders.
DemoDataFolders installedDemoDataFolders();

// Copies each demo profile whose name is not in the colour directory yet (a file of that name
// is left as it is), and the demo books when the colour book folder and its subfolders hold no
// book. Returns the lines for the host's log: what was copied and what could not be. Sets
// `failed` (may be null) when something could not be copied.
QStringList copyDemoData(const DemoDataFolders& folders, bool* failed = nullptr);

// copyDemoData() when `settings` do not record it as done; recorded once nothing failed.
QStringList copyDemoDataOnFirstStart(QSettings& settings, const DemoDataFolders& folders);

// The line for the host's log naming the colour books in `folder` and its subfolders (by file
// name, without ".json", in alphabetical order), or saying that there are none.
QString colorBooksLine(const QString& folder);
