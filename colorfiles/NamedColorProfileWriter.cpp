/*
 * Collects colours with Lab and device values and writes them as a named colour profile through
 * LittleCMS. addColor stores each colour. document() then checks every name and value, builds the
 * named colour list, and saves a version 2.4 profile to memory. write() stores those bytes in a
 * file, using the file's base name as the description. Names longer than kNameBytes in UTF-8 are
 * cut at a grapheme boundary, and written names that come out equal are refused because the
 * profile finds its colours by name. Any failure gives an empty array, with the reason in `error`
 * when one is given.
 */
#include "NamedColorProfileWriter.h"

#include "ColorExchangeWriter.h"

#include <QFileInfo>
#include <QHash>
#include <QTextBoundaryFinder>

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

const wchar_t* const kCopyright = L"No copyright, use freely";
constexpr double kProfileVersion = 2.4;

bool writeText(cmsHPROFILE h, cmsTagSignature tag, const wchar_t* text)
{
    // The unique_ptr frees the MLU whether or not the tag was written. The result is true only
    // when allocating, setting and writing all succeed.
    const std::unique_ptr<cmsMLU, decltype(&cmsMLUfree)> mlu(cmsMLUalloc(nullptr, 1), cmsMLUfree);
    return mlu && cmsMLUsetWide(mlu.get(), "en", "US", text) && cmsWriteTag(h, tag, mlu.get());
}

// A device value of 0..`top` as the tag's 16 bits (0..65535), at the nearest end beyond it.
cmsUInt16Number deviceWord(double value, double top)
{
    // For example, 50 percent with top 100 gives 0.5 × 65535 = 32767.5, which lround takes to
    // 32768; -3 is clamped to 0 first.
    return cmsUInt16Number(std::lround(std::clamp(value, 0.0, top) / top * 65535.0));
}

bool allFinite(const double* values, std::size_t count)
{
    return std::all_of(values, values + count, [](double v) { return std::isfinite(v); });
}

} // namespace

NamedColorProfileWriter::NamedColorProfileWriter(const QString& printerColorSpace)
    : m_cmyk(printerColorSpace == QLatin1String("CMYK"))
{
}

void NamedColorProfileWriter::addColor(const QString& name, const double lab[3], const double editedCmyk[4],
                                       const double deviceRgb[3])
{
    m_colors.append(Color{name, {lab[0], lab[1], lab[2]}, ColorExchangeWriter::deviceValues(m_cmyk, editedCmyk, deviceRgb)});
}

QString NamedColorProfileWriter::writtenName(const QString& name)
{
    // A UTF-16 code unit takes at most 3 bytes in UTF-8, so when name.size() * 3 fits, the name
    // fits without encoding it.
    if (name.size() * 3 <= kNameBytes || name.toUtf8().size() <= kNameBytes)
        return name;
    // The longest run of whole characters (graphemes) from the start whose UTF-8 fits.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
    int bytes = 0;
    int end = 0;
    // Whole graphemes are added while the running byte count fits. A letter with a combining
    // accent is kept or dropped as one unit.
    for (int next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
        bytes += QStringView(name).mid(end, next - end).toUtf8().size();
        if (bytes > kNameBytes)
            break;
        end = next;
    }
    // Blanks where the name was cut would not show.
    int shown = end;
    // Blanks just before the cut are dropped. If everything kept is blank, the blanks are kept so
    // the name is not emptied.
    while (shown > 0 && name.at(shown - 1).isSpace())
        --shown;
    return name.left(shown > 0 ? shown : end);
}

QString NamedColorProfileWriter::shortenedNote(const QString& name)
{
    return tr("The name \"%1\" is longer than a named color profile holds (%2 bytes in UTF-8); it is written as "
              "\"%3\".")
        .arg(name, QString::number(kNameBytes), writtenName(name));
}

QByteArray NamedColorProfileWriter::document(const QString& description, QString* error) const
{
    // Stores the reason when `error` is given and returns an empty array, which write() takes as
    // failure.
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return QByteArray();
    };
    // What LittleCMS may refuse is memory for the list or the profile.
    auto cannotMake = [&fail] { return fail(tr("The named color profile cannot be made.")); };
    if (!ColorExchangeWriter::isWritableName(description))
        return fail(tr("The profile's description holds a line break or another character that the file cannot hold."));

    const int channels = m_cmyk ? 4 : 3;
    const double top = m_cmyk ? 100.0 : 255.0;
    const std::unique_ptr<cmsNAMEDCOLORLIST, decltype(&cmsFreeNamedColorList)> list(
        cmsAllocNamedColorList(nullptr, cmsUInt32Number(m_colors.size()), cmsUInt32Number(channels), "", ""),
        cmsFreeNamedColorList);
    if (!list)
        return cannotMake();
    // Keyed by the UTF-8 of the written name, so two long names cut to the same bytes also clash.
    QHash<QByteArray, int> numbers; // the number of the colour of each written name
    numbers.reserve(m_colors.size());
    for (int i = 0; i < m_colors.size(); ++i) {
        const Color& c = m_colors.at(i);
        const int number = i + 1;
        if (!ColorExchangeWriter::isWritableName(c.name))
            return fail(ColorExchangeWriter::unwritableNameReason(number));
        QByteArray utf8 = c.name.toUtf8();
        // Only names over kNameBytes are cut, and then their UTF-8 is recomputed from the cut
        // name.
        const QString name = utf8.size() <= kNameBytes ? c.name : writtenName(c.name);
        if (utf8.size() > kNameBytes)
            utf8 = name.toUtf8();
        if (name.isEmpty())
            return fail(tr("Color %1 has no name; a named color profile finds its colors by name.").arg(number));
        if (!allFinite(c.lab, 3) || !allFinite(c.device.data(), c.device.size()))
            return fail(ColorExchangeWriter::notFiniteReason(number, c.name));
        if (c.lab[0] < 0 || c.lab[0] > 100 || c.lab[1] < -128 || c.lab[1] > 127 || c.lab[2] < -128 || c.lab[2] > 127)
            return fail(tr("Color %1 (\"%2\") has L* a* b* beyond what the profile holds (L* 0 to 100, a* and b* -128 "
                           "to 127).")
                            .arg(QString::number(number), c.name));
        const auto taken = numbers.constFind(utf8);
        if (taken != numbers.constEnd())
            return fail(tr("Colors %1 and %2 would both be named \"%3\" in the profile, which finds its colors by "
                           "name; rename one of them or leave it out.")
                            .arg(QString::number(taken.value()), QString::number(number), name));
        numbers.insert(utf8, number);

        const cmsCIELab lab{c.lab[0], c.lab[1], c.lab[2]};
        cmsUInt16Number pcs[3];
        // Lab is stored in the 16-bit version 2 PCS encoding, matching kProfileVersion.
        cmsFloat2LabEncodedV2(pcs, &lab);
        // Channels beyond `channels` stay zero.
        cmsUInt16Number device[cmsMAXCHANNELS] = {};
        for (int k = 0; k < channels; ++k)
            device[k] = deviceWord(c.device[std::size_t(k)], top);
        if (!cmsAppendNamedColor(list.get(), utf8.constData(), pcs, device))
            return cannotMake();
    }

    const std::unique_ptr<void, decltype(&cmsCloseProfile)> h(cmsCreateProfilePlaceholder(nullptr), cmsCloseProfile);
    if (!h)
        return cannotMake();
    cmsSetProfileVersion(h.get(), kProfileVersion);
    cmsSetDeviceClass(h.get(), cmsSigNamedColorClass);
    cmsSetColorSpace(h.get(), m_cmyk ? cmsSigCmykData : cmsSigRgbData);
    cmsSetPCS(h.get(), cmsSigLabData);
    const std::wstring text = description.toStdWString();
    // The first save, with no buffer, only measures the size. The second writes into an array of
    // exactly that size.
    cmsUInt32Number size = 0;
    if (!writeText(h.get(), cmsSigProfileDescriptionTag, text.c_str())
        || !writeText(h.get(), cmsSigCopyrightTag, kCopyright)
        || !cmsWriteTag(h.get(), cmsSigMediaWhitePointTag, cmsD50_XYZ())
        || !cmsWriteTag(h.get(), cmsSigNamedColor2Tag, list.get()) || !cmsSaveProfileToMem(h.get(), nullptr, &size)
        || size == 0)
        return cannotMake();
    QByteArray bytes(int(size), '\0');
    if (!cmsSaveProfileToMem(h.get(), bytes.data(), &size))
        return cannotMake();
    return bytes;
}

bool NamedColorProfileWriter::write(const QString& path, QString* error) const
{
    // The description is the file name without its suffix. Nothing is written when document()
    // fails, and `error` has already been set.
    const QByteArray bytes = document(QFileInfo(path).completeBaseName(), error);
    return !bytes.isEmpty() && ColorExchangeWriter::writeWhole(path, bytes, error);
}
