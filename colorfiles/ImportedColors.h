#pragma once
// What a colour exchange file (CxF3, CGATS text, .ase) holds for the colour list: its colours in
// file order, each with its name, its CIELAB when the file gives one, its reflectance spectrum
// on the library's grid when the file gives one, and for swatches its device values; or, for
// a file that cannot be read, one error text naming the file and the line or element at fault.

#include "MeasuredSpectrum.h"

#include <QMap>
#include <QString>
#include <QVector>

struct ImportedColor
{
    // The kind of a swatch's device values.
    enum DeviceKind {
        NoDevice = 0,
        Rgb = 1,  // three values 0..255
        Cmyk = 2  // four values in percent 0..100
    };

    QString name;
    bool hasLab = false;
    double lab[3] = {0, 0, 0};
    // Empty when the file gives no spectrum for this colour.
    MeasuredSpectrum spectrum;
    // The device values the file gives with the colour (a swatch's, or those a chart was
    // printed with); NoDevice where it gives none.
    DeviceKind deviceKind = NoDevice;
    QVector<double> deviceValues;
    // Name and value pairs the file keeps with the colour (CxF3 tags).
    QMap<QString, QString> tags;
};

struct ImportedColors
{
    QVector<ImportedColor> colors;
    // Empty when the file was read; then `colors` holds at least one colour.
    QString error;
    // Colours of the file that carry nothing the colour list can take (no Lab, no spectrum,
    // or a swatch of grey).
    int skipped = 0;
    // The illuminant ("D50") and observer ("2", "10") the file names for its Lab values; empty
    // where it names none.
    QString labIlluminant;
    QString labObserver;
    // The tables of colours the file held (CGATS text may hold several; other files one).
    int tables = 1;
    // Name and value pairs the file keeps about itself (CxF3 tags of its FileInformation).
    QMap<QString, QString> fileTags;

    bool ok() const { return error.isEmpty(); }
};
