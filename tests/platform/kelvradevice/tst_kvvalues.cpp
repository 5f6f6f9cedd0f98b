// The device library's counted values: getters, equality, reference counts, key texts and the log.

#include <KelvraDevice.h>
#include <KelvraDeviceSimulator.h>

#include <QtTest>

#include <string>
#include <vector>

namespace {

// Owns one count for the length of a test.
struct Owned
{
    // Adopts a count the caller already holds and takes no new one, so it is fed straight from the
    // Create calls. The destructor releases once, and copying is deleted so that no count is
    // released twice. Owned(nullptr) is allowed, because KVRelease accepts null (see
    // retainAndRelease).
    explicit Owned(KVTypeRef r) : ref(r) {}
    ~Owned() { KVRelease(ref); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    KVTypeRef ref;
};

// The string comes back with one count (retainAndRelease reads 1), so every caller hands it to
// Owned or releases it itself.
KVStringRef str(const char* text)
{
    return KVConstStringCreateWithCString(text);
}

struct LogCapture
{
    // The context is the LogCapture that registered itself. Each line is stored as "level:text",
    // with the level number as the library passes it.
    static void handler(void* context, int level, const char* line)
    {
        static_cast<LogCapture*>(context)->lines.append(QStringLiteral("%1:%2").arg(level).arg(QString::fromUtf8(line)));
    }
    // The destructor removes the handler so that no later log line reaches a capture that no
    // longer exists.
    LogCapture() { KVLogSetHandler(&handler, this); }
    ~LogCapture() { KVLogSetHandler(nullptr, nullptr); }
    QStringList lines;
};

} // namespace

class TestKVValues : public QObject
{
    Q_OBJECT
private slots:
    // Records how many library objects are alive before each test, so that cleanup can demand the
    // same number afterwards. A test that keeps a count it was given, or drops one too many, fails
    // there even when its own checks pass.
    void init() { m_baseline = KVSimulatorLiveObjectCount(); }
    void cleanup() { QCOMPARE(KVSimulatorLiveObjectCount(), m_baseline); }

    void stringsAndNumbers()
    {
        // "Vireo3" has six characters, hence a length of 6, with no terminator counted.
        Owned s(str("Vireo3"));
        QCOMPARE(KVGetTypeID(s.ref), KVStringGetTypeID());
        QCOMPARE(QString(KVStringGetCString(static_cast<KVStringRef>(s.ref))), QStringLiteral("Vireo3"));
        QCOMPARE(KVStringGetLength(static_cast<KVStringRef>(s.ref)), size_t(6));
        // Null text gives no object at all rather than an empty string.
        QVERIFY(KVConstStringCreateWithCString(nullptr) == nullptr);

        Owned i(KVNumberCreateWithInteger(-12));
        Owned d(KVNumberCreateWithDouble(2.75));
        // Reading a double as an integer drops the fraction: 2.75 reads as 2. An integer read as a
        // double keeps its value: -12 reads as -12.0.
        QCOMPARE(KVNumberGetInteger(static_cast<KVNumberRef>(i.ref)), -12L);
        QCOMPARE(KVNumberGetDouble(static_cast<KVNumberRef>(i.ref)), -12.0);
        QCOMPARE(KVNumberGetInteger(static_cast<KVNumberRef>(d.ref)), 2L);
        QCOMPARE(KVNumberGetDouble(static_cast<KVNumberRef>(d.ref)), 2.75);
        // IsFloat reports how the number was created, not whether its value has a fraction.
        QVERIFY(KVNumberIsFloat(static_cast<KVNumberRef>(d.ref)));
        QVERIFY(!KVNumberIsFloat(static_cast<KVNumberRef>(i.ref)));
    }

    // Getters given the wrong kind of object or null answer with nothing instead of misreading it.
    void gettersRejectOtherTypes()
    {
        Owned n(KVNumberCreateWithInteger(5));
        // Each getter checks the object's type, so a number given as a string, array, dictionary,
        // device or colour yields null or zero.
        QVERIFY(KVStringGetCString(static_cast<KVStringRef>(n.ref)) == nullptr);
        QCOMPARE(KVArrayGetCount(static_cast<KVArrayRef>(n.ref)), size_t(0));
        QVERIFY(KVDictionaryGetObjectForKey(static_cast<KVDictionaryRef>(n.ref), kKVDeviceTrue) == nullptr);
        QVERIFY(KVDeviceGetPath(static_cast<KVDeviceRef>(n.ref)) == nullptr);
        QVERIFY(KVMeasurementColorGetValues(static_cast<KVMeasurementColorRef>(n.ref)) == nullptr);
        // Null has the type id 0, which matches no real type.
        QCOMPARE(KVGetTypeID(nullptr), KVTypeID(0));
        QVERIFY(KVStringGetCString(nullptr) == nullptr);
    }

    void arraysDictionariesAndData()
    {
        Owned a(str("a"));
        Owned b(KVNumberCreateWithInteger(2));
        // The null in the middle is kept as an entry, so the array counts 3 and index 1 answers
        // null.
        KVTypeRef items[] = {a.ref, nullptr, b.ref};
        Owned array(KVArrayCreate(items, 3));
        auto arr = static_cast<KVArrayRef>(array.ref);
        QCOMPARE(KVArrayGetCount(arr), size_t(3));
        QVERIFY(KVArrayGetValueAtIndex(arr, 0) == a.ref);
        QVERIFY(KVArrayGetValueAtIndex(arr, 1) == nullptr);
        // An index past the end, here 3 of 3, gives null rather than reading out of bounds.
        QVERIFY(KVArrayGetValueAtIndex(arr, 3) == nullptr);
        // Two counts: one held by Owned and one taken by the array when it stored the string.
        QCOMPARE(KVGetRetainCount(a.ref), 2L);

        Owned k1(str("key")), k2(str("other")), k3(str("key"));
        KVStringRef keys[] = {static_cast<KVStringRef>(k1.ref), static_cast<KVStringRef>(k2.ref),
                              static_cast<KVStringRef>(k3.ref)};
        KVTypeRef values[] = {a.ref, b.ref, b.ref};
        // k1 and k3 are distinct objects with the same text. The dictionary matches keys by text,
        // so "key" appears once and holds b, the later value.
        Owned dict(KVDictionaryCreate(keys, values, 3));
        auto d = static_cast<KVDictionaryRef>(dict.ref);
        QCOMPARE(KVDictionaryGetCount(d), size_t(2)); // the repeated key keeps its last value
        Owned probe(str("key"));
        // probe is a fourth object with that text, so lookup is by equality, not by identity.
        QVERIFY(KVDictionaryGetObjectForKey(d, static_cast<KVStringRef>(probe.ref)) == b.ref);
        // "other" stays at index 1 after "key" is replaced, so a replaced key keeps the position
        // where it first appeared.
        QCOMPARE(QString(KVStringGetCString(KVDictionaryGetKeyAtIndex(d, 1))), QStringLiteral("other"));
        QVERIFY(KVDictionaryGetKeyAtIndex(d, 2) == nullptr);

        const uint8_t bytes[] = {1, 2, 3};
        Owned data(KVDataCreate(bytes, 3));
        QCOMPARE(KVDataGetLength(static_cast<KVDataRef>(data.ref)), size_t(3));
        QCOMPARE(int(KVDataGetBytes(static_cast<KVDataRef>(data.ref))[2]), 3);
        Owned empty(KVDataCreate(nullptr, 0));
        // Zero bytes give a null byte pointer, not a pointer to an empty buffer.
        QVERIFY(KVDataGetBytes(static_cast<KVDataRef>(empty.ref)) == nullptr);
    }

    // The columns are indices into the objects array that equality builds afresh for each row.
    void equality_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("equal");
        // 0 "M3", 1 "M3", 2 "M0", 3 integer 1, 4 double 1.0, 5 receipt R1, 6 receipt R1, 7 null
        QTest::newRow("same text") << 0 << 1 << true;
        QTest::newRow("other text") << 0 << 2 << false;
        // An integer and a double compare by numeric value, so 1 and 1.0 are equal.
        QTest::newRow("integer and double of one value") << 3 << 4 << true;
        QTest::newRow("string and number") << 0 << 3 << false;
        QTest::newRow("receipts by identifier") << 5 << 6 << true;
        QTest::newRow("null and object") << 7 << 0 << false;
        QTest::newRow("two nulls") << 7 << 7 << true;
    }

    void equality()
    {
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(bool, equal);
        // r1 and r2 are separate strings with the same text, so the receipts are equal by their
        // identifier text and not by identity.
        Owned r1(str("R1")), r2(str("R1"));
        // The array is filled from temporaries, which requires guaranteed copy elision because
        // Owned cannot be copied. Entry 7 holds null.
        Owned objects[] = {Owned(str("M3")),
                           Owned(str("M3")),
                           Owned(str("M0")),
                           Owned(KVNumberCreateWithInteger(1)),
                           Owned(KVNumberCreateWithDouble(1.0)),
                           Owned(KVReceiptCreate(static_cast<KVStringRef>(r1.ref))),
                           Owned(KVReceiptCreate(static_cast<KVStringRef>(r2.ref))),
                           Owned(nullptr)};
        // KVEqual accepts null on either side: two nulls are equal, and null against an object is
        // not.
        QCOMPARE(KVEqual(objects[left].ref, objects[right].ref), equal);
    }

    void retainAndRelease()
    {
        // Not wrapped in Owned, because the test releases the string by hand down to zero.
        KVStringRef s = str("counted");
        QCOMPARE(KVGetRetainCount(s), 1L);
        QVERIFY(KVRetain(s) == s);
        QCOMPARE(KVGetRetainCount(s), 2L);
        KVRelease(s);
        QCOMPARE(KVGetRetainCount(s), 1L);
        // The last release frees the object, which the simulator sees as one live object fewer.
        const long before = KVSimulatorLiveObjectCount();
        KVRelease(s);
        QCOMPARE(KVSimulatorLiveObjectCount(), before - 1);
        // Retain and release are no-ops on null, and retain returns its argument.
        KVRelease(nullptr);
        QVERIFY(KVRetain(nullptr) == nullptr);
    }

    void commandsAndReceipts()
    {
        Owned name(str("SetAttribute"));
        KVDeviceCommandRef command = KVDeviceCommandCreate(static_cast<KVStringRef>(name.ref));
        Owned owner(command);
        Owned key(str("key")), value(str("Reset")), value2(str("All"));
        // The value comes before the key in this call. Setting the same key a second time replaces
        // "Reset" with "All".
        KVDeviceCommandSetArgument(command, static_cast<KVStringRef>(value.ref), static_cast<KVStringRef>(key.ref));
        KVDeviceCommandSetArgument(command, static_cast<KVStringRef>(value2.ref), static_cast<KVStringRef>(key.ref));
        QCOMPARE(QString(KVStringGetCString(KVDeviceCommandGetArgument(command, static_cast<KVStringRef>(key.ref)))),
                 QStringLiteral("All"));
        // An argument that was never set reads as null.
        QVERIFY(KVDeviceCommandGetArgument(command, kKVDeviceCommandArgValue) == nullptr);
        // A new command has neither a receipt nor a device path until something assigns them.
        QVERIFY(KVDeviceCommandGetReceipt(command) == nullptr);
        QVERIFY(KVDeviceCommandGetDevicePath(command) == nullptr);
        QCOMPARE(QString(KVStringGetCString(KVDeviceCommandGetCommandName(command))), QStringLiteral("SetAttribute"));

        Owned emptyText(str(""));
        Owned empty(KVReceiptCreate(static_cast<KVStringRef>(emptyText.ref)));
        Owned nullReceipt(KVReceiptCreate(nullptr));
        // A receipt made from empty text equals one made from null, and the empty one's identifier
        // has length 0.
        QVERIFY(KVEqual(empty.ref, nullReceipt.ref));
        QCOMPARE(KVStringGetLength(KVReceiptGetIdentifier(static_cast<KVReceiptRef>(empty.ref))), size_t(0));
    }

    void measurementKeepsNullColoursButListsSpacesOnce()
    {
        const double lab[] = {50, 10, -10};
        Owned c1(KVMeasurementColorCreate(kKVDeviceColorSpaceLab, lab, 3, 0, 0, 0, nullptr));
        Owned c2(KVMeasurementColorCreate(kKVDeviceColorSpaceLab, lab, 3, 0, 0, 0, nullptr));
        Owned c3(KVMeasurementColorCreate(kKVDeviceColorSpaceXYZ, lab, 3, 0, 0, 0, nullptr));
        // The null colour is kept as an entry. Lab appears twice and XYZ once.
        KVTypeRef colors[] = {c1.ref, nullptr, c2.ref, c3.ref};
        Owned array(KVArrayCreate(colors, 4));
        Owned m(KVMeasurementCreate(kKVDeviceMeasurementModeReflective, static_cast<KVArrayRef>(array.ref)));
        auto measurement = static_cast<KVMeasurementRef>(m.ref);
        // The null colour still counts, giving 4 colours.
        QCOMPARE(KVMeasurementGetColorCount(measurement), size_t(4));
        QVERIFY(KVMeasurementGetColorAtIndex(measurement, 1) == nullptr);
        // CopyColorSpaces returns a counted array that lists each space once, so Lab, Lab and XYZ
        // give 2 entries.
        Owned spaces(KVMeasurementCopyColorSpaces(measurement));
        QCOMPARE(KVArrayGetCount(static_cast<KVArrayRef>(spaces.ref)), size_t(2));
        double start = -1;
        // c1 has no spectral range, so the call returns false, leaves start at -1 and accepts null
        // for the other outputs.
        QVERIFY(!KVMeasurementColorGetSpectralRange(static_cast<KVMeasurementColorRef>(c1.ref), &start, nullptr, nullptr));
        QCOMPARE(start, -1.0);
    }

    // The controllers send some commands by their literal names and match responses by key.
    void keyTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // Each row reads the library constant's text, so keyTexts compares the literal with what
        // the library actually holds.
        QTest::newRow("calibrate") << KVStringGetCString(kKVDeviceCommandCalibrate) << "Calibrate";
        QTest::newRow("black") << KVStringGetCString(kKVDeviceVireoCommandCalibrateBlack) << "CalibrateBlack";
        QTest::newRow("measure") << KVStringGetCString(kKVDeviceCommandMeasure) << "Measure";
        QTest::newRow("set mode") << KVStringGetCString(kKVDeviceCommandSetMode) << "SetMode";
        QTest::newRow("source") << KVStringGetCString(kKVDeviceCommandArgSource) << "source";
        QTest::newRow("hardware") << KVStringGetCString(kKVDeviceCommandArgHardware) << "hardware";
        QTest::newRow("true") << KVStringGetCString(kKVDeviceTrue) << "true";
        QTest::newRow("false") << KVStringGetCString(kKVDeviceFalse) << "false";
    }

    void keyTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(key, text);
    }

    void keysSurviveRetainAndRelease()
    {
        // The key constants survive extra releases: after two releases and a retain, the text is
        // still readable and the live-object baseline is unchanged.
        KVRelease(kKVDeviceIdentifierVireo3);
        KVRelease(kKVDeviceIdentifierVireo3);
        KVRetain(kKVDeviceIdentifierVireo3);
        QCOMPARE(QString(KVStringGetCString(kKVDeviceIdentifierVireo3)), QStringLiteral("Vireo3"));
        Owned same(str("Vireo3"));
        // A created string with the same text equals the constant.
        QVERIFY(KVEqual(same.ref, kKVDeviceIdentifierVireo3));
    }

    void logHonoursLevel()
    {
        LogCapture capture;
        // The previous level is saved and restored before the comparison, so a failed check never
        // leaves the level at Warning for later tests.
        const int level = KVLogGetLevel();
        KVLogSetLevel(kKVLogLevelWarning);
        // Debug lies below Warning and is dropped. Error passes, and its printf-style arguments
        // are formatted into the line.
        KVLogWithLevel(kKVLogLevelDebug, "hidden %d\n", 1);
        KVLogWithLevel(kKVLogLevelError, "shown %s %d\n", "line", 7);
        KVLogSetLevel(level);
        QCOMPARE(capture.lines, QStringList{QStringLiteral("0:shown line 7\n")});
    }

private:
    // Live-object count taken by init and checked by cleanup.
    long m_baseline = 0;
};

QTEST_GUILESS_MAIN(TestKVValues)
#include "tst_kvvalues.moc"
