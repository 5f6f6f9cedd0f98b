#pragma once
// CIELAB under one illuminant and observer, through the colour library: of a spectrum on the
// library's grid (36 reflectance factors, 380..730 nm), or of XYZ (Y 100 for the white)
// relative to that illuminant's white. The library's illuminant and Lab definition are made
// once, for all the colours of a file or a command.

#include <QString>
#include <QVector>

typedef struct KVIlluminant* KVIlluminantRef;
typedef struct KVColorSpaceDefinition* KVColorSpaceDefinitionRef;

class LabUnder
{
public:
    // The library's illuminant type (D50 is 1) and observer (0: 2 degrees, 1: 10 degrees).
    LabUnder(int illuminant, int observer);
    // The illuminant and observer as files name them ("D65", "10"); D50 and 2 degrees where
    // they name none. Not valid for an illuminant the library does not know.
    LabUnder(const QString& illuminant, const QString& observer);
    ~LabUnder();
    LabUnder(const LabUnder&) = delete;
    LabUnder& operator=(const LabUnder&) = delete;

    bool isValid() const { return m_definition != nullptr; }

    // False (and `lab` unchanged) when the library cannot convert the values.
    bool fromSpectrum(const QVector<double>& samples, double lab[3]) const;
    bool fromXyz(const double xyz[3], double lab[3]) const;

private:
    void make(int illuminant, int observer);

    KVIlluminantRef m_illuminant = nullptr;
    KVColorSpaceDefinitionRef m_definition = nullptr;
    double m_white[3] = {0, 0, 0};
};
