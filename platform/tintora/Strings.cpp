// Library strings and byte buffers.

#include "Internal.h"

#include <QString>

#include <cstring>
#include <new>

using tintora::setStatus;

extern "C" {

// Copies the UTF-16 text into a new string that the caller owns and gives back with
// KVUniStringRelease. A length of -1 reads up to the terminator, so "ab\0c" gives 2 code units
// with -1 and 4 with a length of 4.
KVUniStringRef KVUniStringCreate(const char16_t* text, int length, int* status)
{
    if (!text) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    // Only -1 means null-terminated; -2 or lower is refused before anything is allocated.
    if (length < -1) {
        setStatus(status, kKVStatusInvalidArgument);
        return nullptr;
    }
    // Allocating with nothrow turns a failed allocation into kKVStatusOutOfMemory instead of an
    // exception crossing the C boundary.
    KVUniString* s = new (std::nothrow) KVUniString;
    if (!s) {
        setStatus(status, kKVStatusOutOfMemory);
        return nullptr;
    }
    s->text = length < 0 ? std::u16string(text) : std::u16string(text, static_cast<size_t>(length));
    setStatus(status, kKVStatusOk);
    return s;
}

KVUniStringRef KVUniStringCreateFromWide(const wchar_t* text, int length, int* status)
{
    if (!text) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    if (length < -1) {
        setStatus(status, kKVStatusInvalidArgument);
        return nullptr;
    }
    // Qt turns the wide characters into UTF-16. A character above U+FFFF becomes a surrogate pair,
    // so the new string can be longer than `length`.
    const QString converted = QString::fromWCharArray(text, length < 0 ? static_cast<int>(wcslen(text)) : length);
    // KVUniStringCreate copies the units, so the temporary QString may go away afterwards; the
    // status is the one that call sets.
    return KVUniStringCreate(reinterpret_cast<const char16_t*>(converted.utf16()), converted.size(), status);
}

int KVUniStringGetLength(KVUniStringRef string, int* status)
{
    if (!string) {
        setStatus(status, kKVStatusNullArgument);
        return -1;
    }
    setStatus(status, kKVStatusOk);
    // Counts UTF-16 code units, not characters.
    return static_cast<int>(string->text.size());
}

const char16_t* KVUniStringGetCharacters(KVUniStringRef string, int* status)
{
    if (!string) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    setStatus(status, kKVStatusOk);
    return string->text.c_str();
}

int KVUniStringCopyCStringData(KVUniStringRef string, char* buffer, int bufferSize, int* status)
{
    // A null buffer passes only with bufferSize 0 or less, which lets a caller ask for the needed
    // size first.
    if (!string || (!buffer && bufferSize > 0)) {
        setStatus(status, kKVStatusNullArgument);
        return -1;
    }
    const QByteArray utf8 = QString::fromUtf16(string->text.data(), static_cast<int>(string->text.size())).toUtf8();
    // One more byte is needed for the terminator. "é" is 2 UTF-8 bytes, so bufferSize 2 returns 2
    // and copies nothing, while 3 fits.
    if (bufferSize < utf8.size() + 1) {
        setStatus(status, kKVStatusBufferTooSmall);
        return utf8.size();
    }
    // Copies size + 1 bytes because QByteArray keeps a terminating zero after its data.
    std::memcpy(buffer, utf8.constData(), static_cast<size_t>(utf8.size()) + 1);
    setStatus(status, kKVStatusOk);
    return utf8.size();
}

void KVUniStringRelease(KVUniStringRef string)
{
    delete string;
}

KVBufferRef KVBufferCreate(const void* bytes, size_t length, int* status)
{
    // Null bytes are accepted only with length 0, which gives an empty buffer.
    if (!bytes && length > 0) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    KVBuffer* data = new (std::nothrow) KVBuffer;
    if (!data) {
        setStatus(status, kKVStatusOutOfMemory);
        return nullptr;
    }
    const auto* p = static_cast<const unsigned char*>(bytes);
    data->bytes.assign(p, p + length);
    setStatus(status, kKVStatusOk);
    return data;
}

const unsigned char* KVBufferGetBytes(KVBufferRef data)
{
    // A null handle gives null here and 0 below, without a status.
    return data ? data->bytes.data() : nullptr;
}

size_t KVBufferGetLength(KVBufferRef data)
{
    return data ? data->bytes.size() : 0;
}

void KVBufferRelease(KVBufferRef data)
{
    delete data;
}

} // extern "C"
