/*
 * Keeps process-wide library objects that are costly to make: the sRGB and D50 2-degree Lab
 * colour-space definitions, and one transform to the sRGB profile for each source profile path. A
 * successfully created object is kept and never released. A failed creation is released, and the
 * next call tries again. transformToSrgb() compares against the path asked for last before it
 * looks in the hash keyed by path.
 */
#include "LibraryCache.h"

#include "ProfilesDirectory.h"

#include <QHash>

namespace KVCT {

namespace {

// Held through pointers so that they outlive every static destructor.
KVColorSpaceDefinitionRef g_srgb = nullptr;
KVColorSpaceDefinitionRef g_d50Lab = nullptr;

QHash<QString, KVTransformRef>& transformsToSrgb()
{
    // Allocated and never deleted, so the hash is not destroyed at process exit while transforms
    // may still be in use.
    static auto* transforms = new QHash<QString, KVTransformRef>;
    return *transforms;
}

const char16_t* utf16(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

// With a definition already kept, returns it with an OK status. Otherwise it creates one, passes
// the library's status through, and keeps it only when both the pointer and the status are good.
KVColorSpaceDefinitionRef keep(KVColorSpaceDefinitionRef& slot, KVColorSpaceDefinitionRef (*create)(int*),
                               int* status)
{
    if (slot) {
        if (status)
            *status = kKVStatusOk;
        return slot;
    }
    int created = 0;
    KVColorSpaceDefinitionRef definition = create(&created);
    if (status)
        *status = created;
    if (definition && created == kKVStatusOk)
        slot = definition;
    else
        KVColorSpaceDefinitionRelease(definition);
    // After a failure the slot is still null, so the caller gets null and the next call creates
    // anew.
    return slot;
}

} // namespace

KVColorSpaceDefinitionRef LibraryCache::srgbDefinition(int* status)
{
    return keep(g_srgb, &KVCreate_sRGB_ColorSpaceDefinition, status);
}

KVColorSpaceDefinitionRef LibraryCache::d50LabDefinition(int* status)
{
    return keep(g_d50Lab, &KVCreateD502degLabColorSpaceDefinition, status);
}

KVTransformRef LibraryCache::transformToSrgb(const QString& sourcePath, int* status)
{
    // The path asked for last, before any hashing: conversions come in runs of one profile.
    static auto* lastPath = new QString;
    static KVTransformRef lastTransform = nullptr;
    // The fast path needs a transform already made, so a first call always goes on to the hash.
    if (lastTransform && sourcePath == *lastPath) {
        if (status)
            *status = kKVStatusOk;
        return lastTransform;
    }
    QHash<QString, KVTransformRef>& transforms = transformsToSrgb();
    const auto cached = transforms.constFind(sourcePath);
    if (cached != transforms.constEnd()) {
        if (status)
            *status = kKVStatusOk;
        *lastPath = sourcePath;
        lastTransform = cached.value();
        return cached.value();
    }
    const QString destination = ProfilesDirectory::instance()->srgbProfile();
    int created = 0;
    KVTransformRef transform =
        KVTransformCreateHandleFromTwoProfiles(utf16(sourcePath), utf16(destination), 3, &created);
    if (status)
        *status = created;
    // A failed transform is not cached, so the next request for this path tries again. The last
    // path and last transform stay at the previous success.
    if (!transform || created != kKVStatusOk) {
        KVTransformRelease(transform);
        return nullptr;
    }
    // Keyed by the exact path string, so two spellings of one file give two transforms.
    transforms.insert(sourcePath, transform);
    *lastPath = sourcePath;
    lastTransform = transform;
    return transform;
}

} // namespace KVCT
