/*
 * Picks an export format from a save dialog's answer and writes the selected entries with that
 * format's writer. choose looks the path's suffix up in a list ordered like Format, so a list
 * index is used directly as a Format value. write takes one branch per format, each skipping
 * unselected entries and passing the rest to its writer in list order.
 */
#include "EntryExport.h"

#include "ColorExchangeWriter.h"
#include "ColorObjectWidget.h"
#include "NamedColorProfileWriter.h"
#include "PaletteWriter.h"
#include "SwatchExporter.h"

#include <QFileInfo>
#include <QStringList>

namespace EntryExport {

Format choose(int chosen, QString* path)
{
    // The order must match Format (Ase, Cxf3, Cgats, Gpl, Icc): indexOf and at() convert between
    // index and Format.
    const QStringList suffixes = {QStringLiteral("ase"), ColorExchangeWriter::suffix(ColorExchangeWriter::Cxf3),
                                  ColorExchangeWriter::suffix(ColorExchangeWriter::Cgats), PaletteWriter::suffix(),
                                  NamedColorProfileWriter::suffix()};
    // Lowercased, so "colors.ASE" gives index 0, Ase; an unknown suffix gives -1.
    const int typed = int(suffixes.indexOf(QFileInfo(*path).suffix().toLower()));
    if (typed >= 0)
        return Format(typed);
    // Any other number, e.g. 7, means Ase.
    const Format format = chosen == Cxf3 || chosen == Cgats || chosen == Gpl || chosen == Icc ? Format(chosen) : Ase;
    // Only a name without a suffix gets one: "colors" with Cgats becomes "colors." plus Cgats'
    // suffix, while an unknown suffix such as "colors.txt" stays as typed.
    if (QFileInfo(*path).suffix().isEmpty())
        *path += QLatin1Char('.') + suffixes.at(format);
    return format;
}

bool write(Format format, const QString& path, const QString& printerColorSpace,
           const QVector<ColorObjectWidget*>& entries, QString* error, QStringList* notes)
{
    if (format == Ase) {
        SwatchExporter exporter(printerColorSpace);
        for (ColorObjectWidget* entry : entries) {
            if (entry->selected)
                exporter.addColor(entry->name, entry->editedCmyk, entry->deviceRgb);
        }
        // This writer is given no error string to fill.
        return exporter.write(path);
    }
    if (format == Gpl) {
        PaletteWriter palette;
        for (ColorObjectWidget* entry : entries) {
            if (entry->selected)
                palette.addColor(entry->name, entry->displayRgb);
        }
        return palette.write(path, error);
    }
    if (format == Icc) {
        NamedColorProfileWriter profile(printerColorSpace);
        QStringList shortened;
        for (ColorObjectWidget* entry : entries) {
            if (!entry->selected)
                continue;
            profile.addColor(entry->name, entry->cieLab, entry->editedCmyk, entry->deviceRgb);
            // A note is collected for each name the profile would store differently.
            if (NamedColorProfileWriter::writtenName(entry->name) != entry->name)
                shortened.append(NamedColorProfileWriter::shortenedNote(entry->name));
        }
        if (!profile.write(path, error))
            return false;
        // Notes are set only when the file was written.
        if (notes)
            *notes = shortened;
        return true;
    }
    // Every selected entry, in list order: the files number them, so names may repeat.
    ColorExchangeWriter writer(printerColorSpace);
    for (ColorObjectWidget* entry : entries) {
        if (entry->selected)
            writer.addColor(entry->name, entry->cieLab, entry->editedCmyk, entry->deviceRgb, entry->measured);
    }
    // Of the Format values only Cxf3 and Cgats reach this point.
    return writer.write(path, format == Cxf3 ? ColorExchangeWriter::Cxf3 : ColorExchangeWriter::Cgats, error);
}

} // namespace EntryExport
