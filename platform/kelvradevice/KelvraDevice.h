#pragma once
/*
 * The device library: finds colour measuring instruments, runs commands on them asynchronously
 * and reports results through callbacks. Everything is reached through counted, opaque references.
 *
 * Ownership: a function whose name contains "Create" or "Copy" (and KVDeviceSendCommand) hands the
 * caller one count, which the caller gives back with KVRelease. A "Get" function returns a reference
 * that the caller does not own; it stays valid as long as the object it was read from lives (for a
 * device: as long as the device object lives, even after the value changed). KVRetain keeps any
 * reference alive for longer.
 *
 * Threads: every function may be called from any thread. Observer callbacks run on the library's
 * own worker thread, one at a time and in the order the events happened; a callback may call back
 * into the library. After an unregister call returns, a callback that had already started may still
 * be running, but no new one starts.
 */

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Counted references ------------------------------------------------------------------ */

typedef const void* KVTypeRef;
typedef unsigned long KVTypeID;

typedef const struct KVStringObject* KVStringRef;
typedef const struct KVNumberObject* KVNumberRef;
typedef const struct KVArrayObject* KVArrayRef;
typedef const struct KVDictionaryObject* KVDictionaryRef;
typedef const struct KVDataObject* KVDataRef;
typedef const struct KVDeviceCenterObject* KVDeviceCenterRef;
typedef const struct KVDeviceObject* KVDeviceRef;
typedef struct KVDeviceCommandObject* KVDeviceCommandRef;
typedef const struct KVReceiptObject* KVReceiptRef;
typedef const struct KVDeviceCommandResponseObject* KVDeviceCommandResponseRef;
typedef const struct KVMeasurementSetObject* KVMeasurementSetRef;
typedef const struct KVMeasurementObject* KVMeasurementRef;
typedef const struct KVMeasurementColorObject* KVMeasurementColorRef;

/* Adds a count and returns the reference; null gives null. */
KVTypeRef KVRetain(KVTypeRef ref);
/* Gives a count back; the object is destroyed with its last count. Null is ignored. */
void KVRelease(KVTypeRef ref);
/* Library equality: same object, or same type and same value (strings by text, numbers by value,
 * arrays and dictionaries element by element, data by bytes, receipts by identifier, devices by
 * path). Two nulls are equal; null and an object are not. */
bool KVEqual(KVTypeRef a, KVTypeRef b);
/* The type of the object, or 0 for null. Compare with the KV...GetTypeID() functions. */
KVTypeID KVGetTypeID(KVTypeRef ref);
/* The current number of counts (for diagnostics); 0 for null. Exported keys report a large value. */
long KVGetRetainCount(KVTypeRef ref);

KVTypeID KVStringGetTypeID(void);
KVTypeID KVNumberGetTypeID(void);
KVTypeID KVArrayGetTypeID(void);
KVTypeID KVDictionaryGetTypeID(void);
KVTypeID KVDataGetTypeID(void);
KVTypeID KVDeviceCenterGetTypeID(void);
KVTypeID KVDeviceGetTypeID(void);
KVTypeID KVDeviceCommandGetTypeID(void);
KVTypeID KVReceiptGetTypeID(void);
KVTypeID KVDeviceCommandResponseGetTypeID(void);
KVTypeID KVMeasurementSetGetTypeID(void);
KVTypeID KVMeasurementGetTypeID(void);
KVTypeID KVMeasurementColorGetTypeID(void);

/* ---- Values ------------------------------------------------------------------------------- */

/* A string holding a copy of the UTF-8 text; null text gives null. */
KVStringRef KVConstStringCreateWithCString(const char* text);
/* The UTF-8 text, valid while the string lives; null for null or for another type. */
const char* KVStringGetCString(KVStringRef string);
size_t KVStringGetLength(KVStringRef string);

KVNumberRef KVNumberCreateWithInteger(long value);
KVNumberRef KVNumberCreateWithDouble(double value);
/* Integers read as they are, doubles truncated toward zero; 0 for null or another type. */
long KVNumberGetInteger(KVNumberRef number);
double KVNumberGetDouble(KVNumberRef number);
bool KVNumberIsFloat(KVNumberRef number);

/* An array holding a count on each element; elements may be null. */
KVArrayRef KVArrayCreate(const KVTypeRef* values, size_t count);
size_t KVArrayGetCount(KVArrayRef array);
/* The element, or null for an index at or past the count. */
KVTypeRef KVArrayGetValueAtIndex(KVArrayRef array, size_t index);

/* A dictionary of string keys, kept in the given order; a repeated key keeps its last value.
 * Null keys are skipped; null values are kept. */
KVDictionaryRef KVDictionaryCreate(const KVStringRef* keys, const KVTypeRef* values, size_t count);
size_t KVDictionaryGetCount(KVDictionaryRef dictionary);
/* The value stored under a key with the same text, or null. */
KVTypeRef KVDictionaryGetObjectForKey(KVDictionaryRef dictionary, KVStringRef key);
KVStringRef KVDictionaryGetKeyAtIndex(KVDictionaryRef dictionary, size_t index);
KVTypeRef KVDictionaryGetValueAtIndex(KVDictionaryRef dictionary, size_t index);

KVDataRef KVDataCreate(const uint8_t* bytes, size_t length);
size_t KVDataGetLength(KVDataRef data);
/* The bytes (null when empty), valid while the data object lives. */
const uint8_t* KVDataGetBytes(KVDataRef data);

/* ---- Log ---------------------------------------------------------------------------------- */

enum {
    kKVLogLevelError = 0,
    kKVLogLevelWarning = 1,
    kKVLogLevelInfo = 2,
    kKVLogLevelDebug = 3
};

/* Writes a printf-style line when level is at or below the current level. */
void KVLogWithLevel(int level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
int KVLogGetLevel(void);
void KVLogSetLevel(int level);
/* Receives every written line instead of stderr; null restores stderr. */
typedef void (*KVLogHandler)(void* context, int level, const char* line);
void KVLogSetHandler(KVLogHandler handler, void* context);

/* ---- Device centre ------------------------------------------------------------------------ */

/* Device events. */
enum {
    kKVDeviceEventAttached = 1, /* a device appeared (also sent for present devices on registering) */
    kKVDeviceEventDetached = 2, /* the device is gone; its object stays readable */
    kKVDeviceEventChanged = 3   /* something changed; KVDeviceGetChanges says what */
};

/* Change mask bits. */
enum {
    kKVDeviceChangeCalibrationStatus = 0x1,
    kKVDeviceChangeState = 0x2, /* connected, available or enabled */
    kKVDeviceChangeMode = 0x4,
    kKVDeviceChangeModes = 0x8,
    kKVDeviceChangeSoftwareMeasurement = 0x100,
    kKVDeviceChangeAttributes = 0x400
};

/* Response codes (0 is success). */
enum {
    kKVDeviceErrorNone = 0,
    kKVDeviceErrorUnknownCommand = 1,
    kKVDeviceErrorBadArgument = 2,
    kKVDeviceErrorNotConnected = 3,
    kKVDeviceErrorTimedOut = 4, /* the instrument gave no answer within its time limit */
    kKVDeviceErrorCancelled = 5,
    kKVDeviceErrorNoInstrument = 6,   /* no instrument answered where one was looked for */
    kKVDeviceErrorProgramMissing = 7, /* the program that drives the instrument cannot be started */
    kKVDeviceErrorUnsupportedMode = 9,
    kKVDeviceErrorNotCalibrated = 20,
    kKVDeviceErrorHardware = 28,
    kKVDeviceErrorNotOnPlate = 41,
    kKVDeviceErrorNoChart = 45, /* a chart reader has no chart to read */
    kKVDeviceErrorLampFailure = 62,
    kKVDeviceErrorSensorFailure = 65,
    kKVDeviceErrorMeasureAgain = 80 /* the reading was unusable; the instrument can measure again */
};

typedef void (*KVDeviceObserverCallback)(void* context, KVDeviceRef device, int event);
typedef void (*KVCommandResponseObserverCallback)(void* context, KVDeviceCommandResponseRef response);

/* The process's one centre; never null, never destroyed. */
KVDeviceCenterRef KVDeviceCenterGetDistributedCenter(void);
/* The present device with that path, or null. */
KVDeviceRef KVDeviceCenterGetDeviceByPath(KVDeviceCenterRef center, KVStringRef path);
/* The present devices whose name (identifier) is name, in the order they appeared; null name: all. */
KVArrayRef KVDeviceCenterCopyDevicesWithName(KVDeviceCenterRef center, KVStringRef name);

/* Calls callback(context, device, event) for devices named name (null: every device). Registering
 * sends kKVDeviceEventAttached for each matching device already present. Returns false for a null
 * callback or a registration that exists already (same context and name). */
bool KVDeviceCenterRegisterDeviceObserver(KVDeviceCenterRef center, void* context, KVStringRef name,
                                          KVDeviceObserverCallback callback);
void KVDeviceCenterUnregisterDeviceObserver(KVDeviceCenterRef center, void* context, KVStringRef name);

/* Calls callback(context, response) for the responses of devices named name (null: every device).
 * includeHardwareCommands: also deliver the responses of commands that the instrument started by
 * itself (button presses); false delivers only responses to commands sent through the library. */
bool KVDeviceCenterRegisterCommandResponseObserver(KVDeviceCenterRef center, void* context,
                                                   KVStringRef name,
                                                   KVCommandResponseObserverCallback callback,
                                                   bool includeHardwareCommands);
void KVDeviceCenterUnregisterCommandResponseObserver(KVDeviceCenterRef center, void* context,
                                                     KVStringRef name);

/* ---- Devices ------------------------------------------------------------------------------ */

KVStringRef KVDeviceGetPath(KVDeviceRef device);
/* The identifier of the instrument kind, one of the kKVDeviceIdentifier... texts. */
KVStringRef KVDeviceGetName(KVDeviceRef device);
KVStringRef KVDeviceGetSerialNumber(KVDeviceRef device);
bool KVDeviceIsConnected(KVDeviceRef device);
bool KVDeviceIsAvailable(KVDeviceRef device);
bool KVDeviceIsEnabled(KVDeviceRef device);
/* 1 calibrated, 0 not calibrated, -1 unknown. */
int KVDeviceGetCalibrationStatus(KVDeviceRef device);
bool KVDeviceIsSoftwareMeasurementAvailable(KVDeviceRef device);
/* The kKVDeviceChange... bits gathered since the previous call, which clears them. */
unsigned KVDeviceGetChanges(KVDeviceRef device);
KVStringRef KVDeviceGetMode(KVDeviceRef device);
KVArrayRef KVDeviceGetModes(KVDeviceRef device);
KVDictionaryRef KVDeviceGetAttributes(KVDeviceRef device);
KVTypeRef KVDeviceGetAttributeForKey(KVDeviceRef device, KVStringRef key);
/* Starts the command and returns its receipt at once (the caller owns it); the result arrives as a
 * response. The command gets the device path and the receipt; the library works on a copy of it,
 * so the caller may change or release it afterwards. Null for a null device or command. */
KVReceiptRef KVDeviceSendCommand(KVDeviceRef device, KVDeviceCommandRef command);

/* ---- Commands, receipts, responses --------------------------------------------------------- */

KVDeviceCommandRef KVDeviceCommandCreate(KVStringRef name);
/* Stores value under key (both strings), replacing an earlier value. */
void KVDeviceCommandSetArgument(KVDeviceCommandRef command, KVStringRef value, KVStringRef key);
KVStringRef KVDeviceCommandGetArgument(KVDeviceCommandRef command, KVStringRef key);
KVDictionaryRef KVDeviceCommandCopyArguments(KVDeviceCommandRef command);
KVStringRef KVDeviceCommandGetCommandName(KVDeviceCommandRef command);
/* Null until the command was sent. */
KVStringRef KVDeviceCommandGetDevicePath(KVDeviceCommandRef command);
KVReceiptRef KVDeviceCommandGetReceipt(KVDeviceCommandRef command);

/* A receipt with that identifier; the empty text (or null) makes the empty receipt. */
KVReceiptRef KVReceiptCreate(KVStringRef identifier);
KVStringRef KVReceiptGetIdentifier(KVReceiptRef receipt);

KVDeviceCommandResponseRef KVDeviceCommandResponseCreate(KVDeviceCommandRef command, int code,
                                                         KVMeasurementSetRef measurements,
                                                         KVDataRef data);
/* A copy of the command that was answered, with its device path and receipt. */
KVDeviceCommandRef KVDeviceCommandResponseCopyCommand(KVDeviceCommandResponseRef response);
KVStringRef KVDeviceCommandResponseGetDevicePath(KVDeviceCommandResponseRef response);
int KVDeviceCommandResponseGetCode(KVDeviceCommandResponseRef response);
bool KVDeviceCommandResponseContainsMeasurementSet(KVDeviceCommandResponseRef response);
KVMeasurementSetRef KVDeviceCommandResponseCopyMeasurementSet(KVDeviceCommandResponseRef response);
KVDataRef KVDeviceCommandResponseGetData(KVDeviceCommandResponseRef response);

/* ---- Measurements -------------------------------------------------------------------------
 * A measurement set holds the measurements of one command. A measurement holds one colour per
 * colour space and illumination condition; its mode text (kKVDeviceMeasurementMode...) says what
 * was measured. A colour has a colour-space name (kKVDeviceColorSpace...), its values, the spectral
 * range for spectra, and string attributes (kKVDeviceAttributeIllumination among them). */

KVMeasurementSetRef KVMeasurementSetCreate(const KVMeasurementRef* measurements, size_t count);
size_t KVMeasurementSetGetCount(KVMeasurementSetRef set);
KVMeasurementRef KVMeasurementSetGetMeasurementAtIndex(KVMeasurementSetRef set, size_t index);

/* colors is an array of KVMeasurementColorRef; null entries are kept. */
KVMeasurementRef KVMeasurementCreate(KVStringRef mode, KVArrayRef colors);
KVStringRef KVMeasurementGetMode(KVMeasurementRef measurement);
size_t KVMeasurementGetColorCount(KVMeasurementRef measurement);
KVMeasurementColorRef KVMeasurementGetColorAtIndex(KVMeasurementRef measurement, size_t index);
/* The colour-space names of the measurement's colours, each once, in order of first appearance. */
KVArrayRef KVMeasurementCopyColorSpaces(KVMeasurementRef measurement);

/* values: count numbers. For a spectrum, start/end/interval give the wavelengths in nm; other
 * colour spaces pass 0 for all three. attributes: string values under string keys, or null. */
KVMeasurementColorRef KVMeasurementColorCreate(KVStringRef colorSpace, const double* values,
                                               size_t count, double start, double end,
                                               double interval, KVDictionaryRef attributes);
KVStringRef KVMeasurementColorGetColorSpace(KVMeasurementColorRef color);
size_t KVMeasurementColorGetValueCount(KVMeasurementColorRef color);
/* The values (null when there are none), valid while the colour lives. */
const double* KVMeasurementColorGetValues(KVMeasurementColorRef color);
/* Spectra only: false (outputs unchanged) for other colour spaces. */
bool KVMeasurementColorGetSpectralRange(KVMeasurementColorRef color, double* start, double* end,
                                        double* interval);
/* The attribute's string, or null. */
KVStringRef KVMeasurementColorGetAttribute(KVMeasurementColorRef color, KVStringRef key);
KVDictionaryRef KVMeasurementColorGetAttributes(KVMeasurementColorRef color);

#ifdef __cplusplus
}
#endif

#include "KelvraDeviceKeys.h"
