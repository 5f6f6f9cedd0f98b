// ICC profiles, transforms, the CxF3 printer parameters of printer profiles and the display
// profile lookup of the colour-science library. The fixtures are small profiles written by
// the test through the ICC engine.

#include "Tintora.h"

#include <QtTest>

#include <lcms2.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include <sys/stat.h>

namespace {

// Builds a UTF-16 string from the QString's code units with the length taken from size(), so every
// path handed to the library below is the c_str() of one of these strings.
std::u16string u16(const QString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

// Saving always closes the profile, whether or not the write succeeded, so the handle passed in is
// used up and must not be touched again by the caller.
bool save(cmsHPROFILE h, const QString& path)
{
    const bool ok = cmsSaveProfileToFile(h, QFile::encodeName(path).constData());
    cmsCloseProfile(h);
    return ok;
}

// A Lab-to-Lab profile of the printer class: enough for everything but transforms.
cmsHPROFILE printerClassProfile()
{
    cmsHPROFILE h = cmsCreateLab4Profile(nullptr);
    // Only the header class changes: the tags of the Lab profile stay, so profileQueries expects
    // the same colour space value for printer.icc as for lab.icc.
    cmsSetDeviceClass(h, cmsSigOutputClass);
    return h;
}

// A CMYK printer profile of two small tables, with curves around them of gamma `gamma` each,
// except the first ink's of `firstInkGamma`. Version 4: the curves are stored as parametric.
cmsHPROFILE cmykTableProfile(double firstInkGamma, double gamma)
{
    // Starts from an empty profile so that the tags are only the two pipelines and the white point
    // written below.
    cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(h, 4.3);
    cmsSetDeviceClass(h, cmsSigOutputClass);
    cmsSetColorSpace(h, cmsSigCmykData);
    cmsSetPCS(h, cmsSigLabData);
    // Builds one tone-curve stage of `count` channels: channel 0 gets gamma `first`, the others
    // `others`. The stage keeps its own copies of the curves, so the ones built here are freed
    // before the stage is returned.
    auto curves = [](int count, double first, double others) {
        std::vector<cmsToneCurve*> c;
        for (int i = 0; i < count; ++i)
            c.push_back(cmsBuildGamma(nullptr, i == 0 ? first : others));
        cmsStage* stage = cmsStageAllocToneCurves(nullptr, cmsUInt32Number(count), c.data());
        for (cmsToneCurve* curve : c)
            cmsFreeToneCurve(curve);
        return stage;
    };
    // Inks to Lab: L* falls with every ink, a* with cyan, b* with yellow.
    cmsStage* toLab = cmsStageAllocCLut16bit(nullptr, 5, 4, 3, nullptr);
    // Fills all 5^4 = 625 grid nodes from the formula. With no ink at all L comes out 65535 and
    // both a and b 32896; with full cyan alone L is 65535 * 0.7 = 45874 and a is 32896 - 16000 =
    // 16896.
    cmsStageSampleCLut16bit(toLab, [](const cmsUInt16Number in[], cmsUInt16Number out[], void*) {
        const double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0, k = in[3] / 65535.0;
        out[0] = cmsUInt16Number(65535.0 * (1 - 0.3 * c - 0.4 * m - 0.1 * y) * (1 - 0.8 * k));
        out[1] = cmsUInt16Number(32896 + 20000 * (m - 0.8 * c));
        out[2] = cmsUInt16Number(32896 + 20000 * (y - 0.6 * c));
        return 1;
    }, nullptr, 0);
    // The reverse table has 9 points per Lab channel, 729 nodes of four inks each. It is not the
    // inverse of the first table; it only needs to differ from the identity so that transforms
    // through it carry values that tell the curves apart.
    cmsStage* toInks = cmsStageAllocCLut16bit(nullptr, 9, 3, 4, nullptr);
    cmsStageSampleCLut16bit(toInks, [](const cmsUInt16Number in[], cmsUInt16Number out[], void*) {
        const double l = in[0] / 65535.0, a = in[1] / 65535.0, b = in[2] / 65535.0;
        out[0] = cmsUInt16Number(65535.0 * (1 - l) * (1 - a) * 0.9);
        out[1] = cmsUInt16Number(65535.0 * (1 - l) * a * 0.8);
        out[2] = cmsUInt16Number(65535.0 * (1 - l) * b * 0.7);
        out[3] = cmsUInt16Number(65535.0 * (1 - l) * (1 - l) * 0.5);
        return 1;
    }, nullptr, 0);
    // Stage order follows the A-to-B layout of version 4 profiles: four ink curves, the table,
    // then three Lab curves. The B-to-A pipeline is the mirror, with the ink curves last, so a
    // first-ink gamma other than `gamma` shows up in both directions.
    cmsPipeline* aToB = cmsPipelineAlloc(nullptr, 4, 3);
    cmsPipelineInsertStage(aToB, cmsAT_END, curves(4, firstInkGamma, gamma));
    cmsPipelineInsertStage(aToB, cmsAT_END, toLab);
    cmsPipelineInsertStage(aToB, cmsAT_END, curves(3, gamma, gamma));
    cmsPipeline* bToA = cmsPipelineAlloc(nullptr, 3, 4);
    cmsPipelineInsertStage(bToA, cmsAT_END, curves(3, gamma, gamma));
    cmsPipelineInsertStage(bToA, cmsAT_END, toInks);
    cmsPipelineInsertStage(bToA, cmsAT_END, curves(4, firstInkGamma, gamma));
    // cmsWriteTag keeps its own copy of each pipeline, which is why both pipelines are freed right
    // after the tags are written.
    cmsWriteTag(h, cmsSigAToB0Tag, aToB);
    cmsWriteTag(h, cmsSigBToA0Tag, bToA);
    cmsWriteTag(h, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipelineFree(aToB);
    cmsPipelineFree(bToA);
    return h;
}

// The same status pointer serves both calls, so a failure to build the string is seen by the
// caller through the same value. The string is released as soon as the profile exists.
KVProfileRef openProfile(const QString& path, int* status)
{
    const std::u16string p = u16(path);
    KVUniStringRef s = KVUniStringCreate(p.c_str(), -1, status);
    KVProfileRef profile = KVProfileFromPathCreate(s, status);
    KVUniStringRelease(s);
    return profile;
}

// The illuminant type of a profile's printer parameters, through the whole reading chain;
// -1 with the failing status.
int viewingIlluminant(const QString& path, int* statusOut)
{
    int status = 0;
    int type = -1;
    // Each step runs only while status is still 0, so the status returned is the one of the first
    // step that failed, and every later handle stays null.
    KVProfileRef profile = openProfile(path, &status);
    KVBufferRef data = status == 0 ? KVProfileGetCxfDataBuffer(profile, &status) : nullptr;
    KVCxf3StreamRef stream = status == 0 ? KVCxf3OpenStream(data, &status) : nullptr;
    KVCxf3ProcessFileParamsRef params = status == 0 ? KVCxf3ProcessFileParamsCreate(&status) : nullptr;
    KVProfilePrinterParamsRef printer = status == 0 ? KVDataUnmarshalFromCxf3(stream, params, &status) : nullptr;
    KVViewingEnvironmentRef env = status == 0 ? KVProfilePrinterParamsViewIlluminantCopy(printer, &status) : nullptr;
    KVIlluminantRef ill = status == 0 ? KVViewingEnvironmentCreateIlluminantCopy(env, &status) : nullptr;
    if (status == 0)
        type = KVIlluminantGetType(ill, &status);
    // Every handle is released in the reverse order of its creation, including those left null
    // after an early failure, so this function has a single exit path.
    KVIlluminantRelease(ill);
    KVViewingEnvironmentRelease(env);
    KVProfilePrinterParamsRelease(printer);
    KVCxf3ProcessFileParamsRelease(params);
    KVCxf3StreamRelease(stream);
    KVBufferRelease(data);
    KVProfileRelease(profile);
    *statusOut = status;
    return type;
}

// A minimal CxF3 document with two colour specifications, "Measured" and "Viewing". The
// tristimulus fragment goes into "Viewing" ahead of its MeasurementSpec; an empty fragment yields
// a viewing specification without any TristimulusSpec. The prolog is placed before the root
// element, where the DOCTYPE rows put their declarations.
QByteArray cxfDocument(const QByteArray& tristimulus, const QByteArray& prolog = QByteArray())
{
    return prolog + "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">"
                    "<cc:FileInformation><cc:Creator>test</cc:Creator></cc:FileInformation>"
                    "<cc:Resources><cc:ColorSpecificationCollection>"
                    "<cc:ColorSpecification Id=\"Measured\"><cc:MeasurementSpec>"
                    "<cc:MeasurementType>Spectrum_Reflectance</cc:MeasurementType>"
                    "<cc:GeometryChoice><cc:UnknownGeometry>n/a</cc:UnknownGeometry></cc:GeometryChoice>"
                    "</cc:MeasurementSpec></cc:ColorSpecification>"
                    "<cc:ColorSpecification Id=\"Viewing\">"
                  + tristimulus
                  + "<cc:MeasurementSpec><cc:MeasurementType>Spectrum_Reflectance</cc:MeasurementType>"
                    "<cc:GeometryChoice><cc:UnknownGeometry>n/a</cc:UnknownGeometry></cc:GeometryChoice>"
                    "</cc:MeasurementSpec></cc:ColorSpecification>"
                    "</cc:ColorSpecificationCollection></cc:Resources></cc:CxF>";
}

// The observer defaults to 2_Degree and the method is always E308_Table5. Rows that need a missing
// Observer or a different Method write the fragment out by hand.
QByteArray tristimulus(const QByteArray& illuminant, const QByteArray& observer = "2_Degree")
{
    return "<cc:TristimulusSpec>" + illuminant + "<cc:Observer>" + observer
         + "</cc:Observer><cc:Method>E308_Table5</cc:Method></cc:TristimulusSpec>";
}

} // namespace

// The slots share the fixtures that initTestCase writes into one temporary folder; the other slots
// only read those files, or write theirs under new names such as cut.icc, params.icc or
// written.icc.
class TestIccProfiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void profileQueries_data();
    void profileQueries();
    void profileOpenFailures_data();
    void profileOpenFailures();
    void truncatedProfiles_data();
    void truncatedProfiles();
    void transforms_data();
    void transforms();
    void transformFailures();
    void profileFileChangesAndManyProfiles();
    void sameValuesAsTheEngine_data();
    void sameValuesAsTheEngine();
    void printerParameters_data();
    void printerParameters();
    void writtenParametersReadBack_data();
    void writtenParametersReadBack();
    void writingKeepsOtherTags();
    void writingFailures();
    void displayProfileMissing();

private:
    // Relative names resolve inside the temporary folder. QDir::filePath returns an absolute name
    // unchanged, which is how the "/dev/zero" row reaches the device itself.
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Removed with everything in it when the test object is destroyed, so the fixtures never
    // outlive the run.
    QTemporaryDir m_dir;
};

void TestIccProfiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Each fixture is written by the ICC engine itself, so a failure in the slots below points at
    // the library rather than at the files.
    QVERIFY(save(cmsCreate_sRGBProfile(), path("srgb.icc")));
    QVERIFY(save(cmsCreateLab4Profile(nullptr), path("lab.icc")));
    QVERIFY(save(cmsCreateXYZProfile(), path("xyz.icc")));
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    QVERIFY(save(cmsCreateGrayProfile(cmsD50_xyY(), gamma), path("gray.icc")));
    cmsFreeToneCurve(gamma);
    QVERIFY(save(printerClassProfile(), path("printer.icc")));
    // The three CMYK fixtures differ only in their curves: all of gamma 1.0, the first ink alone
    // at 1.0001, or all at 1.8.
    QVERIFY(save(cmykTableProfile(1.0, 1.0), path("cmyk-identity-curves.icc")));
    QVERIFY(save(cmykTableProfile(1.0001, 1.0), path("cmyk-nearly-identity.icc")));
    QVERIFY(save(cmykTableProfile(1.8, 1.8), path("cmyk-gamma.icc")));
    // 400 bytes of 'x' are long enough to hold a header and a tag count, yet they are not a
    // profile. The QFile closes when initTestCase returns, before any later slot reads the file.
    QFile garbage(path("garbage.icc"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(400, 'x'));
    // A symbolic link with an .icc name that points at a device, so the check for regular files
    // has to follow links instead of trusting the name.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path("zero-link.icc")));
    QCOMPARE(mkfifo(QFile::encodeName(path("fifo.icc")).constData(), 0600), 0);
    QFile huge(path("huge.icc")); // sparse: nothing is written
    // Resizing to 64 MiB plus one byte makes the file exactly one byte longer than 64 MiB without
    // writing any data, which is what the "over 64 MB" row expects to be refused.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(64 * 1024 * 1024 + 1));
}

void TestIccProfiles::profileQueries_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("deviceClass");
    QTest::addColumn<int>("space");
    // The class is compared as four characters; the colour space is the library's own number,
    // which for printer.icc matches lab.icc because only its class was changed.
    QTest::newRow("sRGB") << "srgb.icc" << QByteArray("mntr") << 5;
    QTest::newRow("Lab") << "lab.icc" << QByteArray("abst") << 1;
    QTest::newRow("XYZ") << "xyz.icc" << QByteArray("abst") << 0;
    QTest::newRow("grey") << "gray.icc" << QByteArray("mntr") << 2;
    QTest::newRow("printer") << "printer.icc" << QByteArray("prtr") << 1;
}

void TestIccProfiles::profileQueries()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, deviceClass);
    QFETCH(int, space);
    int s = -1;
    KVProfileRef p = openProfile(m_dir.filePath(file), &s);
    QCOMPARE(s, 0);
    // Five zero bytes give the four class characters a terminator, so QByteArray(cls) stops after
    // them.
    char cls[5] = {};
    KVProfileGetDeviceClass(p, cls, &s);
    QCOMPARE(s, 0);
    QCOMPARE(QByteArray(cls), deviceClass);
    QCOMPARE(KVProfileGetColorSpace(p, &s), space);
    QCOMPARE(s, 0);
    KVUniStringRef description = KVProfileCopyDescription(p, &s);
    // Only the sRGB profile's description is checked; for the other profiles the status of this
    // call is not examined.
    if (file == QLatin1String("srgb.icc")) {
        QCOMPARE(s, 0);
        QVERIFY(QString::fromUtf16(KVUniStringGetCharacters(description, &s)).contains(QLatin1String("sRGB")));
    }
    KVUniStringRelease(description);
    KVProfileRelease(p);
}

void TestIccProfiles::profileOpenFailures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("status");
    // A path that resolves to a folder gets the same not-found status as a missing file.
    QTest::newRow("missing") << "missing.icc" << int(kKVStatusFileNotFound);
    QTest::newRow("garbage") << "garbage.icc" << int(kKVStatusInvalidProfile);
    QTest::newRow("folder") << "." << int(kKVStatusFileNotFound);
    // Not regular files: a device that never ends and a FIFO without a writer (opening it
    // would block). Neither is read.
    QTest::newRow("device") << "/dev/zero" << int(kKVStatusFileNotFound);
    QTest::newRow("link to a device") << "zero-link.icc" << int(kKVStatusFileNotFound);
    QTest::newRow("FIFO") << "fifo.icc" << int(kKVStatusFileNotFound);
    // The size alone decides this case, since huge.icc holds nothing but zeros.
    QTest::newRow("over 64 MB") << "huge.icc" << int(kKVStatusInvalidProfile);
}

void TestIccProfiles::profileOpenFailures()
{
    QFETCH(QString, file);
    QFETCH(int, status);
    int s = 0;
    // The status starts at 0 on every row, so the value compared afterwards comes from the open
    // itself.
    QVERIFY(!openProfile(m_dir.filePath(file), &s));
    QCOMPARE(s, status);
    s = 0;
    // Checked again on every row: a null path string is refused before any file is looked at.
    QVERIFY(!KVProfileFromPathCreate(nullptr, &s));
    QCOMPARE(s, int(kKVStatusNullArgument));
}

void TestIccProfiles::truncatedProfiles_data()
{
    // Cut offsets (a negative one counts from the end) and whether a tag is named; the file
    // is said to need the length its header gives.
    QTest::addColumn<int>("cut");
    // An empty tag name is expected where the cut falls inside the tag table or leaves only
    // padding short, as in the first and last rows.
    QTest::addColumn<bool>("namesTag");
    QTest::newRow("inside the tag table") << 140 << false;
    QTest::newRow("at 400 bytes") << 400 << true;
    // A cut of 0 is the marker for half the length: the slot turns it into bytes.size() / 2.
    QTest::newRow("at half its length") << 0 << true;
    // Only the padding after the last tag is missing: the header's size tells.
    QTest::newRow("one byte short") << -1 << false;
}

void TestIccProfiles::truncatedProfiles()
{
    QFETCH(int, cut);
    QFETCH(bool, namesTag);
    // An abstract profile with a colour lookup table: several tags, tens of kilobytes.
    const QString full = path("abstract.icc");
    // Rewritten on every row with the same arguments, so each row cuts an identical file.
    QVERIFY(save(cmsCreateBCHSWabstractProfile(17, 0, 1.2, 0, 0, 5000, 5000), full));
    QFile whole(full);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QVERIFY(bytes.size() > 10000);
    // Positive cuts are byte counts, 0 means half, and a negative value counts back from the end.
    // For a profile of 20000 bytes, 140 keeps 140 bytes, 0 keeps 10000 and -1 keeps 19999.
    const int length = cut > 0 ? cut : cut == 0 ? bytes.size() / 2 : bytes.size() + cut;
    const QString file = path("cut.icc");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(out.write(bytes.left(length)), qint64(length));
    out.close();

    int s = 0;
    // Opening fails with the truncation status rather than a plain invalid-profile one.
    QVERIFY(!openProfile(file, &s));
    QCOMPARE(s, int(kKVStatusProfileTruncated));
    const std::u16string p = u16(file);
    const std::u16string lab = u16(path("lab.icc"));
    // A truncated profile as the destination of a transform gives the same status as opening it
    // alone.
    QVERIFY(!KVTransformCreateHandleFromTwoProfiles(lab.c_str(), p.c_str(), 1, &s));
    QCOMPARE(s, int(kKVStatusProfileTruncated));

    KVUniStringRef name = KVUniStringCreate(p.c_str(), -1, &s);
    // Filled with '?' so that the comparisons below show whether the library wrote the fifth byte
    // and whether it wrote four tag characters or left an empty string.
    char tag[5] = {'?', '?', '?', '?', '?'};
    unsigned long long needed = 0, has = 0;
    KVProfileGetTruncation(name, tag, &needed, &has, &s);
    KVUniStringRelease(name);
    QCOMPARE(s, 0);
    // `has` is the length actually on disk and `needed` the full size of the original, taken here
    // from the file that was cut.
    QCOMPARE(has, static_cast<unsigned long long>(length));
    QCOMPARE(tag[4], '\0');
    QCOMPARE(int(qstrlen(tag)), namesTag ? 4 : 0);
    QCOMPARE(needed, static_cast<unsigned long long>(bytes.size()));

    // A whole profile is not cut short, and nothing is written then.
    const std::u16string intact = u16(full);
    name = KVUniStringCreate(intact.c_str(), -1, &s);
    // Filled with 'x', and `needed` set to 7, so that the comparisons below can prove the call
    // left every output alone when it reports not found.
    char untouched[5] = {'x', 'x', 'x', 'x', 'x'};
    needed = 7;
    KVProfileGetTruncation(name, untouched, &needed, &has, &s);
    KVUniStringRelease(name);
    QCOMPARE(s, int(kKVStatusNotFound));
    QCOMPARE(untouched[0], 'x');
    QCOMPARE(needed, 7ULL);
}

void TestIccProfiles::transforms_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("intent");
    QTest::addColumn<QVector<double>>("input");
    QTest::addColumn<QVector<double>>("expected");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<bool>("clipped");
    // The intents are the ICC numbers: 0, 1 and 3, the last of which the row name calls absolute.
    // Each row gives its own tolerance per coordinate.
    QTest::newRow("Lab white to sRGB") << "lab.icc" << "srgb.icc" << 1 << QVector<double>{100, 0, 0}
                                       << QVector<double>{255, 255, 255} << 0.5 << false;
    QTest::newRow("Lab white to sRGB, absolute") << "lab.icc" << "srgb.icc" << 3 << QVector<double>{100, 0, 0}
                                                 << QVector<double>{255, 255, 255} << 0.5 << false;
    QTest::newRow("sRGB red to Lab") << "srgb.icc" << "lab.icc" << 1 << QVector<double>{255, 0, 0}
                                     << QVector<double>{54.29, 80.80, 69.89} << 0.3 << false;
    QTest::newRow("sRGB grey to XYZ") << "srgb.icc" << "xyz.icc" << 0 << QVector<double>{255, 255, 255}
                                      << QVector<double>{96.42, 100.0, 82.49} << 0.1 << false;
    // Outside sRGB: the matrix-shaper gives (211.57, -338.12, 333.36); RGB is 0..255.
    QTest::newRow("Lab beyond sRGB") << "lab.icc" << "srgb.icc" << 1 << QVector<double>{50, 120, -120}
                                     << QVector<double>{211.57, 0, 255} << 0.05 << true;
    // A lightness of a million clips every channel to exactly 255, hence a tolerance of zero.
    QTest::newRow("Lab far beyond sRGB") << "lab.icc" << "srgb.icc" << 1 << QVector<double>{1e6, 0, 0}
                                         << QVector<double>{255, 255, 255} << 0.0 << true;
    QTest::newRow("Lab black") << "lab.icc" << "srgb.icc" << 1 << QVector<double>{0, 0, 0}
                               << QVector<double>{0, 0, 0} << 0.001 << false;
}

void TestIccProfiles::transforms()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, intent);
    QFETCH(QVector<double>, input);
    QFETCH(QVector<double>, expected);
    QFETCH(double, tolerance);
    QFETCH(bool, clipped);
    int s = -1;
    const std::u16string src = u16(m_dir.filePath(from));
    const std::u16string dst = u16(m_dir.filePath(to));
    KVTransformRef t = KVTransformCreateHandleFromTwoProfiles(src.c_str(), dst.c_str(), intent, &s);
    QCOMPARE(s, 0);
    // The source colour space is taken from the transform, so the input colour always matches it
    // and the rows need not name spaces.
    int inSpace = KVTransformGetSourceColorSpace(t, &s);
    KVColorRef in = KVColorCreate(input.constData(), input.size(), inSpace, 0, &s);
    QCOMPARE(s, 0);
    KVColorRef out = KVTransformDoTransform(t, in, &s);
    QCOMPARE(s, 0);
    QCOMPARE(KVColorGetColorSpace(out, &s), KVTransformGetDestinationColorSpace(t, &s));
    QCOMPARE(KVColorGetNumberOfCoordinates(out, &s), expected.size());
    std::vector<double> v(static_cast<size_t>(expected.size()));
    // The coordinate count has just been compared, so the vector has room for every coordinate
    // written.
    KVColorGetCoordinates(out, v.data(), expected.size(), &s);
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(std::fabs(v[size_t(i)] - expected[i]) <= tolerance,
                 qPrintable(QStringLiteral("%1: %2").arg(i).arg(v[size_t(i)])));
    QCOMPARE(KVColorIsClipped(out, &s), int(clipped));
    QCOMPARE(s, 0);
    // Plain values give the same coordinates.
    double plain[8];
    // A buffer of 8 holds any result; the call returns the number of coordinates written, which
    // must equal the expected count.
    QCOMPARE(KVTransformDoTransformValues(t, inSpace, input.constData(), input.size(), plain, 8, &s), expected.size());
    QCOMPARE(s, 0);
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(plain[i], v[size_t(i)]);
    // The clipped flag travels with a copied colour as well.
    KVColorRef copy = KVColorCopy(out, &s);
    QCOMPARE(KVColorIsClipped(copy, &s), int(clipped));
    KVColorRelease(copy);
    KVColorRelease(out);
    KVColorRelease(in);
    KVTransformRelease(t);
}

// Our transforms leave out curves that change nothing; every value must stay what the engine
// alone gives, to the last bit, and a curve close to the identity must stay.
void TestIccProfiles::sameValuesAsTheEngine_data()
{
    // Each row names a CMYK fixture written by initTestCase.
    QTest::addColumn<QString>("printer");
    QTest::newRow("identity curves around the tables") << "cmyk-identity-curves.icc";
    QTest::newRow("a gamma of 1.0001 among identities") << "cmyk-nearly-identity.icc";
    QTest::newRow("curves of gamma 1.8") << "cmyk-gamma.icc";
}

void TestIccProfiles::sameValuesAsTheEngine()
{
    QFETCH(QString, printer);
    const QByteArray file = QFile::encodeName(path(printer.toLatin1().constData()));
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // The engine-only side opens the same file through lcms so that both sides read identical
    // bytes.
    cmsHPROFILE cmyk = cmsOpenProfileFromFile(file.constData(), "r");
    QVERIFY(cmyk);
    // Intent 3 and flags 0 on both engine transforms, matching the intent passed to the library's
    // transforms below. The profiles can be closed once both transforms exist.
    cmsHTRANSFORM engineToCmyk = cmsCreateTransform(lab, TYPE_Lab_DBL, cmyk, TYPE_CMYK_DBL, 3, 0);
    cmsHTRANSFORM engineToLab = cmsCreateTransform(cmyk, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, 3, 0);
    cmsCloseProfile(lab);
    cmsCloseProfile(cmyk);
    int s = -1;
    const std::u16string labPath = u16(path("lab.icc"));
    const std::u16string cmykPath = u16(path(printer.toLatin1().constData()));
    KVTransformRef toCmyk = KVTransformCreateHandleFromTwoProfiles(labPath.c_str(), cmykPath.c_str(), 3, &s);
    KVTransformRef toLab = KVTransformCreateHandleFromTwoProfiles(cmykPath.c_str(), labPath.c_str(), 3, &s);
    QVERIFY(engineToCmyk && engineToLab && toCmyk && toLab);

    int differing = 0;
    // 13 lightness values times 9 by 9 values of a and b: 1053 samples in all, both directions
    // checked for each.
    for (double l = 3; l <= 100; l += 7.5) {
        for (double a = -90; a <= 90; a += 22.5) {
            for (double b = -90; b <= 90; b += 22.5) {
                const double in[3] = {l, a, b};
                double engineInks[4], inks[8], engineBack[3], back[8];
                // The engine's inks feed both reverse transforms, so the Lab comparison checks
                // only the CMYK-to-Lab path and cannot inherit a difference from the forward step.
                cmsDoTransform(engineToCmyk, in, engineInks, 1);
                QCOMPARE(KVTransformDoTransformValues(toCmyk, kKVColorSpaceLab, in, 3, inks, 8, &s), 4);
                cmsDoTransform(engineToLab, engineInks, engineBack, 1);
                QCOMPARE(KVTransformDoTransformValues(toLab, kKVColorSpaceCMYK, engineInks, 4, back, 8, &s), 3);
                // std::equal compares the doubles exactly, so a single bit of difference in any
                // ink or Lab value counts the sample as differing.
                differing += !std::equal(engineInks, engineInks + 4, inks) || !std::equal(engineBack, engineBack + 3, back);
            }
        }
    }
    QCOMPARE(differing, 0);
    KVTransformRelease(toCmyk);
    KVTransformRelease(toLab);
    cmsDeleteTransform(engineToCmyk);
    cmsDeleteTransform(engineToLab);
}

// Profiles stay open between transforms: a file that changed under the same name gives the new
// profile's values, and a transform outlives its profiles leaving for newer ones.
void TestIccProfiles::profileFileChangesAndManyProfiles()
{
    const std::u16string lab = u16(path("lab.icc"));
    const QString changing = path("changing.icc");
    const std::u16string changingPath = u16(changing);
    const double cmyk[4] = {50, 20, 10, 0};
    // Resizes to the count the library returns: three Lab values on success, an empty vector if
    // the transform fails.
    auto labOf = [&](KVTransformRef t) {
        std::vector<double> out(8, 0.0);
        int s = -1;
        out.resize(size_t(KVTransformDoTransformValues(t, kKVColorSpaceCMYK, cmyk, 4, out.data(), 8, &s)));
        return out;
    };
    // What the engine alone gives for a profile file.
    auto engineLabOf = [&](const QString& file) {
        cmsHPROFILE from = cmsOpenProfileFromFile(QFile::encodeName(file).constData(), "r");
        cmsHPROFILE to = cmsCreateLab4Profile(nullptr);
        cmsHTRANSFORM t = cmsCreateTransform(from, TYPE_CMYK_DBL, to, TYPE_Lab_DBL, 3, 0);
        std::vector<double> out(3, 0.0);
        cmsDoTransform(t, cmyk, out.data(), 1);
        cmsDeleteTransform(t);
        cmsCloseProfile(from);
        cmsCloseProfile(to);
        return out;
    };

    int s = -1;
    QVERIFY(QFile::copy(path("cmyk-identity-curves.icc"), changing));
    // The first transform is made from changing.icc while it still holds the identity-curve
    // profile.
    KVTransformRef before = KVTransformCreateHandleFromTwoProfiles(changingPath.c_str(), lab.c_str(), 3, &s);
    QVERIFY(before);
    const std::vector<double> identity = labOf(before);
    QCOMPARE(identity, engineLabOf(path("cmyk-identity-curves.icc")));

    // QFile::copy does not overwrite an existing file, so the old copy is removed before the
    // gamma-1.8 profile takes its name.
    QVERIFY(QFile::remove(changing));
    QVERIFY(QFile::copy(path("cmyk-gamma.icc"), changing));
    KVTransformRef after = KVTransformCreateHandleFromTwoProfiles(changingPath.c_str(), lab.c_str(), 3, &s);
    QVERIFY(after);
    QCOMPARE(labOf(after), engineLabOf(path("cmyk-gamma.icc")));
    // Proves the two fixtures really give different values, so the equality above cannot pass
    // because both transforms read the same profile.
    QVERIFY(labOf(after) != identity);

    // Twelve other printers one after the other; the first transform still gives its values.
    for (int i = 0; i < 12; ++i) {
        const QString other = path("other.icc");
        QFile::remove(other);
        QVERIFY(save(cmykTableProfile(1.0 + 0.1 * i, 1.2), other));
        const std::u16string otherPath = u16(other);
        KVTransformRef t = KVTransformCreateHandleFromTwoProfiles(otherPath.c_str(), lab.c_str(), 3, &s);
        QVERIFY(t);
        QCOMPARE(labOf(t), engineLabOf(other));
        KVTransformRelease(t);
    }
    // After all those profiles, the transform made first still returns its values from before,
    // compared exactly.
    QCOMPARE(labOf(before), identity);
    KVTransformRelease(before);
    KVTransformRelease(after);
}

void TestIccProfiles::transformFailures()
{
    const std::u16string lab = u16(path("lab.icc"));
    const std::u16string srgb = u16(path("srgb.icc"));
    const std::u16string gray = u16(path("gray.icc"));
    const std::u16string missing = u16(path("missing.icc"));
    const std::u16string garbage = u16(path("garbage.icc"));
    int s = 0;
    // Each failing create leaves a status of its own: a missing file, an unreadable profile,
    // intent 4, a grey destination, a null path.
    QVERIFY(!KVTransformCreateHandleFromTwoProfiles(lab.c_str(), missing.c_str(), 1, &s));
    QCOMPARE(s, int(kKVStatusFileNotFound));
    QVERIFY(!KVTransformCreateHandleFromTwoProfiles(garbage.c_str(), srgb.c_str(), 1, &s));
    QCOMPARE(s, int(kKVStatusInvalidProfile));
    QVERIFY(!KVTransformCreateHandleFromTwoProfiles(lab.c_str(), srgb.c_str(), 4, &s));
    QCOMPARE(s, int(kKVStatusInvalidArgument));
    QVERIFY(!KVTransformCreateHandleFromTwoProfiles(lab.c_str(), gray.c_str(), 1, &s));
    QCOMPARE(s, int(kKVStatusUnsupportedColorSpace));
    QVERIFY(!KVTransformCreateHandleFromTwoProfiles(nullptr, srgb.c_str(), 1, &s));
    QCOMPARE(s, int(kKVStatusNullArgument));

    // A valid Lab-to-sRGB transform for the calls below.
    KVTransformRef t = KVTransformCreateHandleFromTwoProfiles(lab.c_str(), srgb.c_str(), 1, &s);
    QCOMPARE(s, 0);
    const double rgb[3] = {1, 2, 3};
    // An RGB colour is refused by a transform whose source is Lab.
    KVColorRef wrong = KVColorCreate(rgb, 3, kKVColorSpaceRGB, 0, &s);
    QVERIFY(!KVTransformDoTransform(t, wrong, &s));
    QCOMPARE(s, int(kKVStatusColorSpaceMismatch));
    QVERIFY(!KVTransformDoTransform(t, nullptr, &s));
    QCOMPARE(s, int(kKVStatusNullArgument));
    // Plain values are refused where a colour of them would be, and need room for the result.
    const double grey[3] = {50, 0, 0};
    const double notFinite[3] = {50, std::nan(""), 0};
    const double two[2] = {50, 0};
    double out[3];
    // Each row sets one fault while the rest stay valid: wrong space, two coordinates for Lab, a
    // NaN, room for two results, a null value pointer.
    const struct
    {
        int space;
        const double* values;
        int count;
        int capacity;
        int status;
    } refused[] = {
        {kKVColorSpaceRGB, grey, 3, 3, kKVStatusColorSpaceMismatch},
        {kKVColorSpaceLab, two, 2, 3, kKVStatusCoordinateCountMismatch},
        {kKVColorSpaceLab, notFinite, 3, 3, kKVStatusInvalidArgument},
        {kKVColorSpaceLab, grey, 3, 2, kKVStatusBufferTooSmall},
        {kKVColorSpaceLab, nullptr, 3, 3, kKVStatusNullArgument},
    };
    for (const auto& r : refused) {
        // Reset before each call, so the status compared is the one this row produced; every
        // refused call also returns 0 coordinates.
        s = 0;
        QCOMPARE(KVTransformDoTransformValues(t, r.space, r.values, r.count, out, r.capacity, &s), 0);
        QCOMPARE(s, r.status);
    }
    KVColorRelease(wrong);
    KVTransformRelease(t);
}

void TestIccProfiles::printerParameters_data()
{
    QTest::addColumn<QByteArray>("tag");   // the whole tag; empty: no tag
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");

    // A tag is a four-byte type signature followed by four zero bytes, then the payload. `utf8`
    // stores the XML as it is.
    auto utf8 = [](const QByteArray& xml) { return QByteArray("utf8", 4) + QByteArray(4, '\0') + xml; };
    auto zxml = [](const QByteArray& xml) {
        // compressBound gives the worst-case size; compress lowers `size` to the bytes it actually
        // used, and the array is cut to that length.
        uLongf size = compressBound(uLong(xml.size()));
        QByteArray z(int(size), '\0');
        compress(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(xml.constData()), uLong(xml.size()));
        z.resize(int(size));
        return QByteArray("zxml", 4) + QByteArray(4, '\0') + z;
    };
    // A well-formed document with D50 under the 2_Degree default; many rows below alter it by
    // replacing one substring.
    const QByteArray d50 = cxfDocument(tristimulus("<cc:Illuminant>D50</cc:Illuminant>"));

    QTest::newRow("zxml D50") << zxml(d50) << 1 << 0;
    QTest::newRow("utf8 D50") << utf8(d50) << 1 << 0;
    QTest::newRow("F11, 10 deg") << zxml(cxfDocument(tristimulus("<cc:Illuminant>F11</cc:Illuminant>", "10_Degree")))
                                 << 20 << 0;
    QTest::newRow("A with white") << utf8(cxfDocument(tristimulus("<cc:Illuminant X=\"109.85\" Y=\"100\" Z=\"35.58\">A</cc:Illuminant>")))
                                  << 7 << 0;
    QTest::newRow("custom SPD list")
        << utf8(cxfDocument(tristimulus("<cc:CustomIlluminant Name=\"Booth\" WLStart=\"380\" List_Increment=\"100\">"
                                        "<cc:SPDList>50 80 100 90 70</cc:SPDList></cc:CustomIlluminant>")))
        << 0 << 0;
    QTest::newRow("custom spectral points")
        << utf8(cxfDocument(tristimulus("<cc:CustomIlluminant><cc:SpectralPoint WL=\"400\">1</cc:SpectralPoint>"
                                        "<cc:SpectralPoint WL=\"550\">2</cc:SpectralPoint>"
                                        "<cc:SpectralPoint WL=\"700\">1.5</cc:SpectralPoint></cc:CustomIlluminant>")))
        << 0 << 0;
    QTest::newRow("no tag") << QByteArray() << -1 << int(kKVStatusNoCxfData);
    // A type signature other than utf8 or zxml is refused as an encoding fault before any XML is
    // read.
    QTest::newRow("unknown tag type") << QByteArray("text", 4) + QByteArray(4, '\0') + d50 << -1
                                      << int(kKVStatusCxfBadEncoding);
    QTest::newRow("broken zlib") << QByteArray("zxml", 4) + QByteArray(4, '\0') + QByteArray("not zlib at all")
                                 << -1 << int(kKVStatusCxfBadEncoding);
    // 40 bytes keep the eight header bytes and only 32 bytes of the zlib stream, so inflating
    // cannot finish.
    QTest::newRow("truncated zlib") << zxml(d50).left(40) << -1 << int(kKVStatusCxfBadEncoding);
    // 17 MB of XML in a few kilobytes: inflating stops at the 16 MB limit, and says so.
    QTest::newRow("zlib past the limit") << zxml(d50 + QByteArray(17 * 1024 * 1024, ' ')) << -1
                                         << int(kKVStatusCxfTooLarge);
    // The limit holds for uncompressed XML as well, not only for inflated data.
    QTest::newRow("utf8 past the limit") << utf8(d50 + QByteArray(17 * 1024 * 1024, ' ')) << -1
                                         << int(kKVStatusCxfTooLarge);
    QTest::newRow("malformed") << utf8(d50.left(d50.size() - 10)) << -1 << int(kKVStatusCxfMalformedXml);
    QTest::newRow("mismatched tags") << utf8(QByteArray(d50).replace("</cc:Creator>", "</cc:Creatr>")) << -1
                                     << int(kKVStatusCxfMalformedXml);
    QTest::newRow("not XML") << utf8("just text") << -1 << int(kKVStatusCxfMalformedXml);
    // Both entity rows and the external DTD row fail on the DOCTYPE itself, whatever the entity
    // would hold.
    QTest::newRow("external entity")
        << utf8(cxfDocument(tristimulus("<cc:Illuminant>&ill;</cc:Illuminant>"),
                            "<?xml version=\"1.0\"?><!DOCTYPE cc:CxF [<!ENTITY ill SYSTEM \"file:///etc/hostname\">]>"))
        << -1 << int(kKVStatusCxfForbiddenDtd);
    QTest::newRow("internal entity")
        << utf8(cxfDocument(tristimulus("<cc:Illuminant>&ill;</cc:Illuminant>"),
                            "<!DOCTYPE cc:CxF [<!ENTITY ill \"D65\">]>"))
        << -1 << int(kKVStatusCxfForbiddenDtd);
    QTest::newRow("external DTD") << utf8(cxfDocument(tristimulus("<cc:Illuminant>D50</cc:Illuminant>"),
                                                      "<!DOCTYPE cc:CxF SYSTEM \"http://example.invalid/cxf.dtd\">"))
                                  << -1 << int(kKVStatusCxfForbiddenDtd);
    QTest::newRow("unknown illuminant TL84") << utf8(cxfDocument(tristimulus("<cc:Illuminant>TL84</cc:Illuminant>")))
                                             << -1 << int(kKVStatusCxfUnknownIlluminant);
    QTest::newRow("Custom without spectrum") << utf8(cxfDocument(tristimulus("<cc:Illuminant>Custom</cc:Illuminant>")))
                                             << -1 << int(kKVStatusCxfUnknownIlluminant);
    QTest::newRow("custom illuminant without spectrum")
        << utf8(cxfDocument(tristimulus("<cc:CustomIlluminant Name=\"x\"/>"))) << -1 << int(kKVStatusCxfUnknownIlluminant);
    // F1 is refused here as a schema violation, while TL84 above is an unknown illuminant; the two
    // faults get different statuses.
    QTest::newRow("illuminant not in the schema") << utf8(cxfDocument(tristimulus("<cc:Illuminant>F1</cc:Illuminant>")))
                                                  << -1 << int(kKVStatusCxfSchemaViolation);
    QTest::newRow("wrong namespace") << utf8(QByteArray(d50).replace("http://colorexchangeformat.com/CxF3-core", "urn:other"))
                                     << -1 << int(kKVStatusCxfSchemaViolation);
    QTest::newRow("missing Observer") << utf8(cxfDocument("<cc:TristimulusSpec><cc:Illuminant>D50</cc:Illuminant>"
                                                          "<cc:Method>E308_Table5</cc:Method></cc:TristimulusSpec>"))
                                      << -1 << int(kKVStatusCxfSchemaViolation);
    QTest::newRow("bad Method") << utf8(cxfDocument("<cc:TristimulusSpec><cc:Illuminant>D50</cc:Illuminant><cc:Observer>2_Degree"
                                                    "</cc:Observer><cc:Method>Guess</cc:Method></cc:TristimulusSpec>"))
                                << -1 << int(kKVStatusCxfSchemaViolation);
    QTest::newRow("missing MeasurementSpec")
        << utf8(QByteArray(d50).replace("<cc:ColorSpecification Id=\"Measured\"><cc:MeasurementSpec>"
                                        "<cc:MeasurementType>Spectrum_Reflectance</cc:MeasurementType>"
                                        "<cc:GeometryChoice><cc:UnknownGeometry>n/a</cc:UnknownGeometry></cc:GeometryChoice>"
                                        "</cc:MeasurementSpec></cc:ColorSpecification>",
                                        "<cc:ColorSpecification Id=\"Measured\"/>"))
        << -1 << int(kKVStatusCxfSchemaViolation);
    QTest::newRow("missing Id") << utf8(QByteArray(d50).replace(" Id=\"Viewing\"", "")) << -1
                                << int(kKVStatusCxfSchemaViolation);
    // Text in a place where the schema allows only elements is a schema violation, not an XML
    // error.
    QTest::newRow("text in element content")
        << utf8(QByteArray(d50).replace("<cc:Resources>", "<cc:Resources>stray")) << -1 << int(kKVStatusCxfSchemaViolation);
    QTest::newRow("no TristimulusSpec") << utf8(cxfDocument(QByteArray())) << -1 << int(kKVStatusCxfNoViewingIlluminant);
    QTest::newRow("custom observer") << utf8(cxfDocument(tristimulus("<cc:Illuminant>D65</cc:Illuminant>", "Custom_CMF")))
                                     << -1 << int(kKVStatusUnknownObserver);
}

void TestIccProfiles::printerParameters()
{
    QFETCH(QByteArray, tag);
    QFETCH(int, type);
    QFETCH(int, status);
    const QString file = path("params.icc");
    // Removed first so that every row starts from a new file.
    QFile::remove(file);
    cmsHPROFILE h = printerClassProfile();
    if (!tag.isEmpty())
        QVERIFY(cmsWriteRawTag(h, cmsTagSignature(0x43784620), tag.constData(), cmsUInt32Number(tag.size())));
    QVERIFY(save(h, file));
    int s = -1;
    // The whole reading chain runs; the type is -1 and the status non-zero exactly when a row
    // expects a failure.
    QCOMPARE(viewingIlluminant(file, &s), type);
    QCOMPARE(s, status);
}

void TestIccProfiles::writtenParametersReadBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("observer");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("readType");
    // Illuminants of the schema's list read back as themselves, the others as Custom.
    QTest::newRow("D50 zxml") << 1 << 0 << 0 << 1;
    QTest::newRow("D65 utf8") << 3 << 1 << 1 << 3;
    QTest::newRow("D75") << 4 << 0 << 0 << 4;
    QTest::newRow("A") << 7 << 0 << 0 << 7;
    QTest::newRow("F12") << 21 << 0 << 0 << 21;
    QTest::newRow("F1 as custom") << 10 << 0 << 0 << 0;
    QTest::newRow("StudioTungsten as custom") << 8 << 0 << 1 << 0;
}

void TestIccProfiles::writtenParametersReadBack()
{
    QFETCH(int, type);
    QFETCH(int, observer);
    QFETCH(int, encoding);
    QFETCH(int, readType);
    int s = -1;
    // The document is built from a standard illuminant and the row's observer, then written into a
    // copy of printer.icc.
    KVIlluminantRef ill = KVIlluminantCreateForStandard(type, &s);
    KVBufferRef doc = KVCxf3CreatePrinterParamsDocument(ill, observer, &s);
    QCOMPARE(s, 0);
    const std::u16string in = u16(path("printer.icc"));
    const std::u16string out = u16(path("written.icc"));
    // Reads printer.icc and writes written.icc, so the fixture itself is never changed.
    KVProfileWriteCxfData(in.c_str(), out.c_str(), doc, encoding, &s);
    QCOMPARE(s, 0);
    QCOMPARE(viewingIlluminant(path("written.icc"), &s), readType);
    QCOMPARE(s, 0);

    // A custom illuminant keeps its spectrum: its white equals the original's.
    KVProfileRef p = openProfile(path("written.icc"), &s);
    KVBufferRef data = KVProfileGetCxfDataBuffer(p, &s);
    KVCxf3StreamRef stream = KVCxf3OpenStream(data, &s);
    KVCxf3ProcessFileParamsRef params = KVCxf3ProcessFileParamsCreate(&s);
    KVProfilePrinterParamsRef printer = KVDataUnmarshalFromCxf3(stream, params, &s);
    KVViewingEnvironmentRef env = KVProfilePrinterParamsViewIlluminantCopy(printer, &s);
    QCOMPARE(KVViewingEnvironmentGetObserver(env, &s), observer);
    KVIlluminantRef back = KVViewingEnvironmentCreateIlluminantCopy(env, &s);
    double w1[3], w2[3];
    // Both white points are computed for the row's observer; each coordinate of the illuminant
    // read back must lie within 1e-4 of the original's.
    KVIlluminantGetWhitePoint(ill, observer, w1, &s);
    KVIlluminantGetWhitePoint(back, observer, w2, &s);
    QCOMPARE(s, 0);
    for (int i = 0; i < 3; ++i)
        QVERIFY(std::fabs(w1[i] - w2[i]) < 1e-4);
    KVIlluminantRelease(back);
    KVViewingEnvironmentRelease(env);
    KVProfilePrinterParamsRelease(printer);
    KVCxf3ProcessFileParamsRelease(params);
    KVCxf3StreamRelease(stream);
    KVBufferRelease(data);
    KVProfileRelease(p);
    KVBufferRelease(doc);
    KVIlluminantRelease(ill);
}

void TestIccProfiles::writingKeepsOtherTags()
{
    // A profile of another maker: every tag but the CxF one must keep its bytes.
    const QString original = path("srgb.icc");
    const QString copy = path("srgb-params.icc");
    int s = -1;
    KVIlluminantRef ill = KVIlluminantCreateForStandard(kKVIlluminantD65, &s);
    KVBufferRef doc = KVCxf3CreatePrinterParamsDocument(ill, 0, &s);
    const std::u16string in = u16(original);
    const std::u16string out = u16(copy);
    // The first write goes from srgb.icc to a new file with zxml encoding.
    KVProfileWriteCxfData(in.c_str(), out.c_str(), doc, kKVCxfEncodingZxml, &s);
    QCOMPARE(s, 0);
    // Writing again replaces the tag instead of adding a second one.
    KVProfileWriteCxfData(out.c_str(), out.c_str(), doc, kKVCxfEncodingUtf8, &s);
    QCOMPARE(s, 0);
    KVBufferRelease(doc);
    KVIlluminantRelease(ill);

    cmsHPROFILE a = cmsOpenProfileFromFile(QFile::encodeName(original).constData(), "r");
    cmsHPROFILE b = cmsOpenProfileFromFile(QFile::encodeName(copy).constData(), "r");
    QVERIFY(a && b);
    // Exactly one tag more than the original: the second write replaced the CxF tag instead of
    // adding another.
    QCOMPARE(cmsGetTagCount(b), cmsGetTagCount(a) + 1);
    for (cmsInt32Number i = 0; i < cmsGetTagCount(a); ++i) {
        const cmsTagSignature sig = cmsGetTagSignature(a, cmsUInt32Number(i));
        // A null buffer asks only for the size, so sizes are compared before the bytes are read
        // into buffers of that size.
        const cmsUInt32Number na = cmsReadRawTag(a, sig, nullptr, 0);
        const cmsUInt32Number nb = cmsReadRawTag(b, sig, nullptr, 0);
        QCOMPARE(nb, na);
        QByteArray ba(int(na), '\0'), bb(int(nb), '\0');
        cmsReadRawTag(a, sig, ba.data(), na);
        cmsReadRawTag(b, sig, bb.data(), nb);
        QCOMPARE(bb, ba);
    }
    // More than eight bytes means the tag holds a payload past its type signature and reserved
    // bytes.
    QVERIFY(cmsReadRawTag(b, cmsTagSignature(0x43784620), nullptr, 0) > 8);
    cmsCloseProfile(a);
    cmsCloseProfile(b);
    // Observer 0 and D65 written: the full reading chain on the copy must report D65.
    QCOMPARE(viewingIlluminant(copy, &s), int(kKVIlluminantD65));
}

void TestIccProfiles::writingFailures()
{
    int s = -1;
    // Any buffer will do; every call below must fail before the document is used.
    KVBufferRef doc = KVBufferCreate("<x/>", 4, &s);
    const std::u16string garbage = u16(path("garbage.icc"));
    const std::u16string missing = u16(path("missing.icc"));
    const std::u16string printer = u16(path("printer.icc"));
    const std::u16string unwritable = u16(path("no/such/folder/out.icc"));
    // Each call checks one fault: unreadable input, missing input, an output folder that does not
    // exist, and encoding 7.
    KVProfileWriteCxfData(garbage.c_str(), missing.c_str(), doc, 0, &s);
    QCOMPARE(s, int(kKVStatusInvalidProfile));
    KVProfileWriteCxfData(missing.c_str(), missing.c_str(), doc, 0, &s);
    QCOMPARE(s, int(kKVStatusFileNotFound));
    KVProfileWriteCxfData(printer.c_str(), unwritable.c_str(), doc, 0, &s);
    QCOMPARE(s, int(kKVStatusWriteFailed));
    KVProfileWriteCxfData(printer.c_str(), missing.c_str(), doc, 7, &s);
    QCOMPARE(s, int(kKVStatusInvalidArgument));
    // missing.icc was the destination of three failing calls, and none of them created it.
    QVERIFY(!QFile::exists(path("missing.icc")));
    KVBufferRelease(doc);
    // A null illuminant gives no document and a null-argument status.
    QVERIFY(!KVCxf3CreatePrinterParamsDocument(nullptr, 0, &s));
    QCOMPARE(s, int(kKVStatusNullArgument));
}

void TestIccProfiles::displayProfileMissing()
{
    // No X display and no system bus: no display profile.
    qunsetenv("DISPLAY");
    // Points the system bus at a socket path in the temporary folder that nothing creates. Changes
    // to the environment last for the rest of the process; QtTest runs this slot last because it
    // is declared last.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(path("no-bus")));
    int s = 0;
    // The status starts at 0, so the no-profile status comes from this lookup.
    QVERIFY(!KVDisplayProfileGetPathWithMonitorIndex(0, &s));
    QCOMPARE(s, int(kKVStatusNoDisplayProfile));
    // A negative monitor index is refused with its own status.
    QVERIFY(!KVDisplayProfileGetPathWithMonitorIndex(-1, &s));
    QCOMPARE(s, int(kKVStatusInvalidArgument));
}

// The tests need no GUI, so the main function creates only a core application object.
QTEST_GUILESS_MAIN(TestIccProfiles)
#include "tst_iccprofiles.moc"
