/*
 * Finds the shipped demo folders and the user's colour folders, copies what is missing across, and
 * builds log lines about it. copyDemoData sends both copies through copyInto, which collects
 * copied names and failure lines and sets a shared failure flag. copyDemoDataOnFirstStart puts a
 * settings flag around it, and colorBooksLine names the books that bookFilesUnder finds.
 */
#include "DemoData.h"

#include "ApplicationPaths.h"
#include "Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace {

// Set to true once a first-start copy finished without failure; while it is unset, every start
// tries the copy again.
const char kDemoDataCopiedKey[] = "firstStart/demoDataCopied";

// The files of `folder` with one of `patterns`, sorted by name.
QFileInfoList filesIn(const QString& folder, const QStringList& patterns)
{
    return QDir(folder).entryInfoList(patterns, QDir::Files, QDir::Name);
}

// The colour book files in `folder` and its subfolders, as the colour picker finds them.
QStringList bookFilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

// Copies `files` into `target` (made when missing); the names of those copied go to `copied`,
// a line for each failure to `lines`.
void copyInto(const QFileInfoList& files, const QString& target, QStringList* copied, QStringList* lines, bool* failed)
{
    // An empty list returns before mkpath, so no empty target folder is made and no failure is
    // recorded.
    if (files.isEmpty())
        return;
    if (!QDir().mkpath(target)) {
        lines->append(QCoreApplication::translate("HostWindow", "The folder %1 could not be made for the demo files.")
                          .arg(QDir::toNativeSeparators(target)));
        *failed = true;
        return;
    }
    for (const QFileInfo& file : files) {
        const QString destination = QDir(target).filePath(file.fileName());
        // QFile::copy does not overwrite an existing destination, so a file already there turns
        // into a failure line.
        if (QFile::copy(file.filePath(), destination)) {
            copied->append(file.fileName());
        } else {
            lines->append(QCoreApplication::translate("HostWindow", "The demo file %1 could not be copied to %2.")
                              .arg(QDir::toNativeSeparators(file.filePath()), QDir::toNativeSeparators(target)));
            *failed = true;
        }
    }
}

} // namespace

DemoDataFolders installedDemoDataFolders()
{
    DemoDataFolders folders;
    folders.profiles = installedProfilesFolder() + QStringLiteral("Demo/");
    folders.books = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QStringLiteral("/PigmentaBooks/");
    // When there is no colour directory, colorDirectory stays empty; copyDemoData then skips the
    // profiles and reports a failure.
    try {
        folders.colorDirectory = colorDirectory();
    } catch (const Exception&) {
        // The colour picker says so when its step is shown.
    }
    folders.colorBookFolder = colorBookFolder();
    return folders;
}

QStringList copyDemoData(const DemoDataFolders& folders, bool* failed)
{
    QStringList lines;
    bool failure = false;
    if (!folders.colorDirectory.isEmpty()) {
        QFileInfoList missing = filesIn(folders.profiles, {QStringLiteral("*.icc"), QStringLiteral("*.icm")});
        // Drops each profile whose file name already exists in the colour directory, so the user's
        // file of that name is kept and only the missing profiles are copied.
        missing.erase(std::remove_if(missing.begin(), missing.end(),
                                     [&](const QFileInfo& file) {
                                         return QFileInfo::exists(QDir(folders.colorDirectory).filePath(file.fileName()));
                                     }),
                      missing.end());
        QStringList copied;
        copyInto(missing, folders.colorDirectory, &copied, &lines, &failure);
        // The summary goes in front of any failure lines that copyInto appended.
        if (!copied.isEmpty())
            lines.prepend(QCoreApplication::translate("HostWindow", "Demo printer profiles copied to %1: %2")
                              .arg(QDir::toNativeSeparators(folders.colorDirectory), copied.join(QStringLiteral(", "))));
    } else {
        // Nothing is copied, but the failure leaves the first-start flag unset for the next start.
        failure = true;
    }
    // Books are copied only into a folder tree that holds no .json file at all; a single existing
    // book stops every demo book.
    if (bookFilesUnder(folders.colorBookFolder).isEmpty()) {
        QStringList copied;
        copyInto(filesIn(folders.books, {QStringLiteral("*.json")}), folders.colorBookFolder, &copied, &lines, &failure);
        if (!copied.isEmpty())
            lines.append(QCoreApplication::translate("HostWindow", "Demo colour books copied to %1: %2")
                             .arg(QDir::toNativeSeparators(folders.colorBookFolder), copied.join(QStringLiteral(", "))));
    }
    if (failed)
        *failed = failure;
    return lines;
}

QStringList copyDemoDataOnFirstStart(QSettings& settings, const DemoDataFolders& folders)
{
    const QString key = QString::fromLatin1(kDemoDataCopiedKey);
    if (settings.value(key, false).toBool())
        return QStringList();
    bool failed = false;
    const QStringList lines = copyDemoData(folders, &failed);
    // After a failure the key stays unset and the copy runs again on the next start; profiles
    // already present are then skipped, and books copied earlier stop a second book copy.
    if (!failed)
        settings.setValue(key, true);
    return lines;
}

QString colorBooksLine(const QString& folder)
{
    QStringList names;
    for (const QString& file : bookFilesUnder(folder))
        names.append(QFileInfo(file).completeBaseName());
    // Sorted by the user's locale rather than by code unit.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a, b) < 0;
    });
    if (names.isEmpty())
        return QCoreApplication::translate("HostWindow", "No colour books in %1").arg(QDir::toNativeSeparators(folder));
    return QCoreApplication::translate("HostWindow", "Colour books in %1: %2")
        .arg(QDir::toNativeSeparators(folder), names.join(QStringLiteral(", ")));
}
