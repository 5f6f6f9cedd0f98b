#pragma once
/*
 * The simulated instruments behind the device library, for the host's simulator panel and for tests.
 * An attached instrument appears in the device centre after a USB-like enumeration delay and
 * answers commands on the library's worker thread with realistic delays (scaled by the time scale).
 *
 * Every function returns kKVSimOk (0) or a negative kKVSimError... code, except where said.
 * Instruments are named by the id that KVSimulatorAttach returns.
 */

#include "KelvraDevice.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    kKVSimOk = 0,
    kKVSimErrorUnknownInstrument = -1, /* no attached instrument with that id */
    kKVSimErrorBadArgument = -2,       /* family, variant, head or value out of range */
    kKVSimErrorOutOfGamut = -3,        /* no surface colour has that CIELAB value */
    kKVSimErrorNotSupported = -4       /* the instrument cannot do that (e.g. a head change) */
};

/* Instrument families (device names kKVDeviceIdentifierVireo3, ...Vireo, ...Pocketa). */
enum {
    kKVSimFamilyVireo3 = 0,
    kKVSimFamilyVireoGen2 = 1,
    kKVSimFamilyPocketa = 2
};

/* Variants. Vireo 3: standard, PLUS (standard head), PLUS M3 (PLUS with the M3 head on).
 * Vireo second generation: hardware revision D, revision E with a UV-cut filter. Pocketa: one. */
enum {
    kKVSimVireo3Standard = 0,
    kKVSimVireo3Plus = 1,
    kKVSimVireo3PlusM3 = 2,
    kKVSimVireoGen2RevisionD = 0,
    kKVSimVireoGen2RevisionEUVCut = 1,
    kKVSimPocketaStandard = 0
};

/* Measuring heads of the Vireo 3 PLUS. */
enum {
    kKVSimHeadStandard = 0,
    kKVSimHeadM3 = 1,
    kKVSimHeadAmbient = 2
};

/* Faults that strike while a command runs. */
enum {
    kKVSimFaultFail = 0,  /* the command ends with the given error code */
    kKVSimFaultVanish = 1 /* the instrument disappears; the command ends with kKVDeviceErrorNotConnected */
};

/* Multiplies every delay (1.0 realistic, 0 as fast as possible). The environment variable
 * KV_SIMULATOR_TIME_SCALE sets the starting value. */
void KVSimulatorSetTimeScale(double scale);
double KVSimulatorGetTimeScale(void);
/* Timed work not yet done (events and responses still to come); 0 when everything is delivered. */
int KVSimulatorPendingWork(void);
/* Library objects alive (for leak checks). */
long KVSimulatorLiveObjectCount(void);

/* Plugs in an instrument; returns its id (> 0) or an error. It appears in the centre (and observers
 * hear kKVDeviceEventAttached) after the enumeration delay. */
int KVSimulatorAttach(int family, int variant);
/* Unplugs it: observers hear kKVDeviceEventDetached; pending commands end with
 * kKVDeviceErrorNotConnected. */
int KVSimulatorDetach(int instrument);
/* Unplugs every instrument. */
void KVSimulatorDetachAll(void);
/* The instrument's device object (the caller owns the count), or null. */
KVDeviceRef KVSimulatorCopyDevice(int instrument);

/* The attached instruments: returns how many there are and writes up to capacity ids, oldest first. */
int KVSimulatorListInstruments(int* ids, int capacity);
typedef struct KVSimInstrumentInfo {
    int family;
    int variant;
    int head;     /* kKVSimHead... */
    bool onPlate;
    bool present; /* enumerated: listed by the device centre */
} KVSimInstrumentInfo;
int KVSimulatorGetInstrumentInfo(int instrument, KVSimInstrumentInfo* info);

/* Puts the instrument on its calibration plate (the white tile is under the aperture) or takes it off. */
int KVSimulatorSetOnPlate(int instrument, bool onPlate);
/* Chooses the sample under the aperture by its CIELAB colour (D50, 2-degree observer); the
 * instrument will read a smooth reflectance with that colour. */
int KVSimulatorSetSampleLab(int instrument, double L, double a, double b);
/* Chooses the sample by its reflectance factors (0..1.5), count samples from start nm in steps
 * of interval nm, covering at least 400 nm to 700 nm. */
int KVSimulatorSetSampleSpectrum(int instrument, const double* values, size_t count, double start,
                                 double interval);
/* Presses the instrument's button: on the plate with calibration on button press enabled
 * (kKVDeviceAttributeCalibratesOnButtonPress "true") it calibrates, otherwise it measures. The
 * responses carry kKVDeviceCommandArgSource = kKVDeviceCommandArgHardware. */
int KVSimulatorPressButton(int instrument);
/* Changes the head of a Vireo 3 PLUS: head sensor attribute, modes and illumination follow, and
 * the instrument needs calibrating again. */
int KVSimulatorChangeHead(int instrument, int head);
/* The next command named commandName (null: any command) that finishes ends with code. */
int KVSimulatorInjectError(int instrument, const char* commandName, int code);
/* Sets the instrument's launch error (attribute kKVDeviceLastLaunchErrorCode, a number); 0 clears it. */
int KVSimulatorSetLaunchError(int instrument, int code);
/* The next command named commandName (null: any) meets the fault midway, after its begin
 * response if it has one. code is the error code for kKVSimFaultFail (0 gives kKVDeviceErrorHardware). */
int KVSimulatorArmFault(int instrument, int fault, const char* commandName, int code);

/* Sets or removes device attributes directly, with a change event (kKVDeviceChangeAttributes). */
int KVSimulatorSetStringAttribute(int instrument, const char* key, const char* value);
int KVSimulatorSetNumberAttribute(int instrument, const char* key, double value);
int KVSimulatorRemoveAttribute(int instrument, const char* key);
/* Sets an entry of the "Features" dictionary (a number, 1 or 0). */
int KVSimulatorSetFeature(int instrument, const char* key, bool value);

#ifdef __cplusplus
}
#endif
