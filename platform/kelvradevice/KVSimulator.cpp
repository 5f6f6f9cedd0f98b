// The simulated instruments: their devices, their answers to commands, and the simulator interface.

#include "KelvraDeviceSimulator.h"
#include "KVLibrary.h"
#include "SpectralModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>

using kvlib::Library;

namespace kvsim {

namespace {

// Delays of a real instrument, in milliseconds (before the time scale).
constexpr double kAttachDelay = 400;
constexpr double kDetachDelay = 10;
constexpr double kEventDelay = 10;
constexpr double kBeginDelay = 60;
constexpr double kCalibrateDelay = 1500;
constexpr double kCalibrateBlackDelay = 900;
constexpr double kMeasureDelay = 700;
constexpr double kSetModeDelay = 150;
constexpr double kSetAttributeDelay = 40;
constexpr double kClearCalibrationDelay = 120;
constexpr double kLampRestoreDelay = 2500;
constexpr double kShortCommandDelay = 30;
constexpr double kAmbientLux = 480.0;
// Chart readers: the table's head crossing one row, moving to a position, the reader's prescan
// and pulling one row through, a firmware query.
constexpr double kTableRowDelay = 1800;
constexpr double kTableMoveDelay = 900;
constexpr double kPrescanDelay = 4000;
constexpr double kReaderRowDelay = 1200;
constexpr double kOptionDelay = 30;
constexpr int kMaxChartSide = 100;
// The Strator's barcode charts: patch size and margins in mm.
constexpr double kReaderPatchSize = 6.0;

struct Trap
{
    std::string command; // empty: any command
    int code;
    int fault; // -1: an injected error code, else kKVSimFault...
};

// How a chart scan runs: the rows to read, and for the table the corners it scans between.
struct Scan
{
    int firstRow = 0;
    int lastRow = -1;
    int rows = 0, columns = 0, columnsInLastRow = 0;
    double tlx = 0, tly = 0, blx = 0, bly = 0, brx = 0, bry = 0;
};

// A chart of patches, as set up for a chart reader (row-major; the last row may be shorter).
struct Chart
{
    int rows = 0;
    int columns = 0;
    int columnsInLastRow = 0;
    std::vector<Spectrum> patches; // rows * columns, the unused end of the last row included
    bool placed = false;           // on the table or in the reader
    double x = 0, y = 0, rowPitch = 0, columnPitch = 0;

    int columnsInRow(int row) const { return row == rows - 1 ? columnsInLastRow : columns; }
};

struct Instrument
{
    int id = 0;
    int family = 0;
    int variant = 0;
    int head = kKVSimHeadStandard;
    KVDeviceObject* device = nullptr; // counted
    bool attached = true;
    bool onPlate = false;
    Spectrum sample{};
    // The sample's optical brightener: the peak of its emission under D50's ultraviolet (0: none).
    double brightener = 0.0;
    std::deque<KVDeviceCommandObject*> queue; // owned
    KVDeviceCommandObject* current = nullptr; // owned
    uint64_t job = 0;
    std::vector<Trap> traps;
    // Chart readers.
    std::unique_ptr<Chart> chart;
    Scan scan; // the chart scan under way
    double headX = 0, headY = 0;
    int firmware = 0x107;

    ~Instrument()
    {
        for (auto* c : queue)
            kvlib::release(c);
        kvlib::release(current);
        kvlib::release(device);
    }
};

using InstrumentPtr = std::shared_ptr<Instrument>;

struct Simulator
{
    std::map<int, InstrumentPtr> instruments; // guarded by the library lock
    int nextId = 1;
};

Simulator& simulator()
{
    static Simulator* s = new Simulator; // never destroyed, like the library
    return *s;
}

// ---- Helpers (library lock held) ---------------------------------------------------------------

const char* identifierOf(int family)
{
    switch (family) {
    case kKVSimFamilyVireo3: return kKVDeviceIdentifierVireo3->chars;
    case kKVSimFamilyVireoGen2: return kKVDeviceIdentifierVireo->chars;
    case kKVSimFamilyTabula: return kKVDeviceIdentifierTabula->chars;
    case kKVSimFamilyTabula3: return kKVDeviceIdentifierTabula3->chars;
    case kKVSimFamilyStrator: return kKVDeviceIdentifierStrator->chars;
    default: return kKVDeviceIdentifierPocketa->chars;
    }
}

bool isTable(const Instrument& in)
{
    return in.family == kKVSimFamilyTabula || in.family == kKVSimFamilyTabula3;
}

bool isChartReader(const Instrument& in)
{
    return isTable(in) || in.family == kKVSimFamilyStrator;
}

std::string tableFirmwareKey(const Instrument& in)
{
    return in.family == kKVSimFamilyTabula3 ? "VIREO3T_FirmwareVersion" : "TABULA_FirmwareVersion";
}

std::string decimal(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

void setString(Instrument& in, const std::string& key, const std::string& value)
{
    in.device->setAttribute(key, kvlib::makeString(value));
}

std::string headSensorText(int head)
{
    switch (head) {
    case kKVSimHeadM3: return std::string(kKVDeviceVireoHeadM3->chars) + ";Attached";
    case kKVSimHeadAmbient: return std::string(kKVDeviceVireoDeviceAmientHead->chars) + ";Attached";
    default: return std::string(kKVDeviceVireoHeadStandard->chars) + ";Attached";
    }
}

void applyHead(Instrument& in)
{
    std::vector<std::string> modes = {kKVDeviceModeSpotReflectance->chars, kKVDeviceModeSpotReflectanceDual->chars,
                                      kKVDeviceModeScanningReflectance->chars,
                                      kKVDeviceModeScanningReflectanceDual->chars, kKVDeviceModeSpotEmission->chars};
    if (in.head == kKVSimHeadM3)
        modes.push_back(kKVDeviceModeSpotM3Reflectance->chars);
    if (in.head == kKVSimHeadAmbient)
        modes.push_back(kKVDeviceModeSpotAmbientLight->chars);
    in.device->setModes(modes);
    const std::string mode = kvlib::text(in.device->mode);
    if (std::find(modes.begin(), modes.end(), mode) == modes.end())
        in.device->setMode(kKVDeviceModeSpotReflectance->chars);
    setString(in, kKVDeviceVireoAttributeHeadSensorKey->chars, headSensorText(in.head));
    setString(in, kKVDeviceAttributeIllumination->chars,
              in.head == kKVSimHeadM3 ? kKVDeviceIlluminationM3->chars : kKVDeviceIlluminationM0->chars);
}

std::string sensorPosition(const Instrument& in)
{
    if (in.head == kKVSimHeadAmbient)
        return kKVDeviceSensorPositionAmbient->chars;
    return in.onPlate ? kKVDeviceSensorPositionWhiteTile->chars : kKVDeviceSensorPositionSubstrate->chars;
}

const KVDictionaryObject* features(const std::vector<std::pair<const char*, bool>>& values)
{
    std::vector<KVDictionaryObject::Entry> entries;
    for (const auto& v : values)
        entries.emplace_back(kvlib::makeString(v.first), new KVNumberObject(v.second ? 1 : 0, v.second ? 1.0 : 0.0, false));
    auto* d = new KVDictionaryObject(entries);
    for (const auto& e : entries) {
        kvlib::release(e.first);
        kvlib::release(e.second);
    }
    return d;
}

void setUpDevice(Instrument& in)
{
    KVDeviceObject& d = *in.device;
    d.softwareMeasurement = true;
    d.calibrationStatus = 0;
    const bool plus = in.variant != kKVSimVireo3Standard;
    switch (in.family) {
    case kKVSimFamilyVireo3:
        d.setMode(kKVDeviceModeSpotReflectance->chars);
        setString(in, kKVDeviceVireoDeviceTypeKey->chars,
                  plus ? kKVDeviceVireoDeviceTypeVireo3Plus->chars : kKVDeviceVireoDeviceTypeVireo3SA->chars);
        applyHead(in);
        setString(in, kKVDeviceHardwareRevision->chars, "F");
        setString(in, kKVDeviceAttributeCalibratesOnButtonPress->chars, kKVDeviceFalse->chars);
        setString(in, kKVDeviceVireoAttributeOnMeasurementSuccessNoLedIndication->chars, kKVDeviceFalse->chars);
        setString(in, kKVDeviceVireoAttributeRecognition->chars, kKVDeviceVireoRecognitionAdvanced->chars);
        setString(in, kKVDeviceVireoAttributeScanningDirection->chars, "1");
        setString(in, kKVDeviceVireoAttributeIndicatorLed->chars, kKVDeviceVireoIndicatorLedOff->chars);
        d.setAttribute(kKVDeviceAttributeFeatures->chars,
                       features({{kKVDeviceVireoFeatureHasUVCutFilter->chars, false},
                                 {kKVDeviceVireoFeatureHasZebraRulerSensor->chars, true},
                                 {kKVDeviceVireoFeatureHasIndicatorLed->chars, true},
                                 {kKVDeviceVireoFeatureHasAmbientLight->chars, plus},
                                 {kKVDeviceVireoFeatureHasLowResolution->chars, false},
                                 {kKVDeviceVireoFeatureHasUVLed->chars, true},
                                 {kKVDeviceVireoFeatureHasWavelengthLed->chars, plus}}));
        break;
    case kKVSimFamilyVireoGen2: {
        const bool uvCut = in.variant == kKVSimVireoGen2RevisionEUVCut;
        d.setModes({kKVDeviceModeSpotReflectance->chars, kKVDeviceModeScanningReflectance->chars,
                    kKVDeviceModeSpotEmission->chars, kKVDeviceModeSpotAmbientLight->chars});
        d.setMode(kKVDeviceModeSpotReflectance->chars);
        setString(in, kKVDeviceHardwareRevision->chars, uvCut ? "E" : "D");
        setString(in, kKVDeviceAttributeIlluminationMode->chars, uvCut ? "0" : "1");
        setString(in, kKVDeviceAttributeCalibratesOnButtonPress->chars, kKVDeviceFalse->chars);
        setString(in, kKVDeviceVireoAttributeOnMeasurementSuccessNoLedIndication->chars, kKVDeviceFalse->chars);
        setString(in, kKVDeviceVireoAttributeRecognition->chars, kKVDeviceVireoRecognitionAdvanced->chars);
        setString(in, kKVDeviceVireoAttributeScanningDirection->chars, "1");
        d.setAttribute(kKVDeviceAttributeFeatures->chars,
                       features({{kKVDeviceVireoFeatureHasUVCutFilter->chars, uvCut},
                                 {kKVDeviceVireoFeatureHasZebraRulerSensor->chars, false},
                                 {kKVDeviceVireoFeatureHasIndicatorLed->chars, uvCut},
                                 {kKVDeviceVireoFeatureHasAmbientLight->chars, true},
                                 {kKVDeviceVireoFeatureHasLowResolution->chars, false},
                                 {kKVDeviceVireoFeatureHasUVLed->chars, false},
                                 {kKVDeviceVireoFeatureHasWavelengthLed->chars, false}}));
        break;
    }
    case kKVSimFamilyTabula:
    case kKVSimFamilyTabula3: {
        const bool second = in.family == kKVSimFamilyTabula;
        d.setModes({kKVDeviceModeScanningReflectance->chars, kKVDeviceModeSpotReflectance->chars,
                    kKVDeviceModeSpotReflectanceDual->chars});
        d.setMode(kKVDeviceModeScanningReflectance->chars);
        if (second) {
            setString(in, kKVDeviceHardwareRevision->chars, "D");
            setString(in, kKVDeviceAttributeIlluminationMode->chars, "1");
            setString(in, kKVDeviceTabulaAttributeEnableElectrostaticFoil->chars, "no");
            setString(in, kKVDeviceTabulaAttributeEnableElectrostaticFoilButton->chars, "no");
        } else {
            setString(in, kKVDeviceVireoDeviceTypeKey->chars, in.variant == kKVSimTabula3Plus
                                                                  ? kKVDeviceVireoDeviceTypeVireo3Plus->chars
                                                                  : kKVDeviceVireoDeviceTypeVireo3SA->chars);
            setString(in, kKVDeviceHardwareRevision->chars, "F");
            setString(in, kKVDeviceAttributeIllumination->chars, kKVDeviceIlluminationM0->chars);
            setString(in, "VIREO3T_EnableElectrostaticFoil", kKVDeviceFalse->chars);
            setString(in, "VIREO3T_EnableElectrostaticFoilButton", kKVDeviceFalse->chars);
        }
        setString(in, kKVDeviceAttributeCalibratesOnButtonPress->chars, kKVDeviceFalse->chars);
        in.headX = 283.3;
        in.headY = 137.2;
        break;
    }
    case kKVSimFamilyStrator:
        d.setModes({kKVDeviceModeScanningReflectance->chars});
        d.setMode(kKVDeviceModeScanningReflectance->chars);
        d.calibrationStatus = 1; // the reader calibrates itself on its built-in tile
        setString(in, kKVDeviceHardwareRevision->chars, "C");
        setString(in, kKVDeviceStratorAttributeIsChartInDevice->chars, "NO");
        break;
    default:
        d.setModes({kKVDeviceModeScanningReflectance->chars, kKVDeviceModeSpotReflectance->chars});
        d.setMode(kKVDeviceModeScanningReflectance->chars);
        setString(in, kKVDeviceHardwareRevision->chars, "B");
        setString(in, kKVDeviceAttributeAutoCalibratesOnButtonPress->chars, kKVDeviceFalse->chars);
        break;
    }
    d.setAttribute(kKVDeviceLastLaunchErrorCode->chars, new KVNumberObject(0, 0.0, false));
    setString(in, kKVDeviceAttributeSensorPosition->chars, sensorPosition(in));
    setString(in, kKVDeviceAttributeIsBlackCalibrated->chars, kKVDeviceFalse->chars);
    setString(in, kKVDeviceAttributeCalibrationMatrixToken->chars, "CMT-" + kvlib::text(d.serialNumber));
}

// Announces the device's unsent changes (worker thread, lock not held).
void flushChanges(KVDeviceObject* device)
{
    {
        Library::Lock lock(Library::instance().mutex);
        if (!device->present || !device->unsentChanges)
            return;
        device->unsentChanges = 0;
    }
    Library::instance().deliverDeviceEvent(device, kKVDeviceEventChanged);
}

void scheduleFlush(KVDeviceObject* device)
{
    kvlib::retain(device);
    Library::instance().schedule(kEventDelay, [device] {
        flushChanges(device);
        kvlib::release(device);
    });
}

const KVDeviceCommandResponseObject* makeResponse(const KVDeviceCommandObject* command, int code,
                                                  const std::string& renamed = std::string(),
                                                  const KVMeasurementSetObject* set = nullptr,
                                                  const std::string& data = std::string())
{
    auto* r = new KVDeviceCommandResponseObject;
    KVDeviceCommandObject* copy = command->copy();
    if (!renamed.empty()) {
        kvlib::release(copy->name);
        copy->name = kvlib::makeString(renamed);
    }
    r->command = copy;
    r->code = code;
    r->measurements = set; // takes the caller's count
    if (!data.empty())
        r->data = new KVDataObject(std::vector<uint8_t>(data.begin(), data.end()));
    r->fromHardware = command->argumentText(kKVDeviceCommandArgSource->chars) == kKVDeviceCommandArgHardware->chars;
    return r;
}

void deliver(KVDeviceObject* device, const KVDeviceCommandResponseObject* response)
{
    Library::instance().deliverResponse(device, response);
    kvlib::release(response);
}

// ---- Measurements ------------------------------------------------------------------------

// Attributes a chart reader adds to every representation (head position, row).
using ExtraAttributes = std::vector<std::pair<std::string, std::string>>;

const KVDictionaryObject* colorAttributes(const char* illumination, bool colorimetric, const ExtraAttributes& extra)
{
    std::vector<KVDictionaryObject::Entry> entries;
    for (const auto& e : extra)
        entries.emplace_back(kvlib::makeString(e.first), kvlib::makeString(e.second));
    if (illumination)
        entries.emplace_back(kvlib::makeString(kKVDeviceAttributeIllumination->chars), kvlib::makeString(illumination));
    if (colorimetric) {
        entries.emplace_back(kvlib::makeString(kKVDeviceColorAttributeIlluminant->chars), kvlib::makeString("D50"));
        entries.emplace_back(kvlib::makeString(kKVDeviceColorAttributeObserver->chars), kvlib::makeString("2"));
    }
    auto* d = new KVDictionaryObject(entries);
    for (const auto& e : entries) {
        kvlib::release(e.first);
        kvlib::release(e.second);
    }
    return d;
}

const KVObjectBase* makeColor(const char* space, std::vector<double> values, bool spectral,
                              const char* illumination, const ExtraAttributes& extra = {})
{
    auto* c = new KVMeasurementColorObject;
    c->colorSpace = kvlib::makeString(space);
    c->values = std::move(values);
    if (spectral) {
        c->start = kStartWavelength;
        c->end = kEndWavelength;
        c->interval = kInterval;
    }
    c->attributes = colorAttributes(illumination, !spectral, extra);
    return c;
}

std::vector<double> yxy(const Tristimulus& t)
{
    const double sum = t.X + t.Y + t.Z;
    const Tristimulus w = whitePoint();
    const double ws = w.X + w.Y + w.Z;
    const double x = sum > 0 ? t.X / sum : w.X / ws;
    const double y = sum > 0 ? t.Y / sum : w.Y / ws;
    return {y, x, t.Y}; // in the order of the name "yxY"
}

// One measurement of a reflectance (a light source in the emission modes), in the instrument's
// current mode. A sample with an optical brightener (`brightener` > 0) reads higher in the blue
// under the conditions whose light holds ultraviolet.
const KVMeasurementObject* measureOne(const Instrument& in, const Spectrum& reflectance, const ExtraAttributes& extra,
                                      double brightener = 0.0)
{
    const std::string mode = kvlib::text(in.device->mode);
    std::vector<const KVObjectBase*> colors;
    const char* modeText = kKVDeviceMeasurementModeReflective->chars;

    if (mode == kKVDeviceModeSpotEmission->chars || mode == kKVDeviceModeSpotAmbientLight->chars) {
        // The light of a D50 source (seen through the sample for emission), absolute units.
        const bool ambient = mode == kKVDeviceModeSpotAmbientLight->chars;
        modeText = ambient ? kKVDeviceMeasurementModeAmbient->chars : kKVDeviceMeasurementModeEmissive->chars;
        Spectrum flat{};
        flat.fill(1.0);
        const Spectrum& seen = ambient ? flat : reflectance;
        const Tristimulus t = spectrumToXYZ(seen);
        std::vector<double> radiance(kSampleCount);
        const Tristimulus w = whitePoint();
        for (int s = 0; s < kSampleCount; ++s)
            radiance[size_t(s)] = seen[size_t(s)] * w.Y / 100.0;
        colors.push_back(makeColor(kKVDeviceColorSpaceSpectral->chars, radiance, true, nullptr));
        colors.push_back(makeColor(kKVDeviceColorSpaceXYZ->chars, {t.X, t.Y, t.Z}, false, nullptr));
        colors.push_back(makeColor(kKVDeviceColorSpaceYxy->chars, yxy(t), false, nullptr));
        if (ambient)
            colors.push_back(makeColor(kKVDeviceColorSpaceLux->chars, {kAmbientLux}, false, nullptr));
    } else {
        std::vector<const char*> conditions;
        if (in.family == kKVSimFamilyVireo3 || in.family == kKVSimFamilyTabula3) {
            // The M3 head has a polarising filter in its light path: it measures M3 only,
            // whichever reflectance mode is chosen.
            if (in.head == kKVSimHeadM3)
                conditions = {kKVDeviceIlluminationM3->chars};
            else
                conditions = {kKVDeviceIlluminationM0->chars, kKVDeviceIlluminationM1->chars, kKVDeviceIlluminationM2->chars};
        } else if (in.family == kKVSimFamilyVireoGen2 && in.variant == kKVSimVireoGen2RevisionEUVCut) {
            conditions = {kKVDeviceIlluminationM2->chars};
        } else {
            conditions = {kKVDeviceIlluminationM0->chars};
        }
        // Samples without optical brighteners read alike under every condition; a brightener
        // adds its fluorescence as far as the condition's light excites it.
        const Spectrum emission = brightenerEmission(brightener);
        std::vector<Spectrum> seen;
        std::vector<Tristimulus> t;
        for (const char* c : conditions) {
            Spectrum r = reflectance;
            const double excitation = brightenerExcitation(c);
            for (int s = 0; s < kSampleCount; ++s)
                r[size_t(s)] += excitation * emission[size_t(s)];
            seen.push_back(r);
            t.push_back(spectrumToXYZ(r));
        }
        for (size_t i = 0; i < conditions.size(); ++i)
            colors.push_back(makeColor(kKVDeviceColorSpaceSpectral->chars, std::vector<double>(seen[i].begin(), seen[i].end()),
                                       true, conditions[i], extra));
        for (size_t i = 0; i < conditions.size(); ++i) {
            const Lab lab = xyzToLab(t[i]);
            colors.push_back(makeColor(kKVDeviceColorSpaceLab->chars, {lab.L, lab.a, lab.b}, false, conditions[i], extra));
        }
        for (size_t i = 0; i < conditions.size(); ++i)
            colors.push_back(makeColor(kKVDeviceColorSpaceXYZ->chars, {t[i].X, t[i].Y, t[i].Z}, false, conditions[i], extra));
        for (size_t i = 0; i < conditions.size(); ++i)
            colors.push_back(makeColor(kKVDeviceColorSpaceYxy->chars, yxy(t[i]), false, conditions[i], extra));
    }

    auto* m = new KVMeasurementObject;
    m->mode = kvlib::makeString(modeText);
    m->colors = new KVArrayObject(colors);
    for (const KVObjectBase* c : colors)
        kvlib::release(c);
    return m;
}

const KVMeasurementSetObject* makeSet(const std::vector<const KVMeasurementObject*>& measurements)
{
    auto* set = new KVMeasurementSetObject(measurements);
    for (const KVMeasurementObject* m : measurements)
        kvlib::release(m);
    return set;
}

// What lies on the table at x, y: the nearest patch of a laid chart, or the table itself.
Spectrum tableSpot(const Instrument& in, double x, double y)
{
    const Chart* chart = in.chart.get();
    if (chart && chart->placed && chart->rows > 0) {
        const double fr = (y - chart->y) / chart->rowPitch;
        const double fc = (x - chart->x) / chart->columnPitch;
        const long row = std::lround(fr);
        const long column = std::lround(fc);
        // The aperture sees a patch within 40 % of the pitch of its centre.
        if (std::fabs(fr - row) <= 0.4 && std::fabs(fc - column) <= 0.4 && row >= 0 && row < chart->rows
            && column >= 0 && column < chart->columnsInRow(int(row)))
            return chart->patches[size_t(row * chart->columns + column)];
    }
    return in.sample;
}

ExtraAttributes position(double x, double y)
{
    return {{"x", decimal(x)}, {"y", decimal(y)}};
}

// The measurement of what lies under the aperture, in the instrument's current mode.
const KVMeasurementSetObject* measure(const Instrument& in)
{
    if (isTable(in))
        return makeSet({measureOne(in, tableSpot(in, in.headX, in.headY), position(in.headX, in.headY))});
    if (in.onPlate)
        return makeSet({measureOne(in, whiteTileReflectance(), {})});
    return makeSet({measureOne(in, in.sample, {}, in.brightener)});
}


// A table's scan from the command's chart arguments; false when they make no chart.
bool tableScan(const KVDeviceCommandObject& c, Scan& scan)
{
    auto number = [&c](const KVStringRef key) { return std::atof(c.argumentText(key->chars).c_str()); };
    auto whole = [&c](const KVStringRef key) { return std::atoi(c.argumentText(key->chars).c_str()); };
    scan.rows = whole(kKVDeviceTabulaCmdArgChartNumberOfRows);
    scan.columns = whole(kKVDeviceTabulaCmdArgChartNumberOfColumns);
    scan.columnsInLastRow = whole(kKVDeviceTabulaCmdArgChartNumberOfColumnsInLastRow);
    if (scan.columnsInLastRow <= 0)
        scan.columnsInLastRow = scan.columns;
    scan.tlx = number(kKVDeviceTabulaCmdArgChartTopLeftX);
    scan.tly = number(kKVDeviceTabulaCmdArgChartTopLeftY);
    scan.blx = number(kKVDeviceTabulaCmdArgChartBotLeftX);
    scan.bly = number(kKVDeviceTabulaCmdArgChartBotLeftY);
    scan.brx = number(kKVDeviceTabulaCmdArgChartBotRightX);
    scan.bry = number(kKVDeviceTabulaCmdArgChartBotRightY);
    if (scan.rows < 1 || scan.rows > kMaxChartSide || scan.columns < 1 || scan.columns > kMaxChartSide
        || scan.columnsInLastRow > scan.columns)
        return false;
    for (double v : {scan.tlx, scan.tly, scan.blx, scan.bly, scan.brx, scan.bry})
        if (!std::isfinite(v))
            return false;
    scan.firstRow = 0;
    scan.lastRow = scan.rows - 1;
    if (c.argument(kKVDeviceTabulaCmdArgChartRowToScan->chars)) {
        const int row = whole(kKVDeviceTabulaCmdArgChartRowToScan);
        if (row < 0 || row >= scan.rows)
            return false;
        scan.firstRow = scan.lastRow = row;
    }
    return true;
}

// One row of a scan: a table reads the patches between the corners, the reader the chart's row.
const KVMeasurementSetObject* measureRow(const Instrument& in, const Scan& scan, int row)
{
    std::vector<const KVMeasurementObject*> measurements;
    if (isTable(in)) {
        const int columns = row == scan.rows - 1 ? scan.columnsInLastRow : scan.columns;
        const double t = scan.rows > 1 ? double(row) / (scan.rows - 1) : 0.0;
        for (int column = 0; column < columns; ++column) {
            const double u = scan.columns > 1 ? double(column) / (scan.columns - 1) : 0.0;
            const double x = scan.tlx + t * (scan.blx - scan.tlx) + u * (scan.brx - scan.blx);
            const double y = scan.tly + t * (scan.bly - scan.tly) + u * (scan.bry - scan.bly);
            measurements.push_back(measureOne(in, tableSpot(in, x, y), position(x, y)));
        }
    } else {
        const Chart& chart = *in.chart;
        const ExtraAttributes extra = {{"Row", std::to_string(row)}};
        for (int column = 0; column < chart.columnsInRow(row); ++column)
            measurements.push_back(measureOne(in, chart.patches[size_t(row * chart.columns + column)], extra));
    }
    return makeSet(measurements);
}

// ---- Commands ----------------------------------------------------------------------------

void startNext(const InstrumentPtr& in); // lock held

// Takes the first trap that matches the command, if any (lock held).
bool takeTrap(Instrument& in, const std::string& name, Trap& out)
{
    for (auto it = in.traps.begin(); it != in.traps.end(); ++it) {
        if (it->command.empty() || it->command == name) {
            out = *it;
            in.traps.erase(it);
            return true;
        }
    }
    return false;
}

// Unplugs the instrument now: the device leaves the centre and every waiting command fails
// (worker thread, lock not held).
void vanish(const InstrumentPtr& in)
{
    std::vector<KVDeviceCommandObject*> failed;
    {
        Library::Lock lock(Library::instance().mutex);
        in->attached = false;
        simulator().instruments.erase(in->id);
        ++in->job;
        if (in->current)
            failed.push_back(in->current);
        in->current = nullptr;
        failed.insert(failed.end(), in->queue.begin(), in->queue.end());
        in->queue.clear();
    }
    Library::instance().detachDevice(in->device);
    for (KVDeviceCommandObject* c : failed) {
        deliver(in->device, makeResponse(c, kKVDeviceErrorNotConnected));
        kvlib::release(c);
    }
}

// The Strator's prescan: the chart description attributes (lock held).
void describeChart(Instrument& in)
{
    const Chart& chart = *in.chart;
    auto set = [&in](const KVStringRef key, double value) {
        in.device->setAttribute(key->chars, new KVNumberObject(long(value), value, value != std::floor(value)));
    };
    const double margin = 10.0;
    set(kKVDeviceStratorAttributeChartNumberOfRows, chart.rows);
    set(kKVDeviceStratorAttributeChartNumberOfColumns, chart.columns);
    set(kKVDeviceStratorAttributeChartWidth, chart.columns * kReaderPatchSize + 2 * margin);
    set(kKVDeviceStratorAttributeChartLargeBarWidth, chart.columns * kReaderPatchSize);
    set(kKVDeviceStratorAttributeChartLargeBarHeight, 4.0);
    set(kKVDeviceStratorAttributeChartDistanceToLargeBar, 5.5);
    set(kKVDeviceStratorAttributeChartDistanceToFirstLineY, 15.0);
    set(kKVDeviceStratorAttributeChartMarkerDistance, 2.5);
    set(kKVDeviceStratorAttributeChartPatchWidth, kReaderPatchSize);
    set(kKVDeviceStratorAttributeChartPatchHeight, kReaderPatchSize);
    set(kKVDeviceStratorAttributeChartDistanceToFirstField, margin);
}

// Ends the current command after its last answer and starts the next one (lock held).
void endCommand(const InstrumentPtr& in, uint64_t job)
{
    if (in->job != job)
        return;
    kvlib::release(in->current);
    in->current = nullptr;
    startNext(in);
}

// Reads one row of a chart scan and answers it; row -1 starts the scan (worker thread, lock not held).
void scanRow(const InstrumentPtr& in, uint64_t job, int row)
{
    Library& lib = Library::instance();
    const KVDeviceCommandResponseObject* response = nullptr;
    bool more = false;
    {
        Library::Lock lock(lib.mutex);
        if (!in->attached || in->job != job || !in->current)
            return;
        KVDeviceCommandObject* c = in->current;
        int code = kKVDeviceErrorNone;
        if (row < 0) {
            Scan scan;
            if (in->device->calibrationStatus != 1)
                code = kKVDeviceErrorNotCalibrated;
            else if (isTable(*in) && !tableScan(*c, scan))
                code = kKVDeviceErrorBadArgument;
            else if (!isTable(*in) && (!in->chart || !in->chart->placed))
                code = kKVDeviceErrorNoChart;
            else if (!isTable(*in) && in->chart->rows < 1)
                code = kKVDeviceErrorBadArgument;
            if (!isTable(*in) && code == kKVDeviceErrorNone) {
                scan.rows = in->chart->rows;
                scan.lastRow = scan.rows - 1;
            }
            in->scan = scan;
            row = scan.firstRow;
        }
        Trap trap{};
        if (code == kKVDeviceErrorNone && takeTrap(*in, kKVDeviceCommandMeasure->chars, trap)) {
            if (trap.fault == kKVSimFaultVanish) {
                lock.unlock();
                vanish(in);
                return;
            }
            code = trap.code;
        }
        if (code != kKVDeviceErrorNone) {
            response = makeResponse(c, code);
        } else {
            response = makeResponse(c, code, std::string(), measureRow(*in, in->scan, row));
            more = row < in->scan.lastRow;
        }
    }
    deliver(in->device, response);
    Library::Lock lock(lib.mutex);
    if (in->job != job)
        return;
    if (more) {
        InstrumentPtr keep = in;
        const double delay = isTable(*in) ? kTableRowDelay : kReaderRowDelay;
        lib.scheduleLocked(delay, [keep, job, row] { scanRow(keep, job, row + 1); });
    } else {
        endCommand(in, job);
    }
}

// Runs the work of the current command and answers it (worker thread, lock not held).
void finish(const InstrumentPtr& in, uint64_t job)
{
    Library& lib = Library::instance();
    const KVDeviceCommandResponseObject* response = nullptr;
    {
        Library::Lock lock(lib.mutex);
        if (!in->attached || in->job != job || !in->current)
            return;
        KVDeviceCommandObject* c = in->current;
        const std::string name = kvlib::text(c->name);
        Trap trap{};
        if (takeTrap(*in, name, trap)) {
            if (trap.fault == kKVSimFaultVanish) {
                lock.unlock();
                vanish(in);
                return;
            }
            response = makeResponse(c, trap.code);
        } else {
            KVDeviceObject& d = *in->device;
            int code = kKVDeviceErrorNone;
            const KVMeasurementSetObject* set = nullptr;
            std::string data;
            if (name == kKVDeviceCommandCalibrate->chars) {
                // Chart readers calibrate on a white tile of their own.
                if (!in->onPlate && in->head != kKVSimHeadAmbient && !isChartReader(*in))
                    code = kKVDeviceErrorNotOnPlate;
                else
                    d.setCalibrationStatus(1);
            } else if (name == kKVDeviceVireoCommandCalibrateBlack->chars) {
                setString(*in, kKVDeviceAttributeIsBlackCalibrated->chars, kKVDeviceTrue->chars);
            } else if (name == kKVDeviceCommandMeasure->chars) {
                const std::string mode = kvlib::text(d.mode);
                const bool light = mode == kKVDeviceModeSpotEmission->chars || mode == kKVDeviceModeSpotAmbientLight->chars;
                if (!light && d.calibrationStatus != 1)
                    code = kKVDeviceErrorNotCalibrated;
                else
                    set = measure(*in);
            } else if (name == kKVDeviceCommandSetMode->chars) {
                const KVStringObject* mode = c->argument(kKVDeviceCommandArgMode->chars);
                bool known = false;
                if (mode)
                    for (const KVObjectBase* m : d.modes->items)
                        known = known || kvlib::equal(m, mode);
                if (!mode)
                    code = kKVDeviceErrorBadArgument;
                else if (!known)
                    code = kKVDeviceErrorUnsupportedMode;
                else
                    d.setMode(mode->text());
            } else if (name == kKVDeviceCommandSetAttribute->chars) {
                const KVStringObject* key = c->argument(kKVDeviceCommandArgKey->chars);
                const KVStringObject* value = c->argument(kKVDeviceCommandArgValue->chars);
                if (!key || !value || key->length == 0) {
                    code = kKVDeviceErrorBadArgument;
                } else if (key->is(kKVDeviceAttributeReset->chars)) {
                    d.setCalibrationStatus(0);
                    setString(*in, kKVDeviceAttributeIsBlackCalibrated->chars, kKVDeviceFalse->chars);
                } else {
                    setString(*in, key->text(), value->text());
                }
            } else if (name == kKVDeviceCommandSetAttributes->chars) {
                for (const auto& a : c->arguments)
                    if (!a.first->is(kKVDeviceCommandArgSource->chars))
                        setString(*in, a.first->text(), a.second->text());
            } else if (name == kKVDeviceCommandClearCalibration->chars) {
                d.setCalibrationStatus(0);
                setString(*in, kKVDeviceAttributeIsBlackCalibrated->chars, kKVDeviceFalse->chars);
            } else if (name == kKVDeviceCommandEnable->chars || name == kKVDeviceCommandDisable->chars) {
                d.setState(d.connected, d.available, name == kKVDeviceCommandEnable->chars);
            } else if (name == kKVDeviceCommandLampRestore->chars) {
                // The lamp is measured again; nothing visible changes.
            } else if (name == kKVDeviceTabulaCommandSetDevicePosition->chars && isTable(*in)) {
                const double x = std::atof(c->argumentText("x").c_str());
                const double y = std::atof(c->argumentText("y").c_str());
                if (!c->argument("x") || !c->argument("y") || !std::isfinite(x) || !std::isfinite(y))
                    code = kKVDeviceErrorBadArgument;
                else {
                    in->headX = x;
                    in->headY = y;
                }
            } else if (name == "GetOption" && isTable(*in)) {
                if (c->argumentText(kKVDeviceCommandArgKey->chars) == tableFirmwareKey(*in))
                    data = std::to_string(in->firmware);
                else
                    code = kKVDeviceErrorBadArgument;
            } else if (name == kKVDeviceStratorCommandPrescan->chars && in->family == kKVSimFamilyStrator) {
                if (!in->chart || !in->chart->placed)
                    code = kKVDeviceErrorNoChart;
                else
                    describeChart(*in);
            } else {
                code = kKVDeviceErrorUnknownCommand;
            }
            response = makeResponse(c, code, std::string(), set, data);
        }
    }
    // State changes are announced before the answer, so that the answer finds them in place.
    flushChanges(in->device);
    deliver(in->device, response);
    Library::Lock lock(lib.mutex);
    endCommand(in, job);
}

void begin(const InstrumentPtr& in, uint64_t job, const std::string& beginName)
{
    const KVDeviceCommandResponseObject* response = nullptr;
    {
        Library::Lock lock(Library::instance().mutex);
        if (!in->attached || in->job != job || !in->current)
            return;
        response = makeResponse(in->current, kKVDeviceErrorNone, beginName);
    }
    deliver(in->device, response);
}

void startNext(const InstrumentPtr& in)
{
    if (in->current || in->queue.empty() || !in->attached)
        return;
    in->current = in->queue.front();
    in->queue.pop_front();
    const uint64_t job = ++in->job;
    const std::string name = kvlib::text(in->current->name);
    Library& lib = Library::instance();

    double work = kShortCommandDelay;
    std::string beginName;
    if (name == kKVDeviceCommandCalibrate->chars) {
        beginName = kKVDeviceCommandBeginCalibrate->chars;
        work = kCalibrateDelay;
    } else if (name == kKVDeviceVireoCommandCalibrateBlack->chars) {
        beginName = kKVDeviceCommandBeginCalibrate->chars;
        work = kCalibrateBlackDelay;
    } else if (name == kKVDeviceCommandMeasure->chars) {
        beginName = kKVDeviceCommandBeginMeasure->chars;
        work = kMeasureDelay;
    } else if (name == kKVDeviceCommandSetMode->chars) {
        work = kSetModeDelay;
    } else if (name == kKVDeviceCommandSetAttribute->chars || name == kKVDeviceCommandSetAttributes->chars) {
        work = kSetAttributeDelay;
    } else if (name == kKVDeviceCommandClearCalibration->chars) {
        work = kClearCalibrationDelay;
    } else if (name == kKVDeviceCommandLampRestore->chars) {
        work = kLampRestoreDelay;
    } else if (name == kKVDeviceTabulaCommandSetDevicePosition->chars) {
        work = kTableMoveDelay;
    } else if (name == kKVDeviceStratorCommandPrescan->chars) {
        work = kPrescanDelay;
    } else if (name == "GetOption") {
        work = kOptionDelay;
    }
    InstrumentPtr keep = in;
    // A chart scan answers row by row.
    const bool scan = name == kKVDeviceCommandMeasure->chars
                      && (in->family == kKVSimFamilyStrator
                          || (isTable(*in) && in->current->argument(kKVDeviceTabulaCmdArgChartNumberOfRows->chars)));
    if (scan) {
        const double row = isTable(*in) ? kTableRowDelay : kReaderRowDelay;
        lib.scheduleLocked(kBeginDelay, [keep, job, beginName] { begin(keep, job, beginName); });
        lib.scheduleLocked(kBeginDelay + row, [keep, job] { scanRow(keep, job, -1); });
        return;
    }
    if (!beginName.empty()) {
        lib.scheduleLocked(kBeginDelay, [keep, job, beginName] { begin(keep, job, beginName); });
        lib.scheduleLocked(kBeginDelay + work, [keep, job] { finish(keep, job); });
    } else {
        lib.scheduleLocked(work, [keep, job] { finish(keep, job); });
    }
}

void cancelMeasure(const InstrumentPtr& in, KVDeviceCommandObject* cancel)
{
    const KVDeviceCommandResponseObject* cancelled = nullptr;
    {
        Library::Lock lock(Library::instance().mutex);
        if (in->attached && in->current && in->current->name->is(kKVDeviceCommandMeasure->chars)) {
            cancelled = makeResponse(in->current, kKVDeviceErrorCancelled);
            kvlib::release(in->current);
            in->current = nullptr;
            ++in->job;
            startNext(in);
        }
    }
    if (cancelled)
        deliver(in->device, cancelled);
    deliver(in->device, makeResponse(cancel, kKVDeviceErrorNone));
    kvlib::release(cancel);
}

InstrumentPtr find(int id) // lock held
{
    auto& all = simulator().instruments;
    auto it = all.find(id);
    return it == all.end() ? nullptr : it->second;
}

} // namespace

void submitCommand(const KVDeviceObject* device, KVDeviceCommandObject* command)
{
    Library& lib = Library::instance();
    KVDeviceObject* d = const_cast<KVDeviceObject*>(device);
    InstrumentPtr in;
    {
        Library::Lock lock(lib.mutex);
        in = find(device->instrument);
        if (in && in->attached && d->present && !command->name->is(kKVDeviceCommandCancelMeasure->chars)) {
            in->queue.push_back(command);
            startNext(in);
            return;
        }
        if (in && !(in->attached && d->present))
            in = nullptr;
    }
    kvlib::retain(d);
    if (in) {
        lib.schedule(kShortCommandDelay, [in, command, d] {
            cancelMeasure(in, command);
            kvlib::release(d);
        });
    } else {
        lib.schedule(kShortCommandDelay, [command, d] {
            deliver(d, makeResponse(command, kKVDeviceErrorNotConnected));
            kvlib::release(command);
            kvlib::release(d);
        });
    }
}

} // namespace kvsim

using namespace kvsim;

namespace {

// Runs change on the instrument under the lock and announces the device's changes.
template <typename F>
int withInstrument(int id, F change)
{
    Library& lib = Library::instance();
    KVDeviceObject* device = nullptr;
    int result = kKVSimOk;
    {
        Library::Lock lock(lib.mutex);
        InstrumentPtr in = find(id);
        if (!in)
            return kKVSimErrorUnknownInstrument;
        result = change(*in);
        device = in->device;
        kvlib::retain(device);
    }
    scheduleFlush(device);
    kvlib::release(device);
    return result;
}

} // namespace

extern "C" {

void KVSimulatorSetTimeScale(double scale)
{
    if (std::isfinite(scale) && scale >= 0.0)
        Library::instance().setTimeScale(scale);
}

double KVSimulatorGetTimeScale(void)
{
    return Library::instance().timeScale();
}

int KVSimulatorPendingWork(void)
{
    return Library::instance().pendingTasks();
}

long KVSimulatorLiveObjectCount(void)
{
    return kvlib::liveObjectCount();
}

int KVSimulatorAttach(int family, int variant)
{
    const int variants = family == kKVSimFamilyVireo3 ? 3
                         : family == kKVSimFamilyVireoGen2 || family == kKVSimFamilyTabula3 ? 2
                                                                                          : 1;
    if (family < kKVSimFamilyVireo3 || family > kKVSimFamilyStrator || variant < 0 || variant >= variants)
        return kKVSimErrorBadArgument;
    Library& lib = Library::instance();
    auto in = std::make_shared<Instrument>();
    {
        Library::Lock lock(lib.mutex);
        Simulator& sim = simulator();
        in->id = sim.nextId++;
        in->family = family;
        in->variant = variant;
        in->head = family == kKVSimFamilyVireo3 && variant == kKVSimVireo3PlusM3 ? kKVSimHeadM3 : kKVSimHeadStandard;
        in->sample.fill(0.18);
        const std::string identifier = identifierOf(family);
        in->device = new KVDeviceObject(in->id, "usb:/kvsim/" + identifier + "/" + std::to_string(in->id),
                                        identifier, std::to_string(1000000 + in->id * 7919));
        setUpDevice(*in);
        sim.instruments[in->id] = in;
    }
    lib.schedule(kAttachDelay, [in] {
        {
            Library::Lock lock(Library::instance().mutex);
            if (!in->attached)
                return;
        }
        Library::instance().attachDevice(in->device);
    });
    return in->id;
}

int KVSimulatorDetach(int instrument)
{
    Library& lib = Library::instance();
    InstrumentPtr in;
    {
        Library::Lock lock(lib.mutex);
        in = find(instrument);
        if (!in)
            return kKVSimErrorUnknownInstrument;
        simulator().instruments.erase(instrument);
    }
    lib.schedule(kDetachDelay, [in] { vanish(in); });
    return kKVSimOk;
}

void KVSimulatorDetachAll(void)
{
    std::vector<int> ids;
    {
        Library::Lock lock(Library::instance().mutex);
        for (const auto& entry : simulator().instruments)
            ids.push_back(entry.first);
    }
    for (int id : ids)
        KVSimulatorDetach(id);
}

KVDeviceRef KVSimulatorCopyDevice(int instrument)
{
    Library::Lock lock(Library::instance().mutex);
    InstrumentPtr in = find(instrument);
    if (!in)
        return nullptr;
    kvlib::retain(in->device);
    return in->device;
}

int KVSimulatorListInstruments(int* ids, int capacity)
{
    Library::Lock lock(Library::instance().mutex);
    int count = 0;
    for (const auto& entry : simulator().instruments) {
        if (ids && count < capacity)
            ids[count] = entry.first;
        ++count;
    }
    return count;
}

int KVSimulatorGetInstrumentInfo(int instrument, KVSimInstrumentInfo* info)
{
    if (!info)
        return kKVSimErrorBadArgument;
    Library::Lock lock(Library::instance().mutex);
    InstrumentPtr in = find(instrument);
    if (!in)
        return kKVSimErrorUnknownInstrument;
    *info = {in->family, in->variant, in->head, in->onPlate, in->device->present, in->chart && in->chart->placed,
             in->headX, in->headY, in->brightener};
    return kKVSimOk;
}

int KVSimulatorSetOnPlate(int instrument, bool onPlate)
{
    return withInstrument(instrument, [onPlate](Instrument& in) {
        in.onPlate = onPlate;
        setString(in, kKVDeviceAttributeSensorPosition->chars, sensorPosition(in));
        return kKVSimOk;
    });
}

int KVSimulatorSetSampleLab(int instrument, double L, double a, double b)
{
    Spectrum reflectance{};
    if (!reflectanceForLab({L, a, b}, reflectance)) {
        Library::Lock lock(Library::instance().mutex);
        return find(instrument) ? kKVSimErrorOutOfGamut : kKVSimErrorUnknownInstrument;
    }
    return withInstrument(instrument, [&](Instrument& in) {
        in.sample = reflectance;
        in.brightener = 0.0;
        return kKVSimOk;
    });
}

int KVSimulatorSetSampleSpectrum(int instrument, const double* values, size_t count, double start,
                                 double interval)
{
    Spectrum reflectance{};
    const bool valid = resampleReflectance(values, count, start, interval, reflectance);
    return withInstrument(instrument, [&](Instrument& in) {
        if (!valid)
            return int(kKVSimErrorBadArgument);
        in.sample = reflectance;
        in.brightener = 0.0;
        return int(kKVSimOk);
    });
}

int KVSimulatorSetSampleBrightener(int instrument, double strength)
{
    return withInstrument(instrument, [strength](Instrument& in) {
        if (!(strength >= 0.0 && strength <= 0.5))
            return int(kKVSimErrorBadArgument);
        in.brightener = strength;
        return int(kKVSimOk);
    });
}

int KVSimulatorPressButton(int instrument)
{
    Library::Lock lock(Library::instance().mutex);
    InstrumentPtr in = find(instrument);
    if (!in)
        return kKVSimErrorUnknownInstrument;
    const char* calibrateKey = in->family == kKVSimFamilyPocketa ? kKVDeviceAttributeAutoCalibratesOnButtonPress->chars
                                                                : kKVDeviceAttributeCalibratesOnButtonPress->chars;
    const bool calibrate = in->onPlate && in->device->stringAttribute(calibrateKey) == kKVDeviceTrue->chars;
    auto* command = new KVDeviceCommandObject;
    command->name = kvlib::makeString(calibrate ? kKVDeviceCommandCalibrate->chars : kKVDeviceCommandMeasure->chars);
    command->setArgument(kKVDeviceCommandArgSource->chars, kKVDeviceCommandArgHardware->chars);
    kvlib::retain(in->device->path);
    command->devicePath = in->device->path;
    lock.unlock();
    command->receipt = new KVReceiptObject(Library::instance().newReceiptIdentifier());
    lock.lock();
    if (!in->attached || !in->device->present) {
        kvlib::release(command);
        return kKVSimOk; // an instrument that is not yet enumerated ignores its button
    }
    in->queue.push_back(command);
    startNext(in);
    return kKVSimOk;
}

int KVSimulatorChangeHead(int instrument, int head)
{
    if (head < kKVSimHeadStandard || head > kKVSimHeadAmbient)
        return kKVSimErrorBadArgument;
    return withInstrument(instrument, [head](Instrument& in) {
        if (in.family != kKVSimFamilyVireo3 || in.variant == kKVSimVireo3Standard)
            return int(kKVSimErrorNotSupported);
        if (in.head == head)
            return int(kKVSimOk);
        in.head = head;
        applyHead(in);
        in.device->setCalibrationStatus(0);
        setString(in, kKVDeviceAttributeSensorPosition->chars, sensorPosition(in));
        return int(kKVSimOk);
    });
}

int KVSimulatorInjectError(int instrument, const char* commandName, int code)
{
    return withInstrument(instrument, [&](Instrument& in) {
        in.traps.push_back({commandName ? commandName : "", code, -1});
        return kKVSimOk;
    });
}

int KVSimulatorSetLaunchError(int instrument, int code)
{
    return withInstrument(instrument, [code](Instrument& in) {
        in.device->setAttribute(kKVDeviceLastLaunchErrorCode->chars, new KVNumberObject(code, code, false));
        return kKVSimOk;
    });
}

int KVSimulatorArmFault(int instrument, int fault, const char* commandName, int code)
{
    if (fault != kKVSimFaultFail && fault != kKVSimFaultVanish)
        return kKVSimErrorBadArgument;
    return withInstrument(instrument, [&](Instrument& in) {
        in.traps.push_back({commandName ? commandName : "", code ? code : int(kKVDeviceErrorHardware), fault});
        return kKVSimOk;
    });
}

int KVSimulatorSetStringAttribute(int instrument, const char* key, const char* value)
{
    if (!key || !*key || !value)
        return kKVSimErrorBadArgument;
    return withInstrument(instrument, [&](Instrument& in) {
        setString(in, key, value);
        return kKVSimOk;
    });
}

int KVSimulatorSetNumberAttribute(int instrument, const char* key, double value)
{
    if (!key || !*key || !std::isfinite(value))
        return kKVSimErrorBadArgument;
    return withInstrument(instrument, [&](Instrument& in) {
        const bool integral = value == std::floor(value) && std::fabs(value) < 1e15;
        in.device->setAttribute(key, new KVNumberObject(long(value), value, !integral));
        return kKVSimOk;
    });
}

int KVSimulatorRemoveAttribute(int instrument, const char* key)
{
    if (!key || !*key)
        return kKVSimErrorBadArgument;
    return withInstrument(instrument, [&](Instrument& in) {
        in.device->setAttribute(key, nullptr);
        return kKVSimOk;
    });
}

int KVSimulatorSetFeature(int instrument, const char* key, bool value)
{
    if (!key || !*key)
        return kKVSimErrorBadArgument;
    return withInstrument(instrument, [&](Instrument& in) {
        const KVObjectBase* old = in.device->attributes->find(kKVDeviceAttributeFeatures->chars);
        std::vector<KVDictionaryObject::Entry> entries;
        if (old && old->type == kvlib::DictionaryType)
            entries = static_cast<const KVDictionaryObject*>(old)->entries;
        const KVNumberObject* number = new KVNumberObject(value ? 1 : 0, value ? 1.0 : 0.0, false);
        const KVStringObject* newKey = nullptr;
        bool replaced = false;
        for (auto& e : entries) {
            if (e.first->is(key)) {
                e.second = number;
                replaced = true;
            }
        }
        if (!replaced) {
            newKey = kvlib::makeString(key);
            entries.emplace_back(newKey, number);
        }
        in.device->setAttribute(kKVDeviceAttributeFeatures->chars, new KVDictionaryObject(entries));
        kvlib::release(newKey);
        kvlib::release(number);
        return kKVSimOk;
    });
}

int KVSimulatorSetChart(int instrument, int rows, int columns, int columnsInLastRow)
{
    if (rows < 0 || rows > kMaxChartSide || columns < 1 || columns > kMaxChartSide || columnsInLastRow < 0
        || columnsInLastRow > columns)
        return kKVSimErrorBadArgument;
    return withInstrument(instrument, [&](Instrument& in) {
        if (!isChartReader(in))
            return int(kKVSimErrorNotSupported);
        if (rows == 0 && in.family != kKVSimFamilyStrator)
            return int(kKVSimErrorBadArgument);
        if (in.chart && in.chart->placed && in.family == kKVSimFamilyStrator)
            setString(in, kKVDeviceStratorAttributeIsChartInDevice->chars, "NO");
        auto chart = std::make_unique<Chart>();
        chart->rows = rows;
        chart->columns = columns;
        chart->columnsInLastRow = columnsInLastRow == 0 ? columns : columnsInLastRow;
        Spectrum grey{};
        grey.fill(0.18);
        chart->patches.assign(size_t(rows * columns), grey);
        in.chart = std::move(chart);
        return int(kKVSimOk);
    });
}

namespace {

// Sets one patch of the instrument's chart (lock held by withInstrument).
int setPatch(Instrument& in, int row, int column, const Spectrum& reflectance)
{
    if (!in.chart)
        return kKVSimErrorNoChart;
    Chart& chart = *in.chart;
    if (row < 0 || row >= chart.rows || column < 0 || column >= chart.columnsInRow(row))
        return kKVSimErrorBadArgument;
    chart.patches[size_t(row * chart.columns + column)] = reflectance;
    return kKVSimOk;
}

} // namespace

int KVSimulatorSetChartPatchLab(int instrument, int row, int column, double L, double a, double b)
{
    Spectrum reflectance{};
    const bool reachable = reflectanceForLab({L, a, b}, reflectance);
    return withInstrument(instrument, [&](Instrument& in) {
        if (!reachable)
            return int(kKVSimErrorOutOfGamut);
        return setPatch(in, row, column, reflectance);
    });
}

int KVSimulatorSetChartPatchSpectrum(int instrument, int row, int column, const double* values, size_t count,
                                     double start, double interval)
{
    Spectrum reflectance{};
    const bool valid = resampleReflectance(values, count, start, interval, reflectance);
    return withInstrument(instrument, [&](Instrument& in) {
        if (!valid)
            return int(kKVSimErrorBadArgument);
        return setPatch(in, row, column, reflectance);
    });
}

int KVSimulatorLayChart(int instrument, double x, double y, double rowPitch, double columnPitch)
{
    const bool valid = std::isfinite(x) && std::isfinite(y) && std::isfinite(rowPitch) && std::isfinite(columnPitch)
                       && rowPitch > 0 && columnPitch > 0;
    return withInstrument(instrument, [&](Instrument& in) {
        if (!isTable(in))
            return int(kKVSimErrorNotSupported);
        if (!in.chart)
            return int(kKVSimErrorNoChart);
        if (!valid)
            return int(kKVSimErrorBadArgument);
        Chart& chart = *in.chart;
        chart.placed = true;
        chart.x = x;
        chart.y = y;
        chart.rowPitch = rowPitch;
        chart.columnPitch = columnPitch;
        return int(kKVSimOk);
    });
}

int KVSimulatorFeedChart(int instrument)
{
    return withInstrument(instrument, [&](Instrument& in) {
        if (in.family != kKVSimFamilyStrator)
            return int(kKVSimErrorNotSupported);
        if (!in.chart)
            return int(kKVSimErrorNoChart);
        in.chart->placed = true;
        setString(in, kKVDeviceStratorAttributeIsChartInDevice->chars, "YES");
        return int(kKVSimOk);
    });
}

int KVSimulatorRemoveChart(int instrument)
{
    return withInstrument(instrument, [&](Instrument& in) {
        if (!isChartReader(in))
            return int(kKVSimErrorNotSupported);
        if (!in.chart)
            return int(kKVSimErrorNoChart);
        in.chart->placed = false;
        if (in.family == kKVSimFamilyStrator)
            setString(in, kKVDeviceStratorAttributeIsChartInDevice->chars, "NO");
        return int(kKVSimOk);
    });
}

int KVSimulatorMoveHead(int instrument, double x, double y)
{
    const bool valid = std::isfinite(x) && std::isfinite(y);
    return withInstrument(instrument, [&](Instrument& in) {
        if (!isTable(in))
            return int(kKVSimErrorNotSupported);
        if (!valid)
            return int(kKVSimErrorBadArgument);
        in.headX = x;
        in.headY = y;
        return int(kKVSimOk);
    });
}

int KVSimulatorSetFirmwareVersion(int instrument, int version)
{
    if (version < 0 || version > 0xffff)
        return kKVSimErrorBadArgument;
    return withInstrument(instrument, [&](Instrument& in) {
        if (!isTable(in))
            return int(kKVSimErrorNotSupported);
        in.firmware = version;
        return int(kKVSimOk);
    });
}

} // extern "C"
