// makeprofiles FOLDER: writes every standard profile into FOLDER under the names the program
// looks for, and the demo printer profiles into FOLDER/Demo.

#include "ProfileMaker.h"
#include "ProfilesDirectory.h"
#include "Tintora.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// Passes ok through unchanged, printing the error only on failure, so that checks can be chained
// with &&.
bool check(bool ok, const QString& error)
{
    if (!ok)
        std::fprintf(stderr, "makeprofiles: %s\n", qPrintable(error));
    return ok;
}

// Adds printer parameters viewed under `illuminant` to the profile at `path`.
bool addViewingIlluminant(const QString& path, int illuminant)
{
    // The profile at path is both read and written, so the file must already exist. If the
    // illuminant cannot be made, no document is created and that call's status is reported.
    int status = 0;
    KVIlluminantRef ill = KVIlluminantCreateForStandard(illuminant, &status);
    KVDataRef doc = ill ? KVCxf3CreatePrinterParamsDocument(ill, kKVObserver1931_2deg, &status) : nullptr;
    if (doc)
        KVProfileWriteCxfData(reinterpret_cast<const char16_t*>(path.utf16()), reinterpret_cast<const char16_t*>(path.utf16()),
                              doc, kKVCxfEncodingZxml, &status);
    KVDataRelease(doc);
    KVIlluminantRelease(ill);
    return check(status == kKVStatusOk, QStringLiteral("cannot add printer parameters to %1 (%2)").arg(path, KVStatusName(status)));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeprofiles FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString demo = folder.filePath(QStringLiteral("Demo"));
    // A single mkpath creates FOLDER and FOLDER/Demo together.
    if (!check(QDir().mkpath(demo), QStringLiteral("cannot create %1").arg(demo)))
        return 1;
    // Joins one of the library's profile file names onto FOLDER.
    auto at = [&](const char* name) { return folder.filePath(QString::fromLatin1(name)); };
    QString error;
    // One error string is shared by all calls; each check reads it straight after its own call,
    // and && stops at the first failure so later profiles are not written.
    bool ok = check(ProfileMaker::writeLabProfile(at(ProfileFiles::kLab), &error), error)
           && check(ProfileMaker::writeLabProfile(at(ProfileFiles::kGenericLab), &error), error)
           && check(ProfileMaker::writeSrgbProfile(at(ProfileFiles::kSrgb), &error), error)
           && check(ProfileMaker::writeXyzProfile(at(ProfileFiles::kXyz), &error), error)
           && check(ProfileMaker::writeLabPreviewProfile(at(ProfileFiles::kLabPreview), &error), error)
           && check(ProfileMaker::writeLinearRgbProfile(at(ProfileFiles::kLinear), &error), error);
    if (!ok)
        return 1;

    // An empty byte array means the profile could not be made, with error set.
    const QByteArray press = ProfileMaker::printerProfile(PrinterModel(PrinterModel::CoatedPress),
                                                          QStringLiteral("Kelvra Coated Press CMYK"), &error);
    ok = check(!press.isEmpty(), error) && check(ProfileMaker::writeBytes(at(ProfileFiles::kCmyk), press, &error), error);
    const char* plus[4] = {ProfileFiles::kCmykPlus1, ProfileFiles::kCmykPlus2, ProfileFiles::kCmykPlus3,
                           ProfileFiles::kCmykPlus4};
    // Extra inks 1 to 4 go to kCmykPlus1 to kCmykPlus4 through plus[extra - 1]; the loop ends at
    // the first failure.
    for (int extra = 1; ok && extra <= 4; ++extra) {
        const QByteArray bytes = ProfileMaker::printerProfile(PrinterModel(PrinterModel::CoatedPress, extra),
                                                              QStringLiteral("Kelvra Coated Press CMYK+%1").arg(extra), &error);
        ok = check(!bytes.isEmpty(), error) && check(ProfileMaker::writeBytes(at(plus[extra - 1]), bytes, &error), error);
    }
    if (!ok)
        return 1;
    const QByteArray uncoated = ProfileMaker::printerProfile(PrinterModel(PrinterModel::UncoatedPress),
                                                             QStringLiteral("Kelvra Uncoated Preview CMYK"), &error);
    if (!check(!uncoated.isEmpty(), error) || !check(ProfileMaker::writeBytes(at(ProfileFiles::kCmykPreview), uncoated, &error), error))
        return 1;

    // The demo printer profiles.
    const QByteArray demoPress = ProfileMaker::printerProfile(PrinterModel(PrinterModel::CoatedPress),
                                                              QStringLiteral("Demo CMYK Press (D50)"), &error);
    // Same model as demoPress under another description; unlike the other two demo profiles, it
    // gets no printer parameters afterwards.
    const QByteArray demoPlain = ProfileMaker::printerProfile(PrinterModel(PrinterModel::CoatedPress),
                                                              QStringLiteral("Demo CMYK Press (no printer parameters)"), &error);
    const QByteArray demoRgb = ProfileMaker::printerProfile(PrinterModel(PrinterModel::RgbPrinter),
                                                            QStringLiteral("Demo RGB Printer (D65)"), &error);
    const QString pressPath = demo + QStringLiteral("/Demo-CMYK-Press-D50.icc");
    const QString rgbPath = demo + QStringLiteral("/Demo-RGB-Printer-D65.icc");
    // The files are written before addViewingIlluminant, which rewrites them in place: D50 for the
    // press profile, D65 for the RGB one.
    ok = check(!demoPress.isEmpty() && !demoPlain.isEmpty() && !demoRgb.isEmpty(), error)
      && check(ProfileMaker::writeBytes(pressPath, demoPress, &error), error)
      && check(ProfileMaker::writeBytes(rgbPath, demoRgb, &error), error)
      && check(ProfileMaker::writeBytes(demo + QStringLiteral("/Demo-CMYK-Press-NoCxF.icc"), demoPlain, &error), error)
      && addViewingIlluminant(pressPath, kKVIlluminantD50) && addViewingIlluminant(rgbPath, kKVIlluminantD65);
    // Returns 0 only when every profile was written.
    return ok ? 0 : 1;
}
