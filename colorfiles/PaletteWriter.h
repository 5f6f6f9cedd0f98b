#pragma once
// The palette file of a colour export for painting and drawing programs (.gpl: "GIMP Palette",
// the palette's name, its columns, then one line per colour: red, green and blue 0..255 and the
// colour's name). Every colour given goes in, in the order given, with the screen colour the
// colour picker shows for it. No widgets: the page and the colortool command export through it
// alike.

#include <QCoreApplication>
#include <QString>
#include <QVector>

class PaletteWriter
{
    Q_DECLARE_TR_FUNCTIONS(PaletteWriter)

public:
    struct Color
    {
        QString name;
        double rgb[3]; // 0..255; written rounded, values beyond the range at its nearest end
    };

    void addColor(const QString& name, const double screenRgb[3]);
    const QVector<Color>& colors() const { return m_colors; }

    // The file's contents under the palette name `title`, or an empty array with the reason in
    // `error` when a colour cannot be written (a name with control characters, a value that is
    // not a finite number).
    QByteArray document(const QString& title, QString* error) const;
    // Writes the file at `path` in one piece, named after the file; on failure, with the reason
    // in `error`, a file already there stays as it was.
    bool write(const QString& path, QString* error) const;

    static QString suffix() { return QStringLiteral("gpl"); }

private:
    QVector<Color> m_colors;
};
