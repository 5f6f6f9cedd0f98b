#pragma once
// The chain the colour picker reads a printer's viewing illuminant with, from the unzipped
// CxF3 document on: stream, parameters, viewing environment, illuminant.

#include "Tintora.h"

inline int readViewingIlluminant(KVBufferRef document)
{
    int status = kKVStatusOk;
    int type = -1;
    KVCxf3StreamRef stream = KVCxf3OpenStream(document, &status);
    KVCxf3ProcessFileParamsRef params = status == 0 ? KVCxf3ProcessFileParamsCreate(&status) : nullptr;
    KVProfilePrinterParamsRef printer = status == 0 ? KVDataUnmarshalFromCxf3(stream, params, &status) : nullptr;
    KVViewingEnvironmentRef environment =
        status == 0 ? KVProfilePrinterParamsViewIlluminantCopy(printer, &status) : nullptr;
    KVIlluminantRef illuminant = status == 0 ? KVViewingEnvironmentCreateIlluminantCopy(environment, &status) : nullptr;
    if (status == 0)
        type = KVIlluminantGetType(illuminant, &status);
    if (status == 0)
        KVViewingEnvironmentGetObserver(environment, &status);
    KVIlluminantRelease(illuminant);
    KVViewingEnvironmentRelease(environment);
    KVProfilePrinterParamsRelease(printer);
    KVCxf3ProcessFileParamsRelease(params);
    KVCxf3StreamRelease(stream);
    return type;
}
