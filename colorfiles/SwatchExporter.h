#pragma once
// The swatch file of a colour export: one swatch per distinct colour name, in the order the
// names first come (a later colour of a name already taken is left out), with the printer's
// device values, written by the swatch library. No widgets: the colour picker page and the
// colortool command export through it alike.

#include <QHash>
#include <QString>
#include <QVector>

#include <vector>

class SwatchExporter
{
public:
    struct Swatch
    {
        QString name;
        std::vector<double> values; // 0..1
    };

    // Swatches for a printer of colour-space text `printerColorSpace` ("RGB", "CMYK",
    // "CMYK+1" ... "CMYK+4" or empty).
    explicit SwatchExporter(const QString& printerColorSpace);

    // The swatch library's colour space for a printer: CMYK (2) for "CMYK", RGB (0) otherwise.
    static int colorSpaceFor(const QString& printerColorSpace);
    int colorSpace() const { return m_colorSpace; }

    // Adds the swatch of a colour list entry unless its name is taken: with a CMYK printer the
    // edited CMYK (percent) divided by 100, otherwise the device RGB (0..255) divided by 255.
    // False when the name was taken.
    bool addColor(const QString& name, const double editedCmyk[4], const double deviceRgb[3]);
    // Adds (name, values) unless the name is taken; false then.
    bool addSwatch(const QString& name, std::vector<double> values);
    bool contains(const QString& name) const { return m_index.contains(name); }
    const QVector<Swatch>& swatches() const { return m_swatches; }

    // Writes the swatches to the .ase file at `path`. False when a swatch has fewer values than
    // its colour space has coordinates, or the library cannot write the file; nothing is
    // written then and a file already at `path` stays as it was.
    bool write(const QString& path) const;

    // Where exports start: the common application-data folder, then "Kelvra", the directory
    // separator and "ColorPicker ASE/".
    static QString exportFolder();

private:
    int m_colorSpace;
    bool m_cmyk;
    QVector<Swatch> m_swatches;
    QHash<QString, int> m_index;
};
