/*
 * Builds ICC profiles with Little CMS and saves them, or returns their bytes. Fixed colour-space
 * profiles come from the library's ready-made constructors. Printer profiles get two sampled
 * tables from a PrinterModel: device to Lab, and Lab to device. Every call shares one library
 * context, whose error handler fills a thread-local message. The failure paths report that
 * message. Each profile is turned into bytes in memory first, and only then written to its file.
 */
#include "ProfileMaker.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// All our profiles are made in one context whose errors are kept, never printed.
thread_local QString lastError;

// Keeps only the first message since lastError was last cleared, so the root cause is not
// overwritten by follow-on errors.
void recordError(cmsContext, cmsUInt32Number, const char* text)
{
    if (lastError.isEmpty())
        lastError = QString::fromUtf8(text);
}

cmsContext context()
{
    // The static is created once, on first use, and is then reused for the whole process.
    static const cmsContext c = [] {
        cmsContext created = cmsCreateContext(nullptr, nullptr);
        cmsSetLogErrorHandlerTHR(created, recordError);
        return created;
    }();
    return c;
}

// Lets a unique_ptr close a profile handle on every return path, including early failures.
struct ProfileCloser
{
    void operator()(void* h) const { cmsCloseProfile(h); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

void setDescription(cmsHPROFILE h, const wchar_t* description)
{
    // Each text goes in as a one-entry multi-localized Unicode record, freed after the tag is
    // written.
    cmsMLU* mlu = cmsMLUalloc(context(), 1);
    cmsMLUsetWide(mlu, "en", "US", description);
    cmsWriteTag(h, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
    cmsMLU* copyright = cmsMLUalloc(context(), 1);
    cmsMLUsetWide(copyright, "en", "US", L"No copyright, use freely");
    cmsWriteTag(h, cmsSigCopyrightTag, copyright);
    cmsMLUfree(copyright);
}

QByteArray profileBytes(cmsHPROFILE h, QString* error)
{
    // Uses two passes: a null buffer first only asks for the size, then the second call fills a
    // buffer of exactly that size. An empty result means failure, and saveProfile relies on that.
    cmsUInt32Number size = 0;
    lastError.clear();
    if (!cmsSaveProfileToMem(h, nullptr, &size) || size == 0) {
        if (error)
            *error = QCoreApplication::translate("ProfileMaker", "Cannot build the profile: %1").arg(lastError);
        return QByteArray();
    }
    QByteArray bytes(int(size), '\0');
    cmsSaveProfileToMem(h, bytes.data(), &size);
    return bytes;
}

bool saveBytes(const QByteArray& bytes, const QString& path, QString* error)
{
    // QSaveFile writes to a temporary file and renames it only on commit, so a failed write leaves
    // any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QCoreApplication::translate("ProfileMaker", "Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool saveProfile(cmsHPROFILE h, const QString& path, QString* error)
{
    const QByteArray bytes = profileBytes(h, error);
    return !bytes.isEmpty() && saveBytes(bytes, path, error);
}

// Makes the profile's A2B0 table usable in both directions (identity profiles).
bool mirrorTable(cmsHPROFILE h, QString* error)
{
    // The profile's A2B0 pipeline is an identity here, so the same pipeline also serves as B2A0.
    auto* identity = static_cast<cmsPipeline*>(cmsReadTag(h, cmsSigAToB0Tag));
    if (!identity || !cmsWriteTag(h, cmsSigBToA0Tag, identity)) {
        if (error)
            *error = QCoreApplication::translate("ProfileMaker", "Cannot build the profile: %1").arg(lastError);
        return false;
    }
    return true;
}

// Passed to the samplers as opaque cargo. `last` holds the previous node's device values, so each
// inverse search starts near its neighbour.
struct SamplerCargo
{
    const PrinterModel* model;
    std::vector<double> last;
};

int deviceToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    // Only the first channels() entries of `device` are filled; the array holds up to 8, which is
    // 4 inks plus 4 extra.
    const auto* c = static_cast<SamplerCargo*>(cargo);
    double device[8];
    for (int i = 0; i < c->model->channels(); ++i)
        device[i] = in[i] / 65535.0;
    const PrinterModel::Triple lab = c->model->deviceToRelativeLab(device);
    const cmsCIELab value{lab[0], lab[1], lab[2]};
    // Turns the float Lab into the 16-bit Lab encoding of the table, for example L* 100 to 65535.
    cmsFloat2LabEncoded(out, &value);
    return 1;
}

int labToDevice(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    auto* c = static_cast<SamplerCargo*>(cargo);
    // The table's a* and b* axes pass through curves that put a* = b* = 0 exactly on a node
    // (see labInputCurves); undo them to find the node's Lab.
    auto chroma = [](cmsUInt16Number v) {
        const double y = v / 65535.0;
        const double x = y <= 0.5 ? y * (128.0 / 255.0) / 0.5 : 128.0 / 255.0 + (y - 0.5) * (127.0 / 255.0) / 0.5;
        return x * 255.0 - 128.0;
    };
    // L* maps linearly: 65535 gives 100. With the chroma lambda, 0 gives -128, 32767.5 gives 0,
    // and 65535 gives 127.
    const cmsCIELab lab{in[0] / 65535.0 * 100.0, chroma(in[1]), chroma(in[2])};
    const std::vector<double> device =
        c->model->relativeLabToDevice({lab.L, lab.a, lab.b}, c->last.empty() ? nullptr : &c->last);
    // The sampler visits nodes in order, so the result of this node seeds the search at the next
    // one.
    c->last = device;
    for (size_t i = 0; i < device.size(); ++i)
        out[i] = cmsUInt16Number(std::lround(std::clamp(device[i], 0.0, 1.0) * 65535.0));
    return 1;
}

// A pipeline of one table filled by `sampler`; null on failure.
// Input curves for a Lab-to-device table: L* as it is; a* and b* piecewise linear so that the
// encoded 0 (128/255) lands on the middle node of an odd grid. Null on failure.
cmsStage* labInputCurves()
{
    // Values 0..128 stretch over the first half and 128..255 over the second. Index 128 therefore
    // gives exactly 0.5, the middle node of an odd grid; with 33 nodes that is node 16.
    cmsUInt16Number table[256];
    for (int i = 0; i < 256; ++i) {
        const double y = i <= 128 ? i / 128.0 * 0.5 : 0.5 + (i - 128) / 127.0 * 0.5;
        table[i] = cmsUInt16Number(std::lround(y * 65535.0));
    }
    cmsToneCurve* identity = cmsBuildGamma(context(), 1.0);
    cmsToneCurve* chroma = cmsBuildTabulatedToneCurve16(context(), 256, table);
    cmsStage* stage = nullptr;
    if (identity && chroma) {
        cmsToneCurve* curves[3] = {identity, chroma, chroma};
        stage = cmsStageAllocToneCurves(context(), 3, curves);
    }
    // The curves are released once the stage is made.
    if (identity)
        cmsFreeToneCurve(identity);
    if (chroma)
        cmsFreeToneCurve(chroma);
    return stage;
}

cmsPipeline* sampledPipeline(int in, int out, cmsUInt32Number grid, cmsSAMPLER16 sampler, void* cargo,
                             bool labInput = false)
{
    cmsPipeline* p = cmsPipelineAlloc(context(), cmsUInt32Number(in), cmsUInt32Number(out));
    cmsStage* table = cmsStageAllocCLut16bit(context(), grid, cmsUInt32Number(in), cmsUInt32Number(out), nullptr);
    // The table is sampled before anything else is added. If any step fails, whatever was already
    // allocated is freed, so a null return leaks nothing.
    if (!p || !table || !cmsStageSampleCLut16bit(table, sampler, cargo, 0) || !cmsPipelineInsertStage(p, cmsAT_END, table)) {
        if (table)
            cmsStageFree(table);
        if (p)
            cmsPipelineFree(p);
        return nullptr;
    }
    // The table types want curves around the table; apart from the Lab input curves they are
    // identities.
    cmsStage* before = labInput ? labInputCurves() : cmsStageAllocToneCurves(context(), cmsUInt32Number(in), nullptr);
    cmsStage* after = cmsStageAllocToneCurves(context(), cmsUInt32Number(out), nullptr);
    // The curves are added around the existing table, giving curves, then table, then curves. Once
    // inserted, the table belongs to p, so freeing p frees it too.
    if (!before || !after || !cmsPipelineInsertStage(p, cmsAT_BEGIN, before)) {
        if (before)
            cmsStageFree(before);
        if (after)
            cmsStageFree(after);
        cmsPipelineFree(p);
        return nullptr;
    }
    if (!cmsPipelineInsertStage(p, cmsAT_END, after)) {
        cmsStageFree(after);
        cmsPipelineFree(p);
        return nullptr;
    }
    return p;
}

// The device-to-Lab and Lab-to-device tables of one model.
struct TablePair
{
    cmsPipeline* first = nullptr;
    cmsPipeline* second = nullptr;
    TablePair() = default;
    TablePair(const TablePair&) = delete;
    TablePair& operator=(const TablePair&) = delete;
    ~TablePair()
    {
        if (first)
            cmsPipelineFree(first);
        if (second)
            cmsPipelineFree(second);
    }
};

cmsColorSpaceSignature dataSpace(int channels, bool rgb)
{
    if (rgb)
        return cmsSigRgbData;
    // Any channel count not listed, 8 included, falls to the eight-colour space.
    switch (channels) {
    case 4: return cmsSigCmykData;
    case 5: return cmsSig5colorData;
    case 6: return cmsSig6colorData;
    case 7: return cmsSig7colorData;
    default: return cmsSig8colorData;
    }
}

} // namespace

bool ProfileMaker::writeLabProfile(const QString& path, QString* error)
{
    // The library's Lab v4 profile already carries an identity A2B0; switching to the colour-space
    // class makes a B2A0 necessary, which mirrorTable supplies.
    Profile h(cmsCreateLab4ProfileTHR(context(), nullptr));
    // As a colour-space profile it needs both directions; both are the identity.
    cmsSetDeviceClass(h.get(), cmsSigColorSpaceClass);
    if (!mirrorTable(h.get(), error))
        return false;
    setDescription(h.get(), L"Kelvra Generic Lab Profile");
    return saveProfile(h.get(), path, error);
}

bool ProfileMaker::writeSrgbProfile(const QString& path, QString* error)
{
    Profile h(cmsCreate_sRGBProfileTHR(context()));
    setDescription(h.get(), L"sRGB IEC61966-2.1");
    return saveProfile(h.get(), path, error);
}

bool ProfileMaker::writeXyzProfile(const QString& path, QString* error)
{
    Profile h(cmsCreateXYZProfileTHR(context()));
    cmsSetDeviceClass(h.get(), cmsSigColorSpaceClass);
    if (!mirrorTable(h.get(), error))
        return false;
    setDescription(h.get(), L"Kelvra XYZ Profile");
    return saveProfile(h.get(), path, error);
}

bool ProfileMaker::writeLinearRgbProfile(const QString& path, QString* error)
{
    cmsCIExyY white;
    // 6504 K gives a white near D65, and the primaries are the sRGB ones. Only the tone curve is
    // linear.
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* linear = cmsBuildGamma(context(), 1.0);
    cmsToneCurve* curves[3] = {linear, linear, linear};
    Profile h(cmsCreateRGBProfileTHR(context(), &white, &primaries, curves));
    // All three entries point at one curve, so it is freed exactly once.
    cmsFreeToneCurve(linear);
    if (!h) {
        if (error)
            *error = QCoreApplication::translate("ProfileMaker", "Cannot build the profile: %1").arg(lastError);
        return false;
    }
    setDescription(h.get(), L"Kelvra Linear RGB Profile");
    return saveProfile(h.get(), path, error);
}

bool ProfileMaker::writeLabPreviewProfile(const QString& path, QString* error)
{
    // Keeps the class the library's Lab v4 constructor gives; it is not switched to colour-space,
    // so no mirrored table is added.
    Profile h(cmsCreateLab4ProfileTHR(context(), nullptr));
    setDescription(h.get(), L"Kelvra Lab Preview");
    return saveProfile(h.get(), path, error);
}

QByteArray ProfileMaker::printerProfile(const PrinterModel& model, const QString& description, QString* error)
{
    const int n = model.channels();
    const bool rgb = n == 3;
    // Grid points per axis, indexed by channel count. Four inks give 17, so 17^4 = 83521 nodes.
    // Eight inks give 5, so 5^8 = 390625 nodes. Entries 0 to 2 are never used.
    static const cmsUInt32Number kForwardGrid[9] = {0, 0, 0, 33, 17, 9, 7, 5, 5};
    // The inverse grid is 33 nodes (35937 searches) up to four channels and 17 (4913) beyond that,
    // because each node runs a full ink search.
    const cmsUInt32Number inverseGrid = n > 4 ? 17 : 33;

    Profile h(cmsCreateProfilePlaceholder(context()));
    cmsSetProfileVersion(h.get(), 4.3);
    cmsSetDeviceClass(h.get(), cmsSigOutputClass);
    cmsSetColorSpace(h.get(), dataSpace(n, rgb));
    cmsSetPCS(h.get(), cmsSigLabData);
    cmsSetHeaderRenderingIntent(h.get(), INTENT_RELATIVE_COLORIMETRIC);
    const std::wstring text = description.toStdWString();
    setDescription(h.get(), text.c_str());

    const PrinterModel::Triple paper = model.paperXyz();
    const cmsCIEXYZ media{paper[0], paper[1], paper[2]};
    bool ok = cmsWriteTag(h.get(), cmsSigMediaWhitePointTag, &media);

    // The tables of a model are computed once per process (the inverse takes seconds) and kept.
    static std::map<std::pair<int, int>, TablePair> tables;
    // The key is only the kind and the extra-ink count. A later model with the same key gets the
    // cached tables, whatever its own settings are.
    TablePair& cached = tables[std::make_pair(int(model.kind()), model.extraInks())];
    // The cargo points at a local model, but it is only read while sampledPipeline samples, inside
    // this call.
    SamplerCargo cargo{&model, {}};
    // A table that failed stays null, so the next call tries it again. The inverse is only tried
    // after the forward table exists.
    if (!cached.first)
        cached.first = sampledPipeline(n, 3, kForwardGrid[n], deviceToLab, &cargo);
    if (cached.first && !cached.second)
        cached.second = sampledPipeline(3, n, inverseGrid, labToDevice, &cargo, true);
    ok = ok && cached.first && cached.second && cmsWriteTag(h.get(), cmsSigAToB0Tag, cached.first)
      && cmsWriteTag(h.get(), cmsSigBToA0Tag, cached.second);
    if (!ok) {
        if (error)
            *error = QCoreApplication::translate("ProfileMaker", "Cannot build the profile: %1").arg(lastError);
        return QByteArray();
    }
    return profileBytes(h.get(), error);
}

bool ProfileMaker::writeBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    return saveBytes(bytes, path, error);
}
