#pragma once
// Where the system finds its files: the machine's common application-data folder, the
// installed and shared profile folders, the colour book folder, the colour directory in
// which printer profiles are looked for, the host's generic Lab profile and the display
// profile. Folders end with "/". Nothing is checked for existence unless said.

#include <QString>

// The machine's common application-data folder followed by "/", or "/" alone when the
// platform cannot give it.
QString commonAppDataFolder();

// "<absolute application directory>/Profiles/": the profiles installed with the program.
QString installedProfilesFolder();

// commonAppDataFolder() + "Profiles/": profiles shared by the programs of the machine.
QString sharedProfilesFolder();

// commonAppDataFolder() + "Kelvra/PigmentaBooks/", every backslash turned into "/".
QString colorBookFolder();

// The platform's colour directory followed by "/". Throws Exception
// "Unable to get color directory." when the platform cannot give it.
QString colorDirectory();

// commonAppDataFolder() + "Kelvra/Pravix/Profiles/Kelvra Generic Lab Profile.icc": the source
// profile of every transform from Lab values to device values. Built on first use.
const QString& defaultLabProfilePath();

// The path of the desktop's display profile of `monitor` (0 = the first), as the colour-science
// library finds it; empty when it finds none.
QString displayProfilePath(int monitor = 0);

// The display's ICC profile path, given by the host; empty until it is set. GUI thread only.
const QString& defaultDisplayProfile();
void setDefaultDisplayProfile(const QString& path);
