#pragma once
// The files the page exports its selected entries to: swatches (.ase) with their edited device
// values, the exchange files (CxF3, CGATS text) with their Lab, edited device values and
// measurements, a palette (.gpl) of their screen colours, or a named color profile (.icc) with
// their Lab and edited device values, in list order.

#include <QString>
#include <QStringList>
#include <QVector>

class ColorObjectWidget;

namespace EntryExport {

enum Format { Ase, Cxf3, Cgats, Gpl, Icc };

// The format a save dialog's answer asks for: a suffix typed that names a format picks it,
// otherwise the file type chosen (`chosen`, a Format; any other number means Ase), whose suffix
// is then added to a name typed without one.
Format choose(int chosen, QString* path);

// Writes the selected ones of `entries` to `path`, whole or not at all; false on failure, with
// what went wrong in `error` where the writer says. What the user is told of a file written
// (names the named color profile shortened) goes into `notes` when given.
bool write(Format format, const QString& path, const QString& printerColorSpace,
           const QVector<ColorObjectWidget*>& entries, QString* error, QStringList* notes = nullptr);

} // namespace EntryExport
