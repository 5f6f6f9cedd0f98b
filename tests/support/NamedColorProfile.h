#pragma once
// Reads a named color profile back through LittleCMS alone, as another program would: the
// header's facts, the description and the colours of its "ncl2" tag, with the Lab decoded in the
// version 2 encoding LittleCMS takes for named colours and the device values as fractions.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <lcms2.h>

#include <array>
#include <vector>

namespace support {

struct NamedColorProfile
{
    QString error; // empty when the profile was read
    cmsProfileClassSignature deviceClass = cmsSigInputClass;
    cmsColorSpaceSignature colorSpace = cmsSigLabData;
    cmsColorSpaceSignature pcs = cmsSigXYZData;
    cmsUInt32Number version = 0; // as encoded in the header, e.g. 0x02400000
    QString description;
    QString prefix;
    QString suffix;
    QStringList names;
    QVector<std::array<double, 3>> labs;
    QVector<std::vector<double>> device; // 0..1
};

inline NamedColorProfile readNamedColorProfile(const QByteArray& bytes)
{
    NamedColorProfile p;
    cmsHPROFILE h = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
    if (!h) {
        p.error = QStringLiteral("LittleCMS cannot open the profile");
        return p;
    }
    p.deviceClass = cmsGetDeviceClass(h);
    p.colorSpace = cmsGetColorSpace(h);
    p.pcs = cmsGetPCS(h);
    p.version = cmsGetEncodedICCversion(h);
    wchar_t text[256] = {};
    if (cmsGetProfileInfo(h, cmsInfoDescription, "en", "US", text, 256))
        p.description = QString::fromWCharArray(text);
    const auto* list = static_cast<const cmsNAMEDCOLORLIST*>(cmsReadTag(h, cmsSigNamedColor2Tag));
    if (!list) {
        p.error = QStringLiteral("no ncl2 tag");
        cmsCloseProfile(h);
        return p;
    }
    const int channels = cmsChannelsOf(p.colorSpace);
    for (cmsUInt32Number i = 0; i < cmsNamedColorCount(list); ++i) {
        char name[256] = {};
        char prefix[33] = {};
        char suffix[33] = {};
        cmsUInt16Number pcs[3] = {};
        cmsUInt16Number colorant[cmsMAXCHANNELS] = {};
        if (!cmsNamedColorInfo(list, i, name, prefix, suffix, pcs, colorant)) {
            p.error = QStringLiteral("colour %1 cannot be read").arg(i);
            break;
        }
        p.prefix = QString::fromUtf8(prefix);
        p.suffix = QString::fromUtf8(suffix);
        p.names.append(QString::fromUtf8(name));
        cmsCIELab lab;
        cmsLabEncoded2FloatV2(&lab, pcs);
        p.labs.append({lab.L, lab.a, lab.b});
        std::vector<double> values;
        for (int k = 0; k < channels; ++k)
            values.push_back(colorant[k] / 65535.0);
        p.device.append(values);
    }
    cmsCloseProfile(h);
    return p;
}

} // namespace support
