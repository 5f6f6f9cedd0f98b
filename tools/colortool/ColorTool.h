#pragma once
// The colortool command: colour differences, conversions through ICC profiles, spectra to
// Lab, the facts of a profile, printer profiles with printer parameters, and swatch, exchange
// (CxF3, CGATS), palette and named color profile files of Lab colours with a printer's device
// values. run() takes the arguments after the program name and returns the exit status:
// 0 success, 1 bad input, 2 bad usage.

#include "ColorConversions.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <memory>
#include <vector>

// Releases a colour library handle when it goes out of scope.
template<typename T, void (*Release)(T)>
struct Held
{
    T ref = nullptr;
    ~Held() { Release(ref); }
};

class ColorTool
{
    Q_DECLARE_TR_FUNCTIONS(ColorTool)

public:
    enum ExitStatus { Success = 0, BadInput = 1, BadUsage = 2 };

    ColorTool(QTextStream& in, QTextStream& out, QTextStream& err);

    int run(const QStringList& arguments);

    // A number as a plain decimal with at least seven significant digits.
    static QString formatNumber(double value);

private:
    struct Options
    {
        QStringList positional;
        QMap<QString, QString> values;
        QStringList flags; // options given without a value
    };

    int usage(const QString& message);
    int fail(const QString& message);
    void printHelp();
    // `known` options take a value, `knownFlags` none.
    bool parseOptions(const QStringList& arguments, const QStringList& known, Options* options,
                      const QStringList& knownFlags = QStringList());
    bool parseNumbers(const QStringList& texts, std::vector<double>* values, QString* bad);
    // --match: "table" (the default) or "closest"; false after reporting anything else.
    bool parseMatch(const Options& options, bool* closest);
    // The profile file a word of the command line names: "lab" and "srgb" are built in; a bare
    // name that is not in the current folder is looked for in the colour directory.
    QString profilePath(const QString& word);
    QString profileFile(const QString& word);

    int deltaE(const QStringList& arguments);
    int convert(const QStringList& arguments);
    int spectrum(const QStringList& arguments);
    int profile(const QStringList& arguments);
    int makeProfile(const QStringList& arguments);
    int setIlluminant(const QStringList& arguments);
    int addPrinterParameters(const QString& source, const QString& destination, int illuminant);
    // The export commands: the printer and display profiles of their options and the colours
    // of the standard input, with the device values the colour picker gives a new colour.
    struct ExportSetup
    {
        QString out;
        QString printerColorSpace;
        std::unique_ptr<ColorConversions> conversions;
    };
    struct ExportColor
    {
        QString name;
        double lab[3];
        ColorConversions::EntryValues values;
        int line;
    };
    // Reads the options of `command`; Success, or the status after reporting.
    int prepareExport(const QString& command, const QStringList& arguments, ExportSetup* setup);
    // Hands every good line of the standard input to `add`, in order; reports every bad line.
    // Success when all lines were good and at least one held a colour.
    int readExportColors(const ExportSetup& setup, const std::function<void(const ExportColor&)>& add);
    int exportAse(const QStringList& arguments);
    int exportPalette(const QStringList& arguments);
    int exportNamedColorProfile(const QStringList& arguments);
    // export-cxf and export-cgats.
    int exportExchange(const QString& command, const QStringList& arguments);
    // colortool book pack|unpack|list|find|nearest (ColorToolBooks.cpp).
    int book(const QStringList& arguments);
    int packBook(const Options& options, const std::string& key);
    // book pack --from FILE: a book of the colours of a CxF3, CGATS or swatch file.
    int packBookFromColors(const Options& options, const std::string& key);
    int unpackBook(const Options& options, const std::string& key);
    int listBook(const Options& options, const std::string& key);
    int findInBooks(const Options& options, const std::string& key, bool nearest);
    void printBookHelp();
    // Opens the profile at `path` and reads its colour-space number and device class (either
    // may be null); false after reporting when it cannot be opened or used.
    bool checkProfile(const QString& path, int* colorSpace, QString* deviceClass);

    QTextStream& m_in;
    QTextStream& m_out;
    QTextStream& m_err;
    std::unique_ptr<QTemporaryDir> m_builtIns;
};
