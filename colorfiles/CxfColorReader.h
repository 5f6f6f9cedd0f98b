#pragma once
// Reads the colours of a CxF3 document: every Object with a ColorCIELab or a
// ReflectanceSpectrum, in document order, with its device values (ColorCMYK in percent, ColorRGB
// 0..255) and its tags, and the tags of the FileInformation. A spectrum takes its wavelengths from its own StartWL
// or its ColorSpecification's WavelengthRange, its measurement condition from that
// ColorSpecification's DeviceIllumination, and is resampled onto the library's grid. DTDs and
// entity declarations are refused, not loaded. No widgets.

#include "ImportedColors.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class CxfColorReader
{
    Q_DECLARE_TR_FUNCTIONS(CxfColorReader)

public:
    // The colours of the document `xml`; `path` names the file in error texts.
    static ImportedColors read(const QByteArray& xml, const QString& path);
};
