// CxF3 printer parameters: the tag codec, the reading chain and the document we write.

#include "CieTables.h"
#include "Cxf3Reader.h"
#include "IccFile.h"
#include "Internal.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

#include <zlib.h>

#include <new>

using tintora::setStatus;

// Holds the raw CxF XML bytes handed to KVCxf3OpenStream. Nothing is parsed until
// KVDataUnmarshalFromCxf3 runs a Cxf3Reader over them.
struct KVCxf3Stream
{
    QByteArray xml;
};

// KVDataUnmarshalFromCxf3 only requires this object to be non-null. Its field is not read in this
// file.
struct KVCxf3ProcessFileParams
{
    int reserved = 0;
};

// Result of reading a CxF document: the illuminant and observer constant taken from the first
// TristimulusSpec the reader met.
struct KVProfilePrinterParams
{
    KVIlluminant illuminant;
    int observer = 0;
};

// Holds the same pair as KVProfilePrinterParams. KVProfilePrinterParamsViewIlluminantCopy copies
// it out, so each object is released on its own.
struct KVViewingEnvironment
{
    KVIlluminant illuminant;
    int observer = 0;
};

namespace tintora {

namespace {

// Upper limit of 16 MiB. It applies both to the raw stream that KVCxf3OpenStream accepts and to
// the inflated output of a zxml tag.
constexpr int kMaxXmlSize = 16 * 1024 * 1024;

// Builds the 8-byte tag header: the four type characters followed by four zero bytes. decodeCxfTag
// reads the type from bytes 0–3 and the body from byte 8 on, so the two must stay in step.
QByteArray typeSignature(const char* four)
{
    QByteArray b(four, 4);
    b.append(QByteArray(4, '\0'));
    return b;
}

// Inflates a whole zlib stream in 16 KiB chunks. Each pass appends the bytes produced, which is
// the buffer size minus the remaining avail_out. It writes *out only on success.
int inflateAll(const QByteArray& in, QByteArray* out)
{
    z_stream zs{};
    // A failed inflateInit is reported as out-of-memory, since that is its usual cause.
    if (inflateInit(&zs) != Z_OK)
        return kKVStatusOutOfMemory;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = static_cast<uInt>(in.size());
    QByteArray result;
    char buffer[16384];
    int rc = Z_OK;
    bool tooLarge = false;
    // Z_STREAM_END still falls through to the append below, so the final partial chunk is kept
    // before the loop exits.
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        result.append(buffer, static_cast<int>(sizeof buffer - zs.avail_out));
        if (result.size() > kMaxXmlSize) {
            tooLarge = true; // stop here: a few kilobytes can inflate to gigabytes
            break;
        }
        // Z_OK with no input left and unused output space means another inflate call could make no
        // progress, so the loop stops rather than spinning.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR; // the stream ended early
            break;
        }
    }
    inflateEnd(&zs);
    if (tooLarge)
        return kKVStatusCxfTooLarge;
    // Anything other than a clean Z_STREAM_END becomes bad-encoding. This includes Z_BUF_ERROR and
    // Z_NEED_DICT, which break the loop above.
    if (rc != Z_STREAM_END)
        return kKVStatusCxfBadEncoding;
    *out = result;
    return kKVStatusOk;
}

// One-shot compression at level 9. compressBound gives the worst-case size, so a single compress2
// call always has room. The buffer is then trimmed to the length compress2 stored back into size.
// Any zlib failure is reported as out-of-memory.
int deflateAll(const QByteArray& in, QByteArray* out)
{
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    QByteArray result(static_cast<int>(size), '\0');
    if (compress2(reinterpret_cast<Bytef*>(result.data()), &size, reinterpret_cast<const Bytef*>(in.constData()),
                  static_cast<uLong>(in.size()), Z_BEST_COMPRESSION)
        != Z_OK)
        return kKVStatusOutOfMemory;
    result.resize(static_cast<int>(size));
    *out = result;
    return kKVStatusOk;
}

// Names of the schema's illuminant list for our types; others are written with their spectrum.
const char* schemaName(int type)
{
    // Returns nullptr for every type not listed here. printerParamsDocument then writes a
    // CustomIlluminant with the full spectrum instead of a name.
    switch (type) {
    case kKVIlluminantD50: return "D50";
    case kKVIlluminantD55: return "D55";
    case kKVIlluminantD65: return "D65";
    case kKVIlluminantD75: return "D75";
    case kKVIlluminantA: return "A";
    case kKVIlluminantE: return "E";
    case 11: return "F2";
    case 12: return "F3";
    case 16: return "F7";
    case 18: return "F9";
    case 19: return "F10";
    case 20: return "F11";
    case 21: return "F12";
    default: return nullptr;
    }
}

} // namespace

// Splits a CxF tag into its 4-byte type and the body after the 8-byte header. For example, "utf8"
// + four NULs + "<CxF/>\0" yields "<CxF/>". A zxml body is inflated with the size cap. An unknown
// type, or a tag shorter than 8 bytes, gives bad-encoding.
int decodeCxfTag(const QByteArray& tag, QByteArray* xml)
{
    if (tag.size() < 8)
        return kKVStatusCxfBadEncoding;
    const QByteArray type = tag.left(4);
    const QByteArray body = tag.mid(8);
    if (type == "zxml")
        return inflateAll(body, xml);
    if (type == "utf8") {
        QByteArray text = body;
        // Only trailing NULs are removed, one at a time, so padding of any length goes while NULs
        // inside the text stay.
        while (!text.isEmpty() && text.endsWith('\0'))
            text.chop(1);
        *xml = text;
        return kKVStatusOk;
    }
    return kKVStatusCxfBadEncoding;
}

// Writes one ColorSpecification, with Id PrinterViewingCondition, holding a TristimulusSpec and a
// fixed 45/0 annular reflectance MeasurementSpec. The element order is the one Cxf3Reader's
// readRoot, readResources and readColorSpecification enforce, so the output reads back through
// KVDataUnmarshalFromCxf3.
QByteArray printerParamsDocument(const KVIlluminant& illuminant, int observer)
{
    const QString ns = QStringLiteral("http://colorexchangeformat.com/CxF3-core");
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeNamespace(ns, QStringLiteral("cc"));
    w.writeStartElement(ns, QStringLiteral("CxF"));
    w.writeStartElement(ns, QStringLiteral("FileInformation"));
    w.writeTextElement(ns, QStringLiteral("Creator"), QStringLiteral("Tintora"));
    w.writeTextElement(ns, QStringLiteral("Description"), QStringLiteral("Printer parameters: viewing condition"));
    w.writeEndElement();
    w.writeStartElement(ns, QStringLiteral("Resources"));
    w.writeStartElement(ns, QStringLiteral("ColorSpecificationCollection"));
    w.writeStartElement(ns, QStringLiteral("ColorSpecification"));
    w.writeAttribute(QStringLiteral("Id"), QStringLiteral("PrinterViewingCondition"));
    w.writeStartElement(ns, QStringLiteral("TristimulusSpec"));
    // A type with a schema name is written by name only; the reader maps that name back to the
    // same type through standardType.
    if (const char* name = schemaName(illuminant.type)) {
        w.writeTextElement(ns, QStringLiteral("Illuminant"), QString::fromLatin1(name));
    } else {
        w.writeStartElement(ns, QStringLiteral("CustomIlluminant"));
        const QString typeName = QString::fromLatin1(KVIlluminantTypeName(illuminant.type));
        // Types 13 to 15 are named from type minus 9; for example, type 14 gives "F5". Any other
        // unlisted type takes KVIlluminantTypeName.
        const QString fluorescent = illuminant.type >= 13 && illuminant.type <= 15
                                        ? QStringLiteral("F%1").arg(illuminant.type - 9)
                                        : QString();
        w.writeAttribute(QStringLiteral("Name"), fluorescent.isEmpty() ? typeName : fluorescent);
        // The spectrum is written as an SPDList starting at cie::kCieStartWavelength in steps of
        // cie::kCieInterval, each value with 8 significant digits. readCustomIlluminant accepts
        // the list form only when both WLStart and List_Increment are present.
        w.writeAttribute(QStringLiteral("WLStart"), QString::number(cie::kCieStartWavelength));
        w.writeAttribute(QStringLiteral("List_Increment"), QString::number(cie::kCieInterval));
        QStringList values;
        for (double v : illuminant.power)
            values.append(QString::number(v, 'g', 8));
        w.writeTextElement(ns, QStringLiteral("SPDList"), values.join(QLatin1Char(' ')));
        w.writeEndElement();
    }
    // Every observer except the 10° one is written as 2_Degree. KVCxf3CreatePrinterParamsDocument
    // rejects any other value before this is reached.
    w.writeTextElement(ns, QStringLiteral("Observer"),
                       observer == kKVObserver1964_10deg ? QStringLiteral("10_Degree") : QStringLiteral("2_Degree"));
    w.writeTextElement(ns, QStringLiteral("Method"), QStringLiteral("E308_Table5"));
    w.writeEndElement(); // TristimulusSpec
    w.writeStartElement(ns, QStringLiteral("MeasurementSpec"));
    w.writeTextElement(ns, QStringLiteral("MeasurementType"), QStringLiteral("Spectrum_Reflectance"));
    w.writeStartElement(ns, QStringLiteral("GeometryChoice"));
    w.writeStartElement(ns, QStringLiteral("SingleAngle"));
    w.writeTextElement(ns, QStringLiteral("SingleAngleConfiguration"), QStringLiteral("Annular"));
    w.writeTextElement(ns, QStringLiteral("IlluminationAngle"), QStringLiteral("45"));
    w.writeTextElement(ns, QStringLiteral("MeasurementAngle"), QStringLiteral("0"));
    w.writeEndElement(); // SingleAngle
    w.writeEndElement(); // GeometryChoice
    w.writeEndElement(); // MeasurementSpec
    w.writeEndElement(); // ColorSpecification
    w.writeEndElement(); // ColorSpecificationCollection
    w.writeEndElement(); // Resources
    w.writeEndElement(); // CxF
    w.writeEndDocument();
    return xml;
}

} // namespace tintora

extern "C" {

// Copies the caller's bytes into a new stream, and the caller owns it. No XML check happens here,
// so malformed input only fails later in KVDataUnmarshalFromCxf3. Input over kMaxXmlSize is
// refused before anything is allocated.
KVCxf3StreamRef KVCxf3OpenStream(KVBufferRef data, int* status)
{
    if (!data) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    if (data->bytes.size() > static_cast<size_t>(tintora::kMaxXmlSize)) {
        setStatus(status, kKVStatusCxfTooLarge);
        return nullptr;
    }
    KVCxf3Stream* stream = new (std::nothrow) KVCxf3Stream;
    if (!stream) {
        setStatus(status, kKVStatusOutOfMemory);
        return nullptr;
    }
    stream->xml = QByteArray(reinterpret_cast<const char*>(data->bytes.data()), static_cast<int>(data->bytes.size()));
    setStatus(status, kKVStatusOk);
    return stream;
}

void KVCxf3StreamRelease(KVCxf3StreamRef stream)
{
    delete stream;
}

KVCxf3ProcessFileParamsRef KVCxf3ProcessFileParamsCreate(int* status)
{
    KVCxf3ProcessFileParams* params = new (std::nothrow) KVCxf3ProcessFileParams;
    setStatus(status, params ? kKVStatusOk : kKVStatusOutOfMemory);
    return params;
}

void KVCxf3ProcessFileParamsRelease(KVCxf3ProcessFileParamsRef params)
{
    delete params;
}

// Runs a fresh Cxf3Reader over the stream's XML. On failure the reader's status is passed through
// unchanged. Only on success is a params object allocated and filled with the reader's illuminant
// and observer.
KVProfilePrinterParamsRef KVDataUnmarshalFromCxf3(KVCxf3StreamRef stream,
                                                  KVCxf3ProcessFileParamsRef params, int* status)
{
    if (!stream || !params) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    tintora::Cxf3Reader reader;
    const int s = reader.read(stream->xml);
    if (s != kKVStatusOk) {
        setStatus(status, s);
        return nullptr;
    }
    KVProfilePrinterParams* result = new (std::nothrow) KVProfilePrinterParams;
    if (!result) {
        setStatus(status, kKVStatusOutOfMemory);
        return nullptr;
    }
    result->illuminant = reader.illuminant();
    result->observer = reader.observer();
    setStatus(status, kKVStatusOk);
    return result;
}

void KVProfilePrinterParamsRelease(KVProfilePrinterParamsRef params)
{
    delete params;
}

// Copies both fields into a new environment owned by the caller, to be freed with
// KVViewingEnvironmentRelease.
KVViewingEnvironmentRef KVProfilePrinterParamsViewIlluminantCopy(KVProfilePrinterParamsRef params,
                                                                 int* status)
{
    if (!params) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    KVViewingEnvironment* env = new (std::nothrow) KVViewingEnvironment;
    if (!env) {
        setStatus(status, kKVStatusOutOfMemory);
        return nullptr;
    }
    env->illuminant = params->illuminant;
    env->observer = params->observer;
    setStatus(status, kKVStatusOk);
    return env;
}

void KVViewingEnvironmentRelease(KVViewingEnvironmentRef environment)
{
    delete environment;
}

// KVIlluminantCopy does the allocation and sets the status for the success path.
KVIlluminantRef KVViewingEnvironmentCreateIlluminantCopy(KVViewingEnvironmentRef environment,
                                                         int* status)
{
    if (!environment) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    return KVIlluminantCopy(&environment->illuminant, status);
}

// Returns -1 on a null argument, so callers must check status to tell a failure from a real
// observer value.
int KVViewingEnvironmentGetObserver(KVViewingEnvironmentRef environment, int* status)
{
    if (!environment) {
        setStatus(status, kKVStatusNullArgument);
        return -1;
    }
    setStatus(status, kKVStatusOk);
    return environment->observer;
}

KVBufferRef KVCxf3CreatePrinterParamsDocument(KVIlluminantRef illuminant, int observer, int* status)
{
    if (!illuminant) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    // This guard is needed because printerParamsDocument would silently write any other value as
    // 2_Degree.
    if (observer != kKVObserver1931_2deg && observer != kKVObserver1964_10deg) {
        setStatus(status, kKVStatusUnknownObserver);
        return nullptr;
    }
    const QByteArray xml = tintora::printerParamsDocument(*illuminant, observer);
    return KVBufferCreate(xml.constData(), static_cast<size_t>(xml.size()), status);
}

// Reads and parses the source ICC profile and wraps the document bytes in a CxF tag. It writes the
// profile, with that tag set under kCxfTagSignature, to the destination path, leaving the source
// file untouched.
void KVProfileWriteCxfData(const char16_t* sourcePath, const char16_t* destinationPath,
                           KVBufferRef document, int encoding, int* status)
{
    if (!sourcePath || !destinationPath || !document) {
        setStatus(status, kKVStatusNullArgument);
        return;
    }
    if (encoding != kKVCxfEncodingZxml && encoding != kKVCxfEncodingUtf8) {
        setStatus(status, kKVStatusInvalidArgument);
        return;
    }
    QByteArray bytes;
    int s = tintora::readProfileFile(tintora::pathFromUtf16(sourcePath), &bytes);
    if (s != kKVStatusOk) {
        setStatus(status, s);
        return;
    }
    tintora::IccFile file;
    if (!file.parse(bytes)) {
        setStatus(status, kKVStatusInvalidProfile);
        return;
    }
    // The document bytes are stored as given; they are not checked as CxF here.
    const QByteArray xml(reinterpret_cast<const char*>(document->bytes.data()), static_cast<int>(document->bytes.size()));
    QByteArray tag;
    if (encoding == kKVCxfEncodingZxml) {
        QByteArray zipped;
        s = tintora::deflateAll(xml, &zipped);
        if (s != kKVStatusOk) {
            setStatus(status, s);
            return;
        }
        // Header first, then the compressed body, which is the layout decodeCxfTag expects.
        tag = tintora::typeSignature("zxml") + zipped;
    } else {
        tag = tintora::typeSignature("utf8") + xml;
    }
    const QByteArray out = file.withTag(tintora::kCxfTagSignature, tag);
    // QSaveFile writes to a temporary file and replaces the destination only on commit. A failed
    // or short write therefore leaves any existing destination file intact.
    QSaveFile save(tintora::pathFromUtf16(destinationPath));
    if (!save.open(QIODevice::WriteOnly) || save.write(out) != out.size() || !save.commit()) {
        setStatus(status, kKVStatusWriteFailed);
        return;
    }
    setStatus(status, kKVStatusOk);
}

} // extern "C"
