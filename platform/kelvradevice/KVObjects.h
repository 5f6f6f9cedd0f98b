#pragma once
// Inside the device library: the counted objects behind the opaque references of KelvraDevice.h.
// Values (strings, numbers, arrays, dictionaries, data, receipts, measurements) are immutable once
// made; commands are mutable by their owner; devices change under the library lock.

#include "KelvraDevice.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace kvlib {

enum TypeId : KVTypeID {
    StringType = 1,
    NumberType,
    ArrayType,
    DictionaryType,
    DataType,
    CenterType,
    DeviceType,
    CommandType,
    ReceiptType,
    ResponseType,
    MeasurementSetType,
    MeasurementType,
    MeasurementColorType
};

// Number of library objects alive, exported keys and the centre excepted.
long liveObjectCount();

} // namespace kvlib

// The common head of every object. It has no virtual functions and a trivial destructor so that
// the exported key strings are constant-initialised and usable from any static initialiser;
// kvlib::destroy() deletes an object through its real type.
struct KVObjectBase
{
    struct Immortal {};
    explicit KVObjectBase(KVTypeID type); // a counted object (counted as alive)
    constexpr KVObjectBase(KVTypeID type, Immortal) : type(type), immortal(true), refCount(1) {}
    KVObjectBase(const KVObjectBase&) = delete;
    KVObjectBase& operator=(const KVObjectBase&) = delete;

    const KVTypeID type;
    const bool immortal;
    std::atomic<long> refCount;
};

struct KVStringObject : KVObjectBase
{
    explicit KVStringObject(const std::string& text);
    constexpr KVStringObject(const char* literal, size_t length, Immortal tag)
        : KVObjectBase(kvlib::StringType, tag), chars(literal), length(length) {}
    std::string text() const { return std::string(chars, length); }
    bool is(const std::string& t) const { return t.size() == length && t.compare(0, length, chars, length) == 0; }
    const char* const chars; // zero-terminated
    const size_t length;
};

struct KVNumberObject : KVObjectBase
{
    KVNumberObject(long i, double d, bool isFloat)
        : KVObjectBase(kvlib::NumberType), integer(i), real(d), isFloat(isFloat) {}
    const long integer;
    const double real;
    const bool isFloat;
};

struct KVArrayObject : KVObjectBase
{
    explicit KVArrayObject(std::vector<const KVObjectBase*> items); // takes a count on each
    ~KVArrayObject();
    const std::vector<const KVObjectBase*> items;
};

struct KVDictionaryObject : KVObjectBase
{
    using Entry = std::pair<const KVStringObject*, const KVObjectBase*>;
    explicit KVDictionaryObject(std::vector<Entry> entries); // takes a count on each key and value
    ~KVDictionaryObject();
    const KVObjectBase* find(const std::string& key) const;
    const std::vector<Entry> entries;
};

struct KVDataObject : KVObjectBase
{
    explicit KVDataObject(std::vector<uint8_t> bytes)
        : KVObjectBase(kvlib::DataType), bytes(std::move(bytes)) {}
    const std::vector<uint8_t> bytes;
};

struct KVReceiptObject : KVObjectBase
{
    explicit KVReceiptObject(const std::string& id) : KVObjectBase(kvlib::ReceiptType), identifier(new KVStringObject(id)) {}
    ~KVReceiptObject();
    const KVStringObject* const identifier;
};

struct KVDeviceCommandObject : KVObjectBase
{
    KVDeviceCommandObject() : KVObjectBase(kvlib::CommandType) {}
    ~KVDeviceCommandObject();
    KVDeviceCommandObject* copy() const; // a new object with its own counts
    const KVStringObject* argument(const std::string& key) const;
    void setArgument(const std::string& key, const std::string& value);
    std::string argumentText(const std::string& key) const;

    const KVStringObject* name = nullptr;
    std::vector<std::pair<const KVStringObject*, const KVStringObject*>> arguments;
    const KVStringObject* devicePath = nullptr;
    const KVReceiptObject* receipt = nullptr;
};

struct KVMeasurementColorObject : KVObjectBase
{
    KVMeasurementColorObject() : KVObjectBase(kvlib::MeasurementColorType) {}
    ~KVMeasurementColorObject();
    const KVStringObject* colorSpace = nullptr;
    std::vector<double> values;
    double start = 0, end = 0, interval = 0;
    const KVDictionaryObject* attributes = nullptr;
};

struct KVMeasurementObject : KVObjectBase
{
    KVMeasurementObject() : KVObjectBase(kvlib::MeasurementType) {}
    ~KVMeasurementObject();
    const KVStringObject* mode = nullptr;
    const KVArrayObject* colors = nullptr;
};

struct KVMeasurementSetObject : KVObjectBase
{
    explicit KVMeasurementSetObject(std::vector<const KVMeasurementObject*> items); // takes counts
    ~KVMeasurementSetObject();
    const std::vector<const KVMeasurementObject*> measurements;
};

struct KVDeviceCommandResponseObject : KVObjectBase
{
    KVDeviceCommandResponseObject() : KVObjectBase(kvlib::ResponseType) {}
    ~KVDeviceCommandResponseObject();
    const KVDeviceCommandObject* command = nullptr; // never changed after creation
    int code = 0;
    const KVMeasurementSetObject* measurements = nullptr;
    const KVDataObject* data = nullptr;
    bool fromHardware = false;
};

namespace kvlib {

// Counted helpers on the internal types.
const KVObjectBase* object(KVTypeRef ref);
template <typename T>
const T* as(KVTypeRef ref, KVTypeID type)
{
    const KVObjectBase* o = object(ref);
    return o && o->type == type ? static_cast<const T*>(o) : nullptr;
}
bool equal(const KVObjectBase* a, const KVObjectBase* b);
void destroy(const KVObjectBase* o); // defined with the device objects
void retain(const KVObjectBase* o);
void release(const KVObjectBase* o);
const KVStringObject* makeString(const std::string& text);
std::string text(const KVStringObject* s); // "" for null
bool equalDevices(const KVObjectBase& a, const KVObjectBase& b);
void countDestroyed();

} // namespace kvlib
