/*
 * Writes a patch's chart location into a library colour. It releases what KVColorGetUserMap
 * returns for "Location", builds a new name-value map of row, column, page, sample ID and sample
 * name, and adds it under that name. Row and column are then set as the colour's locations. Each
 * failing library call is reported with its own number and ends the write.
 */
#include "PatchLocation.h"

#include "LogStream.h"

namespace KVCT {

namespace {

void report(int line, const QString& text)
{
    LogStream::reportError(QStringLiteral("PatchLocation"), line, text);
}

} // namespace

void PatchLocation::addLocation(KVColorRef color) const
{
    if (page == -1 || row == -1 || column == -1)
        return;

    int status = 0;
    // The returned map is released straight away and its status is ignored; the status is reset
    // before the map is created.
    KVNameValueMapRelease(KVColorGetUserMap(color, "Location", &status));

    status = 0;
    KVNameValueMapRef map = KVNameValueMapCreate(&status);
    // A map that comes back with a bad status is still released before reporting.
    if (!map || status != kKVStatusOk) {
        KVNameValueMapRelease(map);
        report(103, QStringLiteral("PatchLocation::addLocation(): KVNameValueMapCreate() failed. Error=%1.")
                        .arg(status));
        return;
    }

    struct Entry
    {
        const char* name;
        QString value;
        int line;
        const char* what;
    };
    // Each entry carries its own report number. An unknown sampleId is still written as "-1", and
    // an empty sampleName is written as an empty text.
    const Entry entries[] = {
        {"Row", QStringLiteral("%1").arg(row), 115, "row"},
        {"Column", QStringLiteral("%1").arg(column), 121, "column"},
        {"Page", QStringLiteral("%1").arg(page), 127, "page"},
        {"SampleID", QStringLiteral("%1").arg(sampleId), 133, "sampleId"},
        {"SampleName", sampleName, 139, "sampleName"},
    };
    for (const Entry& entry : entries) {
        KVNameValueMapAddValue(map, entry.name, entry.value.toUtf8().constData(), &status);
        if (status != kKVStatusOk) {
            report(entry.line, QStringLiteral("PatchLocation::addLocation(): KVNameValueMapAddValue(%1) failed. "
                                              "Error=%2.")
                                   .arg(QLatin1String(entry.what))
                                   .arg(status));
            // The map is released on every exit path, including after KVColorAddUserMap below,
            // whether or not that call succeeds.
            KVNameValueMapRelease(map);
            return;
        }
    }

    KVColorAddUserMap(color, "Location", map, &status);
    KVNameValueMapRelease(map);
    if (status != kKVStatusOk) {
        report(146, QStringLiteral("PatchLocation::addLocation(): KVColorAddUserMap() failed. Error=%1.").arg(status));
        return;
    }

    // Only row and column are given as locations, and page is left out. For example, row 3 and
    // column 7 give {3.0, 7.0}.
    const double locations[2] = {double(row), double(column)};
    KVColorSetColorLocations(color, locations, 2, &status);
    if (status != kKVStatusOk)
        report(155, QStringLiteral("PatchLocation::addLocation(): KVColorSetColorLocations() failed. Error=%1.")
                        .arg(status));
}

} // namespace KVCT
