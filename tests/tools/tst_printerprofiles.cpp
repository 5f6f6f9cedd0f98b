// The profiles the build writes into bin/Profiles, the demo printer profiles, and colortool's
// make-profile and set-illuminant commands.

#include "ProfilesDirectory.h"
#include "Tintora.h"
#include "ToolRunner.h"

#include <CxfSchema.h>

#include <QtTest>

#include <lcms2.h>

#include <cmath>

namespace {

// Trailing slash lets callers append either a bare file name or a "Demo/..." subpath directly.
QString profilesFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Profiles/");
}

// Copies the UTF-16 code units of s, with the length taken from s.size(); c_str() then gives the
// zero-terminated buffer that the KV calls below receive.
std::u16string u16(const QString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}

// Class, colour space and viewing illuminant of a profile (-1: none, or the failing status).
struct Facts
{
    // Four-character device class such as "prtr", "mntr", "spac" or "abst"; stays empty if the
    // profile cannot be opened.
    QByteArray deviceClass;
    int space = -1;
    // Set only when every step of the CxF chain in factsOf succeeds; otherwise it keeps -1.
    int illuminant = -1;
    // 0 once the illuminant has been read; otherwise the status of the first CxF step that failed,
    // which builtProfiles compares with kKVStatusNoCxfData for profiles expected to have no
    // illuminant.
    int cxfStatus = -1;
};

// Opens the profile and reads its class and colour space. It then walks a chain of five steps from
// the CxF buffer to an illuminant: stream, file parameters, printer parameters, viewing
// environment, illuminant. Each step runs only while the shared status is still 0, so the first
// failure stops the rest and its status is kept. Every handle is released at the end, whether or
// not it was made.
Facts factsOf(const QString& path)
{
    Facts f;
    int s = 0;
    const std::u16string p = u16(path);
    KVUniStringRef name = KVUniStringCreate(p.c_str(), -1, &s);
    KVProfileRef profile = KVProfileFromPathCreate(name, &s);
    KVUniStringRelease(name);
    // An unreadable path returns the defaults: empty class and -1 in all three numbers. The name
    // handle has already been released on this path.
    if (!profile)
        return f;
    // Five zeroed bytes, so the four-character class is terminated when it is turned into a
    // QByteArray.
    char cls[5] = {};
    KVProfileGetDeviceClass(profile, cls, &s);
    f.deviceClass = cls;
    f.space = KVProfileGetColorSpace(profile, &s);
    // Cleared so that a status left by the class or colour-space reads cannot keep the CxF chain
    // from starting.
    s = 0;
    KVBufferRef data = KVProfileGetCxfDataBuffer(profile, &s);
    // From here each step is attempted only if all earlier ones left s at 0; skipped steps leave
    // nullptr handles.
    KVCxf3StreamRef stream = s == 0 ? KVCxf3OpenStream(data, &s) : nullptr;
    KVCxf3ProcessFileParamsRef params = s == 0 ? KVCxf3ProcessFileParamsCreate(&s) : nullptr;
    KVProfilePrinterParamsRef printer = s == 0 ? KVDataUnmarshalFromCxf3(stream, params, &s) : nullptr;
    KVViewingEnvironmentRef env = s == 0 ? KVProfilePrinterParamsViewIlluminantCopy(printer, &s) : nullptr;
    KVIlluminantRef ill = s == 0 ? KVViewingEnvironmentCreateIlluminantCopy(env, &s) : nullptr;
    // The illuminant's own status from this call is what lands in cxfStatus below.
    if (s == 0)
        f.illuminant = KVIlluminantGetType(ill, &s);
    f.cxfStatus = s;
    // Released in the reverse order of creation, innermost object first.
    KVIlluminantRelease(ill);
    KVViewingEnvironmentRelease(env);
    KVProfilePrinterParamsRelease(printer);
    KVCxf3ProcessFileParamsRelease(params);
    KVCxf3StreamRelease(stream);
    KVBufferRelease(data);
    KVProfileRelease(profile);
    return f;
}

// Returns the raw CxF bytes embedded in a profile. No status is checked, so it is only called on
// the demo profiles that carry CxF data.
QByteArray cxfDocumentOf(const QString& path)
{
    int s = 0;
    const std::u16string p = u16(path);
    KVUniStringRef name = KVUniStringCreate(p.c_str(), -1, &s);
    KVProfileRef profile = KVProfileFromPathCreate(name, &s);
    KVBufferRef data = KVProfileGetCxfDataBuffer(profile, &s);
    // The QByteArray copies the buffer's bytes, so the result stays valid after KVBufferRelease
    // below.
    const QByteArray xml(reinterpret_cast<const char*>(KVBufferGetBytes(data)), int(KVBufferGetLength(data)));
    KVBufferRelease(data);
    KVProfileRelease(profile);
    KVUniStringRelease(name);
    return xml;
}

// A transform between two profile files, released with the object.
class Transform
{
public:
    // The status is ignored: on failure m_ref stays null and operator() returns an empty vector.
    Transform(const QString& from, const QString& to, int intent)
    {
        int s = 0;
        const std::u16string a = u16(from), b = u16(to);
        m_ref = KVTransformCreateHandleFromTwoProfiles(a.c_str(), b.c_str(), intent, &s);
    }
    // Copying is deleted below, so the handle is released exactly once.
    ~Transform() { KVTransformRelease(m_ref); }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // One colour through the transform; empty on failure.
    QVector<double> operator()(const QVector<double>& values) const
    {
        int s = 0;
        if (!m_ref)
            return {};
        // The input colour is tagged with the transform's own source space, so values must hold as
        // many coordinates as that space has.
        KVColorRef in = KVColorCreate(values.constData(), values.size(), KVTransformGetSourceColorSpace(m_ref, &s), 0, &s);
        KVColorRef out = in ? KVTransformDoTransform(m_ref, in, &s) : nullptr;
        QVector<double> result;
        if (out) {
            // Sized from the output colour, so it has three entries for a Lab destination and the
            // device's count for a device destination.
            result.resize(KVColorGetNumberOfCoordinates(out, &s));
            KVColorGetCoordinates(out, result.data(), result.size(), &s);
        }
        KVColorRelease(out);
        KVColorRelease(in);
        return result;
    }

private:
    // Null until the constructor's create call succeeds.
    KVTransformRef m_ref = nullptr;
};

// Transforms one colour between two profiles; empty on failure.
QVector<double> transform(const QString& from, const QString& to, int intent, const QVector<double>& values)
{
    int s = 0;
    const std::u16string a = u16(from), b = u16(to);
    // Builds and releases a transform for each call; roundTripInsideGamut, which pushes many
    // colours through one pair, uses Transform instead so it is built only twice.
    KVTransformRef t = KVTransformCreateHandleFromTwoProfiles(a.c_str(), b.c_str(), intent, &s);
    if (!t)
        return {};
    KVColorRef in = KVColorCreate(values.constData(), values.size(), KVTransformGetSourceColorSpace(t, &s), 0, &s);
    KVColorRef out = in ? KVTransformDoTransform(t, in, &s) : nullptr;
    QVector<double> result;
    if (out) {
        result.resize(KVColorGetNumberOfCoordinates(out, &s));
        KVColorGetCoordinates(out, result.data(), result.size(), &s);
    }
    KVColorRelease(out);
    KVColorRelease(in);
    KVTransformRelease(t);
    return result;
}

// Reads the first three values of each vector as Lab coordinates, so both must hold at least
// three, and passes 1 for all three factors of the 2000 formula.
double deltaE00(const QVector<double>& a, const QVector<double>& b)
{
    int s = 0;
    KVColorRef x = KVColorCreate(a.constData(), 3, kKVColorSpaceLab, 0, &s);
    KVColorRef y = KVColorCreate(b.constData(), 3, kKVColorSpaceLab, 0, &s);
    const double d = KVCalculateDeltaE2000(x, y, 1, 1, 1, &s);
    KVColorRelease(x);
    KVColorRelease(y);
    return d;
}

// Lists each tag as its hex signature, a colon and its raw bytes, sorted so that tag order in the
// file does not matter. One signature is skipped. header receives part of the file's 128-byte
// header.
QByteArrayList rawTags(const QString& path, QByteArray* header)
{
    QByteArrayList tags;
    // lcms takes a local 8-bit path, hence QFile::encodeName.
    cmsHPROFILE h = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
    if (!h)
        return tags;
    for (cmsInt32Number i = 0; i < cmsGetTagCount(h); ++i) {
        const cmsTagSignature sig = cmsGetTagSignature(h, cmsUInt32Number(i));
        // This one tag is left out of the list; setIlluminantKeepsOtherTags relies on it being the
        // tag the tool adds.
        if (sig == cmsTagSignature(0x43784620))
            continue;
        // A null buffer makes the call return only the tag's size; the second call then reads that
        // many bytes.
        const cmsUInt32Number n = cmsReadRawTag(h, sig, nullptr, 0);
        QByteArray data(int(n), '\0');
        cmsReadRawTag(h, sig, data.data(), n);
        tags << QByteArray::number(quint32(sig), 16) + ":" + data;
    }
    cmsCloseProfile(h);
    // Sorting makes two profiles with the same tags in a different order compare equal.
    std::sort(tags.begin(), tags.end());
    QFile file(path);
    // header is written only if the file opens; otherwise the caller's array stays as it was.
    if (file.open(QIODevice::ReadOnly))
        *header = file.read(128).mid(4, 80); // all but the size and the profile ID
    return tags;
}

} // namespace

class TestPrinterProfiles : public QObject
{
    Q_OBJECT
private slots:
    // Every test that writes a file uses m_dir, so all of them fail here if it could not be
    // created.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void builtProfiles_data();
    void builtProfiles();
    void roundTripInsideGamut_data();
    void roundTripInsideGamut();
    void pressSeparationLooksLikeAPress();
    void writtenDocumentsFollowTheSchema();
    void makeProfile();
    void makeProfileFailures_data();
    void makeProfileFailures();
    void setIlluminantKeepsOtherTags();
    void setIlluminantRefusesOtherClasses();

private:
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

// Each row gives a path relative to profilesFolder, its expected device class and colour-space
// number, and its illuminant type, with -1 where no illuminant can be read.
void TestPrinterProfiles::builtProfiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("deviceClass");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("illuminant");
    QTest::newRow("Lab") << ProfileFiles::kLab << QByteArray("spac") << 1 << -1;
    QTest::newRow("sRGB") << ProfileFiles::kSrgb << QByteArray("mntr") << 5 << -1;
    QTest::newRow("CMYK") << ProfileFiles::kCmyk << QByteArray("prtr") << 9 << -1;
    QTest::newRow("CMYK+1") << ProfileFiles::kCmykPlus1 << QByteArray("prtr") << 13 << -1;
    QTest::newRow("CMYK+2") << ProfileFiles::kCmykPlus2 << QByteArray("prtr") << 14 << -1;
    QTest::newRow("CMYK+3") << ProfileFiles::kCmykPlus3 << QByteArray("prtr") << 15 << -1;
    QTest::newRow("CMYK+4") << ProfileFiles::kCmykPlus4 << QByteArray("prtr") << 16 << -1;
    QTest::newRow("XYZ") << ProfileFiles::kXyz << QByteArray("spac") << 0 << -1;
    QTest::newRow("Lab preview") << ProfileFiles::kLabPreview << QByteArray("abst") << 1 << -1;
    QTest::newRow("CMYK preview") << ProfileFiles::kCmykPreview << QByteArray("prtr") << 9 << -1;
    QTest::newRow("linear") << ProfileFiles::kLinear << QByteArray("mntr") << 5 << -1;
    QTest::newRow("generic Lab") << ProfileFiles::kGenericLab << QByteArray("spac") << 1 << -1;
    // Only the two demo rows with CxF data expect an illuminant; the NoCxF demo must fail with the
    // no-CxF status like the built ones.
    QTest::newRow("demo CMYK D50") << "Demo/Demo-CMYK-Press-D50.icc" << QByteArray("prtr") << 9 << 1;
    QTest::newRow("demo RGB D65") << "Demo/Demo-RGB-Printer-D65.icc" << QByteArray("prtr") << 5 << 3;
    QTest::newRow("demo CMYK without CxF") << "Demo/Demo-CMYK-Press-NoCxF.icc" << QByteArray("prtr") << 9 << -1;
}

// Checks what factsOf reads from each profile. It then checks that transforms to and from the
// generic Lab profile produce the right coordinate counts, and for the NoCxF profile it checks
// what colortool reports.
void TestPrinterProfiles::builtProfiles()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, deviceClass);
    QFETCH(int, space);
    QFETCH(int, illuminant);
    const QString path = profilesFolder() + file;
    const Facts f = factsOf(path);
    QCOMPARE(f.deviceClass, deviceClass);
    QCOMPARE(f.space, space);
    QCOMPARE(f.illuminant, illuminant);
    // The -1 must come from missing CxF data in particular, not from some other failure in the
    // chain.
    if (illuminant < 0)
        QCOMPARE(f.cxfStatus, int(kKVStatusNoCxfData));

    // Every profile joins the generic Lab profile in both directions where it has tables for it.
    if (deviceClass != "abst") {
        const QString lab = profilesFolder() + ProfileFiles::kGenericLab;
        // As many zeros as the profile's colour space has coordinates; the count is asked with no
        // status pointer.
        QVector<double> device(KVColorSpaceCoordinateCount(space, nullptr), 0.0);
        // Intent 1 both ways: device to Lab must give three values, and Lab 50/10/10 to device
        // must give the device's count.
        QCOMPARE(transform(path, lab, 1, device).size(), 3);
        QCOMPARE(transform(lab, path, 1, {50, 10, 10}).size(), device.size());
    }
    // colortool's profile command must succeed and end its output with the no-illuminant line.
    if (file.contains(QLatin1String("NoCxF"))) {
        const ToolResult r = runTool({"profile", path});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.endsWith(QLatin1String("illuminant: none\n")), qPrintable(r.out));
    }
}

void TestPrinterProfiles::roundTripInsideGamut_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("intent");
    QTest::newRow("CMYK relative") << "Demo/Demo-CMYK-Press-D50.icc" << 1;
    QTest::newRow("CMYK absolute") << "Demo/Demo-CMYK-Press-D50.icc" << 3;
    QTest::newRow("RGB relative") << "Demo/Demo-RGB-Printer-D65.icc" << 1;
}

// Sends each device colour to Lab, back to device values, and to Lab again, and compares the two
// Lab results. Lab is compared rather than device values because different device values can print
// the same colour.
void TestPrinterProfiles::roundTripInsideGamut()
{
    QFETCH(QString, file);
    QFETCH(int, intent);
    const QString printer = profilesFolder() + file;
    const QString lab = profilesFolder() + ProfileFiles::kGenericLab;
    // The colour model is chosen from the file name alone.
    const bool rgb = file.contains(QLatin1String("RGB"));
    const Transform toLab(printer, lab, intent);
    const Transform toDevice(lab, printer, intent);
    // Colours inside the gamut: what the printer prints for device values off its limits.
    QVector<QVector<double>> devices;
    // Percent steps. For RGB each is scaled by 2.55 to the 0–255 range, e.g. 10 gives 25.5 and 90
    // gives 229.5, which gives 125 colours.
    const double steps[] = {10, 30, 50, 70, 90};
    for (double c : steps)
        for (double m : steps)
            for (double y : steps) {
                if (rgb) {
                    devices.append({c * 2.55, m * 2.55, y * 2.55});
                    continue;
                }
                // CMYK adds three black levels, and combinations over 280 total ink are dropped:
                // 90+90+90+0 = 270 is kept, 90+90+90+30 = 300 is not.
                for (double k : {0.0, 30.0, 60.0}) {
                    if (c + m + y + k <= 280.0)
                        devices.append({c, m, y, k});
                }
            }
    double worst = 0.0;
    QVector<double> worstLab;
    for (const QVector<double>& device : devices) {
        const QVector<double> printed = toLab(device);
        QCOMPARE(printed.size(), 3);
        const QVector<double> separated = toDevice(printed);
        QCOMPARE(separated.size(), device.size());
        // The first Lab is compared with the Lab of the separated values, so only the loss of the
        // device round trip is measured.
        const double d = deltaE00(printed, toLab(separated));
        if (d > worst) {
            worst = d;
            worstLab = printed;
        }
    }
    qInfo("%d colours, worst dE00 %.3f at Lab %.1f %.1f %.1f", devices.size(), worst, worstLab.value(0),
          worstLab.value(1), worstLab.value(2));
    // The worst single colour, not an average, must stay under one unit.
    QVERIFY(worst < 1.0);
}

// Separates a few known Lab colours with intent 1 into the demo CMYK press profile and checks the
// ink amounts by hand-set bounds.
void TestPrinterProfiles::pressSeparationLooksLikeAPress()
{
    const QString printer = profilesFolder() + "Demo/Demo-CMYK-Press-D50.icc";
    const QString lab = profilesFolder() + ProfileFiles::kGenericLab;
    // Paper white takes no ink; a mid grey is grey-balanced (more cyan than magenta
    // and yellow) with some black; a dark grey is mostly black; the total stays below 330 %.
    const QVector<double> white = transform(lab, printer, 1, {100, 0, 0});
    for (double v : white)
        QVERIFY(v < 0.05);
    const QVector<double> grey = transform(lab, printer, 1, {50, 0, 0});
    // Cyan must exceed both magenta and yellow by more than 5, those two must lie within 5 of each
    // other, and black must fall strictly between 5 and 50.
    QVERIFY(grey[0] > grey[1] + 5 && grey[0] > grey[2] + 5);
    QVERIFY(std::fabs(grey[1] - grey[2]) < 5);
    QVERIFY(grey[3] > 5 && grey[3] < 50);
    const QVector<double> dark = transform(lab, printer, 1, {20, 0, 0});
    QVERIFY(dark[3] > 70);
    // Sum of all four inks for the dark grey.
    QVERIFY(dark[0] + dark[1] + dark[2] + dark[3] <= 331);
    // Saturated press primaries come out as nearly solid single inks.
    const QVector<double> magenta = transform(lab, printer, 1, transform(printer, lab, 1, {0, 100, 0, 0}));
    QVERIFY(magenta[1] > 95 && magenta[0] < 5 && magenta[2] < 5 && magenta[3] < 5);
}

void TestPrinterProfiles::writtenDocumentsFollowTheSchema()
{
    QStringList files;
    for (const char* demo : {"Demo/Demo-CMYK-Press-D50.icc", "Demo/Demo-RGB-Printer-D65.icc"}) {
        // Takes the part after the first slash and adds ".xml", e.g.
        // "Demo/Demo-CMYK-Press-D50.icc" becomes "Demo-CMYK-Press-D50.icc.xml" in the temporary
        // directory.
        const QString file = m_dir.filePath(QString::fromLatin1(demo).section('/', 1) + QStringLiteral(".xml"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(cxfDocumentOf(profilesFolder() + QString::fromLatin1(demo)));
        files << file;
    }
    // Every illuminant we can write, named or as a custom spectrum, and both observers.
    for (int type = 1; type <= 21; ++type) {
        int s = 0;
        KVIlluminantRef ill = KVIlluminantCreateForStandard(type, &s);
        KVBufferRef doc = KVCxf3CreatePrinterParamsDocument(ill, type % 2, &s);
        // Every standard type from 1 to 21 must produce a document without error.
        QCOMPARE(s, 0);
        const QString file = m_dir.filePath(QStringLiteral("type-%1.xml").arg(type));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(KVBufferGetBytes(doc)), qint64(KVBufferGetLength(doc)));
        files << file;
        KVBufferRelease(doc);
        KVIlluminantRelease(ill);
    }
    // All files, the two demo documents and the 21 written ones, are checked against the schema in
    // one call.
    KV_VERIFY_CXF3_SCHEMA(files);
}

void TestPrinterProfiles::makeProfile()
{
    const QString out = m_dir.filePath("made.icc");
    // On failure the tool's error output is printed with the check.
    const ToolResult made = runTool({"make-profile", "--type", "cmyk", "--illuminant", "D65", out});
    QVERIFY2(made.code == 0, qPrintable(made.err));
    const Facts f = factsOf(out);
    QCOMPARE(f.deviceClass, QByteArray("prtr"));
    QCOMPARE(f.space, int(kKVColorSpaceCMYK));
    QCOMPARE(f.illuminant, int(kKVIlluminantD65));
    // The same press as the demo profile: the same separation.
    const QString lab = profilesFolder() + ProfileFiles::kGenericLab;
    // The same Lab colour goes through the new D65 profile and the demo D50 profile; the
    // separations must compare equal, so the illuminant alone does not change the device values.
    const QVector<double> a = transform(lab, out, 1, {60, 20, -10});
    const QVector<double> b = transform(lab, profilesFolder() + "Demo/Demo-CMYK-Press-D50.icc", 1, {60, 20, -10});
    QCOMPARE(a, b);
}

// Argument errors expect exit code 2; the two rows that fail on files, an unwritable output and a
// missing input, expect 1.
void TestPrinterProfiles::makeProfileFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::newRow("no type") << QStringList{"make-profile", "x.icc"} << 2;
    QTest::newRow("bad type") << QStringList{"make-profile", "--type", "cmy", "x.icc"} << 2;
    QTest::newRow("bad illuminant") << QStringList{"make-profile", "--type", "rgb", "--illuminant", "UL30", "x.icc"} << 2;
    QTest::newRow("no output") << QStringList{"make-profile", "--type", "rgb"} << 2;
    QTest::newRow("unwritable output") << QStringList{"make-profile", "--type", "rgb", "/nonexistent/dir/x.icc"} << 1;
    QTest::newRow("set-illuminant missing input") << QStringList{"set-illuminant", "/nonexistent.icc", "D50", "x.icc"} << 1;
    QTest::newRow("set-illuminant bad name") << QStringList{"set-illuminant", "in.icc", "TL84", "x.icc"} << 2;
    QTest::newRow("set-illuminant two arguments") << QStringList{"set-illuminant", "in.icc", "D50"} << 2;
}

void TestPrinterProfiles::makeProfileFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    const ToolResult r = runTool(arguments);
    QCOMPARE(r.code, code);
    // Every failure must explain itself on stderr and leave no x.icc, resolved against the current
    // directory.
    QVERIFY(!r.err.isEmpty());
    QVERIFY(!QFile::exists(QStringLiteral("x.icc")));
}

void TestPrinterProfiles::setIlluminantKeepsOtherTags()
{
    // A printer profile we did not make: written by the ICC engine directly, with a private tag.
    const QString in = m_dir.filePath("foreign.icc");
    // An lcms Lab v4 profile switched to the output class, so the tool treats it as a printer
    // profile.
    cmsHPROFILE h = cmsCreateLab4Profile(nullptr);
    cmsSetDeviceClass(h, cmsSigOutputClass);
    // Tag body: a four-byte type signature, four zero reserved bytes, then the payload that must
    // survive.
    const QByteArray privateTag = QByteArray("priv", 4) + QByteArray(4, '\0') + QByteArray("keep these bytes");
    QVERIFY(cmsWriteRawTag(h, cmsTagSignature(0x70726976), privateTag.constData(), cmsUInt32Number(privateTag.size())));
    QVERIFY(cmsSaveProfileToFile(h, QFile::encodeName(in).constData()));
    cmsCloseProfile(h);

    const QString out = m_dir.filePath("foreign-f7.icc");
    // First run: new output file with F7, which factsOf must read back as type 16.
    QCOMPARE(runTool({"set-illuminant", in, "F7", out}).code, 0);
    QCOMPARE(factsOf(out).illuminant, 16);
    // And once more on the result, with another illuminant: replaced, not added.
    QCOMPARE(runTool({"set-illuminant", out, "A", out}).code, 0);
    QCOMPARE(factsOf(out).illuminant, int(kKVIlluminantA));

    QByteArray headerIn, headerOut;
    const QByteArrayList before = rawTags(in, &headerIn);
    const QByteArrayList after = rawTags(out, &headerOut);
    // Guards against an unreadable input, which would make both lists empty and let the comparison
    // pass.
    QVERIFY(!before.isEmpty());
    QCOMPARE(after, before);
    // The header must match apart from the size and profile ID bytes that rawTags leaves out.
    QCOMPARE(headerOut, headerIn);
    cmsHPROFILE o = cmsOpenProfileFromFile(QFile::encodeName(out).constData(), "r");
    cmsHPROFILE i = cmsOpenProfileFromFile(QFile::encodeName(in).constData(), "r");
    // Exactly one more tag, while the lists without the skipped signature are equal: so the only
    // added tag is that one, and the second run replaced it rather than adding another.
    QCOMPARE(cmsGetTagCount(o), cmsGetTagCount(i) + 1);
    cmsCloseProfile(o);
    cmsCloseProfile(i);
}

// The sRGB profile has the "mntr" class, so the tool must exit with 1, name the reason and write
// no file.
void TestPrinterProfiles::setIlluminantRefusesOtherClasses()
{
    const QString out = m_dir.filePath("srgb-d50.icc");
    const ToolResult r = runTool({"set-illuminant", profilesFolder() + ProfileFiles::kSrgb, "D50", out});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QLatin1String("not a printer profile")), qPrintable(r.err));
    QVERIFY(!QFile::exists(out));
}

// Runs without a GUI application, since only files and transforms are tested.
QTEST_GUILESS_MAIN(TestPrinterProfiles)
#include "tst_printerprofiles.moc"
