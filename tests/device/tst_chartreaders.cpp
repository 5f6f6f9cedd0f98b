// The chart-reader controllers against simulated chart readers: whole Tabula scans (row scanning
// and row-by-row spot scanning), a scan stopped by the user, an instrument unplugged mid-scan, the
// chart geometry check, the table's firmware check, and whole Strator reads with their failures.

#include "ControllerRecorder.h"

#include "CommandResponse.h"
#include "DeviceCenter.h"
#include "DeviceKeys.h"
#include "MeasurementRep.h"

#include "SimulatedDevices.h"

#include <KelvraDeviceSimulator.h>
#include <Tintora.h>

#include <QtTest>

#include <array>
#include <memory>

using namespace KelvraDevice;

namespace {

// The 3 x 4 chart laid or fed in the tests (CIELAB, D50).
using Lab = std::array<double, 3>;
// Row r, column col holds the L*, a*, b* of one patch. setUpChart loads these values into the
// simulator and worstDeltaE compares readings against the same indices, so a reading only matches
// if it comes back in chart order. For example, kChart[2][1] = {85, -5, 15} is the patch
// spotMeasuring reads.
const Lab kChart[3][4] = {
    {{{90, 0, 0}}, {{70, 20, 10}}, {{55, -30, 20}}, {{40, 10, -40}}},
    {{{30, 5, 5}}, {{60, 40, 30}}, {{75, -10, 60}}, {{50, 0, -20}}},
    {{{22, 2, -3}}, {{85, -5, 15}}, {{45, 35, -10}}, {{65, 15, 45}}},
};

// Gives the simulated instrument a chart of `rows` rows by four columns and fills each patch from
// kChart. It returns false at the first simulator call that does not answer kKVSimOk. `rows` must
// not exceed 3, the number of rows kChart has.
bool setUpChart(int id, int rows)
{
    if (KVSimulatorSetChart(id, rows, 4, 0) != kKVSimOk)
        return false;
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < 4; ++col)
            if (KVSimulatorSetChartPatchLab(id, r, col, kChart[r][col][0], kChart[r][col][1], kChart[r][col][2])
                != kKVSimOk)
                return false;
    return true;
}

// Wraps both Lab triples as colour objects, computes ΔE2000 with all three weights at 1, and
// releases both objects before returning. When `status` is nonzero after the calculation, it
// returns 1e9, far above the 0.5 limit the cases check, so a failed comparison fails the case.
double deltaE00(const Lab& reference, const std::vector<double>& sample)
{
    int status = 0;
    KVColorRef a = KVColorCreate(reference.data(), 3, 1, 0, &status);
    KVColorRef b = KVColorCreate(sample.data(), 3, 1, 0, &status);
    const double dE = KVCalculateDeltaE2000(a, b, 1, 1, 1, &status);
    KVColorRelease(a);
    KVColorRelease(b);
    return status == 0 ? dE : 1e9;
}

// The M0 Lab values of a measurement, or nothing.
std::vector<double> m0Lab(const Measurement& m)
{
    // Goes through the Lab representations in order and returns the values of the first one whose
    // illumination attribute is M0. The empty result is what deltaE00 then receives when no such
    // representation exists.
    for (const MeasurementRep& rep : m.representationsOfColorSpace(keys().kKVDeviceColorSpaceLab))
        if (rep.attributeForKey(keys().kKVDeviceAttributeIllumination) == keys().kKVDeviceIlluminationM0)
            return rep.values();
    return {};
}

// The largest ΔE00 between the rows read and the chart's patches; 1e9 when a patch is missing.
double worstDeltaE(const std::vector<std::vector<Measurement>>& rows)
{
    // The shape must match kChart exactly: three rows of four measurements. Any other count gives
    // 1e9 before a single colour is compared. Row r of the readings is compared with row r of the
    // chart, so rows that arrive in another order fail even when every colour is right.
    if (rows.size() != 3)
        return 1e9;
    double worst = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != 4)
            return 1e9;
        for (size_t col = 0; col < 4; ++col)
            worst = std::max(worst, deltaE00(kChart[r][col], m0Lab(rows[r][col])));
    }
    return worst;
}

// Notes the commands that the instruments answered, with the arguments of each.
struct CommandLog : ICommandResponseObserver
{
    // Registers with the device centre on construction and unregisters on destruction. A
    // CommandLog on a case's stack therefore collects only the answers that arrive while that case
    // runs.
    CommandLog() { DeviceCenter::distributedCenter().registerCommandResponseObserver(this, "", true); }
    ~CommandLog() override { DeviceCenter::distributedCenter().unregisterCommandResponseObserver(this, ""); }
    // Both vectors grow together, so commands[i] and codes[i] always describe the same answer.
    void commandResponse(const CommandResponse& response) override
    {
        commands.push_back(response.command());
        codes.push_back(response.errorCode());
    }
    // The answered commands of that name.
    std::vector<Command> named(const std::string& name) const
    {
        // Keeps the answers in arrival order, so the first match is the first command of that name
        // that was answered.
        std::vector<Command> found;
        for (const Command& c : commands)
            if (c.name() == name)
                found.push_back(c);
        return found;
    }
    std::vector<Command> commands;
    std::vector<int> codes;
};

// A Tabula listener that also notes the row counter at each row's result.
class TabulaPage : public TabulaRecorder
{
public:
    // The base call runs first, so `measurements` already holds this row when the unplug count is
    // checked. rowsAtResult stores the counter as read after the row's result: wholeTabulaScan
    // expects {1, 2, 3}, so at that point the counter already points past the row. With
    // unplugAfterRow = 1, the instrument is detached from inside the callback for the first row.
    void measurementsReceived(DeviceController* c, const std::vector<Measurement>& list) override
    {
        TabulaRecorder::measurementsReceived(c, list);
        if (auto* tabula = dynamic_cast<TabulaDeviceController*>(c))
            rowsAtResult.push_back(tabula->currentRow());
        if (unplugAfterRow > 0 && measurements.size() == size_t(unplugAfterRow))
            KVSimulatorDetach(instrument);
    }
    // One entry per measurementsReceived from a TabulaDeviceController, holding currentRow() at
    // that moment.
    std::vector<int> rowsAtResult;
    // Unplugs the instrument when that many rows have come (0: never).
    int unplugAfterRow = 0;
    // Simulator id passed to KVSimulatorDetach; it must be set before unplugAfterRow can take
    // effect.
    int instrument = 0;
};

// Only the Tabula 3 family gets the Tabula 3 controller; every other family number gets the plain
// Tabula controller.
std::unique_ptr<TabulaDeviceController> makeTable(int family)
{
    if (family == kKVSimFamilyTabula3)
        return std::make_unique<Tabula3DeviceController>();
    return std::make_unique<TabulaDeviceController>();
}

// Exposes the firmware answer hook.
class FirmwareProbe : public TabulaDeviceController
{
public:
    using TabulaDeviceController::handleCommandResponse;
};

// A successful "GetOption" answer carrying data.
CommandResponse optionAnswer(const std::string& data)
{
    // Builds a GetOption answer with error code 0 by hand, so the firmware hook can be fed answer
    // lengths the simulator does not produce. The local data reference is released once the
    // response has been created from it. The response reference is handed over with Type::Adopt.
    Command command("GetOption");
    KVDataRef bytes = KVDataCreate(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    KVDeviceCommandResponseRef ref = KVDeviceCommandResponseCreate(command.commandRef(), 0, nullptr, bytes);
    KVRelease(bytes);
    return CommandResponse(ref, Type::Adopt);
}

} // namespace

// Each case builds its own controller and listener, then climbs the controller's steps with the
// helpers below: attach, connectTo, then stepToCorners, measureCorner and readyToScan. cleanup
// unplugs everything after each data row, so every case has to connect afresh.
class TestChartReaders : public QObject
{
    Q_OBJECT

    int attach(DeviceController& c, int family, int variant)
    {
        // The QTRY macros return from the enclosing function on failure, which a function
        // returning int cannot do, so each one runs inside a void lambda. Unlike the handheld
        // attach, this version also waits until every answer has been handled.
        const int id = KVSimulatorAttach(family, variant);
        [&] { QTRY_VERIFY(c.isReady()); }();
        [&] { QTRY_VERIFY(quiet()); }();
        return id;
    }

    // Lets the controller follow the next instrument of the family, with page listening, and
    // waits until it is connected.
    int connectTo(DeviceController& c, IDeviceControllerListener* page, int family, int variant)
    {
        // Observing starts and the listener is added before the instrument is attached, so the
        // controller sees it arrive and the page hears the first states. `page` may be null, as in
        // firmwareAnswerLengths and modelQueries.
        c.startObserving();
        if (page)
            c.addListener(page);
        const int id = attach(c, family, variant);
        [&] { QTRY_COMPARE(c.state(), int(DeviceController::Connected)); }();
        return id;
    }

    // Calibrates a connected table and steps it to the top-left corner, foil on.
    void stepToCorners(TabulaDeviceController& c, RecorderLog& page)
    {
        // The order of the steps is fixed: Connected, then NeedsCalibration, calibrate, then
        // Calibrated, Parked and TopLeftCorner. The first advance must come only after the
        // calibration has finished with error 0.
        QCOMPARE(c.state(), int(DeviceController::Connected));
        c.advance();
        QCOMPARE(c.state(), int(DeviceController::NeedsCalibration));
        c.calibrate();
        QTRY_VERIFY(page.has("calibration finished software 0"));
        c.advance();
        QCOMPARE(c.state(), int(TabulaDeviceController::Calibrated));
        c.advance();
        QCOMPARE(c.state(), int(TabulaDeviceController::Parked));
        // Parking sends a position command. Waiting here lets it be answered before the corners
        // are taken, and wholeTabulaScan counts exactly one such command.
        QTRY_VERIFY(quiet());
        c.advance();
        QCOMPARE(c.state(), int(TabulaDeviceController::TopLeftCorner));
        QTRY_VERIFY(quiet());
    }

    // Puts the head on a corner and presses the button; the table takes the corner and steps on.
    void measureCorner(TabulaDeviceController& c, int id, double x, double y)
    {
        // The expected state is worked out before the press. BottomRightCorner leads to
        // CornersMeasured, and any other corner leads to the next enum value, so the corner states
        // must stay consecutive.
        const int next = c.state() == TabulaDeviceController::BottomRightCorner
                             ? int(TabulaDeviceController::CornersMeasured)
                             : c.state() + 1;
        // The head must settle on its position before the button press, so that the corner is read
        // at these coordinates.
        QCOMPARE(KVSimulatorMoveHead(id, x, y), int(kKVSimOk));
        QTRY_VERIFY(quiet());
        QCOMPARE(KVSimulatorPressButton(id), int(kKVSimOk));
        QTRY_COMPARE(c.state(), next);
        QTRY_VERIFY(quiet());
    }

    // A table with the 3 x 4 chart laid and its corners measured, ready to scan.
    void readyToScan(TabulaDeviceController& c, RecorderLog& page, int id)
    {
        // The three corners measured below are (40, 30), (40, 70) and (115, 70). These are the
        // first patch of row 0, and the first and last patches of row 2, with rows 20 apart (30 +
        // 2·20 = 70) and columns 25 apart (40 + 3·25 = 115). This matches the pitches 20 and 25
        // given to validateChartGeometry.
        QVERIFY(setUpChart(id, 3));
        QCOMPARE(KVSimulatorLayChart(id, 40, 30, 20, 25), int(kKVSimOk));
        c.setChartLayout(3, 4, 4);
        stepToCorners(c, page);
        measureCorner(c, id, 40, 30);
        measureCorner(c, id, 40, 70);
        measureCorner(c, id, 115, 70);
        QCOMPARE(c.state(), int(TabulaDeviceController::CornersMeasured));
        int result = -1;
        // The geometry check returns 1 when it accepts the corners. `result` has to be passed, but
        // it is not checked here. After the next advance the table is ready, with the row counter
        // at 0.
        QCOMPARE(c.validateChartGeometry(20, 25, 0, 0, result), 1);
        c.advance();
        QCOMPARE(c.state(), int(DeviceController::ReadyForScan));
        QCOMPARE(c.currentRow(), 0);
    }

private slots:
    // Runs once, before the first case: it sets the simulator's time scale and creates the device
    // centre.
    void initTestCase() { support::startSimulatedDevices(); }

    // Runs after every case and every data row, unplugging all instruments and waiting until every
    // answer has been handled.
    void cleanup() { support::unplugSimulatedDevices(); }

    void wholeTabulaScan_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("variant");
        // `park` is the text of the x and y arguments of the single SetDevicePosition command. The
        // foil attribute reads "yes"/"no" on the Tabula and "true"/"false" on the Tabula 3.
        QTest::addColumn<bool>("rowByRow"); // spot reflectance dual, one measurement per spot
        QTest::addColumn<QString>("park");
        QTest::addColumn<QString>("foilOn");
        QTest::addColumn<QString>("foilOff");
        QTest::newRow("Tabula, row scanning") << int(kKVSimFamilyTabula) << int(kKVSimTabulaVireoGen2) << false
                                              << "283.299988 137.199997" << "yes" << "no";
        QTest::newRow("Tabula, row by row") << int(kKVSimFamilyTabula) << int(kKVSimTabulaVireoGen2) << true
                                            << "283.299988 137.199997" << "yes" << "no";
        QTest::newRow("Tabula 3 PLUS, row scanning") << int(kKVSimFamilyTabula3) << int(kKVSimTabula3Plus) << false
                                                     << "240.000000 150.000000" << "true" << "false";
    }

    void wholeTabulaScan()
    {
        QFETCH(int, family);
        QFETCH(int, variant);
        QFETCH(bool, rowByRow);
        QFETCH(QString, park);
        QFETCH(QString, foilOn);
        QFETCH(QString, foilOff);
        TabulaPage page;
        CommandLog log;
        std::unique_ptr<TabulaDeviceController> c = makeTable(family);
        const int id = connectTo(*c, &page, family, variant);
        // The spot mode and one measurement per spot are set before the steps begin. The wait
        // ensures the mode has taken before calibration.
        if (rowByRow) {
            c->setMode(keys().kKVDeviceModeSpotReflectanceDual);
            c->setMeasurementsPerSpot(1);
            QTRY_COMPARE(c->mode(), keys().kKVDeviceModeSpotReflectanceDual);
            QTRY_VERIFY(quiet());
        }
        readyToScan(*c, page, id);
        // The Tabula 3 foil attribute is read by its literal name; the plain Tabula uses the key
        // from DeviceKeys.
        const std::string foilKey = family == kKVSimFamilyTabula3 ? "VIREO3T_EnableElectrostaticFoil"
                                                                  : keys().kKVDeviceTabulaAttributeEnableElectrostaticFoil;
        QCOMPARE(QString::fromStdString(attribute(*c, foilKey)), foilOn);
        const std::vector<Command> parks = log.named(keys().kKVDeviceTabulaCommandSetDevicePosition);
        QCOMPARE(parks.size(), size_t(1));
        QCOMPARE(QString::fromStdString(parks[0].argumentForKey("x") + " " + parks[0].argumentForKey("y")), park);

        // Only the page is cleared, not the command log, so `measures` below also holds the corner
        // measures from readyToScan.
        page.clear();
        c->measure();
        QTRY_COMPARE(c->state(), int(TabulaDeviceController::ScanFinished));
        QTRY_VERIFY(quiet());
        // There is one result per row, and the counter reads 1, 2 and 3 at those results.
        QCOMPARE(page.rowsAtResult, (std::vector<int>{1, 2, 3}));
        QVERIFY2(worstDeltaE(page.measurements) < 0.5, qPrintable(QString::number(worstDeltaE(page.measurements))));
        QCOMPARE(QString::fromStdString(attribute(*c, foilKey)), foilOff);

        // Row scanning sends one measure for the chart, row by row one per row with the row to scan.
        // Each answer carries its command.
        const std::vector<Command> measures = log.named(keys().kKVDeviceCommandMeasure);
        QStringList rowsToScan;
        for (const Command& m : measures) {
            // Corner measures carry no row-count argument, which sets them apart from the scan's
            // measures.
            if (m.argumentForKey(keys().kKVDeviceTabulaCmdArgChartNumberOfRows).empty())
                continue; // the corners
            rowsToScan << QString::fromStdString(m.argumentForKey(keys().kKVDeviceTabulaCmdArgChartRowToScan));
            QCOMPARE(m.argumentForKey(keys().kKVDeviceTabulaCmdArgChartTopLeftX), std::string("40.000000"));
            QCOMPARE(m.argumentForKey(keys().kKVDeviceTabulaCmdArgChartBotRightX), std::string("115.000000"));
            QCOMPARE(m.argumentForKey(keys().kKVDeviceTabulaCmdArgChartNumberOfColumnsInLastRow), std::string("4"));
            QCOMPARE(m.argumentForKey(keys().kKVDeviceTabulaCmdArgChartNumberOfMeasurementsPerSpot),
                     std::string(rowByRow ? "1" : "0"));
        }
        // Each answer carries its command, and the log keeps one entry per answer. So a single
        // row-scanning command answered three times gives three entries, each with an empty row
        // argument.
        if (rowByRow)
            QCOMPARE(rowsToScan, (QStringList{"0", "1", "2"}));
        else
            QCOMPARE(rowsToScan, (QStringList{"", "", ""})); // one command, answered row by row

        // Every row scanned, a further measure sends nothing; the next step ends the scan.
        const size_t answered = log.commands.size();
        c->measure();
        QTRY_VERIFY(quiet());
        QCOMPARE(log.commands.size(), answered);
        // From ScanFinished one advance returns to Connected. A run with no error event must leave
        // no "error 0" among the events.
        c->advance();
        QCOMPARE(c->state(), int(DeviceController::Connected));
        QVERIFY(!page.has("error 0"));
    }

    // measure and markRowMeasured are called in the same turn, before any answer arrives. The scan
    // then passes through StoppingScan to ScanStopped with one row delivered, the counter at 1,
    // one CancelMeasure sent and the foil back off.
    void scanStoppedByMarkRowMeasured()
    {
        TabulaPage page;
        CommandLog log;
        TabulaDeviceController c;
        const int id = connectTo(c, &page, kKVSimFamilyTabula, kKVSimTabulaVireoGen2);
        readyToScan(c, page, id);
        page.clear();
        c.measure();
        c.markRowMeasured();
        QTRY_COMPARE(c.state(), int(TabulaDeviceController::ScanStopped));
        QTRY_VERIFY(quiet());
        QVERIFY(page.heardInOrder({TabulaDeviceController::StoppingScan, TabulaDeviceController::ScanStopped}));
        QCOMPARE(page.measurements.size(), size_t(1));
        QCOMPARE(c.currentRow(), 1);
        QCOMPARE(log.named(keys().kKVDeviceCommandCancelMeasure).size(), size_t(1));
        QCOMPARE(attribute(c, keys().kKVDeviceTabulaAttributeEnableElectrostaticFoil), std::string("no"));
        QVERIFY(!page.has("error 5"));
        c.advance();
        QCOMPARE(c.state(), int(DeviceController::Connected));
    }

    void unpluggedMidScan()
    {
        // The capture is created first so that it covers the whole case; the check at the end
        // expects nothing at all on channel 0.
        LogCapture channel0;
        TabulaPage page;
        TabulaDeviceController c;
        const int id = connectTo(c, &page, kKVSimFamilyTabula, kKVSimTabulaVireoGen2);
        readyToScan(c, page, id);
        page.clear();
        page.instrument = id;
        // The first row's callback detaches the instrument, and the controller falls back to Idle
        // without notifying an error.
        page.unplugAfterRow = 1;
        c.measure();
        QTRY_COMPARE(c.state(), int(DeviceController::Idle));
        QTRY_VERIFY(quiet());
        QCOMPARE(page.lastState(), int(DeviceController::Idle));
        QCOMPARE(page.measurements.size(), size_t(1));
        QVERIFY(!c.isReady());
        QCOMPARE(channel0.lines(), QStringList());
        // Without an instrument nothing is sent and no step is taken.
        c.measure();
        c.advance();
        QCOMPARE(c.state(), int(DeviceController::Idle));
    }

    // The top-left corner is always (50, 50), so the bottom-left y minus 50 is the left edge. For
    // example, one row at pitch 20 allows an edge of 20 (y = 70) but not 20.5. Three rows at pitch
    // 10 give an edge of 2·10 = 20. A `result` of -1 means the outcome argument is left as passed.
    void chartGeometry_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QPointF>("bottomLeft");
        QTest::addColumn<QPointF>("bottomRight");
        QTest::addColumn<float>("rowPitch");
        QTest::addColumn<int>("chartType");
        QTest::addColumn<int>("valid");
        QTest::addColumn<int>("result"); // -1: left unchanged
        // The top-left corner is at (50, 50); columns 4, 20 mm apart, no gap.
        QTest::newRow("one row, left edge 20.0") << 1 << QPointF(50, 70) << QPointF(110, 70) << 20.f << 0 << 1 << -1;
        QTest::newRow("one row, left edge 20.5") << 1 << QPointF(50, 70.5) << QPointF(110, 70.5) << 20.f << 0 << 0 << 0;
        QTest::newRow("three rows, fits") << 3 << QPointF(50, 90) << QPointF(110, 90) << 20.f << 0 << 1 << -1;
        QTest::newRow("three rows, left edge 20.0") << 3 << QPointF(50, 70) << QPointF(110, 70) << 10.f << 0 << 1 << -1;
        QTest::newRow("three rows, wrong size") << 3 << QPointF(50, 90) << QPointF(110, 90) << 35.f << 0 << 0 << 1;
        QTest::newRow("three rows, size not checked for 13") << 3 << QPointF(50, 90) << QPointF(110, 90) << 35.f << 13
                                                             << 1 << -1;
        QTest::newRow("three rows, skewed") << 3 << QPointF(50, 90) << QPointF(110, 60) << 20.f << 0 << 0 << 0;
        QTest::newRow("corners on one spot") << 3 << QPointF(50, 50) << QPointF(50, 50) << 20.f << 19 << 0 << 0;
    }

    // The bottom-right x of 110 is 50 + 3·20, four columns 20 apart, matching the column pitch of
    // 20 passed to the check. The page is cleared before validating, so the final check shows that
    // the check itself sends the listener no state, even when it rejects and moves back to Parked.
    void chartGeometry()
    {
        QFETCH(int, rows);
        QFETCH(QPointF, bottomLeft);
        QFETCH(QPointF, bottomRight);
        QFETCH(float, rowPitch);
        QFETCH(int, chartType);
        QFETCH(int, valid);
        QFETCH(int, result);
        TabulaPage page;
        TabulaDeviceController c;
        const int id = connectTo(c, &page, kKVSimFamilyTabula, kKVSimTabulaVireoGen2);
        c.setChartLayout(rows, 4, 4);
        stepToCorners(c, page);
        measureCorner(c, id, 50, 50);
        measureCorner(c, id, bottomLeft.x(), bottomLeft.y());
        measureCorner(c, id, bottomRight.x(), bottomRight.y());
        // The last corner measured is the one the controller reports as its bottom-right position.
        QCOMPARE(c.bottomRightCornerX(), float(bottomRight.x()));
        page.clear();
        int outcome = -1;
        QCOMPARE(c.validateChartGeometry(rowPitch, 20, 0, chartType, outcome), valid);
        QCOMPARE(outcome, result);
        QCOMPARE(c.state(), valid ? int(TabulaDeviceController::CornersMeasured) : int(TabulaDeviceController::Parked));
        QVERIFY(page.states.empty()); // not notified
    }

    void firmwareVersion_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("message"); // "" for none
        // Each version is set as a number, and the row's name gives the text the log is expected
        // to show. The row named for a 2-byte answer expects no line, like the 12 in
        // firmwareAnswerLengths.
        QTest::newRow("1.05") << int(kKVSimFamilyTabula) << 0x105 << "Your Tabula table runs firmware version 1.05\n";
        QTest::newRow("1.07") << int(kKVSimFamilyTabula) << 0x107 << "";
        QTest::newRow("2.00") << int(kKVSimFamilyTabula) << 0x200 << "";
        QTest::newRow("Tabula 3, 1.04") << int(kKVSimFamilyTabula3) << 0x104 << "firmware version 1.04\n";
        QTest::newRow("2-byte answer") << int(kKVSimFamilyTabula) << 99 << "";
    }

    void firmwareVersion()
    {
        QFETCH(int, family);
        QFETCH(int, version);
        QFETCH(QString, message);
        LogCapture channel0;
        TabulaPage page;
        CommandLog log;
        std::unique_ptr<TabulaDeviceController> c = makeTable(family);
        const int id = connectTo(*c, &page, family, 0);
        QCOMPARE(KVSimulatorSetFirmwareVersion(id, version), int(kKVSimOk));
        QTRY_VERIFY(quiet());
        // While the firmware question is open, the controller sets an application override cursor.
        // The cursor is gone once the answer has been handled.
        c->requestFirmwareVersion();
        QVERIFY(QGuiApplication::overrideCursor());
        QTRY_VERIFY(quiet());
        QVERIFY(!QGuiApplication::overrideCursor());
        // Exactly one GetOption is answered, and its key depends on the family. Any message names
        // the version and asks for 1.07 or later, while the state stays Connected with no error
        // event.
        const std::vector<Command> asked = log.named("GetOption");
        QCOMPARE(asked.size(), size_t(1));
        QCOMPARE(asked[0].argumentForKey("key"),
                 std::string(family == kKVSimFamilyTabula3 ? "VIREO3T_FirmwareVersion" : "TABULA_FirmwareVersion"));
        const QStringList lines = channel0.lines();
        if (message.isEmpty()) {
            QCOMPARE(lines, QStringList());
        } else {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines[0].contains(message), qPrintable(lines[0]));
            QVERIFY(lines[0].contains("1.07 or later"));
        }
        QCOMPARE(c->state(), int(DeviceController::Connected));
        QVERIFY(page.events.filter("error").isEmpty());
    }

    // Drives the firmware answer hook directly through FirmwareProbe, to cover answer lengths and
    // contents the simulator does not send.
    void firmwareAnswerLengths()
    {
        LogCapture channel0;
        FirmwareProbe c;
        const int id = connectTo(c, nullptr, kKVSimFamilyTabula, kKVSimTabulaVireoGen2);
        QCOMPARE(KVSimulatorSetFirmwareVersion(id, 12), int(kKVSimOk)); // answered as "12": ignored
        QTRY_VERIFY(quiet());
        c.requestFirmwareVersion();
        QTRY_VERIFY(quiet());
        QCOMPARE(channel0.lines(), QStringList());
        // Still waiting for a usable answer: 128 bytes are ignored too, 3 to 127 are read once.
        QVERIFY(c.handleCommandResponse(optionAnswer(std::string(125, '0') + "261")));
        QCOMPARE(channel0.lines(), QStringList());
        QVERIFY(c.handleCommandResponse(optionAnswer(std::string(124, ' ') + "261")));
        QTRY_COMPARE(channel0.lines().size(), 1);
        QVERIFY(channel0.lines()[0].contains("version 1.05"));
        // After one usable answer, a further answer to the same request is not read again; only
        // the next request opens the hook once more.
        QVERIFY(c.handleCommandResponse(optionAnswer("261")));
        QCOMPARE(channel0.lines().size(), 1);
        // Asked again, an answer that is no version is reported as such, not as a version.
        for (const char* answer : {"-261", "1.7", "abc"}) {
            c.requestFirmwareVersion();
            QTRY_VERIFY(quiet());
            QVERIFY(c.handleCommandResponse(optionAnswer(answer)));
        }
        QTRY_COMPARE(channel0.lines().size(), 4);
        for (const QString& line : channel0.lines().mid(1))
            QVERIFY2(line.contains("unreadable firmware version"), qPrintable(line));
        // Without a device nothing is asked.
        TabulaDeviceController unplugged;
        // A controller with no instrument asks nothing and sets no cursor.
        unplugged.requestFirmwareVersion();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void modelQueries_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<int>("condition");
        QTest::addColumn<bool>("hasZero");
        // Each row sets one string attribute and lists what the queries must return for it. The
        // plain Tabula is driven by its illumination mode value, and the Tabula 3 by its
        // illumination name.
        const QString mode = QString::fromStdString(keys().kKVDeviceAttributeIlluminationMode);
        const QString illumination = QString::fromStdString(keys().kKVDeviceAttributeIllumination);
        QTest::newRow("Tabula, M0") << int(kKVSimFamilyTabula) << 0 << mode << "1" << -1 << false << 0 << false;
        QTest::newRow("Tabula, UV cut") << int(kKVSimFamilyTabula) << 0 << mode << "0" << -1 << false << 2 << true;
        QTest::newRow("Tabula, other") << int(kKVSimFamilyTabula) << 0 << mode << "7" << -1 << false << -1 << false;
        QTest::newRow("Tabula 3") << int(kKVSimFamilyTabula3) << int(kKVSimTabula3Standard) << illumination << "M0" << 7
                                  << false << 0 << false;
        QTest::newRow("Tabula 3 PLUS, M3") << int(kKVSimFamilyTabula3) << int(kKVSimTabula3Plus) << illumination << "M3"
                                           << 8 << true << 3 << false;
    }

    void modelQueries()
    {
        QFETCH(int, family);
        QFETCH(int, variant);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, model);
        QFETCH(bool, plus);
        QFETCH(int, condition);
        QFETCH(bool, hasZero);
        std::unique_ptr<TabulaDeviceController> c = makeTable(family);
        // Null for the plain Tabula, which has no modelType. A Tabula 3 reports 0 before any
        // instrument is attached.
        auto* t3 = dynamic_cast<Tabula3DeviceController*>(c.get());
        if (t3)
            QCOMPARE(t3->modelType(), 0); // no instrument yet
        const int id = connectTo(*c, nullptr, family, variant);
        QCOMPARE(KVSimulatorSetStringAttribute(id, key.toUtf8().constData(), value.toUtf8().constData()), int(kKVSimOk));
        QTRY_VERIFY(quiet());
        if (t3)
            QCOMPARE(t3->modelType(), model);
        QCOMPARE(c->hasPlusChartReaderFeatures(), plus);
        QCOMPARE(c->measurementCondition(), condition);
        QCOMPARE(c->illuminationModeHasZero(), hasZero);
        // The table constant is 1 for the plain Tabula and 0 for the Tabula 3. Both can scan rows
        // and neither can feed charts.
        QCOMPARE(c->tableConstant(), t3 ? 0.0f : 1.0f);
        QVERIFY(c->canScanRows());
        QVERIFY(!c->canFeedCharts());
    }

    void undefinedStepIsCaughtAtTheCallback()
    {
        LogCapture channel0;
        TabulaPage page;
        TabulaDeviceController c;
        const int id = connectTo(c, &page, kKVSimFamilyTabula, kKVSimTabulaVireoGen2);
        // Calibrating straight from Connected is enough here; the corner state is forced below
        // with setState.
        c.calibrate();
        QTRY_VERIFY(page.has("calibration finished software 0"));
        QTRY_VERIFY(quiet());
        // Directly: the spot table has no step from a corner.
        c.setSpotMode(true);
        c.setState(TabulaDeviceController::TopLeftCorner, false);
        // In spot mode there is no step from a corner, so advance throws a DeviceException naming
        // nextSpotStep and leaves the controller in Error.
        try {
            c.advance();
            QFAIL("no exception");
        } catch (const DeviceException& e) {
            QCOMPARE(e.message(), std::string("nextStep undefined"));
            QVERIFY(QString::fromStdString(e.function()).contains("nextSpotStep"));
        }
        QCOMPARE(c.state(), int(DeviceController::Error));
        // Through a response: a corner measured in spot mode records it and fails to step on.
        c.setState(TabulaDeviceController::TopLeftCorner, false);
        // The same dead end reached through a button response is not thrown to the caller; its
        // message turns up on channel 0 instead, and the state is Error again.
        QCOMPARE(KVSimulatorPressButton(id), int(kKVSimOk));
        QTRY_VERIFY(!channel0.lines().isEmpty());
        QVERIFY(channel0.lines().join(' ').contains("nextStep undefined"));
        QCOMPARE(c.state(), int(DeviceController::Error));
        // From Error the scanning table starts over.
        c.setSpotMode(false);
        c.advance();
        QCOMPARE(c.state(), int(DeviceController::Connected));
    }

    void spotMeasuring()
    {
        TabulaPage page;
        TabulaDeviceController c;
        // Spot mode is chosen before connecting, so after calibration two advances go from
        // Calibrated straight to SpotMeasuring with no corners.
        c.setSpotMode(true);
        const int id = connectTo(c, &page, kKVSimFamilyTabula, kKVSimTabulaVireoGen2);
        QVERIFY(setUpChart(id, 3));
        QCOMPARE(KVSimulatorLayChart(id, 40, 30, 20, 25), int(kKVSimOk));
        c.advance();
        c.calibrate();
        QTRY_VERIFY(page.has("calibration finished software 0"));
        c.advance();
        QCOMPARE(c.state(), int(TabulaDeviceController::Calibrated));
        c.advance();
        c.advance();
        QCOMPARE(c.state(), int(TabulaDeviceController::SpotMeasuring));
        QTRY_VERIFY(quiet());
        page.clear();
        // The patch in row 2, column 1, and one just off the chart (the table's grey).
        QCOMPARE(KVSimulatorMoveHead(id, 65, 70), int(kKVSimOk));
        QTRY_VERIFY(quiet());
        QCOMPARE(KVSimulatorPressButton(id), int(kKVSimOk));
        QTRY_COMPARE(page.measurements.size(), size_t(1));
        QVERIFY(deltaE00(kChart[2][1], m0Lab(page.measurements[0].at(0))) < 0.5);
        QCOMPARE(c.state(), int(TabulaDeviceController::SpotMeasuring));
        QTRY_VERIFY(quiet());
        // (200, 200) is off the chart, so the reading is the table's grey: a* and b* are both
        // within 1 of zero, and the head's x is kept as an attribute.
        QCOMPARE(KVSimulatorMoveHead(id, 200, 200), int(kKVSimOk));
        QTRY_VERIFY(quiet());
        QCOMPARE(KVSimulatorPressButton(id), int(kKVSimOk));
        QTRY_COMPARE(page.measurements.size(), size_t(2));
        const std::vector<double> grey = m0Lab(page.measurements[1].at(0));
        QVERIFY(grey.size() == 3 && std::abs(grey[1]) < 1 && std::abs(grey[2]) < 1);
        QCOMPARE(page.measurements[1].at(0).representationAtIndex(0).attributeForKey("x"), std::string("200.000000"));
    }

    void wholeStratorRead_data()
    {
        QTest::addColumn<bool>("fedFirst");
        QTest::newRow("chart fed while waiting") << false;
        QTest::newRow("chart already in") << true;
    }

    void wholeStratorRead()
    {
        QFETCH(bool, fedFirst);
        StratorRecorder page;
        CommandLog log;
        StratorDeviceController c;
        // Observing and the listener are set up by hand instead of through connectTo, so that a
        // chart can be fed after attaching but before the Connected check. The row counter reads
        // -1 while no instrument is present.
        c.startObserving();
        c.addListener(&page);
        QCOMPARE(c.rowCounter(), -1);
        const int id = attach(c, kKVSimFamilyStrator, kKVSimStratorStandard);
        QVERIFY(setUpChart(id, 3));
        // A chart already inside takes the controller straight from Connected to ChartInDevice;
        // otherwise one advance waits in WaitingForChart until a chart is fed.
        if (fedFirst) {
            QCOMPARE(KVSimulatorFeedChart(id), int(kKVSimOk));
            QTRY_VERIFY(quiet());
        }
        QTRY_COMPARE(c.state(), int(DeviceController::Connected));
        c.advance();
        if (!fedFirst) {
            QCOMPARE(c.state(), int(StratorDeviceController::WaitingForChart));
            QCOMPARE(KVSimulatorFeedChart(id), int(kKVSimOk));
        }
        QTRY_COMPARE(c.state(), int(StratorDeviceController::ChartInDevice));
        c.setUpChart();
        QTRY_COMPARE(c.state(), int(StratorDeviceController::ChartSetUp));
        QCOMPARE(attribute(c, keys().kKVDeviceStratorAttributeChartType), keys().kKVDeviceStratorChartTypeBarcodeChartInfo);
        c.prescan();
        QTRY_COMPARE(c.state(), int(StratorDeviceController::Prescanned));
        // The prescan reports the chart as 3x4, and one chart description is kept, with 6 as its
        // patch width.
        QVERIFY(page.has("prescan 3x4"));
        QCOMPARE(page.charts.size(), size_t(1));
        QCOMPARE(page.charts[0].patchWidth, 6.0f);
        QVERIFY(page.charts[0].chartWidth > page.charts[0].largeBarWidth);
        c.advance();
        QCOMPARE(c.state(), int(DeviceController::ReadyForScan));
        QCOMPARE(c.rowCounter(), 0);
        page.clear();
        c.measure();
        QTRY_COMPARE(c.state(), int(StratorDeviceController::ChartRead));
        QTRY_VERIFY(quiet());
        // After three rows the counter reads 2, the index of the last row. The last measurement of
        // each row carries that row's index as its Row attribute.
        QCOMPARE(c.rowCounter(), 2);
        QVERIFY2(worstDeltaE(page.measurements) < 0.5, qPrintable(QString::number(worstDeltaE(page.measurements))));
        for (size_t r = 0; r < page.measurements.size(); ++r)
            QCOMPARE(page.measurements[r].back().representationAtIndex(0).attributeForKey("Row"), std::to_string(r));
        c.advance();
        QCOMPARE(c.state(), int(DeviceController::Connected));
        // The chart pulled out: the next cycle waits for one.
        QCOMPARE(KVSimulatorRemoveChart(id), int(kKVSimOk));
        QTRY_VERIFY(quiet());
        c.advance();
        QCOMPARE(c.state(), int(StratorDeviceController::WaitingForChart));
    }

    void stratorFailures_data()
    {
        // Either a chart with no rows is fed and measured, or no chart is fed and the prescan is
        // forced.
        QTest::addColumn<int>("rows");      // -1: no chart fed
        QTest::addColumn<int>("errorCode"); // heard by the listener
        QTest::newRow("chart without rows") << 0 << -1;
        QTest::newRow("no chart at the prescan") << -1 << int(kKVDeviceErrorNoChart);
    }

    void stratorFailures()
    {
        QFETCH(int, rows);
        QFETCH(int, errorCode);
        StratorRecorder page;
        StratorDeviceController c;
        const int id = connectTo(c, &page, kKVSimFamilyStrator, kKVSimStratorStandard);
        if (rows >= 0) {
            QCOMPARE(KVSimulatorSetChart(id, rows, 4, 0), int(kKVSimOk));
            QCOMPARE(KVSimulatorFeedChart(id), int(kKVSimOk));
            QTRY_VERIFY(quiet());
            c.advance();
            c.setUpChart();
            QTRY_COMPARE(c.state(), int(StratorDeviceController::ChartSetUp));
            c.prescan();
            QTRY_COMPARE(c.state(), int(StratorDeviceController::Prescanned));
            QVERIFY(page.has("prescan 0x4"));
            c.advance();
            page.clear();
            c.measure();
        } else {
            // The chart state is forced here, skipping the feed and set-up, so the prescan runs
            // with nothing in the instrument.
            c.setState(StratorDeviceController::ChartSetUp, true);
            page.clear();
            c.prescan();
        }
        // Both failures reach the listener as an error event and leave the controller in Error
        // with no measurements delivered. One advance returns it to Connected.
        QTRY_VERIFY(page.has(QStringLiteral("error %1").arg(errorCode)));
        QTRY_COMPARE(c.state(), int(DeviceController::Error));
        QTRY_VERIFY(quiet());
        QVERIFY(page.measurements.empty());
        c.advance();
        QCOMPARE(c.state(), int(DeviceController::Connected));
    }
};

// The test class is declared with Q_OBJECT in this source file, so the moc output included below
// is needed for its slots to be found and run.
QTEST_MAIN(TestChartReaders)
#include "tst_chartreaders.moc"
