#pragma once
// Inside the simulator: what sets one instrument family apart. Its device name and variants, how a
// new instrument of it is set up, the measurement conditions of its readings, its heads, the
// commands only it knows and, for the chart readers, how it takes and scans a chart. Every family
// is a subclass in a file of its own (SimVireo3.cpp, SimTabula.cpp, ...), listed once in the table
// of SimFamily::withId (SimFamily.cpp): a new family is a new file and a line in that table. The
// defaults are those of a handheld instrument that reads no charts. Called with the library lock
// held.

#include "SimInstrument.h"

#include <string>
#include <vector>

namespace kvsim {

class SimFamily
{
public:
    // The family of a kKVSimFamily... number, or null for a number without one.
    static const SimFamily* withId(int id);

    SimFamily(int id, KVStringRef identifier, int variants);
    virtual ~SimFamily() = default;
    SimFamily(const SimFamily&) = delete;
    SimFamily& operator=(const SimFamily&) = delete;

    // kKVSimFamily...
    int id() const { return m_id; }
    // The device name of its instruments (kKVDeviceIdentifier...).
    const char* identifier() const;
    // Its variants are numbered 0 to variants() - 1.
    int variants() const { return m_variants; }

    // ---- Instrument ------------------------------------------------------------------------
    // Gives a new instrument (its variant chosen, not calibrated) the family's head, modes,
    // attributes and features.
    virtual void setUp(Instrument& in) const = 0;
    // The attribute that lets the instrument's button calibrate it on the plate.
    virtual const char* buttonCalibrationKey() const;
    // Puts another head on the instrument (kKVSimHead...); kKVSimErrorNotSupported where the
    // family has no heads to change.
    virtual int changeHead(Instrument& in, int head) const;

    // ---- Measuring -------------------------------------------------------------------------
    // The measurement conditions (illumination texts "M0" ... "M3") of a reflectance reading.
    virtual std::vector<const char*> reflectanceConditions(const Instrument& in) const;
    // Whether the instrument calibrates on a white tile of its own rather than on the plate.
    virtual bool hasOwnWhiteTile() const;
    // The reading of a Measure command that scans no chart: what lies under the aperture (the
    // plate's white tile while on the plate, else the sample).
    virtual const KVMeasurementSetObject* measure(const Instrument& in) const;
    // Runs a command that only this family knows, setting code (kKVDeviceError...) and the
    // response's data; false for a command the family does not know.
    virtual bool runCommand(Instrument& in, const KVDeviceCommandObject& command, const std::string& name, int& code,
                            std::string& data) const;

    // ---- Chart scans -----------------------------------------------------------------------
    // Whether this Measure command scans a chart row by row (answered by startScan and measureRow).
    virtual bool scans(const KVDeviceCommandObject& measure) const;
    // The time one row of a scan takes, in milliseconds before the time scale.
    virtual double rowDelay() const;
    // Sets up the scan the Measure command asks for; kKVDeviceErrorNone, or the error that
    // answers the command.
    virtual int startScan(const Instrument& in, const KVDeviceCommandObject& measure, Scan& scan) const;
    // The readings of one row of the scan.
    virtual const KVMeasurementSetObject* measureRow(const Instrument& in, const Scan& scan, int row) const;

    // ---- Charts, for the simulator interface (kKVSimErrorNotSupported by default) ----------
    // A new chart of grey patches (arguments checked by the caller; columnsInLastRow 0: full).
    virtual int setChart(Instrument& in, int rows, int columns, int columnsInLastRow) const;
    virtual int layChart(Instrument& in, double x, double y, double rowPitch, double columnPitch) const;
    virtual int feedChart(Instrument& in) const;
    virtual int removeChart(Instrument& in) const;
    virtual int moveHead(Instrument& in, double x, double y) const;
    virtual int setFirmwareVersion(Instrument& in, int version) const;

protected:
    // A chart of rows and columns of grey patches, not placed.
    static std::unique_ptr<Chart> greyChart(int rows, int columns, int columnsInLastRow);

private:
    const int m_id;
    const KVStringRef m_identifier;
    const int m_variants;
};

// The measurement conditions of the Vireo 3's measuring heads (which the Tabula 3 carries too): the
// M3 head has a polarising filter in its light path and measures M3 only, whichever reflectance
// mode is chosen; the others measure M0, M1 and M2.
std::vector<const char*> vireo3HeadConditions(int head);

} // namespace kvsim
