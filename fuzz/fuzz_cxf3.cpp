// The payload of a profile's 'CxF ' tag ('utf8' or 'zxml', the type included) through the
// decoding and the reader the colour picker uses for the printer's viewing illuminant.

#include "Internal.h"
#include "PrinterParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray xml;
    if (tintora::decodeCxfTag(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)), &xml) != kKVStatusOk)
        return 0;
    int status = 0;
    KVBufferRef document = KVBufferCreate(xml.constData(), std::size_t(xml.size()), &status);
    if (document)
        readViewingIlluminant(document);
    KVBufferRelease(document);
    return 0;
}
