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
#include <QPair>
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
        // Name and value pairs of the colour's own (CxF3 only: a TagCollection "ColorPicker").
        QVector<QPair<QString, QString>> tags;
    };

    // Colours for a printer of colour-space text `printerColorSpace` ("RGB", "CMYK", "CMYK+1"
    // ... "CMYK+4" or empty): CMYK device values for "CMYK", device RGB otherwise, as in the
    // swatch file.
    explicit ColorExchangeWriter(const QString& printerColorSpace);

    // The device values the files hold of a colour list entry: with a CMYK printer (`cmyk`) its
    // edited CMYK (percent), otherwise its device RGB (0..255).
    static std::vector<double> deviceValues(bool cmyk, const double editedCmyk[4], const double deviceRgb[3]);

    // Appends a colour list entry: with a CMYK printer its edited CMYK (percent), otherwise its
    // device RGB (0..255).
    void addColor(const QString& name, const double lab[3], const double editedCmyk[4], const double deviceRgb[3],
                  const MeasuredSpectrum& measured = MeasuredSpectrum());
    const QVector<Color>& colors() const { return m_colors; }
    // Gives the colour added last the tag `name` with `value` (CxF3 only).
    void addTag(const QString& name, const QString& value);
    // A tag of the whole file, in its FileInformation (CxF3 only).
    void addFileTag(const QString& name, const QString& value);
    // Values as they are (ten decimals) instead of rounded to what a measurement holds: for a
    // file the program reads back as its own.
    void setExactValues(bool exact);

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
    // What the colour files say of colour `number` (from 1) whose name they cannot hold, and of
    // one with a value that is not a finite number.
    static QString unwritableNameReason(int number);
    static QString notFiniteReason(int number, const QString& name);
    // Writes `bytes` to `path` in one piece: on failure, with the reason in `error`, a file
    // already there stays as it was and no partial file is left.
    static bool writeWhole(const QString& path, const QByteArray& bytes, QString* error);

private:
    QString problem() const;
    QByteArray cxf3(const QDateTime& created) const;
    QByteArray cgats(const QDateTime& created) const;

    bool m_cmyk;
    int m_valueDecimals;
    int m_reflectanceDecimals;
    QVector<Color> m_colors;
    QVector<QPair<QString, QString>> m_fileTags;
    QDateTime m_created;
};
