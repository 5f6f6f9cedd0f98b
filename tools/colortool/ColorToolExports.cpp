// colortool's exports: swatch, exchange, palette and named color profile files of Lab colours
// read from the standard input, with the device values the colour picker gives a new colour.

#include "ColorTool.h"

#include "ApplicationPaths.h"
#include "ColorConversions.h"
#include "ColorExchangeWriter.h"
#include "NamedColorProfileWriter.h"
#include "PaletteWriter.h"
#include "PrinterProfileReader.h"
#include "ProfilesDirectory.h"
#include "SwatchExporter.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cmath>

// Reads the export options and prepares the conversions that every export command shares; a
// non-zero return means the error is already reported, and the caller stops and returns it.
int ColorTool::prepareExport(const QString& command, const QStringList& arguments, ExportSetup* setup)
{
    Options options;
    if (!parseOptions(arguments, {QStringLiteral("profile"), QStringLiteral("display"), QStringLiteral("match")},
                      &options))
        return BadUsage;
    bool closest = false;
    if (!parseMatch(options, &closest))
        return BadUsage;
    // Exactly one positional argument, the output file, is taken, and --profile must have a value.
    if (options.values.value(QStringLiteral("profile")).isEmpty() || options.positional.size() != 1)
        return usage(tr("%1 needs --profile PRINTER.icc and one output file.").arg(command));
    setup->out = options.positional.first();
    const QString printer = profilePath(options.values.value(QStringLiteral("profile")));
    if (printer.isEmpty())
        return BadInput;

    // The printer profile as the colour picker takes it: a printer profile whose colour space
    // has a text of the page's.
    int space = -1;
    QString deviceClass;
    if (!checkProfile(printer, &space, &deviceClass))
        return BadInput;
    // The class is checked before the colour space, so a profile that is not a printer profile is
    // reported as that, whatever its colour space.
    if (deviceClass != QLatin1String("prtr"))
        return fail(tr("%1 is not a printer profile (its class is \"%2\").").arg(printer, deviceClass));
    setup->printerColorSpace = PrinterProfileReader::colorSpaceText(space);
    if (setup->printerColorSpace.isEmpty())
        return fail(tr("The printer profile %1 is neither RGB nor CMYK (with up to four extra inks).").arg(printer));

    // The generic Lab profile the host keeps, else the installed one; the display profile as
    // the host gives it.
    QString lab = defaultLabProfilePath();
    // The host's Lab profile is preferred; if that file does not exist, the installed generic Lab
    // profile is used.
    if (!QFileInfo::exists(lab))
        lab = installedProfilesFolder() + QLatin1String(ProfileFiles::kGenericLab);
    QString display = options.values.value(QStringLiteral("display"));
    // An explicit --display is resolved like any profile argument; an empty result means
    // profilePath() failed, and nothing else is tried.
    if (!display.isEmpty()) {
        display = profilePath(display);
        if (display.isEmpty())
            return BadInput;
    }
    // Without --display, the host's display profile is used, else the installed sRGB profile.
    if (display.isEmpty())
        display = displayProfilePath();
    if (display.isEmpty())
        display = installedProfilesFolder() + QLatin1String(ProfileFiles::kSrgb);
    if (!checkProfile(lab, nullptr, nullptr) || !checkProfile(display, nullptr, nullptr))
        return BadInput;

    // More than four inks with --match closest is only a warning: the export still runs and keeps
    // the table values.
    if (closest && setup->printerColorSpace.startsWith(QLatin1String("CMYK+")))
        m_err << tr("The printer profile %1 has more than four inks: its table's values are kept.").arg(printer)
              << '\n';
    setup->conversions = std::make_unique<ColorConversions>();
    if (closest)
        setup->conversions->setPrinterValues(ColorConversions::PrinterValues::ClosestMatch);
    setup->conversions->setLabProfilePath(lab);
    setup->conversions->setDisplayProfilePath(display);
    setup->conversions->setPrinterProfile(printer, setup->printerColorSpace);
    return Success;
}

// Reads lines of a name, a tab and three numbers L* a* b*, such as "Red\t50 60 40", and passes
// each good colour to `add` with its device and display values. A bad line is reported and
// skipped, and reading goes on, so one run reports every bad line. Any bad line still makes the
// result BadInput, even though `add` has already seen the good lines.
int ColorTool::readExportColors(const ExportSetup& setup, const std::function<void(const ExportColor&)>& add)
{
    m_in.setCodec("UTF-8");
    const QRegularExpression blanks(QStringLiteral("\\s+"));
    bool bad = false;
    bool any = false;
    int lineNumber = 0;
    QString line;
    while (m_in.readLineInto(&line)) {
        ++lineNumber;
        // A line that ends in CR, as CRLF input gives, loses the CR before it is split.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QString where = tr("line %1: ").arg(lineNumber);
        const int tab = line.indexOf(QLatin1Char('\t'));
        const QStringList texts = tab < 0 ? QStringList() : line.mid(tab + 1).split(blanks, Qt::SkipEmptyParts);
        ExportColor color;
        // With no tab, left(-1) gives the whole line, but the check below rejects that line
        // anyway; an empty name before the tab is accepted.
        color.name = line.left(tab);
        color.line = lineNumber;
        // A tab is required and there must be exactly three numbers after it; a name that holds a
        // NUL character is rejected.
        if (tab < 0 || texts.size() != 3 || color.name.contains(QChar(0))) {
            fail(where + tr("Expected a name, a tab and the three numbers L* a* b*."));
            bad = true;
            continue;
        }
        std::vector<double> v;
        QString notANumber;
        if (!parseNumbers(texts, &v, &notANumber)) {
            fail(where + tr("\"%1\" is not a number.").arg(notANumber));
            bad = true;
            continue;
        }
        // These are the same Lab ranges that the convert command checks.
        if (v[0] < 0 || v[0] > 100 || v[1] < -128 || v[1] > 127 || v[2] < -128 || v[2] > 127) {
            fail(where + tr("L* must lie within 0 to 100, a* and b* within -128 to 127."));
            bad = true;
            continue;
        }
        std::copy(v.begin(), v.end(), color.lab);
        // entryValues() fills the device CMYK, device RGB and display RGB values that the writers
        // use.
        if (!setup.conversions->entryValues(color.lab, &color.values)) {
            fail(where + tr("The colour cannot be converted through the profiles."));
            bad = true;
            continue;
        }
        any = true;
        add(color);
    }
    if (bad)
        return BadInput;
    // `any` counts only accepted lines, so input of blank lines alone writes no file.
    if (!any)
        return fail(tr("No colours on the standard input; %1 is not written.").arg(setup.out));
    return Success;
}

// Duplicate names are not an error: only the first line with a name is added, each later one is
// reported and left out, and the exit status does not change.
int ColorTool::exportAse(const QStringList& arguments)
{
    ExportSetup setup;
    if (const int status = prepareExport(QStringLiteral("export-ase"), arguments, &setup))
        return status;
    SwatchExporter exporter(setup.printerColorSpace);
    QHash<QString, int> firstLine;
    const int status = readExportColors(setup, [&](const ExportColor& color) {
        // A new colour's edited CMYK is its device CMYK.
        if (!exporter.addColor(color.name, color.values.deviceCmyk, color.values.deviceRgb)) {
            m_err << "colortool: " << tr("line %1: ").arg(color.line)
                  << tr("The name \"%1\" is taken by line %2; this colour is left out.")
                         .arg(color.name)
                         .arg(firstLine.value(color.name))
                  << '\n';
            return;
        }
        // The line is recorded only after addColor() accepts the name, so the line that first took
        // a name is the one later messages cite.
        firstLine.insert(color.name, color.line);
    });
    if (status != Success)
        return status;
    // The file is written only when every input line was accepted, because readExportColors()
    // reports BadInput for any bad line and the function returns before this point.
    if (!exporter.write(setup.out))
        return fail(tr("The swatch file %1 cannot be written.").arg(setup.out));
    return Success;
}

int ColorTool::exportPalette(const QStringList& arguments)
{
    ExportSetup setup;
    // The command name passed here only labels the usage message.
    if (const int status = prepareExport(QStringLiteral("export-gpl"), arguments, &setup))
        return status;
    PaletteWriter palette;
    // Every line is a colour of its own, with the screen colour the page shows for it.
    const int status = readExportColors(setup, [&](const ExportColor& color) {
        palette.addColor(color.name, color.values.displayRgb);
    });
    if (status != Success)
        return status;
    QString error;
    if (!palette.write(setup.out, &error))
        return fail(error);
    return Success;
}

int ColorTool::exportNamedColorProfile(const QStringList& arguments)
{
    ExportSetup setup;
    if (const int status = prepareExport(QStringLiteral("export-icc"), arguments, &setup))
        return status;
    NamedColorProfileWriter profile(setup.printerColorSpace);
    QStringList shortened;
    // Every line is a colour of its own; a new colour's edited CMYK is its device CMYK.
    const int status = readExportColors(setup, [&](const ExportColor& color) {
        profile.addColor(color.name, color.lab, color.values.deviceCmyk, color.values.deviceRgb);
        // A name the writer would change is noted here, but the notes go out only after the
        // profile is written, so a failed write prints none of them.
        if (NamedColorProfileWriter::writtenName(color.name) != color.name)
            shortened.append(tr("line %1: ").arg(color.line) + NamedColorProfileWriter::shortenedNote(color.name));
    });
    if (status != Success)
        return status;
    QString error;
    if (!profile.write(setup.out, &error))
        return fail(error);
    // The notes go to the error stream and do not change the exit status.
    for (const QString& note : qAsConst(shortened))
        m_err << "colortool: " << note << '\n';
    return Success;
}

int ColorTool::exportExchange(const QString& command, const QStringList& arguments)
{
    ExportSetup setup;
    if (const int status = prepareExport(command, arguments, &setup))
        return status;
    ColorExchangeWriter writer(setup.printerColorSpace);
    // Every line is a colour of its own, names repeated or not; a new colour's edited CMYK is
    // its device CMYK.
    const int status = readExportColors(setup, [&](const ExportColor& color) {
        writer.addColor(color.name, color.lab, color.values.deviceCmyk, color.values.deviceRgb);
    });
    if (status != Success)
        return status;
    // Any command other than "export-cxf" is written as CGATS.
    const auto format = command == QLatin1String("export-cxf") ? ColorExchangeWriter::Cxf3 : ColorExchangeWriter::Cgats;
    QString error;
    if (!writer.write(setup.out, format, &error))
        return fail(error);
    return Success;
}
