// The desktop's display profile, asked of the colour-science library's display-profile lookup.
// Kept apart from the other paths so that only the programs that show colours on the screen link
// that lookup and, through it, the desktop's D-Bus and X libraries.

#include "ApplicationPaths.h"

#include "Tintora.h"

QString displayProfilePath(int monitor)
{
    int status = -1;
    KVUniStringRef path = KVDisplayProfileGetPathWithMonitorIndex(monitor, &status);
    QString result;
    if ((status == kKVStatusOk || status == kKVStatusNoDisplayProfile) && path) {
        int lengthStatus = -1;
        const char16_t* text = KVUniStringGetCharacters(path, &lengthStatus);
        const int length = KVUniStringGetLength(path, &lengthStatus);
        if (text && length >= 0)
            result = QString::fromUtf16(text, length);
    }
    KVUniStringRelease(path);
    return result;
}
