#pragma once
// What the measuring suites share: the page's Vireo 3 controller, waiting for the simulated
// instruments, the spectra they measured, and a fixture that plugs in, calibrates and measures.

#include "PageTestSupport.h"

#include "CommandResponse.h"
#include "DeviceCenter.h"
#include "DeviceController.h"
#include "DeviceKeys.h"
#include "Vireo3DeviceController.h"

#include <KelvraDeviceSimulator.h>

#include <QLabel>
#include <QMap>
#include <QSignalSpy>
#include <QVector>

inline const KelvraDevice::DeviceKeys& keys()
{
    return KelvraDevice::DeviceKeys::texts();
}

inline KelvraDevice::Vireo3DeviceController* controller()
{
    return dynamic_cast<KelvraDevice::Vireo3DeviceController*>(
        KelvraDevice::DeviceController::controllerForIdentifier(keys().kKVDeviceIdentifierVireo3));
}

// Nothing left to do: the instruments have answered and every answer has been handled.
inline bool quiet()
{
    if (KVSimulatorPendingWork() != 0)
        return false;
    QCoreApplication::processEvents();
    return KVSimulatorPendingWork() == 0;
}

// Keeps the spectra of the instruments' last measurement, by condition ("M0", "M1", ...), and
// counts the measurements.
struct MeasuredSpectra : KelvraDevice::ICommandResponseObserver
{
    MeasuredSpectra()
    {
        KelvraDevice::DeviceCenter::distributedCenter().registerCommandResponseObserver(this, "", true);
    }
    ~MeasuredSpectra() override
    {
        KelvraDevice::DeviceCenter::distributedCenter().unregisterCommandResponseObserver(this, "");
    }
    void commandResponse(const KelvraDevice::CommandResponse& response) override
    {
        if (response.command().name() != keys().kKVDeviceCommandMeasure || response.measurements().empty())
            return;
        ++count;
        last.clear();
        for (const KelvraDevice::MeasurementRep& rep :
             response.measurements().front().representationsOfColorSpace("Spectral")) {
            const std::vector<double> v = rep.values();
            last[QString::fromStdString(rep.attributeForKey(keys().kKVDeviceAttributeIllumination))] =
                QVector<double>(v.begin(), v.end());
        }
    }
    int count = 0;
    QMap<QString, QVector<double>> last;
};

inline QStringList texts(const QSignalSpy& spy)
{
    QStringList t;
    for (const QList<QVariant>& e : spy)
        t << e.at(0).toString();
    return t;
}

// A suite derives from this besides QObject; its initTestCase calls initMeasuring() and its
// cleanup cleanupMeasuring().
class MeasuringFixture
{
protected:
    QString m_demo;

    static QString banner(const support::Page& p) { return p.child<QLabel>("textLabel")->text(); }

    // Plugs in an instrument and waits until the page has run its steps to "calibration needed".
    int attach(int variant = kKVSimVireo3Standard)
    {
        const int id = KVSimulatorAttach(kKVSimFamilyVireo3, variant);
        [&] {
            QTRY_COMPARE(controller()->state(), int(KelvraDevice::DeviceController::NeedsCalibration));
            QTRY_VERIFY(quiet());
        }();
        return id;
    }

    // Calibrates with the page's button on the plate and takes the instrument off again.
    void calibrate(const support::Page& p, int id)
    {
        KVSimulatorSetOnPlate(id, true);
        QTRY_VERIFY(quiet());
        p.click("calibrateButton");
        QTRY_COMPARE(controller()->state(), int(KelvraDevice::DeviceController::ReadyForSpot));
        QTRY_VERIFY(quiet());
        KVSimulatorSetOnPlate(id, false);
        QTRY_VERIFY(quiet());
    }

    // Presses the instrument's button and waits until the page has had the measurement.
    static void measure(int id, MeasuredSpectra& spectra)
    {
        const int before = spectra.count;
        QCOMPARE(KVSimulatorPressButton(id), int(kKVSimOk));
        QTRY_COMPARE(spectra.count, before + 1);
        QTRY_VERIFY(quiet());
    }

    // A shown page with the D50 press profile and a calibrated instrument of `variant`.
    int readyToMeasure(const support::Page& p, int variant = kKVSimVireo3Standard)
    {
        [&] { QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc"))); }();
        const int id = attach(variant);
        calibrate(p, id);
        return id;
    }

    void initMeasuring()
    {
        KVSimulatorSetTimeScale(0.02);
        m_demo = support::installProfiles();
        QVERIFY(controller());
    }

    void cleanupMeasuring()
    {
        KVSimulatorSetTimeScale(0.02);
        KVSimulatorDetachAll();
        QTRY_VERIFY(KelvraDevice::DeviceCenter::distributedCenter().devices().empty());
        QTRY_VERIFY(quiet());
        controller()->setModelConstraint(-1);
    }
};
