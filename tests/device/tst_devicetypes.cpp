// The value handles of the device layer: reference counting, the exceptions and their log line,
// attribute reading, command arguments and measurements.

#include "Command.h"
#include "CommandResponse.h"
#include "Device.h"
#include "DeviceException.h"
#include "Measurement.h"
#include "Receipt.h"

#include <KelvraDeviceSimulator.h>

#include <QtTest>

#include <functional>

using namespace KelvraDevice;

using Work = std::function<void()>;
// Registers the std::function type with Qt's meta-type system so it can be a data-driven column
// and be read back by QFETCH in emptyHandlesRaise.
Q_DECLARE_METATYPE(Work)

namespace {

// The message of the DeviceException that work raises, or "" when it raises none.
QString raised(const std::function<void()>& work)
{
    // Only DeviceException is caught; any other exception leaves raised and fails the calling
    // test.
    try {
        work();
    } catch (const DeviceException& e) {
        return QString::fromStdString(e.what());
    }
    // The empty result never equals the expected message, so a row whose work raises nothing fails
    // its comparison.
    return QString();
}

// Installs itself as the library's log handler for as long as it lives and gathers every line it
// is given; tests that expect an exception create one so the exception's log line can be checked
// or kept with the test.
struct LogCapture
{
    // The handler is static and gets its capture back through the context pointer registered in
    // the constructor; the integer argument is ignored.
    static void handler(void* context, int, const char* line)
    {
        static_cast<LogCapture*>(context)->lines.append(QString::fromUtf8(line));
    }
    LogCapture() { KVLogSetHandler(&handler, this); }
    // Clearing the handler on destruction keeps the library from calling into a capture that is
    // gone.
    ~LogCapture() { KVLogSetHandler(nullptr, nullptr); }
    QStringList lines;
};

// Builds a colour whose only attribute is the illumination; it releases every reference it creates
// except the colour, which the caller owns and must release.
KVMeasurementColorRef makeColor(const char* space, std::initializer_list<double> values, const char* illumination)
{
    KVStringRef key = kKVDeviceAttributeIllumination;
    KVStringRef value = KVConstStringCreateWithCString(illumination);
    KVTypeRef values1[] = {value};
    KVDictionaryRef attributes = KVDictionaryCreate(&key, values1, 1);
    KVStringRef spaceRef = KVConstStringCreateWithCString(space);
    // The initializer list is copied into a vector to get the pointer and count the create call
    // takes.
    std::vector<double> v(values);
    KVMeasurementColorRef color = KVMeasurementColorCreate(spaceRef, v.data(), v.size(), 0, 0, 0, attributes);
    // Released straight after creation: the later read of "M2" from such a colour and the final
    // live-object check show the colour keeps what it needs.
    KVRelease(spaceRef);
    KVRelease(attributes);
    KVRelease(value);
    return color;
}

} // namespace

// Each test is checked against the live-object count taken before it, so a handle that keeps or
// drops one reference too many shows up as a count difference.
class TestDeviceTypes : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test; the scale set here holds for every test in the class.
    void initTestCase() { KVSimulatorSetTimeScale(0.02); }
    // The baseline is taken per test, so objects left alive by earlier tests or the framework do
    // not count against this one.
    void init() { m_baseline = KVSimulatorLiveObjectCount(); }
    void cleanup()
    {
        // Waiting until the simulator has no pending work keeps the next test's baseline from
        // being taken while objects are still being made or freed.
        KVSimulatorDetachAll();
        QTRY_COMPARE(KVSimulatorPendingWork(), 0);
    }

    // Traces the retain count of s: 1 from creation, 2 with a, 3 with the copy b, 4 after c = b,
    // still 4 after self-assignment, 3 once b deallocates, 2 once c is assigned an empty Type.
    void handlesKeepOneCountEach()
    {
        KVStringRef s = KVConstStringCreateWithCString("counted");
        {
            Type a(s);
            QCOMPARE(KVGetRetainCount(s), 2L);
            Type b(a);
            QCOMPARE(KVGetRetainCount(s), 3L);
            Type c;
            c = b;
            QCOMPARE(KVGetRetainCount(s), 4L);
            c = c;
            QCOMPARE(KVGetRetainCount(s), 4L);
            b.deallocate();
            QVERIFY(b.isNull());
            QVERIFY(!b.ownsReference());
            QCOMPARE(KVGetRetainCount(s), 3L);
            // Deallocate leaves b null and not owning, so the second call has nothing to release.
            b.deallocate(); // a second time gives nothing back
            QCOMPARE(KVGetRetainCount(s), 3L);
            c = Type();
            QCOMPARE(KVGetRetainCount(s), 2L);
            // The temporary Type(s) retains and releases s around the comparison, which is why the
            // count is unchanged afterwards.
            QVERIFY(a.isEqualTo(Type(s)));
        }
        // Leaving the scope releases a, leaving only the creator's own reference.
        QCOMPARE(KVGetRetainCount(s), 1L);
        {
            // Adopt takes over the reference KVRetain added instead of retaining again, so the
            // count is 2, not 3, and destruction gives exactly that one back.
            Type adopted(KVRetain(s), Type::Adopt);
            QCOMPARE(KVGetRetainCount(s), 2L);
        }
        QCOMPARE(KVGetRetainCount(s), 1L);
        KVRelease(s);
        // After the test's own release, everything it created is gone.
        QCOMPARE(KVSimulatorLiveObjectCount(), m_baseline);
    }

    void exceptionsCarryTheirPlaceAndAreLogged()
    {
        LogCapture capture;
        Device empty;
        try {
            empty.path();
            QFAIL("no exception");
        } catch (const DeviceException& e) {
            // what() and message() carry the same text.
            QCOMPARE(QString(e.what()), QStringLiteral("NULL KVTypeRef"));
            QCOMPARE(QString::fromStdString(e.message()), QStringLiteral("NULL KVTypeRef"));
            QVERIFY(QString::fromStdString(e.file()).endsWith(QStringLiteral("Device.cpp")));
            QVERIFY(QString::fromStdString(e.function()).contains(QStringLiteral("KelvraDevice::Device::path() const")));
            QVERIFY(e.line() > 0);
            QCOMPARE(capture.lines.size(), 1);
            // The single log line names the file, the line and the function the exception carries,
            // e.g. "DeviceException in '…/Device.cpp' at line N in function '…path() const'" and
            // ends with a newline.
            QCOMPARE(capture.lines.first(), QStringLiteral("DeviceException in '%1' at line %2 in function '%3'\n")
                                                .arg(QString::fromStdString(e.file()))
                                                .arg(e.line())
                                                .arg(QString::fromStdString(e.function())));
        }
    }

    // Each row touches a default-constructed, empty handle; the measurement row instead passes an
    // explicit null reference, so there the constructor itself must raise.
    void emptyHandlesRaise_data()
    {
        QTest::addColumn<Work>("work");
        // Even two empty handles do not compare as equal: the comparison raises.
        QTest::newRow("isEqualTo") << Work([] { Type().isEqualTo(Type()); });
        QTest::newRow("attributes") << Work([] { Device().attributes(); });
        QTest::newRow("intAttributeForKey") << Work([] { Device().intAttributeForKey("x"); });
        QTest::newRow("command name") << Work([] { Command().name(); });
        QTest::newRow("response code") << Work([] { CommandResponse().errorCode(); });
        QTest::newRow("measurement") << Work([] { Measurement m{KVMeasurementRef(nullptr)}; });
        QTest::newRow("rep attribute") << Work([] { MeasurementRep().attributeForKey("x"); });
        QTest::newRow("receipt identifier") << Work([] { Receipt().identifier(); });
    }

    void emptyHandlesRaise()
    {
        QFETCH(Work, work);
        LogCapture quiet;
        // The capture takes the exception's log line; the check is that every row raises the same
        // message.
        QCOMPARE(raised(work), QStringLiteral("NULL KVTypeRef"));
    }

    void attributesOfADevice()
    {
        const int id = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Plus);
        KVSimulatorSetNumberAttribute(id, "Count", 7);
        KVSimulatorSetNumberAttribute(id, "Ratio", 2.5);
        KVSimulatorSetStringAttribute(id, "Twelve", "12");
        KVSimulatorSetStringAttribute(id, "Length", "3.25mm");
        KVSimulatorSetStringAttribute(id, "CalibrationMatrixToken", "CMT-1");
        // The device reference from the simulator is adopted, so the handle releases it and the
        // test needs no KVRelease.
        KVDeviceRef ref = KVSimulatorCopyDevice(id);
        const Device device(ref, Type::Adopt);

        const auto attributes = device.attributes();
        // attributes() holds only string-valued entries: the number "Count" and the dictionary
        // "Features" are left out, while "HeadSensor" comes from the simulated variant without
        // being set here.
        QVERIFY(!attributes.count("Count")); // a number is not a string attribute
        QVERIFY(!attributes.count("Features"));
        QCOMPARE(attributes.at("Twelve"), std::string("12"));
        QCOMPARE(attributes.at("HeadSensor"), std::string("Standard;Attached"));

        // The output is preset to -5 so a failed lookup can be seen to leave it untouched.
        int out = -5;
        QVERIFY(device.intAttributeForKey("Count", out));
        QCOMPARE(out, 7);
        // A string attribute is parsed: "12" gives 12 and the call reports success.
        QVERIFY(device.intAttributeForKey("Twelve", out));
        QCOMPARE(out, 12);
        out = -5;
        QVERIFY(!device.intAttributeForKey("Missing", out));
        QCOMPARE(out, -5);
        QVERIFY(!device.intAttributeForKey("Features", out)); // a dictionary is neither
        QCOMPARE(out, -5);
        // The one-argument forms give 0 for a missing key; the number 2.5 comes back as 2 from the
        // integer form and as 2.5 from the float form.
        QCOMPARE(device.intAttributeForKey("Missing"), 0);
        QCOMPARE(device.intAttributeForKey("Ratio"), 2);
        QCOMPARE(device.floatAttributeForKey("Ratio"), 2.5f);
        // The trailing unit in "3.25mm" does not stop the float read.
        QCOMPARE(device.floatAttributeForKey("Length"), 3.25f);
        QCOMPARE(device.floatAttributeForKey("Missing"), 0.0f);
        // A number attribute has no string form: the string read is empty.
        QCOMPARE(device.stringAttributeForKey("Count"), std::string());
        QCOMPARE(device.calibrationMatrix(), std::string("CMT-1"));

        // Features are booleans; a false one is present with false, an unknown one is absent.
        const auto features = device.features();
        QCOMPARE(features.at("HasUVLed"), true);
        QCOMPARE(features.at("HasUVCutFilter"), false);
        QVERIFY(!features.count("HasNothing"));

        QCOMPARE(device.name(), std::string("Vireo3"));
        QVERIFY(!device.path().empty());
        QVERIFY(!device.serialNumber().empty());
        QCOMPARE(device.mode(), std::string("SpotReflectance"));
        QCOMPARE(device.modes().front(), std::string("SpotReflectance"));
        QCOMPARE(device.calibrationStatus(), 0);
        QVERIFY(device.softwareMeasurementAvailable());
    }

    // The setters take the value first and the key second, and every argument is stored as text.
    void commandArguments()
    {
        Command command("Measure");
        QCOMPARE(command.name(), std::string("Measure"));
        command.setArgumentForKey("value", "key");
        command.setIntArgumentForKey(-42, "rows");
        command.setFloatArgumentForKey(283.3f, "x");
        QCOMPARE(command.argumentForKey("key"), std::string("value"));
        // -42 is stored as "-42"; 283.3f is stored with six decimals of its nearest float,
        // "283.299988", and parsing that text back gives 283.3f again.
        QCOMPARE(command.argumentForKey("rows"), std::string("-42"));
        QCOMPARE(command.argumentForKey("x"), std::string("283.299988"));
        QCOMPARE(command.floatAttributeForKey("x"), 283.3f);
        QCOMPARE(command.argumentForKey("missing"), std::string());
        // A command that was never sent has no device path, and asking for its receipt raises
        // "NULL value" rather than the empty-handle message.
        QCOMPARE(command.devicePath(), std::string());
        LogCapture quiet;
        QCOMPARE(raised([&] { command.receipt(); }), QStringLiteral("NULL value"));
    }

    void receipts()
    {
        // A receipt made from an empty identifier still holds a reference, so it can be compared
        // without raising.
        const Receipt empty("");
        QCOMPARE(empty.identifier(), std::string());
        QVERIFY(empty.isEqualTo(Receipt("")));
        QVERIFY(!empty.isEqualTo(Receipt("R1")));
        // A receipt with an identifier never equals one with no reference at all, even if that
        // identifier is empty.
        QVERIFY(!empty.isEqualTo(Receipt()));
    }

    void measurementsSkipNullColours()
    {
        KVMeasurementColorRef c1 = makeColor("Lab", {50, 10, -10}, "M0");
        KVMeasurementColorRef c2 = makeColor("Lab", {51, 11, -11}, "M2");
        // The null in the middle is skipped by the measurement: the two colours become indexes 0
        // and 1.
        KVTypeRef colors[] = {c1, nullptr, c2};
        KVArrayRef array = KVArrayCreate(colors, 3);
        KVMeasurementRef ref = KVMeasurementCreate(kKVDeviceMeasurementModeReflective, array);
        // The array and colours are released once the measurement holds them; the measurement is
        // then adopted, and the final count check shows the whole tree goes with it.
        KVRelease(array);
        KVRelease(c1);
        KVRelease(c2);
        {
            const Measurement measurement(ref, Type::Adopt);
            QCOMPARE(measurement.representationCount(), 2);
            QCOMPARE(measurement.mode(), std::string("Reflective"));
            // Two Lab representations give one entry: colorSpaces lists each space once.
            QCOMPARE(measurement.colorSpaces(), std::vector<std::string>{"Lab"});
            const MeasurementRep second = measurement.representationAtIndex(1);
            QCOMPARE(second.attributeForKey("Illumination"), std::string("M2"));
            QCOMPARE(second.attributeForKey("Absent"), std::string());
            QCOMPARE(second.colorSpace(), std::string("Lab"));
            QCOMPARE(second.values(), (std::vector<double>{51, 11, -11}));
            double start = -1, end = -1, interval = -1;
            // A colour made without a spectral range reports none and leaves the outputs at -1.
            QVERIFY(!second.spectralRange(start, end, interval));
            QCOMPARE(start, -1.0);
            QCOMPARE(measurement.representationsOfColorSpace("Lab").size(), size_t(2));

            LogCapture quiet;
            // With two representations, 2 and -1 are both out of range.
            QCOMPARE(raised([&] { measurement.representationAtIndex(2); }), QStringLiteral("Out of bounds"));
            QCOMPARE(raised([&] { measurement.representationAtIndex(-1); }), QStringLiteral("Out of bounds"));

            // The copy shares the same measurement and sees the same two representations.
            const Measurement copy = measurement;
            QCOMPARE(copy.representationCount(), 2);
        }
        QCOMPARE(KVSimulatorLiveObjectCount(), m_baseline);
    }

private:
    long m_baseline = 0;
};

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(TestDeviceTypes)
#include "tst_devicetypes.moc"
