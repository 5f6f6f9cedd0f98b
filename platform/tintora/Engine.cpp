// The ICC engine's context: LittleCMS errors become status codes of the calling thread.

#include "Internal.h"

namespace tintora {

namespace {

thread_local cmsUInt32Number lastEngineError = 0;

void recordError(cmsContext, cmsUInt32Number code, const char*)
{
    if (lastEngineError == 0)
        lastEngineError = code == 0 ? cmsERROR_UNDEFINED + 1000 : code;
}

} // namespace

cmsContext engineContext()
{
    static const cmsContext context = [] {
        cmsContext c = cmsCreateContext(nullptr, nullptr);
        cmsSetLogErrorHandlerTHR(c, recordError);
        return c;
    }();
    return context;
}

void clearEngineError()
{
    lastEngineError = 0;
}

int takeEngineError(int fallback)
{
    const cmsUInt32Number code = lastEngineError;
    lastEngineError = 0;
    switch (code) {
    case 0: return fallback;
    case cmsERROR_FILE: return kKVStatusFileNotFound;
    case cmsERROR_RANGE: return kKVStatusInvalidArgument;
    case cmsERROR_NULL: return kKVStatusNullArgument;
    case cmsERROR_READ:
    case cmsERROR_SEEK:
    case cmsERROR_UNKNOWN_EXTENSION:
    case cmsERROR_BAD_SIGNATURE:
    case cmsERROR_CORRUPTION_DETECTED: return kKVStatusInvalidProfile;
    case cmsERROR_WRITE: return kKVStatusWriteFailed;
    case cmsERROR_COLORSPACE_CHECK:
    case cmsERROR_NOT_SUITABLE: return kKVStatusTransformFailed;
    default: return kKVStatusEngineError;
    }
}

} // namespace tintora
