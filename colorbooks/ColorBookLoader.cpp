#include "ColorBookLoader.h"

#include "ApplicationPaths.h"
#include "ColorBookKey.h"
#include "Os.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcColorBooks, "kv.colorbooks")

QString ColorBookLoadFailure::text() const
{
    return QCoreApplication::translate("ColorBookLoader", "The colour book %1 cannot be read: %2. "
                                                          "It and the books after it are not loaded.")
        .arg(path, error.text());
}

void loadColorBooks(ColorBookMap& books)
{
    loadColorBooks(books, nullptr);
}

void loadColorBooks(ColorBookMap& books, ColorBookLoadFailure* failure)
{
    if (failure)
        *failure = ColorBookLoadFailure();
    QDirIterator files(colorBookFolder(), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    std::vector<ColorBookEntry*> entries;
    while (files.hasNext()) {
        const QString path = files.next();
        ColorBookError error;
        const bool ok = readColorBook(QFile::encodeName(path).toStdString(), entries, kColorBookKey, &error);
        if (!ok) {
            deleteColorBookEntries(entries);
            qCWarning(lcColorBooks).noquote() << "colour book loading stopped at" << path << ":" << error.text();
            if (failure) {
                failure->path = path;
                failure->error = error;
            }
            break;
        }
        std::vector<ColorBookColor> colors;
        colors.reserve(entries.size());
        for (const ColorBookEntry* entry : entries)
            colors.push_back(ColorBookColor::fromEntry(*entry));
        books.insert(path, ColorBookWidgets(std::move(colors)));
        deleteColorBookEntries(entries);
    }
    Os::beep();
}
