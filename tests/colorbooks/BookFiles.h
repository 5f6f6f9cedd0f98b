#pragma once
// Colour book files for the tests: colour objects and books as JSON text, scrambled into the
// colour book folder (the test's own XDG data home).

#include "ApplicationPaths.h"
#include "ColorBookKey.h"
#include "ColorBookReader.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <string>

namespace books {

// One colour object with the three members the reader takes.
inline QByteArray colour(const QByteArray& code, double l, double a, double b, double r, double g, double bl)
{
    return QByteArray("{\"code\":\"") + code + "\",\"lab\":{\"l\":" + QByteArray::number(l) + ",\"a\":"
        + QByteArray::number(a) + ",\"b\":" + QByteArray::number(b) + "},\"rgb\":{\"r\":" + QByteArray::number(r)
        + ",\"g\":" + QByteArray::number(g) + ",\"b\":" + QByteArray::number(bl) + "}}";
}

// A book of `count` colours named "<prefix> 1" ... with distinct values.
inline QByteArray book(const QByteArray& prefix, int count)
{
    QByteArrayList colours;
    for (int i = 1; i <= count; ++i)
        colours.append(colour(prefix + ' ' + QByteArray::number(i), 10 + i % 90, i % 100 - 50, 50 - i % 100, i % 256,
                              (3 * i) % 256, (7 * i) % 256));
    return '[' + colours.join(',') + ']';
}

// Empties the colour book folder (creating it).
inline void clearFolder()
{
    QDir(colorBookFolder()).removeRecursively();
    QDir().mkpath(colorBookFolder());
}

// Writes `text` scrambled with `key` to `name` under the colour book folder; returns the path.
inline QString write(const QString& name, const QByteArray& text, const std::string& key = kColorBookKey)
{
    const QString path = colorBookFolder() + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!writeColorBook(path, text.toStdString(), key, &error))
        qFatal("cannot write %s: %s", qPrintable(path), qPrintable(error));
    return path;
}

// The "*.json" files of the folder in the order the loader meets them.
inline QStringList iterationOrder()
{
    QStringList paths;
    QDirIterator it(colorBookFolder(), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    return paths;
}

} // namespace books
