#pragma once
// Inside the simulator: the chart tables, which move a measuring head over a chart laid on them.
// They measure where the head stands, scan a chart row by row between the corners a Measure
// command names, move the head on command and tell their firmware version. The Tabula families
// derive from it (SimTabula.cpp, SimTabula3.cpp).

#include "SimFamily.h"

namespace kvsim {

class SimTable : public SimFamily
{
public:
    // firmwareKey: the option ("GetOption") under which the table tells its firmware version.
    SimTable(int id, KVStringRef identifier, int variants, const char* firmwareKey);

    // The table's modes and the head in its parking place, around the family's own attributes.
    void setUp(Instrument& in) const final;
    bool hasOwnWhiteTile() const override;
    // What lies under the head.
    const KVMeasurementSetObject* measure(const Instrument& in) const override;
    // SetDevicePosition and GetOption.
    bool runCommand(Instrument& in, const KVDeviceCommandObject& command, const std::string& name, int& code,
                    std::string& data) const override;
    // A Measure command with the chart's rows scans; without them it reads under the head.
    bool scans(const KVDeviceCommandObject& measure) const override;
    double rowDelay() const override;
    int startScan(const Instrument& in, const KVDeviceCommandObject& measure, Scan& scan) const override;
    const KVMeasurementSetObject* measureRow(const Instrument& in, const Scan& scan, int row) const override;
    // A chart on a table has at least one row.
    int setChart(Instrument& in, int rows, int columns, int columnsInLastRow) const override;
    int layChart(Instrument& in, double x, double y, double rowPitch, double columnPitch) const override;
    int removeChart(Instrument& in) const override;
    int moveHead(Instrument& in, double x, double y) const override;
    int setFirmwareVersion(Instrument& in, int version) const override;

protected:
    // The family's attributes of a new table.
    virtual void setUpAttributes(Instrument& in) const = 0;

private:
    const char* const m_firmwareKey;
};

} // namespace kvsim
