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
    kKVSimErrorNotSupported = -4,      /* the instrument cannot do that (e.g. a head change) */
    kKVSimErrorNoChart = -5            /* no chart was set up for the instrument */
};

/* Instrument families (device names kKVDeviceIdentifierVireo3, ...Vireo, ...Pocketa, ...Tabula,
 * ...Tabula3, ...Strator). The Tabula tables move a measuring head over a chart laid on them; the
 * Strator pulls a chart through itself. */
enum {
    kKVSimFamilyVireo3 = 0,
    kKVSimFamilyVireoGen2 = 1,
    kKVSimFamilyPocketa = 2,
    kKVSimFamilyTabula = 3,
    kKVSimFamilyTabula3 = 4,
    kKVSimFamilyStrator = 5
};

/* Variants. Vireo 3: standard, PLUS (standard head), PLUS M3 (PLUS with the M3 head on).
 * Vireo second generation: hardware revision D, revision E with a UV-cut filter. Pocketa: one. */
enum {
    kKVSimVireo3Standard = 0,
    kKVSimVireo3Plus = 1,
    kKVSimVireo3PlusM3 = 2,
    kKVSimVireoGen2RevisionD = 0,
    kKVSimVireoGen2RevisionEUVCut = 1,
    kKVSimPocketaStandard = 0,
    kKVSimTabulaVireoGen2 = 0, /* the Tabula carries a second-generation Vireo head */
    kKVSimTabula3Standard = 0,
    kKVSimTabula3Plus = 1,
    kKVSimStratorStandard = 0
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
    bool chartPlaced;   /* chart readers: a chart lies on the table or is in the reader */
    double headX, headY; /* tables: where the head is (mm) */
    double brightener;   /* the sample's optical brightener (KVSimulatorSetSampleBrightener) */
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
/* Gives the sample under the aperture an optical brightener (as in most office and many coated
 * papers): ultraviolet light makes it fluoresce blue. strength is the radiance factor the
 * fluorescence adds at its peak, 440 nm, when lit with the ultraviolet content of D50 (the M1
 * condition), from 0 (no brightener, the default) to 0.5; the band falls off steeply towards
 * 400 nm and slowly towards 520 nm. M0 readings (incandescent light) show 60 % of it, M2 and M3
 * readings (ultraviolet excluded) none. Choosing another sample (by Lab or spectrum) takes the
 * brightener away, so set it after the sample. */
int KVSimulatorSetSampleBrightener(int instrument, double strength);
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

/* Sets device attributes directly, with a change event (kKVDeviceChangeAttributes). */
int KVSimulatorSetStringAttribute(int instrument, const char* key, const char* value);
int KVSimulatorSetNumberAttribute(int instrument, const char* key, double value);
/* Sets an entry of the "Features" dictionary (a number, 1 or 0). */
int KVSimulatorSetFeature(int instrument, const char* key, bool value);

/* ---- Chart readers ----
 * A chart is rows x columns of patches (the last row may be shorter), row 0 at the top, column 0 at
 * the left; every patch starts as a mid grey. The Tabula tables answer "Measure" with the chart
 * arguments (kKVDeviceTabulaCmdArgChart...) by scanning the patches between the given corners,
 * one response per row (only the row kKVDeviceTabulaCmdArgChartRowToScan when it is given), and
 * any other "Measure" (such as a button press) with the spot under the head; each representation
 * carries the head's table position as "x" and "y" (mm, "%f"). "SetDevicePosition" moves the head
 * to "x"/"y"; "GetOption" with "key" TABULA_FirmwareVersion (Tabula) or VIREO3T_FirmwareVersion
 * (Tabula 3) answers the firmware version as decimal text in the response data.
 * The Strator reports the chart in its reader through kKVDeviceStratorAttributeIsChartInDevice
 * ("YES"/"NO"), sets the chart description attributes (kKVDeviceStratorAttributeChart...) with
 * "Prescan", and answers "Measure" with one response per row, each representation carrying the
 * row index as "Row". */

/* Sets up a new chart for the instrument (replacing one laid or fed: it is taken out first).
 * rows and columns 0..100 (rows 0 only for the Strator, columns at least 1); columnsInLastRow
 * 1..columns, or 0 for a full last row. */
int KVSimulatorSetChart(int instrument, int rows, int columns, int columnsInLastRow);
/* Colours one patch of the chart by CIELAB (D50, 2-degree) or by reflectance factors as
 * KVSimulatorSetSampleSpectrum takes them. */
int KVSimulatorSetChartPatchLab(int instrument, int row, int column, double L, double a, double b);
int KVSimulatorSetChartPatchSpectrum(int instrument, int row, int column, const double* values, size_t count,
                                     double start, double interval);
/* Tabula: lays the chart on the table with the centre of its top-left patch at x, y (mm; the
 * table is 0..300 x 0..230) and the patch centres rowPitch apart downwards (+y) and columnPitch
 * apart to the right (+x). */
int KVSimulatorLayChart(int instrument, double x, double y, double rowPitch, double columnPitch);
/* Strator: feeds the chart into the reader. */
int KVSimulatorFeedChart(int instrument);
/* Takes the chart off the table or pulls it out of the reader (it stays set up). */
int KVSimulatorRemoveChart(int instrument);
/* Tabula: moves the head to x, y, as the user does by hand before pressing the button. */
int KVSimulatorMoveHead(int instrument, double x, double y);
/* Tabula: the firmware version the table reports (0x105 is 1.05); 0 to 0xffff. */
int KVSimulatorSetFirmwareVersion(int instrument, int version);

#ifdef __cplusplus
}
#endif
