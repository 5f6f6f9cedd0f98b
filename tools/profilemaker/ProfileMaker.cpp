#include "ProfileMaker.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <lcms2.h>

#include <memory>

namespace {

// All our profiles are made in one context whose errors are kept, never printed.
thread_local QString lastError;

void recordError(cmsContext, cmsUInt32Number, const char* text)
{
    if (lastError.isEmpty())
        lastError = QString::fromUtf8(text);
}

cmsContext context()
{
    static const cmsContext c = [] {
        cmsContext created = cmsCreateContext(nullptr, nullptr);
        cmsSetLogErrorHandlerTHR(created, recordError);
        return created;
    }();
    return c;
}

struct ProfileCloser
{
    void operator()(void* h) const { cmsCloseProfile(h); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

void setDescription(cmsHPROFILE h, const wchar_t* description)
{
    cmsMLU* mlu = cmsMLUalloc(context(), 1);
    cmsMLUsetWide(mlu, "en", "US", description);
    cmsWriteTag(h, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
    cmsMLU* copyright = cmsMLUalloc(context(), 1);
    cmsMLUsetWide(copyright, "en", "US", L"No copyright, use freely");
    cmsWriteTag(h, cmsSigCopyrightTag, copyright);
    cmsMLUfree(copyright);
}

bool saveProfile(cmsHPROFILE h, const QString& path, QString* error)
{
    cmsUInt32Number size = 0;
    lastError.clear();
    if (!cmsSaveProfileToMem(h, nullptr, &size) || size == 0) {
        if (error)
            *error = QCoreApplication::translate("ProfileMaker", "Cannot build the profile: %1").arg(lastError);
        return false;
    }
    QByteArray bytes(int(size), '\0');
    cmsSaveProfileToMem(h, bytes.data(), &size);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QCoreApplication::translate("ProfileMaker", "Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

bool ProfileMaker::writeLabProfile(const QString& path, QString* error)
{
    Profile h(cmsCreateLab4ProfileTHR(context(), nullptr));
    // As a colour-space profile it needs both directions; both are the identity.
    cmsSetDeviceClass(h.get(), cmsSigColorSpaceClass);
    auto* identity = static_cast<cmsPipeline*>(cmsReadTag(h.get(), cmsSigAToB0Tag));
    if (!identity || !cmsWriteTag(h.get(), cmsSigBToA0Tag, identity)) {
        if (error)
            *error = QCoreApplication::translate("ProfileMaker", "Cannot build the profile: %1").arg(lastError);
        return false;
    }
    setDescription(h.get(), L"Kelvra Generic Lab Profile");
    return saveProfile(h.get(), path, error);
}

bool ProfileMaker::writeSrgbProfile(const QString& path, QString* error)
{
    Profile h(cmsCreate_sRGBProfileTHR(context()));
    setDescription(h.get(), L"sRGB IEC61966-2.1");
    return saveProfile(h.get(), path, error);
}
