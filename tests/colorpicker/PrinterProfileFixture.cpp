/*
 * Builds small ICC profiles for the tests with Little CMS and the KV profile calls. The CMYK
 * printer profile gets AToB0 and BToA0 tables sampled from a simple ink model that passes through
 * lcms's built-in sRGB and Lab v4 profiles. The RGB one is lcms's sRGB profile marked as an output
 * device. The two sampler callbacks share one Transforms pair passed as cargo, so the pair must
 * exist before sampling and be deleted only after both tables are filled. save closes the handle
 * it is given whether or not writing works, and each writer reports success as a bool.
 */
#include "PrinterProfileFixture.h"

#include "ApplicationPaths.h"
#include "ProfileMaker.h"
#include "Tintora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <lcms2.h>

#include <algorithm>
#include <string>

namespace {

// Two double-precision transforms between sRGB and Lab, built once per CMYK profile and read by
// both samplers.
struct Transforms
{
    cmsHTRANSFORM rgbToLab = nullptr;
    cmsHTRANSFORM labToRgb = nullptr;
};

// cmsSaveProfileToFile takes a char path, so the Qt path is encoded in the file system's local
// 8-bit encoding.
std::string localPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// CMYK (0..1) -> an RGB picture of the inks -> Lab through sRGB.
int sampleCmykToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    // Each grid node arrives as 16-bit CMYK and is scaled to 0..1. Black multiplies every channel,
    // so c=1, k=0 gives RGB (0,1,1), and k=1 gives black whatever c, m and y are.
    const auto* t = static_cast<const Transforms*>(cargo);
    const double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0, k = in[3] / 65535.0;
    const double rgb[3] = {(1 - c) * (1 - k), (1 - m) * (1 - k), (1 - y) * (1 - k)};
    cmsCIELab lab;
    cmsDoTransform(t->rgbToLab, rgb, &lab, 1);
    // The result goes back in lcms's 16-bit Lab encoding, which the CLUT stores; returning 1 lets
    // the sampling go on to the next node.
    cmsFloat2LabEncoded(out, &lab);
    return 1;
}

// Lab -> sRGB (clipped) -> CMYK with full black replacement.
int sampleLabToCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const auto* t = static_cast<const Transforms*>(cargo);
    cmsCIELab lab;
    // The node holds encoded Lab; it is decoded to floats for the double transform.
    cmsLabEncoded2Float(&lab, in);
    double rgb[3];
    cmsDoTransform(t->labToRgb, &lab, rgb, 1);
    // Lab outside the sRGB gamut can give RGB below 0 or above 1, so it is clipped before the ink
    // split.
    for (double& v : rgb)
        v = std::clamp(v, 0.0, 1.0);
    // Full black replacement: black takes the lightest share and C, M, Y the rest. For RGB (0.5,
    // 0.25, 0.25), k = 0.5, c = 0, m = 0.5 and y = 0.5. At k = 1 (pure black) the division would
    // be by zero, so C, M and Y are set to 0.
    const double k = 1 - std::max({rgb[0], rgb[1], rgb[2]});
    const double cmy[3] = {k >= 1 ? 0 : (1 - rgb[0] - k) / (1 - k), k >= 1 ? 0 : (1 - rgb[1] - k) / (1 - k),
                           k >= 1 ? 0 : (1 - rgb[2] - k) / (1 - k)};
    // Adding 0.5 before truncating rounds to the nearest 16-bit step.
    for (int i = 0; i < 3; ++i)
        out[i] = cmsUInt16Number(std::clamp(cmy[i], 0.0, 1.0) * 65535.0 + 0.5);
    out[3] = cmsUInt16Number(std::clamp(k, 0.0, 1.0) * 65535.0 + 0.5);
    return 1;
}

void describe(cmsHPROFILE h, const wchar_t* text)
{
    // A one-entry multilingual text under en-US becomes the profile description; the temporary
    // object is freed after the tag is written.
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetWide(mlu, "en", "US", text);
    cmsWriteTag(h, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
}

bool save(cmsHPROFILE h, const QString& path)
{
    // Missing parent folders are made first, or saving into a new folder would fail.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool ok = cmsSaveProfileToFile(h, localPath(path).c_str());
    cmsCloseProfile(h);
    return ok;
}

} // namespace

namespace PrinterProfileFixture {

bool writeCmykPrinterProfile(const QString& path)
{
    // Both transforms are built before the source profiles are closed; lcms lets profiles be
    // closed once a transform exists.
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    Transforms t;
    t.rgbToLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    t.labToRgb = cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);

    cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
    // The placeholder gets its header by hand: version 4.3, output class, CMYK data and Lab as the
    // connection space.
    cmsSetProfileVersion(h, 4.3);
    cmsSetDeviceClass(h, cmsSigOutputClass);
    cmsSetColorSpace(h, cmsSigCmykData);
    cmsSetPCS(h, cmsSigLabData);
    describe(h, L"Test CMYK printer");
    // The media white point is D50, the connection space's white.
    cmsWriteTag(h, cmsSigMediaWhitePointTag, cmsD50_XYZ());

    // The CMYK to Lab table samples 9 points per ink (6561 nodes); the Lab to CMYK table below
    // samples 17 per Lab axis (4913 nodes).
    cmsPipeline* a2b = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* clutA = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    cmsStageSampleCLut16bit(clutA, sampleCmykToLab, &t, 0);
    // Curves, table, curves: the layout an lutAtoB/lutBtoA tag takes.
    cmsPipelineInsertStage(a2b, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    cmsPipelineInsertStage(a2b, cmsAT_END, clutA);
    cmsPipelineInsertStage(a2b, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsPipeline* b2a = cmsPipelineAlloc(nullptr, 3, 4);
    cmsStage* clutB = cmsStageAllocCLut16bit(nullptr, 17, 3, 4, nullptr);
    cmsStageSampleCLut16bit(clutB, sampleLabToCmyk, &t, 0);
    cmsPipelineInsertStage(b2a, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsPipelineInsertStage(b2a, cmsAT_END, clutB);
    cmsPipelineInsertStage(b2a, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    // lcms writes a copy of each pipeline into the tag, so the pipelines are freed right after.
    cmsWriteTag(h, cmsSigAToB0Tag, a2b);
    cmsWriteTag(h, cmsSigBToA0Tag, b2a);
    cmsPipelineFree(a2b);
    cmsPipelineFree(b2a);
    // The transforms are deleted only now, after both samplings have used them through the cargo.
    cmsDeleteTransform(t.rgbToLab);
    cmsDeleteTransform(t.labToRgb);
    return save(h, path);
}

bool writeRgbPrinterProfile(const QString& path)
{
    // sRGB primaries and tone curves stay as they are; only the device class becomes output
    // ('prtr').
    cmsHPROFILE h = cmsCreate_sRGBProfile();
    cmsSetDeviceClass(h, cmsSigOutputClass);
    describe(h, L"Test RGB printer");
    return save(h, path);
}

bool addViewingIlluminant(const QString& path, int illuminant)
{
    // One status is shared by all three calls, so the last call to set it decides the result. If
    // no document is made, nothing is written and the creation's status is returned.
    int status = 0;
    KVIlluminantRef light = KVIlluminantCreateForStandard(illuminant, &status);
    KVDataRef document = KVCxf3CreatePrinterParamsDocument(light, 0, &status);
    // The same UTF-16 path is given for both path arguments of the write.
    const auto* p = reinterpret_cast<const char16_t*>(path.utf16());
    if (document)
        KVProfileWriteCxfData(p, p, document, kKVCxfEncodingZxml, &status);
    KVDataRelease(document);
    KVIlluminantRelease(light);
    return status == kKVStatusOk;
}

bool installStandardProfiles(const QString& displayPath)
{
    // Both parent folders are made up front. If either writer fails, false comes back and the
    // default display profile stays as it was.
    const QString labPath = defaultLabProfilePath();
    QDir().mkpath(QFileInfo(labPath).absolutePath());
    QDir().mkpath(QFileInfo(displayPath).absolutePath());
    if (!ProfileMaker::writeLabProfile(labPath, nullptr) || !ProfileMaker::writeSrgbProfile(displayPath, nullptr))
        return false;
    setDefaultDisplayProfile(displayPath);
    return true;
}

} // namespace PrinterProfileFixture
