#pragma once
// The exchange files of a colour export, beside the swatch file: a CxF3 document (.cxf) and a
// CGATS.17 text (.txt). Every colour given goes in, in the order given (names may repeat; the
// files number the colours), with its CIE Lab (D50, 2 degree observer), the printer's device
// values and, for a measured colour, its reflectance spectrum and measurement condition. The
// CGATS text holds one table per measurement condition of the measured colours and one of the
// colours without a spectrum, so that every value is a number and each table names its
// condition.
// No widgets: the colour picker page and the colortool command export through it alike.

#include "MeasuredSpectrum.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <vector>

class ColorExchangeWriter
{
    Q_DECLARE_TR_FUNCTIONS(ColorExchangeWriter)

public:
    enum Format { Cxf3, Cgats };

    struct Color
    {
        QString name;
        double lab[3];
        // CMYK in percent (0..100) or RGB 0..255; values beyond the range are written at its
        // nearest end, as the printer would take them.
        std::vector<double> device;
        MeasuredSpectrum measured; // empty unless measured
    };

    // Colours for a printer of colour-space text `printerColorSpace` ("RGB", "CMYK", "CMYK+1"
    // ... "CMYK+4" or empty): CMYK device values for "CMYK", device RGB otherwise, as in the
    // swatch file.
    explicit ColorExchangeWriter(const QString& printerColorSpace);

    // Appends a colour list entry: with a CMYK printer its edited CMYK (percent), otherwise its
    // device RGB (0..255).
    void addColor(const QString& name, const double lab[3], const double editedCmyk[4], const double deviceRgb[3],
                  const MeasuredSpectrum& measured = MeasuredSpectrum());
    const QVector<Color>& colors() const { return m_colors; }

    // When the file says it was made; the current time unless set.
    void setCreated(const QDateTime& created) { m_created = created; }

    // The file's contents, or an empty array with the reason in `error` when a colour cannot be
    // written (a value that is not a finite number, a negative L*, a spectrum not on the
    // 380..730 nm grid or beyond what a reflectance can be, a name with control characters).
    QByteArray document(Format format, QString* error) const;
    // Writes the file at `path` in one piece: on failure, with the reason in `error`, a file
    // already there stays as it was and no partial file is left.
    bool write(const QString& path, Format format, QString* error) const;

    // The file-name suffix of a format, without the dot: "cxf", "txt".
    static QString suffix(Format format);
    // `value` with `decimals` decimals as a plain decimal: '.' whatever the locale, no trailing
    // zeros, never "-0" (colortool prints its numbers so too).
    static QString decimal(double value, int decimals);
    // The application the files name as their maker.
    static QString originator();
    // Whether the colour files can hold `name`: valid UTF-16 without control characters (line
    // breaks among them).
    static bool isWritableName(const QString& name);
    // Writes `bytes` to `path` in one piece: on failure, with the reason in `error`, a file
    // already there stays as it was and no partial file is left.
    static bool writeWhole(const QString& path, const QByteArray& bytes, QString* error);

private:
    QString problem() const;
    QByteArray cxf3(const QDateTime& created) const;
    QByteArray cgats(const QDateTime& created) const;

    bool m_cmyk;
    QVector<Color> m_colors;
    QDateTime m_created;
};
