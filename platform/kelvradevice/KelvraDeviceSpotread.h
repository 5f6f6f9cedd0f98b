#pragma once
/*
 * Real instruments behind the device library: a spectrophotometer driven by Argyll's `spotread`,
 * run as a child process of ours (its arguments as a list, never through a shell) in reflective
 * spot mode with spectra. While spotread reaches the instrument, the instrument is a device of the
 * centre: a handheld of the Vireo 3 family (name kKVDeviceIdentifierVireo3, attribute
 * kKVDeviceVireoDeviceTypeKey = kKVDeviceVireoDeviceTypeSpotread), with the serial number and the
 * product name (kKVDeviceAttributeProductName) spotread reports. It answers the commands the
 * controllers send:
 *
 * - "Calibrate" answers spotread's calibration prompt (the instrument is expected on its white
 *   reference, as the caller asked the user), or starts a calibration when none is asked for;
 *   "BeginCalibrate" comes when the calibration starts, "Calibrate" with its outcome
 *   (kKVDeviceErrorNotOnPlate when it fails: the instrument stays uncalibrated).
 * - "Measure" takes a reading (a key sent to spotread); "BeginMeasure" comes at once, "Measure"
 *   with one measurement: its spectrum resampled to 380 nm to 730 nm in 10 nm steps (reflectance
 *   factors 0..1), and the XYZ (0..100) and CIELAB (D50, 2-degree) spotread reported, all under
 *   the condition M0. A failed reading ends with kKVDeviceErrorMeasureAgain, one that needs a
 *   calibration first with kKVDeviceErrorNotCalibrated (the calibration status drops to 0), a
 *   communication failure with kKVDeviceErrorHardware.
 * - "SetMode" (kKVDeviceModeSpotReflectance only), "SetAttribute", "SetAttributes",
 *   "ClearCalibration" (which changes nothing: spotread decides when it needs calibrating) and
 *   "Enable"/"Disable" are answered at once.
 *
 * A reading taken with the instrument's own switch, or with KVSpotreadPressButton, arrives as
 * responses whose command carries kKVDeviceCommandArgSource = kKVDeviceCommandArgHardware.
 *
 * Nothing waits without end: spotread must reach the instrument within the start limit and answer
 * each reading or calibration within the answer limit; otherwise the program is ended, a waiting
 * command ends with kKVDeviceErrorTimedOut and the log says what spotread printed last. When the
 * program ends (by itself, killed or detached) the device leaves the centre and waiting commands
 * end with kKVDeviceErrorNotConnected. Every failure is written to the library's log
 * (KVLogWithLevel) with spotread's own last words.
 *
 * The program runs with ARGYLL_NOT_INTERACTIVE set, so that it reads its keys from its standard
 * input. Every function may be called from any thread; the device's callbacks run on the
 * library's worker thread like those of every device.
 */

#include "KelvraDevice.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Where a spotread instrument is. */
enum {
    kKVSpotreadStarting = 0, /* the program runs; the instrument has not answered yet */
    kKVSpotreadReady = 1,    /* the instrument is a device of the centre and waits for a command */
    kKVSpotreadBusy = 2,     /* a reading or a calibration is under way */
    kKVSpotreadEnded = 3     /* the program ended; the error says why (kKVDeviceErrorNone: detached) */
};

/* Returned by the functions below. */
enum {
    kKVSpotreadOk = 0,
    kKVSpotreadErrorUnknown = -1,    /* no spotread instrument with that id */
    kKVSpotreadErrorBadArgument = -2 /* a missing program name, a port below 1, a null pointer */
};

typedef struct KVSpotreadInfo {
    int state;          /* kKVSpotread... */
    int error;          /* why it ended: kKVDeviceErrorNoInstrument, ...ProgramMissing, ...TimedOut,
                           ...UnsupportedMode (no reflective spot readings), ...NotConnected
                           (the program ended by itself); kKVDeviceErrorNone otherwise */
    int port;           /* spotread's instrument port (its -c) */
    int calibrated;     /* 1 when the instrument is calibrated, 0 when it needs calibrating */
    char name[96];      /* the instrument's name as spotread reports it ("" until it does) */
    char serial[64];    /* its serial number ("" until spotread reports one) */
    char lastOutput[320]; /* the last lines spotread printed, for the user (newest last) */
} KVSpotreadInfo;

/* Starts `program` (a path, or a name looked up in PATH) for the instrument at `port` (1 for the
 * first one spotread lists) and returns the new instrument's id (> 0), or a negative code. A
 * program that cannot be started shows as kKVSpotreadEnded with kKVDeviceErrorProgramMissing. */
int KVSpotreadAttach(const char* program, int port);
/* Ends the program (it is asked to quit, and killed when it does not) and forgets the instrument:
 * its device leaves the centre. */
int KVSpotreadDetach(int instrument);
/* Ends and forgets every spotread instrument, and waits until their programs have ended. */
void KVSpotreadDetachAll(void);
/* Takes a reading as the instrument's switch does (only while it is ready). */
int KVSpotreadPressButton(int instrument);
/* The instruments, as KVSimulatorListInstruments lists the simulated ones: ended ones stay listed
 * until they are detached. */
int KVSpotreadListInstruments(int* ids, int capacity);
int KVSpotreadGetInstrumentInfo(int instrument, KVSpotreadInfo* info);
/* The limits (seconds) of instruments attached from now on: from the start to the instrument's
 * first prompt (30 unless set; a port that does not answer can keep spotread searching long), and
 * for each reading or calibration (20 unless set). Values not above 0 keep the current one. */
void KVSpotreadSetTimeLimits(double startSeconds, double answerSeconds);

#ifdef __cplusplus
}
#endif
