#pragma once
// What the colour picker reads from an ICC printer profile through the colour-science library:
// device class and colour space, whether it is a printer profile the page supports, and the
// viewing illuminant of its embedded CxF3 printer parameters. Also the texts the page shows
// for colour spaces and illuminants. No widgets.

#include <QCoreApplication>
#include <QString>

class PrinterProfileReader
{
    Q_DECLARE_TR_FUNCTIONS(PrinterProfileReader)

public:
    // Device class text ("prtr", ...) into `deviceClass`; for a printer profile the colour-space
    // text of its colour space into `colorSpace` (a colour space without a text, and a profile
    // that cannot be opened, leave `colorSpace` as it was). Always true.
    static bool readProfileInfo(const QString& path, QString* colorSpace, QString* deviceClass);
    // A printer profile ("prtr") in RGB or CMYK.
    static bool isSupportedPrinterProfile(const QString& path);
    // The illuminant type number of the profile's viewing illuminant. False when any step
    // fails, for instance when the profile carries no CxF3 printer parameters; `status` (may be
    // null) then holds the library's code.
    static bool readProfileIlluminant(const QString& path, int* illuminant, int* status = nullptr);

    // "RGB" (5), "CMYK" (9), "CMYK+1" ... "CMYK+4" (13 ... 16); empty for other numbers.
    static QString colorSpaceText(int colorSpace);
    // What a status code of the colour-science library means, in words for the user ("no such
    // file", "the printer parameters are not well-formed XML"); never the code's name.
    static QString statusText(int status);
    // The same for a status about reading the file at path, telling a missing file from one
    // that is there but is no regular file or cannot be read.
    static QString fileStatusText(const QString& path, int status);
    // Where the profile file at path is cut short, in words: the tag that runs past its end and
    // the length the file should have.
    static QString truncationText(const QString& path);
    // What the user can do about a profile that failed to load with `status`; empty when there
    // is nothing particular to suggest.
    static QString remedyText(int status);
    // The host's log line for a profile that cannot be used: the file, the reason and the remedy.
    static QString profileProblem(const QString& path, int status);
    // The same for a file isSupportedPrinterProfile refused: why it cannot be opened, or that it
    // is no RGB or CMYK printer profile.
    static QString unsupportedProfileProblem(const QString& path);

    // "Custom", "D50", ..., "F12" by illuminant type number; empty for 13 to 15 and unknown ones.
    static QString illuminantName(int illuminant);
};
