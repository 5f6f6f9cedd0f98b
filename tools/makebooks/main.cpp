// makebooks RGB_TXT PROFILES OUT: writes the demo colour books into OUT, scrambled with the book
// key, from data no one here wrote:
//   "X11 Colors.json"           the X Window System's colour names (RGB_TXT, /usr/share/X11/rgb.txt),
//                               their sRGB values converted to CIELAB D50;
//   "PIGMENTA Demo Coated.json" 2,048 colours of the demo coated press (PROFILES/Demo), a grid
//                               of cyan, magenta, yellow and black converted to CIELAB D50.
// The conversions go through the colour-science library with the build's own profiles
// (PROFILES/sRGB-Profile.icc, PROFILES/Lab-Profile.icm), relative colorimetric.

#include "ColorBookKey.h"
#include "ColorBookReader.h"
#include "ProfilesDirectory.h"
#include "Tintora.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace {

// Passed as the rendering intent to each transform made here.
constexpr int kRelativeColorimetric = 1;

// Returns false so that callers can write `return fail(...)`.
bool fail(const QString& message)
{
    std::fprintf(stderr, "makebooks: %s\n", qPrintable(message));
    return false;
}

// One transform between two profiles, released with it.
class Transform
{
public:
    // On failure m_ref stays null and the message is printed; main checks isValid() on all three
    // transforms before using any of them.
    Transform(const QString& from, const QString& to)
    {
        int status = 0;
        m_ref = KVTransformCreateHandleFromTwoProfiles(reinterpret_cast<const char16_t*>(from.utf16()),
                                                       reinterpret_cast<const char16_t*>(to.utf16()),
                                                       kRelativeColorimetric, &status);
        if (!m_ref)
            fail(QStringLiteral("cannot convert from %1 to %2 (%3)").arg(from, to, QString::fromLatin1(KVStatusName(status))));
    }
    ~Transform() { KVTransformRelease(m_ref); }
    // Copying is deleted so that each handle is released by exactly one object.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    bool isValid() const { return m_ref; }

    // True only when the transformed colour exists, has exactly outCount coordinates, and the
    // status after the last call is 0; out is written only after the count matches.
    bool apply(const double* in, int inCount, int inSpace, double* out, int outCount) const
    {
        int status = 0;
        KVColorRef color = KVColorCreate(in, inCount, inSpace, 0, &status);
        KVColorRef result = color ? KVTransformDoTransform(m_ref, color, &status) : nullptr;
        bool ok = result && KVColorGetNumberOfCoordinates(result, &status) == outCount;
        if (ok)
            KVColorGetCoordinates(result, out, outCount, &status);
        ok = ok && status == 0;
        KVColorRelease(result);
        KVColorRelease(color);
        return ok;
    }

private:
    KVTransformRef m_ref = nullptr;
};

// Two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35.
double rounded(double v)
{
    return std::round(v * 100.0) / 100.0;
}

nlohmann::json colour(const QString& name, const double lab[3], const double rgb[3])
{
    // RGB is clamped to 0..255 before it is rounded, so -0.7 becomes 0 and 256.3 becomes 255; Lab
    // is only rounded.
    auto clamp = [](double v) { return rounded(std::min(255.0, std::max(0.0, v))); };
    return {{"code", name.toStdString()},
            {"lab", {{"l", rounded(lab[0])}, {"a", rounded(lab[1])}, {"b", rounded(lab[2])}}},
            {"rgb", {{"r", clamp(rgb[0])}, {"g", clamp(rgb[1])}, {"b", clamp(rgb[2])}}}};
}

bool writeBook(const QString& path, const nlohmann::json& book)
{
    QString error;
    // The JSON is dumped with one-space indentation and handed to writeColorBook with the book
    // key.
    if (!writeColorBook(path, book.dump(1), kColorBookKey, &error))
        return fail(QStringLiteral("cannot write %1 (%2)").arg(path, error));
    return true;
}

// "R G B name" lines; "!" starts a comment. Of names that differ only in spaces and letter case
// ("alice blue", "AliceBlue") the first is kept.
bool x11Book(const QString& rgbTxt, const Transform& toLab, nlohmann::json* book)
{
    QFile file(rgbTxt);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1 (%2); it comes with the Debian package x11-common")
                        .arg(rgbTxt, file.errorString()));
    QTextStream in(&file);
    QSet<QString> seen;
    int lineNumber = 0;
    QString line;
    while (in.readLineInto(&line)) {
        ++lineNumber;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('!')))
            continue;
        // The text is split on runs of whitespace; the first three parts must be numbers and the
        // rest, joined by single spaces, is the name. For example, "248 248 255 ghost white" gives
        // the name "ghost white". A bad line stops the whole book.
        const QStringList parts = trimmed.split(QRegularExpression(QStringLiteral("\\s+")));
        bool ok[3] = {false, false, false};
        const double rgb[3] = {parts.value(0).toDouble(&ok[0]), parts.value(1).toDouble(&ok[1]),
                               parts.value(2).toDouble(&ok[2])};
        const QString name = parts.mid(3).join(QLatin1Char(' '));
        if (!ok[0] || !ok[1] || !ok[2] || name.isEmpty())
            return fail(QStringLiteral("%1, line %2: expected R G B and a name").arg(rgbTxt).arg(lineNumber));
        // Both "alice blue" and "AliceBlue" fold to "aliceblue", so only the first one read is
        // kept.
        const QString folded = name.toLower().remove(QLatin1Char(' '));
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        double lab[3];
        if (!toLab.apply(rgb, 3, kKVColorSpaceRGB, lab, 3))
            return fail(QStringLiteral("cannot convert %1 to Lab").arg(name));
        book->push_back(colour(name, lab, rgb));
    }
    return true;
}

// Cyan, magenta and yellow in eight steps each, black in four.
bool demoBook(const Transform& toLab, const Transform& toScreen, nlohmann::json* book)
{
    // 4 * 8 * 8 * 8 = 2048 colours. Yellow varies fastest, so C0 M0 Y0 K0 is 1001, C0 M0 Y10 K0 is
    // 1002, and the last is 3048.
    const double steps[] = {0, 10, 20, 35, 50, 65, 80, 100};
    const double blacks[] = {0, 20, 40, 60};
    int number = 1001;
    for (double k : blacks)
        for (double c : steps)
            for (double m : steps)
                for (double y : steps) {
                    const double cmyk[4] = {c, m, y, k};
                    double lab[3], rgb[3];
                    // Each patch goes from press to Lab, then from that Lab to sRGB for its screen
                    // value; any failure ends the book.
                    if (!toLab.apply(cmyk, 4, kKVColorSpaceCMYK, lab, 3) || !toScreen.apply(lab, 3, kKVColorSpaceLab, rgb, 3))
                        return fail(QStringLiteral("cannot convert C %1 M %2 Y %3 K %4").arg(c).arg(m).arg(y).arg(k));
                    book->push_back(colour(QStringLiteral("PIGMENTA Demo %1 C").arg(number++), lab, rgb));
                }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A usage error returns 2; every other failure returns 1.
    if (argc != 4) {
        std::fprintf(stderr, "usage: makebooks RGB_TXT PROFILES OUT\n");
        return 2;
    }
    const QString rgbTxt = QString::fromLocal8Bit(argv[1]);
    const QDir profiles(QString::fromLocal8Bit(argv[2]));
    const QDir out(QString::fromLocal8Bit(argv[3]));
    if (!QDir().mkpath(out.path())) {
        fail(QStringLiteral("cannot create %1").arg(out.path()));
        return 1;
    }

    const QString lab = profiles.filePath(QLatin1String(ProfileFiles::kLab));
    const QString srgb = profiles.filePath(QLatin1String(ProfileFiles::kSrgb));
    const QString press = profiles.filePath(QStringLiteral("Demo/Demo-CMYK-Press-D50.icc"));
    // All three transforms are built before either book, so a missing profile stops the run before
    // anything is written.
    const Transform srgbToLab(srgb, lab);
    const Transform pressToLab(press, lab);
    const Transform labToSrgb(lab, srgb);
    if (!srgbToLab.isValid() || !pressToLab.isValid() || !labToSrgb.isValid())
        return 1;

    nlohmann::json x11 = nlohmann::json::array();
    nlohmann::json demo = nlohmann::json::array();
    // Because && stops at the first false, nothing is written unless both books were built, and
    // the demo book is written only after the X11 book was.
    const bool ok = x11Book(rgbTxt, srgbToLab, &x11) && demoBook(pressToLab, labToSrgb, &demo)
                 && writeBook(out.filePath(QStringLiteral("X11 Colors.json")), x11)
                 && writeBook(out.filePath(QStringLiteral("PIGMENTA Demo Coated.json")), demo);
    return ok ? 0 : 1;
}
