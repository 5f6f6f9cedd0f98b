/*
 * Computes ΔE between two Lab colours through the colour library, gives captions and names for
 * formula numbers, and turns combo-box texts back into numbers. computeDeltaE() takes ΔE 2000
 * straight from the Lab values and makes library colour objects only for the other three formulas.
 */
#include "ColorDifference.h"

#include "Tintora.h"

namespace {

const QChar kIncrement(0x2206);

} // namespace

bool ColorDifference::computeDeltaE(int type, const double reference[3], const double sample[3], double* result)
{
    int status = kKVStatusOk;
    // Every number but 1, 3 and 4 lands here, 0, 5, 6 and 7 included, so an unlisted number still
    // yields a difference.
    if (type != DeltaE1976 && type != DeltaECMC && type != DeltaE1994) {
        // The most used formula needs no library colours.
        const double value = KVCalculateDeltaE2000OfLab(reference, sample, 1.0, 1.0, 1.0, &status);
        // A null `result` only discards the value; the status still decides what is returned.
        if (result)
            *result = value;
        return status == kKVStatusOk;
    }
    KVColorRef ref = KVColorCreate(reference, 3, kKVColorSpaceLab, 0, &status);
    if (!ref)
        return false;
    KVColorRef smp = KVColorCreate(sample, 3, kKVColorSpaceLab, 0, &status);
    // The reference is released here because the releases at the end are not reached.
    if (!smp) {
        KVColorRelease(ref);
        return false;
    }
    double value = 0;
    switch (type) {
    case DeltaE1976:
        value = KVCalculateDeltaE(ref, smp, &status);
        break;
    case DeltaECMC:
        value = KVCalculateDeltaECMC(ref, smp, 1.0, 1.0, &status);
        break;
    case DeltaE1994:
        value = KVCalculateDeltaE94WithLch(ref, smp, 1.0, 1.0, 1.0, &status);
        break;
    default:
        break;
    }
    // The value is written even when the library reported an error; only the return value tells
    // them apart.
    if (result)
        *result = value;
    KVColorRelease(smp);
    KVColorRelease(ref);
    return status == kKVStatusOk;
}

QString ColorDifference::deltaECaption(int type)
{
    QString caption = QString(kIncrement) + QLatin1Char('E');
    switch (type) {
    case DeltaE1976:
        break;
    case DeltaECMC:
        caption += QStringLiteral(" CMC 1:1");
        break;
    case DeltaE1994:
        caption += QChar(0x2079);
        caption += QChar(0x2074);
        break;
    default:
        // Every number that is not 1976, CMC or 1994 gets this mark, matching the formula that
        // computeDeltaE() uses for it.
        caption += QChar(0x2070);
        caption += QChar(0x2070);
        break;
    }
    return caption;
}

QString ColorDifference::deltaETypeName(int type)
{
    const QString de = QString(kIncrement) + QLatin1Char('E');
    switch (type) {
    case DeltaEAll:
        return de + QStringLiteral(" All");
    case DeltaE1976:
        return de + QStringLiteral(" 1976");
    case DeltaECMC:
        return de + QStringLiteral(" CMC(1:1)");
    case DeltaE1994:
        return de + QStringLiteral(" 1994(1:1:1)");
    case DeltaE2000:
        return de + QStringLiteral(" 2000(1:1:1)");
    case JapanColorDeltaE76:
        return QStringLiteral("Japan Color (") + de + QStringLiteral("76)");
    case JapanColorDeltaE2000:
        return QStringLiteral("Japan Color (") + de + QStringLiteral(" 2000)");
    default:
        return QString();
    }
}

int ColorDifference::deltaETypeForText(const QString& text)
{
    // The first of these that the text contains wins, so "Japan Color (∆E 2000)" gives 2000 and
    // "Japan Color (∆E76)" gives 1976.
    if (text.contains(QLatin1String("2000")))
        return DeltaE2000;
    if (text.contains(QLatin1String("76")))
        return DeltaE1976;
    if (text.contains(QLatin1String("94")))
        return DeltaE1994;
    if (text.contains(QLatin1String("CMC")))
        return DeltaECMC;
    // Texts with none of them, "∆E All" among them, fall back to ΔE 2000.
    return DeltaE2000;
}
