// Counted objects of the device library and the value functions of the C interface.

#include "KVObjects.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

// Rises with every counted object built and falls through countDestroyed, so liveObjectCount gives
// the number of objects not yet destroyed.
std::atomic<long> g_liveObjects{0};

} // namespace

// Every counted object starts with one count, which belongs to its creator; the matching release
// destroys it.
KVObjectBase::KVObjectBase(KVTypeID type) : type(type), immortal(false), refCount(1)
{
    ++g_liveObjects;
}

// chars is a heap copy ending in a zero byte, and length excludes that byte.
KVStringObject::KVStringObject(const std::string& t)
    : KVObjectBase(kvlib::StringType), chars(strcpy(new char[t.size() + 1], t.c_str())), length(t.size())
{
}

KVArrayObject::KVArrayObject(std::vector<const KVObjectBase*> values)
    : KVObjectBase(kvlib::ArrayType), items(std::move(values))
{
    // The array takes a count on each item; null items are allowed because retain ignores them.
    for (const KVObjectBase* o : items)
        kvlib::retain(o);
}

KVArrayObject::~KVArrayObject()
{
    for (const KVObjectBase* o : items)
        kvlib::release(o);
}



// Keys and values are each retained, and the destructor releases them. Duplicate keys are not
// checked here; KVDictionaryCreate merges them before construction.
KVDictionaryObject::KVDictionaryObject(std::vector<Entry> values)
    : KVObjectBase(kvlib::DictionaryType), entries(std::move(values))
{
    for (const Entry& e : entries) {
        kvlib::retain(e.first);
        kvlib::retain(e.second);
    }
}

KVDictionaryObject::~KVDictionaryObject()
{
    for (const Entry& e : entries) {
        kvlib::release(e.first);
        kvlib::release(e.second);
    }
}

// Linear search where the first matching key wins; the value comes back without a count, or null
// when the key is absent.
const KVObjectBase* KVDictionaryObject::find(const std::string& key) const
{
    for (const Entry& e : entries)
        if (e.first->is(key))
            return e.second;
    return nullptr;
}



KVReceiptObject::~KVReceiptObject()
{
    kvlib::release(identifier);
}


KVDeviceCommandObject::~KVDeviceCommandObject()
{
    kvlib::release(name);
    for (auto& a : arguments) {
        kvlib::release(a.first);
        kvlib::release(a.second);
    }
    kvlib::release(devicePath);
    kvlib::release(receipt);
}

// The copy is shallow: a new command whose strings are shared by taking a count on each.
// setArgument on either command changes only its own pair, and each command releases its counts
// independently.
KVDeviceCommandObject* KVDeviceCommandObject::copy() const
{
    auto* c = new KVDeviceCommandObject;
    kvlib::retain(name);
    c->name = name;
    for (auto& a : arguments) {
        kvlib::retain(a.first);
        kvlib::retain(a.second);
        c->arguments.push_back(a);
    }
    kvlib::retain(devicePath);
    c->devicePath = devicePath;
    kvlib::retain(receipt);
    c->receipt = receipt;
    return c;
}

const KVStringObject* KVDeviceCommandObject::argument(const std::string& key) const
{
    for (auto& a : arguments)
        if (a.first->is(key))
            return a.second;
    return nullptr;
}

// A missing argument gives the text of a null string from kvlib::text.
std::string KVDeviceCommandObject::argumentText(const std::string& key) const
{
    return kvlib::text(argument(key));
}

// The value string is made first. For a key already present, the old value is released and the
// existing key string is kept. Only a new key allocates a key string.
void KVDeviceCommandObject::setArgument(const std::string& key, const std::string& value)
{
    const KVStringObject* v = kvlib::makeString(value);
    for (auto& a : arguments) {
        if (a.first->is(key)) {
            kvlib::release(a.second);
            a.second = v;
            return;
        }
    }
    arguments.emplace_back(kvlib::makeString(key), v);
}

KVMeasurementColorObject::~KVMeasurementColorObject()
{
    kvlib::release(colorSpace);
    kvlib::release(attributes);
}

KVMeasurementObject::~KVMeasurementObject()
{
    kvlib::release(mode);
    kvlib::release(colors);
}

KVMeasurementSetObject::KVMeasurementSetObject(std::vector<const KVMeasurementObject*> items)
    : KVObjectBase(kvlib::MeasurementSetType), measurements(std::move(items))
{
    for (auto* m : measurements)
        kvlib::retain(m);
}

KVMeasurementSetObject::~KVMeasurementSetObject()
{
    for (auto* m : measurements)
        kvlib::release(m);
}

KVDeviceCommandResponseObject::~KVDeviceCommandResponseObject()
{
    kvlib::release(command);
    kvlib::release(measurements);
    kvlib::release(data);
}

namespace kvlib {

long liveObjectCount()
{
    return g_liveObjects.load();
}

const KVObjectBase* object(KVTypeRef ref)
{
    return static_cast<const KVObjectBase*>(ref);
}

// Immortal objects are never counted. A relaxed increment suffices because the caller already
// holds a reference that keeps the object alive.
void retain(const KVObjectBase* o)
{
    if (o && !o->immortal)
        const_cast<KVObjectBase*>(o)->refCount.fetch_add(1, std::memory_order_relaxed);
}

void release(const KVObjectBase* o)
{
    if (!o || o->immortal)
        return;
    // An old value of 1 means this was the last count. Acquire-release ordering makes the writes
    // of other threads that dropped counts visible before destroy runs.
    if (const_cast<KVObjectBase*>(o)->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        destroy(o);
}

const KVStringObject* makeString(const std::string& t)
{
    return new KVStringObject(t);
}

std::string text(const KVStringObject* s)
{
    return s ? s->text() : std::string();
}

void countDestroyed()
{
    --g_liveObjects;
}

// Equality is by value: arrays compare element by element in order, dictionaries by key regardless
// of order, and types without a case, such as commands or measurements, are equal only when they
// are the same object.
bool equal(const KVObjectBase* a, const KVObjectBase* b)
{
    if (a == b)
        return true;
    if (!a || !b || a->type != b->type)
        return false;
    switch (a->type) {
    case StringType:
        return static_cast<const KVStringObject*>(a)->is(static_cast<const KVStringObject*>(b)->text());
    case NumberType: {
        const auto* x = static_cast<const KVNumberObject*>(a);
        const auto* y = static_cast<const KVNumberObject*>(b);
        // Two integers compare exactly; otherwise the doubles are compared. Integer 2 stores real
        // 2.0, so it equals KVNumberCreateWithDouble(2.0).
        return !x->isFloat && !y->isFloat ? x->integer == y->integer : x->real == y->real;
    }
    case ArrayType: {
        const auto& x = static_cast<const KVArrayObject*>(a)->items;
        const auto& y = static_cast<const KVArrayObject*>(b)->items;
        if (x.size() != y.size())
            return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!equal(x[i], y[i]))
                return false;
        return true;
    }
    case DictionaryType: {
        const auto* x = static_cast<const KVDictionaryObject*>(a);
        const auto* y = static_cast<const KVDictionaryObject*>(b);
        if (x->entries.size() != y->entries.size())
            return false;
        for (const auto& e : x->entries) {
            bool found = false;
            for (const auto& f : y->entries) {
                // The first entry in y with the key decides. A missing key or an unequal value
                // makes the dictionaries differ.
                if (f.first->is(e.first->text())) {
                    found = equal(e.second, f.second);
                    break;
                }
            }
            if (!found)
                return false;
        }
        return true;
    }
    case DataType:
        return static_cast<const KVDataObject*>(a)->bytes == static_cast<const KVDataObject*>(b)->bytes;
    case ReceiptType:
        return static_cast<const KVReceiptObject*>(a)->identifier->is(
            static_cast<const KVReceiptObject*>(b)->identifier->text());
    case DeviceType:
        return equalDevices(*a, *b);
    default:
        return false;
    }
}

} // namespace kvlib

using namespace kvlib;

extern "C" {

KVTypeRef KVRetain(KVTypeRef ref)
{
    retain(object(ref));
    return ref;
}

void KVRelease(KVTypeRef ref)
{
    release(object(ref));
}

bool KVEqual(KVTypeRef a, KVTypeRef b)
{
    return equal(object(a), object(b));
}

KVTypeID KVGetTypeID(KVTypeRef ref)
{
    // A null reference reports type id 0.
    return ref ? object(ref)->type : 0;
}

long KVGetRetainCount(KVTypeRef ref)
{
    if (!ref)
        return 0;
    const KVObjectBase* o = object(ref);
    // Immortal objects carry no count, so they report the largest long.
    return o->immortal ? std::numeric_limits<long>::max() : o->refCount.load();
}

KVTypeID KVStringGetTypeID(void) { return StringType; }
KVTypeID KVNumberGetTypeID(void) { return NumberType; }
KVTypeID KVArrayGetTypeID(void) { return ArrayType; }
KVTypeID KVDictionaryGetTypeID(void) { return DictionaryType; }
KVTypeID KVDataGetTypeID(void) { return DataType; }
KVTypeID KVDeviceCenterGetTypeID(void) { return CenterType; }
KVTypeID KVDeviceGetTypeID(void) { return DeviceType; }
KVTypeID KVDeviceCommandGetTypeID(void) { return CommandType; }
KVTypeID KVReceiptGetTypeID(void) { return ReceiptType; }
KVTypeID KVDeviceCommandResponseGetTypeID(void) { return ResponseType; }
KVTypeID KVMeasurementSetGetTypeID(void) { return MeasurementSetType; }
KVTypeID KVMeasurementGetTypeID(void) { return MeasurementType; }
KVTypeID KVMeasurementColorGetTypeID(void) { return MeasurementColorType; }

KVStringRef KVConstStringCreateWithCString(const char* t)
{
    // Despite the name, a new string is allocated and the caller owns its count.
    return t ? makeString(t) : nullptr;
}

const char* KVStringGetCString(KVStringRef string)
{
    const auto* s = as<KVStringObject>(string, StringType);
    return s ? s->chars : nullptr;
}

size_t KVStringGetLength(KVStringRef string)
{
    const auto* s = as<KVStringObject>(string, StringType);
    return s ? s->length : 0;
}

KVNumberRef KVNumberCreateWithInteger(long value)
{
    // The integer is also stored as a double so KVNumberGetDouble works on it.
    return new KVNumberObject(value, double(value), false);
}

KVNumberRef KVNumberCreateWithDouble(double value)
{
    long i = 0;
    // The integer view truncates toward zero: 3.7 gives 3 and -3.7 gives -3. A non-finite value,
    // or one whose magnitude is at least 9e18, leaves it at 0.
    if (std::isfinite(value) && std::fabs(value) < 9.0e18)
        i = long(value);
    return new KVNumberObject(i, value, true);
}

long KVNumberGetInteger(KVNumberRef number)
{
    const auto* n = as<KVNumberObject>(number, NumberType);
    return n ? n->integer : 0;
}

double KVNumberGetDouble(KVNumberRef number)
{
    const auto* n = as<KVNumberObject>(number, NumberType);
    return n ? n->real : 0.0;
}

bool KVNumberIsFloat(KVNumberRef number)
{
    const auto* n = as<KVNumberObject>(number, NumberType);
    return n && n->isFloat;
}

KVArrayRef KVArrayCreate(const KVTypeRef* values, size_t count)
{
    std::vector<const KVObjectBase*> items;
    // Entries are not type-checked, and null entries are kept as null items.
    if (values)
        for (size_t i = 0; i < count; ++i)
            items.push_back(object(values[i]));
    return new KVArrayObject(std::move(items));
}

size_t KVArrayGetCount(KVArrayRef array)
{
    const auto* a = as<KVArrayObject>(array, ArrayType);
    return a ? a->items.size() : 0;
}

KVTypeRef KVArrayGetValueAtIndex(KVArrayRef array, size_t index)
{
    const auto* a = as<KVArrayObject>(array, ArrayType);
    return a && index < a->items.size() ? a->items[index] : nullptr;
}

KVDictionaryRef KVDictionaryCreate(const KVStringRef* keys, const KVTypeRef* values, size_t count)
{
    std::vector<KVDictionaryObject::Entry> entries;
    // A null key array or value array gives an empty dictionary. Non-string keys are skipped along
    // with their values.
    if (keys && values) {
        for (size_t i = 0; i < count; ++i) {
            const auto* k = as<KVStringObject>(keys[i], StringType);
            if (!k)
                continue;
            bool replaced = false;
            // A repeated key replaces the earlier value but keeps its position: keys a, b, a with
            // values 1, 2, 3 give {a: 3, b: 2}. No counts are held yet, so nothing is released on
            // replacement.
            for (auto& e : entries) {
                if (e.first->is(k->text())) {
                    e.second = object(values[i]);
                    replaced = true;
                }
            }
            if (!replaced)
                entries.emplace_back(k, object(values[i]));
        }
    }
    return new KVDictionaryObject(std::move(entries));
}

size_t KVDictionaryGetCount(KVDictionaryRef dictionary)
{
    const auto* d = as<KVDictionaryObject>(dictionary, DictionaryType);
    return d ? d->entries.size() : 0;
}

KVTypeRef KVDictionaryGetObjectForKey(KVDictionaryRef dictionary, KVStringRef key)
{
    const auto* d = as<KVDictionaryObject>(dictionary, DictionaryType);
    const auto* k = as<KVStringObject>(key, StringType);
    return d && k ? d->find(k->text()) : nullptr;
}

KVStringRef KVDictionaryGetKeyAtIndex(KVDictionaryRef dictionary, size_t index)
{
    const auto* d = as<KVDictionaryObject>(dictionary, DictionaryType);
    // Key and value come back without a count, valid while the dictionary lives.
    return d && index < d->entries.size() ? static_cast<KVStringRef>(d->entries[index].first) : nullptr;
}

KVTypeRef KVDictionaryGetValueAtIndex(KVDictionaryRef dictionary, size_t index)
{
    const auto* d = as<KVDictionaryObject>(dictionary, DictionaryType);
    return d && index < d->entries.size() ? d->entries[index].second : nullptr;
}

KVDataRef KVDataCreate(const uint8_t* bytes, size_t length)
{
    std::vector<uint8_t> v;
    // Bytes are copied. A null pointer or zero length gives empty data, for which KVDataGetBytes
    // returns null.
    if (bytes && length)
        v.assign(bytes, bytes + length);
    return new KVDataObject(std::move(v));
}

size_t KVDataGetLength(KVDataRef data)
{
    const auto* d = as<KVDataObject>(data, DataType);
    return d ? d->bytes.size() : 0;
}

const uint8_t* KVDataGetBytes(KVDataRef data)
{
    const auto* d = as<KVDataObject>(data, DataType);
    return d && !d->bytes.empty() ? d->bytes.data() : nullptr;
}

} // extern "C"
