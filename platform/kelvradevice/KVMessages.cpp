// The device library's commands, receipts, command responses and measurements.

#include "KVLibrary.h"

using namespace kvlib;

extern "C" {

// ---- Commands, receipts, responses ------------------------------------------------------------

KVDeviceCommandRef KVDeviceCommandCreate(KVStringRef name)
{
    const KVStringObject* n = stringOf(name);
    if (!n)
        return nullptr;
    auto* c = new KVDeviceCommandObject;
    c->name = makeString(n->text());
    return c;
}

// Does nothing unless all three references are valid objects of their types; setArgument replaces
// the value of a key already present and keeps its position, otherwise it appends the pair.
void KVDeviceCommandSetArgument(KVDeviceCommandRef command, KVStringRef value, KVStringRef key)
{
    KVDeviceCommandObject* c = commandOf(command);
    const KVStringObject* v = stringOf(value);
    const KVStringObject* k = stringOf(key);
    if (c && v && k)
        c->setArgument(k->text(), v->text());
}

// The string comes back without a count of its own. A later KVDeviceCommandSetArgument with the
// same key releases it, so callers must retain it to keep it longer.
KVStringRef KVDeviceCommandGetArgument(KVDeviceCommandRef command, KVStringRef key)
{
    KVDeviceCommandObject* c = commandOf(command);
    const KVStringObject* k = stringOf(key);
    return c && k ? c->argument(k->text()) : nullptr;
}

KVDictionaryRef KVDeviceCommandCopyArguments(KVDeviceCommandRef command)
{
    KVDeviceCommandObject* c = commandOf(command);
    if (!c)
        return nullptr;
    // Arguments keep their order. The dictionary constructor retains each key and value, so the
    // dictionary shares the command's strings and stays intact when the command's arguments are
    // later replaced.
    std::vector<KVDictionaryObject::Entry> entries(c->arguments.begin(), c->arguments.end());
    return new KVDictionaryObject(entries);
}

KVStringRef KVDeviceCommandGetCommandName(KVDeviceCommandRef command)
{
    KVDeviceCommandObject* c = commandOf(command);
    // Like the other Get functions here, this returns the stored object without adding a count;
    // Copy functions hand the caller a count.
    return c ? c->name : nullptr;
}

KVStringRef KVDeviceCommandGetDevicePath(KVDeviceCommandRef command)
{
    KVDeviceCommandObject* c = commandOf(command);
    return c ? c->devicePath : nullptr;
}

KVReceiptRef KVDeviceCommandGetReceipt(KVDeviceCommandRef command)
{
    KVDeviceCommandObject* c = commandOf(command);
    return c ? c->receipt : nullptr;
}

KVReceiptRef KVReceiptCreate(KVStringRef identifier)
{
    // A null or non-string identifier yields a receipt whose identifier is the text of an absent
    // string, as kvlib::text gives it.
    return new KVReceiptObject(text(stringOf(identifier)));
}

KVStringRef KVReceiptGetIdentifier(KVReceiptRef receipt)
{
    const auto* r = as<KVReceiptObject>(receipt, ReceiptType);
    return r ? r->identifier : nullptr;
}

KVDeviceCommandResponseRef KVDeviceCommandResponseCreate(KVDeviceCommandRef command, int code,
                                                         KVMeasurementSetRef measurements,
                                                         KVDataRef data)
{
    KVDeviceCommandObject* c = commandOf(command);
    if (!c)
        return nullptr;
    // The response keeps its own copy of the command, which shares the strings by count, so later
    // changes to the caller's command do not reach the response.
    auto* r = new KVDeviceCommandResponseObject;
    r->command = c->copy();
    r->code = code;
    // Foreign or null references become null here, and retain ignores null, so a response may
    // carry neither measurements nor data.
    r->measurements = as<KVMeasurementSetObject>(measurements, MeasurementSetType);
    retain(r->measurements);
    r->data = as<KVDataObject>(data, DataType);
    retain(r->data);
    // A command without a "source" argument gives empty text and so is not marked as from the
    // hardware.
    r->fromHardware = c->argumentText("source") == "hardware";
    return r;
}

KVDeviceCommandRef KVDeviceCommandResponseCopyCommand(KVDeviceCommandResponseRef response)
{
    const KVDeviceCommandResponseObject* r = responseOf(response);
    // Each call makes a new command that the caller owns and must release.
    return r ? r->command->copy() : nullptr;
}

KVStringRef KVDeviceCommandResponseGetDevicePath(KVDeviceCommandResponseRef response)
{
    const KVDeviceCommandResponseObject* r = responseOf(response);
    return r ? r->command->devicePath : nullptr;
}

int KVDeviceCommandResponseGetCode(KVDeviceCommandResponseRef response)
{
    const KVDeviceCommandResponseObject* r = responseOf(response);
    // An invalid response reports kKVDeviceErrorBadArgument, which the caller cannot tell apart
    // from a response that really carries that code.
    return r ? r->code : kKVDeviceErrorBadArgument;
}

bool KVDeviceCommandResponseContainsMeasurementSet(KVDeviceCommandResponseRef response)
{
    const KVDeviceCommandResponseObject* r = responseOf(response);
    return r && r->measurements;
}

KVMeasurementSetRef KVDeviceCommandResponseCopyMeasurementSet(KVDeviceCommandResponseRef response)
{
    const KVDeviceCommandResponseObject* r = responseOf(response);
    if (!r || !r->measurements)
        return nullptr;
    // Copy adds a count, unlike the Get functions, so the caller must release the set it receives.
    retain(r->measurements);
    return r->measurements;
}

KVDataRef KVDeviceCommandResponseGetData(KVDeviceCommandResponseRef response)
{
    const KVDeviceCommandResponseObject* r = responseOf(response);
    return r ? r->data : nullptr;
}

// ---- Measurements -------------------------------------------------------------------------

KVMeasurementSetRef KVMeasurementSetCreate(const KVMeasurementRef* measurements, size_t count)
{
    // A null array gives an empty set. Null or non-measurement entries are dropped, so with three
    // references of which one is a string, the set holds two and its indexes shift.
    std::vector<const KVMeasurementObject*> items;
    if (measurements)
        for (size_t i = 0; i < count; ++i)
            if (const auto* m = as<KVMeasurementObject>(measurements[i], MeasurementType))
                items.push_back(m);
    return new KVMeasurementSetObject(items);
}

size_t KVMeasurementSetGetCount(KVMeasurementSetRef set)
{
    const auto* s = as<KVMeasurementSetObject>(set, MeasurementSetType);
    return s ? s->measurements.size() : 0;
}

KVMeasurementRef KVMeasurementSetGetMeasurementAtIndex(KVMeasurementSetRef set, size_t index)
{
    const auto* s = as<KVMeasurementSetObject>(set, MeasurementSetType);
    return s && index < s->measurements.size() ? s->measurements[index] : nullptr;
}

KVMeasurementRef KVMeasurementCreate(KVStringRef mode, KVArrayRef colors)
{
    auto* m = new KVMeasurementObject;
    m->mode = makeString(text(stringOf(mode)));
    std::vector<const KVObjectBase*> items;
    // Unlike KVMeasurementSetCreate, foreign entries become null placeholders instead of being
    // dropped. For example, [color, number, color] becomes [color, null, color] with count 3, so
    // indexes match the caller's array.
    if (const auto* a = as<KVArrayObject>(colors, ArrayType))
        for (const KVObjectBase* o : a->items)
            items.push_back(o && o->type == MeasurementColorType ? o : nullptr);
    // The array constructor retains each color, and the measurement owns the array's initial
    // count, which its destructor releases.
    m->colors = new KVArrayObject(items);
    return m;
}

KVStringRef KVMeasurementGetMode(KVMeasurementRef measurement)
{
    const auto* m = as<KVMeasurementObject>(measurement, MeasurementType);
    return m ? m->mode : nullptr;
}

size_t KVMeasurementGetColorCount(KVMeasurementRef measurement)
{
    const auto* m = as<KVMeasurementObject>(measurement, MeasurementType);
    return m ? m->colors->items.size() : 0;
}

KVMeasurementColorRef KVMeasurementGetColorAtIndex(KVMeasurementRef measurement, size_t index)
{
    const auto* m = as<KVMeasurementObject>(measurement, MeasurementType);
    if (!m || index >= m->colors->items.size())
        return nullptr;
    // This returns null for the placeholders left by KVMeasurementCreate, even when the index is
    // in range.
    return static_cast<KVMeasurementColorRef>(m->colors->items[index]);
}

KVArrayRef KVMeasurementCopyColorSpaces(KVMeasurementRef measurement)
{
    const auto* m = as<KVMeasurementObject>(measurement, MeasurementType);
    if (!m)
        return nullptr;
    // The result lists the distinct color spaces in order of first appearance, compared by text
    // through equal. For example, XYZ, Spectral, XYZ gives [XYZ, Spectral]. Placeholders are
    // skipped.
    std::vector<const KVObjectBase*> names;
    for (const KVObjectBase* o : m->colors->items) {
        if (!o)
            continue;
        const KVStringObject* space = static_cast<const KVMeasurementColorObject*>(o)->colorSpace;
        bool seen = std::any_of(names.begin(), names.end(), [&](const KVObjectBase* n) { return equal(n, space); });
        if (!seen)
            names.push_back(space);
    }
    return new KVArrayObject(names);
}

KVMeasurementColorRef KVMeasurementColorCreate(KVStringRef colorSpace, const double* values,
                                               size_t count, double start, double end,
                                               double interval, KVDictionaryRef attributes)
{
    auto* c = new KVMeasurementColorObject;
    // The color always gets a string of its own, empty when none is given, so
    // KVMeasurementColorGetSpectralRange can call is() without a null check.
    c->colorSpace = makeString(text(stringOf(colorSpace)));
    // Values are copied. A null pointer or zero count leaves them empty, and
    // KVMeasurementColorGetValues then returns null.
    if (values && count)
        c->values.assign(values, values + count);
    c->start = start;
    c->end = end;
    c->interval = interval;
    const auto* a = as<KVDictionaryObject>(attributes, DictionaryType);
    // A given dictionary is shared by count. Otherwise an empty one is made, so attribute lookups
    // never meet a null dictionary.
    if (a) {
        retain(a);
        c->attributes = a;
    } else {
        c->attributes = new KVDictionaryObject({});
    }
    return c;
}

KVStringRef KVMeasurementColorGetColorSpace(KVMeasurementColorRef color)
{
    const KVMeasurementColorObject* c = colorOf(color);
    return c ? c->colorSpace : nullptr;
}

size_t KVMeasurementColorGetValueCount(KVMeasurementColorRef color)
{
    const KVMeasurementColorObject* c = colorOf(color);
    return c ? c->values.size() : 0;
}

const double* KVMeasurementColorGetValues(KVMeasurementColorRef color)
{
    const KVMeasurementColorObject* c = colorOf(color);
    return c && !c->values.empty() ? c->values.data() : nullptr;
}

bool KVMeasurementColorGetSpectralRange(KVMeasurementColorRef color, double* start, double* end,
                                        double* interval)
{
    const KVMeasurementColorObject* c = colorOf(color);
    // Only the "Spectral" color space reports a range. For any other space the outputs stay
    // untouched. Each output pointer may be null to skip that value.
    if (!c || !c->colorSpace->is("Spectral"))
        return false;
    if (start)
        *start = c->start;
    if (end)
        *end = c->end;
    if (interval)
        *interval = c->interval;
    return true;
}

KVStringRef KVMeasurementColorGetAttribute(KVMeasurementColorRef color, KVStringRef key)
{
    const KVMeasurementColorObject* c = colorOf(color);
    const KVStringObject* k = stringOf(key);
    if (!c || !k)
        return nullptr;
    // A value stored under the key that is not a string yields null, the same as a missing key.
    return stringOf(c->attributes->find(k->text()));
}

KVDictionaryRef KVMeasurementColorGetAttributes(KVMeasurementColorRef color)
{
    const KVMeasurementColorObject* c = colorOf(color);
    return c ? c->attributes : nullptr;
}

} // extern "C"
