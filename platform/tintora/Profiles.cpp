// ICC profiles and transforms through the ICC engine.

#include "Internal.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using tintora::setStatus;

// The engine reads a profile's tags from the file when they are asked for, so that opening a
// profile for its class and colour space costs its header and tag table only.
struct KVProfile
{
    cmsHPROFILE handle = nullptr;
};

struct KVTransform
{
    cmsHTRANSFORM handle = nullptr;
    int sourceSpace = kKVColorSpaceNone;
    int destinationSpace = kKVColorSpaceNone;
    int sourceChannels = 0;
    int destinationChannels = 0;
    double sourceScale = 1.0;      // our encoding times this is the engine's
    double destinationScale = 1.0; // the engine's encoding times this is ours
};

namespace tintora {

const qint64 kMaxProfileSize = 64 * 1024 * 1024;

// Opens a profile file for reading into `fd`; a status code. Only regular files are taken (a
// device, a FIFO or a socket named like a profile could block or never end), of at most
// kMaxProfileSize bytes.
int openProfileFile(const QString& path, int* fd, qint64* size)
{
    if (path.isEmpty())
        return kKVStatusFileNotFound;
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    const int opened = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (opened < 0)
        return kKVStatusFileNotFound;
    struct stat info;
    if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(opened);
        return kKVStatusFileNotFound;
    }
    if (info.st_size > kMaxProfileSize) {
        ::close(opened);
        return kKVStatusInvalidProfile;
    }
    *fd = opened;
    *size = info.st_size;
    return kKVStatusOk;
}

// Reads a profile file; a status code. Never more than the limit, also when the file grows
// while it is read.
int readProfileFile(const QString& path, QByteArray* bytes)
{
    int fd = -1;
    qint64 size = 0;
    const int opened = openProfileFile(path, &fd, &size);
    if (opened != kKVStatusOk)
        return opened;
    QByteArray data;
    data.resize(int(size) + 1); // one more, to notice a file that grew
    qint64 total = 0;
    int status = kKVStatusOk;
    for (;;) {
        if (total == data.size()) {
            if (total > kMaxProfileSize) {
                status = kKVStatusInvalidProfile;
                break;
            }
            data.resize(int(std::min<qint64>(kMaxProfileSize + 1, total * 2)));
        }
        const ssize_t n = ::read(fd, data.data() + total, size_t(data.size() - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            status = kKVStatusFileNotFound;
            break;
        }
        if (n == 0)
            break;
        total += n;
    }
    ::close(fd);
    if (status != kKVStatusOk)
        return status;
    data.resize(int(total));
    *bytes = data;
    return kKVStatusOk;
}

QString pathFromUtf16(const char16_t* path)
{
    return QString::fromUtf16(path);
}

namespace {

std::uint32_t big32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Reads exactly `n` bytes at `offset` of the open file.
bool readFileAt(int fd, quint64 offset, size_t n, unsigned char* out)
{
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, out + done, n - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += size_t(got);
    }
    return true;
}

} // namespace

// Whether the header and tag table of a profile of `length` bytes ask for more bytes than it
// has: the table itself, any tag it lists, or the header's own size. `readAt(offset, n, out)` reads the profile's
// bytes. Bytes that are no ICC profile at all are left to the engine to refuse.
template <typename ReadAt>
bool findTruncation(quint64 length, ReadAt readAt, ProfileTruncation* found)
{
    constexpr size_t kHeaderAndCount = 132;
    unsigned char head[kHeaderAndCount];
    if (length < kHeaderAndCount || !readAt(0, kHeaderAndCount, head))
        return false;
    if (big32(head + 36) != 0x61637370) // 'acsp'
        return false;
    // 64 bits hold any table a 32-bit count can declare.
    const quint64 count = big32(head + 128);
    const quint64 tableEnd = kHeaderAndCount + 12 * count;
    const quint64 declared = big32(head);
    if (tableEnd > length) {
        *found = ProfileTruncation{0, std::max(tableEnd, declared), length};
        return true;
    }
    std::vector<unsigned char> table(size_t(12 * count));
    if (!table.empty() && !readAt(kHeaderAndCount, table.size(), table.data()))
        return false;
    bool truncated = false;
    ProfileTruncation result{0, 0, length};
    for (size_t i = 0; i < table.size(); i += 12) {
        const quint64 end = quint64(big32(&table[i + 4])) + big32(&table[i + 8]);
        if (end <= length)
            continue;
        if (!truncated)
            result.signature = big32(&table[i]);
        truncated = true;
        result.neededLength = std::max(result.neededLength, end);
    }
    // Also when every tag fits: the header says how long the profile is.
    if (declared > length)
        truncated = true;
    if (truncated)
        result.neededLength = std::max(result.neededLength, declared);
    if (truncated)
        *found = result;
    return truncated;
}

bool findTruncation(const QByteArray& bytes, ProfileTruncation* found)
{
    return findTruncation(
        quint64(bytes.size()),
        [&bytes](quint64 offset, size_t n, unsigned char* out) {
            std::copy_n(reinterpret_cast<const unsigned char*>(bytes.constData()) + offset, n, out);
            return true;
        },
        found);
}

bool findTruncation(int fd, qint64 size, ProfileTruncation* found)
{
    return findTruncation(
        quint64(size), [fd](quint64 offset, size_t n, unsigned char* out) { return readFileAt(fd, offset, n, out); },
        found);
}

} // namespace tintora

namespace {

// Taken as a number: a file may hold any four bytes where the signature belongs.
int spaceOfSignature(cmsUInt32Number signature)
{
    switch (signature) {
    case cmsSigXYZData: return kKVColorSpaceXYZ;
    case cmsSigLabData: return kKVColorSpaceLab;
    case cmsSigGrayData: return kKVColorSpaceGray;
    case cmsSigRgbData: return kKVColorSpaceRGB;
    case cmsSigCmykData: return kKVColorSpaceCMYK;
    case cmsSig5colorData:
    case cmsSigMCH5Data: return kKVColorSpaceFiveColor;
    case cmsSig6colorData:
    case cmsSigMCH6Data: return kKVColorSpaceSixColor;
    case cmsSig7colorData:
    case cmsSigMCH7Data: return kKVColorSpaceSevenColor;
    case cmsSig8colorData:
    case cmsSigMCH8Data: return kKVColorSpaceEightColor;
    default: return -1;
    }
}

// The engine's pixel format for one of our spaces, and the factor from our encoding to it.
bool formatOf(int space, cmsUInt32Number* format, int* channels, double* toEngine)
{
    *toEngine = 1.0;
    switch (space) {
    case kKVColorSpaceLab: *format = TYPE_Lab_DBL; *channels = 3; return true;
    case kKVColorSpaceXYZ: *format = TYPE_XYZ_DBL; *channels = 3; *toEngine = 0.01; return true;
    case kKVColorSpaceRGB: *format = TYPE_RGB_DBL; *channels = 3; *toEngine = 1.0 / 255.0; return true;
    case kKVColorSpaceCMYK: *format = TYPE_CMYK_DBL; *channels = 4; return true;
    case kKVColorSpaceFiveColor:
    case kKVColorSpaceSixColor:
    case kKVColorSpaceSevenColor:
    case kKVColorSpaceEightColor: {
        const int n = space - kKVColorSpaceFiveColor + 5;
        // Ink spaces in double precision are percentages for the engine, as for us.
        *format = FLOAT_SH(1) | COLORSPACE_SH(PT_MCH5 + (n - 5)) | CHANNELS_SH(n) | BYTES_SH(0);
        *channels = n;
        return true;
    }
    default: return false;
    }
}

cmsHPROFILE openProfile(const QByteArray& bytes, int* status)
{
    tintora::ProfileTruncation truncation;
    if (tintora::findTruncation(bytes, &truncation)) {
        setStatus(status, kKVStatusProfileTruncated);
        return nullptr;
    }
    tintora::clearEngineError();
    cmsHPROFILE h = cmsOpenProfileFromMemTHR(tintora::engineContext(), bytes.constData(),
                                             static_cast<cmsUInt32Number>(bytes.size()));
    if (!h)
        tintora::clearEngineError();
    if (!h)
        setStatus(status, kKVStatusInvalidProfile);
    return h;
}

// The profiles the last transforms were made of (at most eight, of at most 64 MB together),
// open, by their bytes. The engine keeps every tag it has read with its profile: the next
// transform of a profile (the page makes several of the printer's) does not parse its tables
// again. A changed file has other bytes and is opened anew. Used under `mutex` only: a profile
// is not closed while another thread makes a transform of it.
class OpenedProfiles
{
public:
    std::mutex mutex;

    // The open profile of `bytes`; null with a status when the engine cannot open it.
    cmsHPROFILE open(const QByteArray& bytes, int* status)
    {
        const auto kept =
            std::find_if(m_kept.begin(), m_kept.end(), [&bytes](const Kept& k) { return k.bytes == bytes; });
        if (kept != m_kept.end()) {
            std::rotate(m_kept.begin(), kept, kept + 1);
            return m_kept.front().handle;
        }
        cmsHPROFILE handle = openProfile(bytes, status);
        if (!handle)
            return nullptr;
        m_kept.insert(m_kept.begin(), Kept{bytes, handle});
        m_bytes += bytes.size();
        // The two latest stay: a transform is being made of them.
        while (m_kept.size() > 2 && (m_kept.size() > kKept || m_bytes > kKeptBytes)) {
            cmsCloseProfile(m_kept.back().handle);
            m_bytes -= m_kept.back().bytes.size();
            m_kept.pop_back();
        }
        return handle;
    }

private:
    static constexpr size_t kKept = 8;
    static constexpr qint64 kKeptBytes = 64 * 1024 * 1024; // profiles are seldom more than a few MB
    qint64 m_bytes = 0;
    struct Kept
    {
        QByteArray bytes;
        cmsHPROFILE handle;
    };
    std::vector<Kept> m_kept; // the latest used first
};

OpenedProfiles& openedProfiles()
{
    // Never destroyed: transforms may be made until the very end.
    static OpenedProfiles* const profiles = new OpenedProfiles;
    return *profiles;
}

// The transform of `in` (the source space's channels, in our units) into `out` (room for 8):
// the number of values written, 0 with a status when a result is not a finite number. RGB
// results are clipped to 0..255, device inks to 0..100 (`clipped` says whether that changed one).
int transformValues(const KVTransform* transform, const double* in, double out[8], bool* clipped, int* status)
{
    double engineIn[8];
    for (int i = 0; i < transform->sourceChannels; ++i)
        engineIn[i] = in[i] * transform->sourceScale;
    cmsDoTransform(transform->handle, engineIn, out, 1);
    const int n = transform->destinationChannels;
    for (int i = 0; i < n; ++i) {
        out[i] *= transform->destinationScale;
        if (!std::isfinite(out[i])) {
            setStatus(status, kKVStatusTransformFailed);
            return 0;
        }
    }
    // A floating-point transform into a matrix-shaper profile leaves values outside the
    // device's range; what a device space cannot hold is clipped to its range.
    *clipped = false;
    if (transform->destinationSpace == kKVColorSpaceRGB)
        *clipped = tintora::clipToRange(out, n, 0.0, 255.0);
    else if (transform->destinationSpace != kKVColorSpaceLab && transform->destinationSpace != kKVColorSpaceXYZ)
        *clipped = tintora::clipToRange(out, n, 0.0, 100.0);
    setStatus(status, kKVStatusOk);
    return n;
}

} // namespace

extern "C" {

KVProfileRef KVProfileFromPathCreate(KVUniStringRef path, int* status)
{
    if (!path) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    int fd = -1;
    qint64 size = 0;
    const int s = tintora::openProfileFile(tintora::pathFromUtf16(path->text.c_str()), &fd, &size);
    if (s != kKVStatusOk) {
        setStatus(status, s);
        return nullptr;
    }
    tintora::ProfileTruncation truncation;
    if (tintora::findTruncation(fd, size, &truncation)) {
        ::close(fd);
        setStatus(status, kKVStatusProfileTruncated);
        return nullptr;
    }
    FILE* stream = ::fdopen(fd, "rb");
    if (!stream) {
        ::close(fd);
        setStatus(status, kKVStatusOutOfMemory);
        return nullptr;
    }
    KVProfile* profile = new (std::nothrow) KVProfile;
    if (!profile) {
        std::fclose(stream);
        setStatus(status, kKVStatusOutOfMemory);
        return nullptr;
    }
    // The engine takes the stream: it closes it with the profile, also when opening fails.
    tintora::clearEngineError();
    profile->handle = cmsOpenProfileFromStreamTHR(tintora::engineContext(), stream, "r");
    tintora::clearEngineError();
    if (!profile->handle) {
        delete profile;
        setStatus(status, kKVStatusInvalidProfile);
        return nullptr;
    }
    setStatus(status, kKVStatusOk);
    return profile;
}

void KVProfileGetTruncation(KVUniStringRef path, char* tagText5, unsigned long long* neededLength,
                            unsigned long long* fileLength, int* status)
{
    if (!path || !tagText5 || !neededLength || !fileLength) {
        setStatus(status, kKVStatusNullArgument);
        return;
    }
    int fd = -1;
    qint64 size = 0;
    const int s = tintora::openProfileFile(tintora::pathFromUtf16(path->text.c_str()), &fd, &size);
    if (s != kKVStatusOk) {
        setStatus(status, s);
        return;
    }
    tintora::ProfileTruncation truncation;
    const bool truncated = tintora::findTruncation(fd, size, &truncation);
    ::close(fd);
    if (!truncated) {
        setStatus(status, kKVStatusNotFound);
        return;
    }
    for (int i = 0; i < 4; ++i)
        tagText5[i] = truncation.signature ? static_cast<char>((truncation.signature >> (24 - 8 * i)) & 0xff) : '\0';
    tagText5[4] = '\0';
    *neededLength = truncation.neededLength;
    *fileLength = truncation.fileLength;
    setStatus(status, kKVStatusOk);
}

KVBufferRef KVProfileGetCxfDataBuffer(KVProfileRef profile, int* status)
{
    if (!profile) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    const auto signature = static_cast<cmsTagSignature>(tintora::kCxfTagSignature);
    tintora::clearEngineError();
    const cmsUInt32Number size = cmsIsTag(profile->handle, signature) ? cmsReadRawTag(profile->handle, signature, nullptr, 0) : 0;
    QByteArray tag(int(size), '\0');
    const bool read = size > 0 && cmsReadRawTag(profile->handle, signature, tag.data(), size) == size;
    tintora::clearEngineError();
    if (!read) {
        setStatus(status, kKVStatusNoCxfData);
        return nullptr;
    }
    QByteArray xml;
    const int s = tintora::decodeCxfTag(tag, &xml);
    if (s != kKVStatusOk) {
        setStatus(status, s);
        return nullptr;
    }
    return KVBufferCreate(xml.constData(), static_cast<size_t>(xml.size()), status);
}

void KVProfileRelease(KVProfileRef profile)
{
    if (!profile)
        return;
    cmsCloseProfile(profile->handle);
    delete profile;
}

void KVProfileGetDeviceClass(KVProfileRef profile, char* classText5, int* status)
{
    if (!profile || !classText5) {
        setStatus(status, kKVStatusNullArgument);
        return;
    }
    const cmsUInt32Number sig = cmsGetDeviceClass(profile->handle);
    for (int i = 0; i < 4; ++i)
        classText5[i] = static_cast<char>((sig >> (24 - 8 * i)) & 0xff);
    classText5[4] = '\0';
    setStatus(status, kKVStatusOk);
}

int KVProfileGetColorSpace(KVProfileRef profile, int* status)
{
    if (!profile) {
        setStatus(status, kKVStatusNullArgument);
        return -1;
    }
    const int space = spaceOfSignature(cmsGetColorSpace(profile->handle));
    setStatus(status, space < 0 ? kKVStatusUnsupportedColorSpace : kKVStatusOk);
    return space;
}

KVUniStringRef KVProfileCopyDescription(KVProfileRef profile, int* status)
{
    if (!profile) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    tintora::clearEngineError();
    const cmsUInt32Number bytes = cmsGetProfileInfo(profile->handle, cmsInfoDescription, "en", "US", nullptr, 0);
    if (bytes == 0) {
        tintora::clearEngineError();
        setStatus(status, kKVStatusNotFound);
        return nullptr;
    }
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    cmsGetProfileInfo(profile->handle, cmsInfoDescription, "en", "US", &text[0], bytes);
    tintora::clearEngineError();
    return KVUniStringCreateFromWide(text.c_str(), -1, status);
}

KVTransformRef KVTransformCreateHandleFromTwoProfiles(const char16_t* sourcePath,
                                                      const char16_t* destinationPath, int intent,
                                                      int* status)
{
    if (!sourcePath || !destinationPath) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    if (intent < 0 || intent > 3) {
        setStatus(status, kKVStatusInvalidArgument);
        return nullptr;
    }
    QByteArray sourceBytes, destinationBytes;
    int s = tintora::readProfileFile(tintora::pathFromUtf16(sourcePath), &sourceBytes);
    if (s == kKVStatusOk)
        s = tintora::readProfileFile(tintora::pathFromUtf16(destinationPath), &destinationBytes);
    if (s != kKVStatusOk) {
        setStatus(status, s);
        return nullptr;
    }
    // The profiles stay open for the next transform while this one is made.
    const std::lock_guard<std::mutex> lock(openedProfiles().mutex);
    cmsHPROFILE source = openedProfiles().open(sourceBytes, status);
    if (!source)
        return nullptr;
    cmsHPROFILE destination = openedProfiles().open(destinationBytes, status);
    if (!destination)
        return nullptr;
    KVTransform t;
    cmsUInt32Number inFormat = 0, outFormat = 0;
    t.sourceSpace = spaceOfSignature(cmsGetColorSpace(source));
    t.destinationSpace = spaceOfSignature(cmsGetColorSpace(destination));
    double toEngine = 1.0, fromOurs = 1.0;
    const bool formats = formatOf(t.sourceSpace, &inFormat, &t.sourceChannels, &toEngine)
                      && formatOf(t.destinationSpace, &outFormat, &t.destinationChannels, &fromOurs);
    t.sourceScale = toEngine;
    t.destinationScale = 1.0 / fromOurs;
    if (!formats) {
        setStatus(status, kKVStatusUnsupportedColorSpace);
        return nullptr;
    }
    tintora::clearEngineError();
    t.handle = cmsCreateTransformTHR(tintora::engineContext(), source, inFormat, destination, outFormat,
                                     static_cast<cmsUInt32Number>(intent), 0);
    if (!t.handle) {
        setStatus(status, tintora::takeEngineError(kKVStatusTransformFailed));
        return nullptr;
    }
    tintora::clearEngineError();
    KVTransform* transform = new (std::nothrow) KVTransform(t);
    if (!transform) {
        cmsDeleteTransform(t.handle);
        setStatus(status, kKVStatusOutOfMemory);
        return nullptr;
    }
    setStatus(status, kKVStatusOk);
    return transform;
}

KVColorRef KVTransformDoTransform(KVTransformRef transform, KVColorRef color, int* status)
{
    if (!transform || !color) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    if (color->colorSpace != transform->sourceSpace) {
        setStatus(status, kKVStatusColorSpaceMismatch);
        return nullptr;
    }
    double out[8];
    bool clipped = false;
    const int n = transformValues(transform, color->coordinates.data(), out, &clipped, status);
    if (n == 0)
        return nullptr;
    KVColor* result = new (std::nothrow) KVColor;
    if (!result) {
        setStatus(status, kKVStatusOutOfMemory);
        return nullptr;
    }
    result->colorSpace = transform->destinationSpace;
    result->coordinates.assign(out, out + n);
    result->clipped = clipped;
    result->white = tintora::d50White();
    setStatus(status, kKVStatusOk);
    return result;
}

int KVTransformDoTransformValues(KVTransformRef transform, int colorSpace, const double* values, int count,
                                 double* out, int capacity, int* status)
{
    if (!transform || !values || !out) {
        setStatus(status, kKVStatusNullArgument);
        return 0;
    }
    if (colorSpace != transform->sourceSpace) {
        setStatus(status, kKVStatusColorSpaceMismatch);
        return 0;
    }
    if (count != transform->sourceChannels) {
        setStatus(status, kKVStatusCoordinateCountMismatch);
        return 0;
    }
    if (capacity < transform->destinationChannels) {
        setStatus(status, kKVStatusBufferTooSmall);
        return 0;
    }
    // What a colour of these values would refuse.
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            setStatus(status, kKVStatusInvalidArgument);
            return 0;
        }
    }
    bool clipped = false;
    return transformValues(transform, values, out, &clipped, status);
}

int KVTransformGetSourceColorSpace(KVTransformRef transform, int* status)
{
    if (!transform) {
        setStatus(status, kKVStatusNullArgument);
        return -1;
    }
    setStatus(status, kKVStatusOk);
    return transform->sourceSpace;
}

int KVTransformGetDestinationColorSpace(KVTransformRef transform, int* status)
{
    if (!transform) {
        setStatus(status, kKVStatusNullArgument);
        return -1;
    }
    setStatus(status, kKVStatusOk);
    return transform->destinationSpace;
}

void KVTransformRelease(KVTransformRef transform)
{
    if (!transform)
        return;
    cmsDeleteTransform(transform->handle);
    delete transform;
}

} // extern "C"
