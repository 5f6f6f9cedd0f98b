// colortool convert: colours through two ICC profiles, from the command line or line by line
// from the standard input, with the printer's gamut notes or its closest match on request.

#include "ColorTool.h"

#include "ClosestMatch.h"
#include "ColorToolText.h"
#include "LineInput.h"
#include "NumberText.h"
#include "Tintora.h"

#include <QRegularExpression>

#include <cmath>

using namespace ColorToolText;

namespace {

// Why `v` cannot be a colour of `space`, or empty: L* 0 to 100 and a*, b* -128 to 127 as the
// page takes them, RGB 0 to 255, inks 0 to 100 %. Other spaces are taken as they come.
QString rangeProblem(int space, const std::vector<double>& v)
{
    auto outside = [&v](std::size_t first, std::size_t last, double low, double high) {
        for (std::size_t i = first; i < last && i < v.size(); ++i)
            if (v[i] < low || v[i] > high)
                return true;
        return false;
    };
    switch (space) {
    case kKVColorSpaceLab:
        if (outside(0, 1, 0, 100) || outside(1, 3, -128, 127))
            return QCoreApplication::translate("ColorTool", "L* must lie within 0 to 100, a* and b* within -128 to 127.");
        break;
    case kKVColorSpaceRGB:
        if (outside(0, v.size(), 0, 255))
            return QCoreApplication::translate("ColorTool", "R, G and B must lie within 0 to 255.");
        break;
    case kKVColorSpaceCMYK:
    case kKVColorSpaceFiveColor:
    case kKVColorSpaceSixColor:
    case kKVColorSpaceSevenColor:
    case kKVColorSpaceEightColor:
        if (outside(0, v.size(), 0, 100))
            return QCoreApplication::translate("ColorTool", "Ink values must lie within 0 to 100 %.");
        break;
    default: break;
    }
    return QString();
}

// Appends `value` as formatNumber() writes it.
void appendNumber(double value, std::string& text)
{
    if (!NumberText::appendPlain(value, text))
        text += ColorTool::formatNumber(value).toStdString();
}

// The numbers of a line of plain decimal numbers between white space, commas and semicolons
// into `values` (none for a line of separators only); false for a line with anything else.
bool readPlainNumbers(const char* begin, const char* end, std::vector<double>* values)
{
    values->clear();
    const auto separator = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ',' || c == ';';
    };
    for (const char* p = begin; p != end;) {
        if (separator(*p)) {
            ++p;
            continue;
        }
        const char* token = p;
        while (p != end && !separator(*p))
            ++p;
        double value = 0.0;
        if (!NumberText::parsePlain(token, p, &value) || !std::isfinite(value))
            return false;
        values->push_back(value);
    }
    return true;
}

// Output is written in pieces of about this many bytes.
constexpr std::size_t kOutputPiece = 1 << 16;

} // namespace

int ColorTool::convert(const QStringList& arguments)
{
    Options options;
    if (!parseOptions(arguments,
                      {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("intent"), QStringLiteral("tolerance"),
                       QStringLiteral("match")},
                      &options, {QStringLiteral("gamut")}))
        return BadUsage;
    const bool gamut = options.flags.contains(QStringLiteral("gamut"));
    bool closest = false;
    if (!parseMatch(options, &closest))
        return BadUsage;
    double tolerance = ColorConversions::kDefaultGamutTolerance;
    if (options.values.contains(QStringLiteral("tolerance"))) {
        if (!gamut)
            return usage(tr("--tolerance needs --gamut."));
        bool ok = false;
        tolerance = options.values.value(QStringLiteral("tolerance")).toDouble(&ok);
        if (!ok || !std::isfinite(tolerance) || tolerance < 0)
            return usage(tr("The tolerance must be a number of 0 or more."));
    }
    if (!options.values.contains(QStringLiteral("from")) || !options.values.contains(QStringLiteral("to")))
        return usage(tr("convert needs --from PROFILE and --to PROFILE."));
    int intent = 1;
    if (options.values.contains(QStringLiteral("intent"))) {
        bool ok = false;
        intent = options.values.value(QStringLiteral("intent")).toInt(&ok);
        if (!ok || intent < 0 || intent > 3)
            return usage(tr("The intent must be 0, 1, 2 or 3."));
    }
    const QString from = profilePath(options.values.value(QStringLiteral("from")));
    const QString to = profilePath(options.values.value(QStringLiteral("to")));
    if (from.isEmpty() || to.isEmpty())
        return BadInput;
    // Each profile on its own first, so that a message can name the one at fault.
    QString destinationClass;
    if (!checkProfile(from, nullptr, nullptr) || !checkProfile(to, nullptr, &destinationClass))
        return BadInput;
    int status = 0;
    const std::u16string src = utf16(from);
    const std::u16string dst = utf16(to);
    Held<KVTransformRef, KVTransformRelease> transform{
        KVTransformCreateHandleFromTwoProfiles(src.c_str(), dst.c_str(), intent, &status)};
    if (!transform.ref)
        return fail(tr("Cannot convert from %1 to %2: %3.")
                        .arg(options.values.value(QStringLiteral("from")), options.values.value(QStringLiteral("to")),
                             inWords(status)));
    const int space = KVTransformGetSourceColorSpace(transform.ref, &status);
    const int count = KVColorSpaceCoordinateCount(space, &status);
    const int destinationSpace = KVTransformGetDestinationColorSpace(transform.ref, &status);

    // From Lab to a printer the gamut notes also say how far the printer's values land from the
    // colour asked for: they go back to Lab by the colorimetric intent (absolute after absolute,
    // else relative), and their ΔE 2000 from the input is given. The colour is out of gamut when
    // even the closest match through that direction stays above the tolerance.
    const bool toPrinter = space == kKVColorSpaceLab && destinationClass == QLatin1String("prtr")
                           && (destinationSpace == kKVColorSpaceCMYK || destinationSpace == kKVColorSpaceRGB);
    if (closest && !toPrinter)
        return usage(tr("--match closest needs Lab to a CMYK or RGB printer profile."));
    Held<KVTransformRef, KVTransformRelease> back;
    if ((gamut || closest) && toPrinter) {
        const int backIntent = intent == 3 ? 3 : 1;
        back.ref = KVTransformCreateHandleFromTwoProfiles(dst.c_str(), src.c_str(), backIntent, &status);
        if (!back.ref)
            return fail(tr("Cannot convert from %1 back to %2 for the gamut check: %3.")
                            .arg(options.values.value(QStringLiteral("to")),
                                 options.values.value(QStringLiteral("from")), inWords(status)));
    }
    const bool cmyk = destinationSpace == kKVColorSpaceCMYK;
    const ClosestMatch::Forward forward = [&back, destinationSpace](const double* device, double lab[3]) {
        int s = 0;
        double out[8];
        const int n = KVTransformDoTransformValues(back.ref, destinationSpace, device,
                                                   destinationSpace == kKVColorSpaceCMYK ? 4 : 3, out, 8, &s);
        if (s != 0 || n != 3)
            return false;
        std::copy(out, out + 3, lab);
        return true;
    };
    double inkLimit = -1.0; // sampled on the first match
    auto match = [&](const double lab[3], const double* table, ClosestMatch::Result* found) {
        if (!cmyk)
            return ClosestMatch::rgb(forward, lab, table, found);
        if (inkLimit < 0.0) {
            inkLimit = ClosestMatch::inkLimit([&transform](const double in[3], double out[4]) {
                int s = 0;
                double values[8];
                const int n = KVTransformDoTransformValues(transform.ref, kKVColorSpaceLab, in, 3, values, 8, &s);
                std::copy(values, values + 4, out);
                return s == 0 && n == 4;
            });
        }
        return ClosestMatch::cmyk(forward, lab, table, inkLimit, found);
    };

    // Converts one colour; appends its line of output to `text`. False after reporting, the
    // report led by where() (made only then).
    auto convertOne = [&](const std::vector<double>& v, const auto& where, std::string& text) {
        if (int(v.size()) != count) {
            fail(where() + tr("%1 values expected for %2, got %3.").arg(count).arg(colorSpaceText(space)).arg(v.size()));
            return false;
        }
        const QString range = rangeProblem(space, v);
        if (!range.isEmpty()) {
            fail(where() + range);
            return false;
        }
        int s = 0;
        if (!gamut && !closest) {
            // The values alone, without colours made around them.
            double result[8];
            const int n = KVTransformDoTransformValues(transform.ref, space, v.data(), count, result, 8, &s);
            if (n == 0) {
                fail(where() + tr("The conversion failed: %1.").arg(inWords(s)));
                return false;
            }
            for (int i = 0; i < n; ++i) {
                if (i > 0)
                    text += ' ';
                appendNumber(result[i], text);
            }
            text += '\n';
            return true;
        }
        Held<KVColorRef, KVColorRelease> in{KVColorCreate(v.data(), count, space, 0, &s)};
        Held<KVColorRef, KVColorRelease> out{in.ref ? KVTransformDoTransform(transform.ref, in.ref, &s) : nullptr};
        if (!out.ref) {
            fail(where() + tr("The conversion failed: %1.").arg(inWords(s)));
            return false;
        }
        const int n = KVColorGetNumberOfCoordinates(out.ref, &s);
        std::vector<double> result(size_t(std::max(n, 0)));
        KVColorGetCoordinates(out.ref, result.data(), n, &s);
        ClosestMatch::Result found;
        if (back.ref && !match(v.data(), result.data(), &found)) {
            fail(where() + tr("The gamut check failed: %1.").arg(tr("the printer's values do not convert back to Lab")));
            return false;
        }
        if (closest)
            std::copy(found.device, found.device + n, result.begin());
        QStringList line;
        for (double r : result)
            line.append(formatNumber(r));
        // The gamut notes follow the values, one word each. Scripts read these words: they are
        // the ones --help gives, in every language.
        if (gamut)
            line.append(KVColorIsClipped(out.ref, &s) ? QStringLiteral("clipped") : QStringLiteral("unclipped"));
        if (gamut && back.ref) {
            double deltaE = found.deltaE00;
            if (!closest) {
                Held<KVColorRef, KVColorRelease> device{KVColorCreate(result.data(), n, destinationSpace, 0, &s)};
                Held<KVColorRef, KVColorRelease> returned{device.ref ? KVTransformDoTransform(back.ref, device.ref, &s)
                                                                     : nullptr};
                deltaE = returned.ref ? KVCalculateDeltaE2000(in.ref, returned.ref, 1.0, 1.0, 1.0, &s) : 0.0;
                if (!returned.ref || s != 0) {
                    fail(where() + tr("The gamut check failed: %1.").arg(inWords(s)));
                    return false;
                }
            }
            line.append(formatNumber(deltaE));
            line.append(ColorConversions::isOutOfGamut(found.deltaE00, tolerance) ? QStringLiteral("out-of-gamut")
                                                                                   : QStringLiteral("in-gamut"));
        }
        text += line.join(QLatin1Char(' ')).toStdString();
        text += '\n';
        return true;
    };

    // The lines go out in large pieces, straight to the output's device.
    std::string text;
    QIODevice* output = m_out.device();
    m_out.flush();
    const auto writeText = [&] {
        if (output)
            output->write(text.data(), qint64(text.size()));
        else
            m_out << QString::fromStdString(text);
        text.clear();
    };

    std::vector<double> v;
    QString bad;
    if (!options.positional.isEmpty()) {
        if (!parseNumbers(options.positional, &v, &bad))
            return fail(tr("\"%1\" is not a number.").arg(bad));
        const bool converted = convertOne(v, [] { return QString(); }, text);
        writeText();
        return converted ? Success : BadInput;
    }
    // Lines of plain numbers are read from their bytes; any other line as text, as before.
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    LineInput input(m_in);
    int lineNumber = 0;
    const auto where = [&lineNumber] { return tr("line %1: ").arg(lineNumber); };
    while (input.next()) {
        ++lineNumber;
        if (!readPlainNumbers(input.begin(), input.end(), &v)) {
            const QStringList texts = input.text().split(separators, Qt::SkipEmptyParts);
            if (!parseNumbers(texts, &v, &bad)) {
                writeText();
                return fail(where() + tr("\"%1\" is not a number.").arg(bad));
            }
        }
        if (v.empty())
            continue;
        if (!convertOne(v, where, text)) {
            writeText();
            return BadInput;
        }
        if (text.size() >= kOutputPiece)
            writeText();
    }
    writeText();
    return Success;
}

