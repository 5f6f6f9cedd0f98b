#pragma once
// The named color profile of a colour export (.icc), the way print workflows take spot colours:
// an ICC profile of device class "nmcl" whose "ncl2" tag lists every colour given, in the order
// given, by name with its CIE Lab (D50) and the printer's device values. No widgets: the colour
// picker page and the colortool command export through it alike.
//
// The profile is of version 2.4: LittleCMS reads the Lab of a named colour in the version 2
// encoding whatever the profile's version, and other readers of named color profiles often
// take version 2 only. Besides the colours it holds a description (the file's name), a
// copyright and the media white point D50 (the Lab values are the colours' own, not relative to
// a paper). Names have no prefix or suffix.
//
// A name is written in UTF-8 in the tag's field of 32 bytes, one of them the terminating zero.
// A longer name is cut to at most 31 bytes between two characters (a letter keeps its accents),
// and trailing blanks go; writtenName() gives that name and shortenedNote() the sentence that
// tells the user. Two colours whose written names are equal are refused: the profile's
// readers find a colour by its name, so the second would never be found.

#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <vector>

class NamedColorProfileWriter
{
    Q_DECLARE_TR_FUNCTIONS(NamedColorProfileWriter)

public:
    struct Color
    {
        QString name;
        double lab[3];
        // CMYK in percent (0..100) or RGB 0..255; values beyond the range are written at its
        // nearest end, as the printer would take them.
        std::vector<double> device;
    };

    // The bytes of a name in the profile, its terminating zero left out.
    static constexpr int kNameBytes = 31;

    // Colours for a printer of colour-space text `printerColorSpace` ("RGB", "CMYK", "CMYK+1"
    // ... "CMYK+4" or empty): a CMYK profile for "CMYK", an RGB one otherwise, as in the swatch
    // and exchange files.
    explicit NamedColorProfileWriter(const QString& printerColorSpace);


    // Appends a colour list entry: with a CMYK printer its edited CMYK (percent), otherwise its
    // device RGB (0..255).
    void addColor(const QString& name, const double lab[3], const double editedCmyk[4], const double deviceRgb[3]);
    const QVector<Color>& colors() const { return m_colors; }

    // The profile with the description `description`, or an empty array with the reason in
    // `error` when a colour cannot be written: a name with control characters, an empty name,
    // two colours of the same written name, a value that is not a finite number, L* a* b*
    // beyond 0..100 and -128..127.
    QByteArray document(const QString& description, QString* error) const;
    // Writes the profile at `path` in one piece, described by the file's name; on failure, with
    // the reason in `error`, a file already there stays as it was.
    bool write(const QString& path, QString* error) const;

    // `name` as the profile holds it: whole when its UTF-8 fits kNameBytes, else cut.
    static QString writtenName(const QString& name);
    // For a name the profile cannot hold whole, what is written instead, for the user.
    static QString shortenedNote(const QString& name);

    static QString suffix() { return QStringLiteral("icc"); }

private:
    bool m_cmyk;
    QVector<Color> m_colors;
};
