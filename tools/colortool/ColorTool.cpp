/*
 * Implements the colortool commands. run() sends the first argument to one handler per command.
 * Each handler parses its own options with parseOptions, checks its positional arguments, calls
 * the colour library through Held handles that release on scope exit, and prints results to m_out.
 * Problems go through usage() (exit 2) or fail() (exit 1), which write to m_err. Profile words
 * pass through profilePath: it writes the built-in Lab and sRGB profiles once into a temporary
 * folder that lives as long as the tool, and resolves other bare names in the colour directory
 * through profileFile.
 */
#include "ColorTool.h"

#include "ApplicationPaths.h"
#include "Exception.h"
#include "ColorConversions.h"
#include "ColorExchangeWriter.h"
#include "ColorToolText.h"
#include "PrinterProfileReader.h"
#include "ProfileMaker.h"
#include "ProfilesDirectory.h"
#include "Tintora.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

namespace ColorToolText {

// Copies size() UTF-16 code units from the QString's buffer, read as char16_t; the std::u16string
// supplies the terminator that c_str() callers rely on.
std::u16string utf16(const QString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

// Maps the library's colour-space constants to the names the profile command prints; the five- to
// eight-colour spaces print as CMYK plus the number of extra inks, and any value not listed prints
// "unknown".
QString colorSpaceText(int space)
{
    switch (space) {
    case kKVColorSpaceXYZ: return QStringLiteral("XYZ");
    case kKVColorSpaceLab: return QStringLiteral("Lab");
    case kKVColorSpaceGray: return QStringLiteral("Gray");
    case kKVColorSpaceRGB: return QStringLiteral("RGB");
    case kKVColorSpaceCMYK: return QStringLiteral("CMYK");
    case kKVColorSpaceFiveColor: return QStringLiteral("CMYK+1");
    case kKVColorSpaceSixColor: return QStringLiteral("CMYK+2");
    case kKVColorSpaceSevenColor: return QStringLiteral("CMYK+3");
    case kKVColorSpaceEightColor: return QStringLiteral("CMYK+4");
    default: return QStringLiteral("unknown");
    }
}

// Status numbers become text through PrinterProfileReader, so every command words library errors
// the same way.
QString inWords(int status)
{
    return PrinterProfileReader::statusText(status);
}

} // namespace ColorToolText

namespace {

using namespace ColorToolText;

// Types 13 to 15 get their name from the arithmetic below instead of from KVIlluminantTypeName,
// e.g. 14 gives "F" followed by 14 - 9 = 5, i.e. "F5"; every other type uses the library's name as
// Latin-1.
QString illuminantText(int type)
{
    if (type >= 13 && type <= 15)
        return QStringLiteral("F%1").arg(type - 9);
    return QString::fromLatin1(KVIlluminantTypeName(type));
}

// The same for a status about the file at path.
QString inWords(const QString& path, int status)
{
    return PrinterProfileReader::fileStatusText(path, status);
}

} // namespace

// Only references to the three streams are kept, so the caller's streams must outlive the tool.
ColorTool::ColorTool(QTextStream& in, QTextStream& out, QTextStream& err)
    : m_in(in)
    , m_out(out)
    , m_err(err)
{
}

// The decimal count is 6 minus the decimal exponent, never below 0: 123.456 has exponent 2 and
// gets 4 decimals, 0.00123 has exponent -3 and gets 9, and anything from 10 million up gets none.
QString ColorTool::formatNumber(double value)
{
    // Zero, including negative zero, prints as "0"; infinities and NaN fall through to
    // QString::number so log10 is never called on them.
    if (value == 0.0 || !std::isfinite(value))
        return std::isfinite(value) ? QStringLiteral("0") : QString::number(value);
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    return ColorExchangeWriter::decimal(value, std::max(0, 6 - exponent));
}

// Checks --version and the help words before any command. Any later argument equal to --help
// prints the full help and succeeds, even after an unknown command or after "--".
int ColorTool::run(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return usage(tr("No command given."));
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == QLatin1String("--version")) {
        m_out << "colortool " << QStringLiteral(KV_VERSION) << '\n';
        return Success;
    }
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        printHelp();
        return Success;
    }
    if (rest.contains(QStringLiteral("--help"))) {
        printHelp();
        return Success;
    }
    if (command == QLatin1String("deltae"))
        return deltaE(rest);
    if (command == QLatin1String("convert"))
        return convert(rest);
    if (command == QLatin1String("spectrum"))
        return spectrum(rest);
    if (command == QLatin1String("profile"))
        return profile(rest);
    if (command == QLatin1String("make-profile"))
        return makeProfile(rest);
    if (command == QLatin1String("set-illuminant"))
        return setIlluminant(rest);
    if (command == QLatin1String("export-ase"))
        return exportAse(rest);
    if (command == QLatin1String("export-gpl"))
        return exportPalette(rest);
    if (command == QLatin1String("export-icc"))
        return exportNamedColorProfile(rest);
    if (command == QLatin1String("export-cxf") || command == QLatin1String("export-cgats"))
        return exportExchange(command, rest);
    if (command == QLatin1String("book"))
        return book(rest);
    // An unrecognised command is a usage error (exit 2), not bad input.
    return usage(tr("Unknown command \"%1\".").arg(command));
}

// Prints the general help followed by the book help. The text documents each command's options, so
// it must change with the parsers.
void ColorTool::printHelp()
{
    m_out << tr("Usage: colortool COMMAND [OPTIONS] [ARGUMENTS]\n"
                "\n"
                "Commands:\n"
                "  deltae [--formula 76|94|cmc|2000] L1 a1 b1 L2 a2 b2\n"
                "      The colour difference of two Lab colours, the first the reference\n"
                "      (default 2000; all weights 1).\n"
                "  convert --from PROFILE --to PROFILE [--intent N] [--match table|closest]\n"
                "          [--gamut [--tolerance D]] [V ...]\n"
                "      Converts one colour, or without values one colour per line of the\n"
                "      standard input. PROFILE is an ICC file or \"lab\" or \"srgb\". Values:\n"
                "      Lab as L* a* b*, XYZ with Y 100 for white, RGB 0..255, CMYK and extra\n"
                "      inks in percent. Intent: 0 perceptual, 1 relative colorimetric\n"
                "      (default), 2 saturation, 3 absolute colorimetric. The colour picker\n"
                "      and export-ase use absolute colorimetric: give --intent 3 for the\n"
                "      page's numbers. Results outside 0..255 (RGB) or 0..100 (inks) are\n"
                "      clipped to that range; with --gamut each line ends with \"clipped\"\n"
                "      or \"unclipped\". From Lab to a CMYK or RGB printer profile,\n"
                "      --match closest gives the device values whose colour through the\n"
                "      profile's device -> Lab direction (absolute colorimetric after\n"
                "      --intent 3, else relative colorimetric) lies closest to the input\n"
                "      by ΔE 2000, within the ink limit of the profile's table; the\n"
                "      default, table, gives the values of its Lab -> device table.\n"
                "      There --gamut adds two more fields: the ΔE 2000 between the input\n"
                "      and the printed values converted back to Lab, then \"out-of-gamut\"\n"
                "      when even the closest match stays above the tolerance, else\n"
                "      \"in-gamut\". --tolerance D sets that tolerance (default 2).\n"
                "      A PROFILE given by a bare name that is not in the current folder is\n"
                "      looked for in the colour directory, where the page lists printer\n"
                "      profiles.\n"
                "  spectrum [--illuminant NAME] [--observer 2|10] R380 ... R730\n"
                "      L* a* b* of 36 reflectance factors (0..1, 380 to 730 nm in 10 nm\n"
                "      steps); by default under D50 and the 2 degree observer.\n"
                "      Illuminants: D50 D55 D65 D75 Daylight Tungsten A StudioTungsten E\n"
                "      F1 ... F12.\n"
                "  profile FILE\n"
                "      The profile's device class, colour space, description and viewing\n"
                "      illuminant (\"none\" without printer parameters).\n"
                "  make-profile --type cmyk|rgb [--illuminant NAME] OUT.icc\n"
                "      Writes a printer profile of a model printer (a coated offset press\n"
                "      or an RGB inkjet) with printer parameters for the illuminant\n"
                "      (default D50).\n"
                "  set-illuminant IN.icc NAME OUT.icc\n"
                "      Copies a printer profile with printer parameters for the\n"
                "      illuminant added or replaced; every other tag stays as it was.\n"
                "  export-ase --profile PRINTER.icc [--display PROFILE]\n"
                "             [--match table|closest] OUT.ase\n"
                "      Writes a swatch file of the colours on the standard input, one per\n"
                "      line as a name, a tab and L* a* b* (UTF-8), with the device values\n"
                "      the colour picker gives a new colour: CMYK for a CMYK printer,\n"
                "      device RGB otherwise. One swatch per name, the first line wins.\n"
                "      The display profile (for device RGB of printers with extra inks)\n"
                "      is by default the desktop's, else the installed sRGB profile.\n"
                "      Without any colour on the standard input nothing is written.\n"
                "      --match closest exports the closest match as convert gives it\n"
                "      (printers with more than four inks keep the table's values).\n"
                "  export-cxf --profile PRINTER.icc [--display PROFILE] [--match M] OUT.cxf\n"
                "  export-cgats --profile PRINTER.icc [--display PROFILE] [--match M] OUT.txt\n"
                "      The colours of the standard input as for export-ase, written as a\n"
                "      CxF3 document or a CGATS.17 text with their names, L* a* b* (D50,\n"
                "      2 degree observer) and device values. Every line is a colour of\n"
                "      its own; names may repeat. The files hold no spectra.\n"
                "  export-gpl --profile PRINTER.icc [--display PROFILE] OUT.gpl\n"
                "      The colours of the standard input as a palette for painting and\n"
                "      drawing programs (GIMP, Inkscape, Krita, Scribus): each with its\n"
                "      name and the screen colour (0..255) the colour picker shows.\n"
                "  export-icc --profile PRINTER.icc [--display PROFILE] [--match M] OUT.icc\n"
                "      The colours of the standard input as for export-ase, written as an\n"
                "      ICC named color profile (version 2.4) with their names, L* a* b*\n"
                "      (D50) and device values, every line a colour of its own. A name\n"
                "      longer than the profile holds (31 bytes in UTF-8) is shortened\n"
                "      between two characters, with a message; two colours of one name\n"
                "      in the profile are refused.\n"
                "  --version\n"
                "      The program's version.\n"
                "\n"
                "Numbers are printed as plain decimals separated by blanks, one result per\n"
                "line. Exit status: 0 success, 1 bad input, 2 bad usage.\n");
    printBookHelp();
}

// Callers return the result directly, so every usage problem ends with exit status 2 after the
// hint line.
int ColorTool::usage(const QString& message)
{
    m_err << "colortool: " << message << '\n' << tr("Try \"colortool --help\".") << '\n';
    return BadUsage;
}

// Returns BadInput (1); helpers that return bool call this and discard the value, leaving the
// caller to pick the status.
int ColorTool::fail(const QString& message)
{
    m_err << "colortool: " << message << '\n';
    return BadInput;
}

// Appends to *options without clearing it, so each caller passes a fresh Options. Only arguments
// starting with "--" are options. A single dash stays positional, so negative numbers such as
// -12.5 reach the number parsers. Returns false after a usage message.
bool ColorTool::parseOptions(const QStringList& arguments, const QStringList& known, Options* options,
                             const QStringList& knownFlags)
{
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // Once "--" has been seen, every later argument is positional even if it starts with "--".
        if (optionsEnded || !a.startsWith(QLatin1String("--"))) {
            options->positional.append(a);
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = a.mid(2);
        // A flag given twice is refused just like a value option given twice.
        if (knownFlags.contains(name)) {
            if (options->flags.contains(name)) {
                usage(tr("The option --%1 is given twice.").arg(name));
                return false;
            }
            options->flags.append(name);
            continue;
        }
        QString value;
        const int eq = name.indexOf(QLatin1Char('='));
        // "--flag=x" for a known flag is refused rather than treated as an option named "flag=x".
        if (eq >= 0 && knownFlags.contains(name.left(eq))) {
            usage(tr("The option --%1 takes no value.").arg(name.left(eq)));
            return false;
        }
        if (eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        } else if (i + 1 < arguments.size()) {
            value = arguments.at(++i);
        } else {
            usage(tr("The option --%1 needs a value.").arg(name));
            return false;
        }
        // The name is checked only after its value is taken, so an unknown option as the very last
        // argument is reported as needing a value.
        if (!known.contains(name)) {
            usage(tr("Unknown option --%1.").arg(name));
            return false;
        }
        if (options->values.contains(name)) {
            usage(tr("The option --%1 is given twice.").arg(name));
            return false;
        }
        options->values.insert(name, value);
    }
    return true;
}

// Clears *values first and stops at the first text that does not parse or parses to infinity or
// NaN. That text goes to *bad for the message, and the values already pushed stay in *values.
bool ColorTool::parseNumbers(const QStringList& texts, std::vector<double>* values, QString* bad)
{
    values->clear();
    for (const QString& t : texts) {
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            *bad = t;
            return false;
        }
        values->push_back(v);
    }
    return true;
}

// Only the exact, case-sensitive words "lab" and "srgb" are built-ins. Their files are written on
// first use into the temporary folder and reused by later calls while this tool lives.
QString ColorTool::profilePath(const QString& word)
{
    const bool lab = word == QLatin1String("lab");
    if (!lab && word != QLatin1String("srgb"))
        return profileFile(word);
    if (!m_builtIns) {
        m_builtIns = std::make_unique<QTemporaryDir>();
        // An unusable temporary folder returns an empty path without a message; callers such as
        // profile and set-illuminant then exit with BadInput.
        if (!m_builtIns->isValid())
            return QString();
    }
    const QString path = m_builtIns->filePath(lab ? QStringLiteral("lab.icc") : QStringLiteral("srgb.icc"));
    if (QFileInfo::exists(path))
        return path;
    QString error;
    const bool ok = lab ? ProfileMaker::writeLabProfile(path, &error) : ProfileMaker::writeSrgbProfile(path, &error);
    // A failed write is reported here, so callers only need to test for the empty path.
    if (!ok) {
        fail(error);
        return QString();
    }
    return path;
}

QString ColorTool::profileFile(const QString& word)
{
    // A bare name not in the current folder: the colour directory in which the colour picker
    // lists printer profiles, then its subfolders (in path order, as the page lists them).
    if (QFileInfo::exists(word) || word.contains(QLatin1Char('/')) || word.isEmpty())
        return word;
    // colorDirectory() is joined to the word without adding a separator.
    QString directory;
    try {
        directory = colorDirectory();
    } catch (const Exception&) {
        // When the colour directory cannot be found, the word is returned as typed so the later
        // open reports the error with the user's spelling.
        return word;
    }
    if (QFileInfo::exists(directory + word))
        return directory + word;
    QStringList found;
    // The word is a name filter, so wildcards in it match as patterns, and linked subfolders are
    // searched as well.
    QDirIterator it(directory, {word}, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext())
        found.append(it.next());
    if (found.isEmpty())
        return word;
    // Sorting the full paths makes the choice independent of the order the folder is read in; of
    // several files with the name, the lowest path wins.
    found.sort();
    return found.first();
}

// Prints one ΔE between two Lab colours with the formula chosen by --formula.
int ColorTool::deltaE(const QStringList& arguments)
{
    Options options;
    if (!parseOptions(arguments, {QStringLiteral("formula")}, &options))
        return BadUsage;
    // Lower-casing lets "CMC" pass as "cmc".
    const QString formula = options.values.value(QStringLiteral("formula"), QStringLiteral("2000")).toLower();
    const QStringList formulas = {QStringLiteral("76"), QStringLiteral("94"), QStringLiteral("cmc"), QStringLiteral("2000")};
    if (!formulas.contains(formula))
        return usage(tr("Unknown formula \"%1\"; use 76, 94, cmc or 2000.").arg(formula));
    if (options.positional.size() != 6)
        return usage(tr("deltae needs six numbers: L1 a1 b1 L2 a2 b2."));
    std::vector<double> v;
    QString bad;
    if (!parseNumbers(options.positional, &v, &bad))
        return fail(tr("\"%1\" is not a number.").arg(bad));
    int status = 0;
    // The first three numbers are the reference and the last three the sample; both creations
    // write the same status, so a failure message shows the last code written.
    Held<KVColorRef, KVColorRelease> reference{KVColorCreate(v.data(), 3, kKVColorSpaceLab, 0, &status)};
    Held<KVColorRef, KVColorRelease> sample{KVColorCreate(v.data() + 3, 3, kKVColorSpaceLab, 0, &status)};
    if (!reference.ref || !sample.ref)
        return fail(tr("The colours cannot be made: %1.").arg(inWords(status)));
    double result = 0.0;
    // ΔE 94 and 2000 get the weights 1, 1, 1 and CMC gets 1, 1, matching the help's "all weights
    // 1".
    if (formula == QLatin1String("76"))
        result = KVCalculateDeltaE(reference.ref, sample.ref, &status);
    else if (formula == QLatin1String("94"))
        result = KVCalculateDeltaE94WithLch(reference.ref, sample.ref, 1.0, 1.0, 1.0, &status);
    else if (formula == QLatin1String("cmc"))
        result = KVCalculateDeltaECMC(reference.ref, sample.ref, 1.0, 1.0, &status);
    else
        result = KVCalculateDeltaE2000(reference.ref, sample.ref, 1.0, 1.0, 1.0, &status);
    if (status != 0)
        return fail(tr("The difference cannot be computed: %1.").arg(inWords(status)));
    m_out << formatNumber(result) << '\n';
    return Success;
}

// Absent --match means "table"; the comparison is case-sensitive, so "Closest" is refused.
bool ColorTool::parseMatch(const Options& options, bool* closest)
{
    const QString match = options.values.value(QStringLiteral("match"), QStringLiteral("table"));
    if (match != QLatin1String("table") && match != QLatin1String("closest")) {
        usage(tr("--match is \"table\" or \"closest\"."));
        return false;
    }
    *closest = match == QLatin1String("closest");
    return true;
}

// Converts 36 reflectance values to Lab under the chosen standard illuminant and observer and
// prints the three coordinates.
int ColorTool::spectrum(const QStringList& arguments)
{
    Options options;
    if (!parseOptions(arguments, {QStringLiteral("illuminant"), QStringLiteral("observer")}, &options))
        return BadUsage;
    int status = 0;
    const QString name = options.values.value(QStringLiteral("illuminant"), QStringLiteral("D50"));
    // A negative type means the library did not recognise the name.
    const int type = KVIlluminantTypeFromName(name.toUtf8().constData(), &status);
    if (type < 0)
        return usage(tr("Unknown illuminant \"%1\".").arg(name));
    const QString observerText = options.values.value(QStringLiteral("observer"), QStringLiteral("2"));
    int observer = 0;
    // The observer text "2" maps to 0 and "10" to 1; anything else, such as "10.0", is a usage
    // error.
    if (observerText == QLatin1String("10"))
        observer = 1;
    else if (observerText != QLatin1String("2"))
        return usage(tr("The observer must be 2 or 10."));
    if (options.positional.size() != 36)
        return usage(tr("spectrum needs 36 reflectance factors (380 to 730 nm), got %1.").arg(options.positional.size()));
    std::vector<double> v;
    QString bad;
    if (!parseNumbers(options.positional, &v, &bad))
        return fail(tr("\"%1\" is not a number.").arg(bad));
    Held<KVColorRef, KVColorRelease> color{KVColorCreate(v.data(), 36, kKVColorSpaceSpectral, 0, &status)};
    Held<KVIlluminantRef, KVIlluminantRelease> illuminant{KVIlluminantCreateForStandard(type, &status)};
    // Each step runs only when the handles before it exist and otherwise holds nullptr, so the
    // single check of lab.ref covers the whole chain.
    Held<KVColorSpaceDefinitionRef, KVColorSpaceDefinitionRelease> definition{
        color.ref && illuminant.ref
            ? KVCreateColorSpaceWithSpaceIllumAndObserver(kKVColorSpaceLab, illuminant.ref, observer, &status)
            : nullptr};
    Held<KVColorRef, KVColorRelease> lab{
        definition.ref ? KVConvertColorWithColorSpaceDefinition(color.ref, definition.ref, &status) : nullptr};
    if (!lab.ref)
        return fail(tr("The spectrum cannot be converted: %1.").arg(inWords(status)));
    double out[3];
    KVColorGetCoordinates(lab.ref, out, 3, &status);
    m_out << formatNumber(out[0]) << ' ' << formatNumber(out[1]) << ' ' << formatNumber(out[2]) << '\n';
    return Success;
}

// Prints the class, colour space and description of a profile, then the viewing illuminant from
// its printer parameters.
int ColorTool::profile(const QStringList& arguments)
{
    Options options;
    if (!parseOptions(arguments, {}, &options))
        return BadUsage;
    if (options.positional.size() != 1)
        return usage(tr("profile needs one profile file."));
    // The path goes through profilePath, so "lab", "srgb" and bare names in the colour directory
    // work here too.
    const QString path = profilePath(options.positional.first());
    if (path.isEmpty())
        return BadInput;
    const std::u16string p = utf16(path);
    int status = 0;
    Held<KVUniStringRef, KVUniStringRelease> name{KVUniStringCreate(p.c_str(), -1, &status)};
    Held<KVProfileRef, KVProfileRelease> profile{KVProfileFromPathCreate(name.ref, &status)};
    if (!profile.ref)
        return fail(tr("%1: %2").arg(path, inWords(path, status)));
    // The device class is a four-character signature; the fifth, zeroed byte ends the string.
    char cls[5] = {};
    KVProfileGetDeviceClass(profile.ref, cls, &status);
    const int space = KVProfileGetColorSpace(profile.ref, &status);
    Held<KVUniStringRef, KVUniStringRelease> description{KVProfileCopyDescription(profile.ref, &status)};
    // A missing description prints an empty value; simplified() below keeps a multi-line
    // description on one output line.
    const QString descriptionText =
        description.ref ? QString::fromUtf16(KVUniStringGetCharacters(description.ref, &status)) : QString();

    // Resetting the status makes the printer-parameter chain start clean: each step below runs
    // only while status is still 0, and the first failure skips the rest.
    status = 0;
    Held<KVBufferRef, KVBufferRelease> data{KVProfileGetCxfDataBuffer(profile.ref, &status)};
    // The buffer read's own status is kept so that "no printer parameters" can be told apart from
    // a later failure in the chain.
    const int cxfStatus = status;
    Held<KVCxf3StreamRef, KVCxf3StreamRelease> stream{status == 0 ? KVCxf3OpenStream(data.ref, &status) : nullptr};
    Held<KVCxf3ProcessFileParamsRef, KVCxf3ProcessFileParamsRelease> params{
        status == 0 ? KVCxf3ProcessFileParamsCreate(&status) : nullptr};
    Held<KVProfilePrinterParamsRef, KVProfilePrinterParamsRelease> printer{
        status == 0 ? KVDataUnmarshalFromCxf3(stream.ref, params.ref, &status) : nullptr};
    Held<KVViewingEnvironmentRef, KVViewingEnvironmentRelease> environment{
        status == 0 ? KVProfilePrinterParamsViewIlluminantCopy(printer.ref, &status) : nullptr};
    Held<KVIlluminantRef, KVIlluminantRelease> illuminant{
        status == 0 ? KVViewingEnvironmentCreateIlluminantCopy(environment.ref, &status) : nullptr};
    const int type = status == 0 ? KVIlluminantGetType(illuminant.ref, &status) : -1;

    m_out << "class: " << QString::fromLatin1(cls) << '\n';
    m_out << "colorspace: " << colorSpaceText(space) << '\n';
    m_out << "description: " << descriptionText.simplified() << '\n';
    // A profile without printer parameters is no error: it prints "none" and succeeds.
    if (cxfStatus == kKVStatusNoCxfData) {
        m_out << "illuminant: none\n";
        return Success;
    }
    // Any other failure in the chain still prints "none" after the other facts, then reports the
    // file and exits with BadInput.
    if (status != 0) {
        m_out << "illuminant: none\n";
        return fail(tr("%1: %2").arg(path, inWords(path, status)));
    }
    m_out << "illuminant: " << illuminantText(type) << '\n';
    return Success;
}

// Copies the profile at source to destination with a CxF3 printer-parameters document for the
// illuminant and the 2 degree observer. Source and destination may differ; makeProfile passes a
// scratch file as source.
int ColorTool::addPrinterParameters(const QString& source, const QString& destination, int illuminant)
{
    int status = 0;
    Held<KVIlluminantRef, KVIlluminantRelease> ill{KVIlluminantCreateForStandard(illuminant, &status)};
    // When the illuminant cannot be made, the document is skipped and the write never happens.
    Held<KVBufferRef, KVBufferRelease> document{ill.ref ? KVCxf3CreatePrinterParamsDocument(ill.ref, kKVObserver1931_2deg, &status)
                                                    : nullptr};
    if (document.ref) {
        const std::u16string src = utf16(source);
        const std::u16string dst = utf16(destination);
        KVProfileWriteCxfData(src.c_str(), dst.c_str(), document.ref, kKVCxfEncodingZxml, &status);
    }
    if (status != 0)
        return fail(tr("Cannot write %1: %2.").arg(destination, inWords(status)));
    return Success;
}

// Builds a model CMYK or RGB printer profile, writes it to a scratch file, then copies it to
// OUT.icc with printer parameters for the illuminant.
int ColorTool::makeProfile(const QStringList& arguments)
{
    Options options;
    if (!parseOptions(arguments, {QStringLiteral("type"), QStringLiteral("illuminant")}, &options))
        return BadUsage;
    // --type has no default: a missing option gives an empty value and the usage message.
    const QString type = options.values.value(QStringLiteral("type"));
    if (type != QLatin1String("cmyk") && type != QLatin1String("rgb"))
        return usage(tr("make-profile needs --type cmyk or --type rgb."));
    int status = 0;
    const QString name = options.values.value(QStringLiteral("illuminant"), QStringLiteral("D50"));
    const int illuminant = KVIlluminantTypeFromName(name.toUtf8().constData(), &status);
    if (illuminant < 0)
        return usage(tr("Unknown illuminant \"%1\".").arg(name));
    if (options.positional.size() != 1)
        return usage(tr("make-profile needs one output file."));
    const QString out = options.positional.first();

    const bool cmyk = type == QLatin1String("cmyk");
    const PrinterModel model(cmyk ? PrinterModel::CoatedPress : PrinterModel::RgbPrinter);
    // The illuminant's printed name is put in the description, so profiles made for different
    // illuminants can be told apart.
    const QString description = (cmyk ? QStringLiteral("Kelvra Coated Press CMYK (%1)") : QStringLiteral("Kelvra RGB Printer (%1)"))
                                    .arg(illuminantText(illuminant));
    QString error;
    const QByteArray bytes = ProfileMaker::printerProfile(model, description, &error);
    QTemporaryDir scratch;
    const QString plain = scratch.filePath(QStringLiteral("plain.icc"));
    // An error text from ProfileMaker takes precedence; only when it is empty is the scratch
    // folder's error shown.
    if (bytes.isEmpty() || !scratch.isValid() || !ProfileMaker::writeBytes(plain, bytes, &error))
        return fail(error.isEmpty() ? tr("Cannot write %1 (%2).").arg(out, scratch.errorString()) : error);
    // The scratch folder and plain.icc are deleted when scratch goes out of scope, which is after
    // addPrinterParameters has read the file.
    return addPrinterParameters(plain, out, illuminant);
}

// Copies a printer profile with new printer parameters for the illuminant NAME.
int ColorTool::setIlluminant(const QStringList& arguments)
{
    Options options;
    if (!parseOptions(arguments, {}, &options))
        return BadUsage;
    if (options.positional.size() != 3)
        return usage(tr("set-illuminant needs IN.icc NAME OUT.icc."));
    // Only IN goes through profilePath; OUT is used exactly as typed.
    const QString in = profilePath(options.positional.at(0));
    if (in.isEmpty())
        return BadInput;
    const QString name = options.positional.at(1);
    const QString out = options.positional.at(2);
    int status = 0;
    const int illuminant = KVIlluminantTypeFromName(name.toUtf8().constData(), &status);
    if (illuminant < 0)
        return usage(tr("Unknown illuminant \"%1\".").arg(name));
    const std::u16string p = utf16(in);
    Held<KVUniStringRef, KVUniStringRelease> path{KVUniStringCreate(p.c_str(), -1, &status)};
    Held<KVProfileRef, KVProfileRelease> profile{KVProfileFromPathCreate(path.ref, &status)};
    if (!profile.ref)
        return fail(tr("%1: %2").arg(in, inWords(in, status)));
    char cls[5] = {};
    KVProfileGetDeviceClass(profile.ref, cls, &status);
    // Only profiles whose class signature is "prtr" are accepted; for any other class nothing is
    // written.
    if (qstrcmp(cls, "prtr") != 0)
        return fail(tr("%1 is not a printer profile (its class is \"%2\").").arg(in, QString::fromLatin1(cls)));
    return addPrinterParameters(in, out, illuminant);
}

// An empty path skips the length check and fails at the open instead, with the file message.
bool ColorTool::checkProfile(const QString& path, int* colorSpace, QString* deviceClass)
{
    if (!path.isEmpty() && !ColorConversions::isUsablePath(path)) {
        fail(tr("The path of the profile %1 is longer than %2 characters.").arg(path).arg(ColorConversions::kMaxPathLength));
        return false;
    }
    const std::u16string p = utf16(path);
    int status = 0;
    Held<KVUniStringRef, KVUniStringRelease> name{KVUniStringCreate(p.c_str(), -1, &status)};
    Held<KVProfileRef, KVProfileRelease> profile{name.ref ? KVProfileFromPathCreate(name.ref, &status) : nullptr};
    if (!profile.ref) {
        fail(tr("%1: %2").arg(path, inWords(path, status)));
        return false;
    }
    char cls[5] = {};
    KVProfileGetDeviceClass(profile.ref, cls, &status);
    // The class and colour-space reads are not checked; the function returns true once the profile
    // opened.
    if (deviceClass)
        *deviceClass = QString::fromLatin1(cls);
    if (colorSpace)
        *colorSpace = KVProfileGetColorSpace(profile.ref, &status);
    return true;
}
