#pragma once
// The supported printer profiles under a folder and its subfolders (files named *.icc or
// *.icm). What each file is gets remembered by path, size and modification time, so that
// listing the folder again opens only new or changed files. No widgets.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class PrinterProfileCatalog
{
public:
    // Full paths of the supported printer profiles, sorted by path.
    QStringList list(const QString& directory);
    // Profiles opened by the last call of list (for tests and diagnostics).
    int profilesOpened() const { return m_opened; }

private:
    struct Known
    {
        qint64 size;
        QDateTime modified;
        bool supported;
    };
    QHash<QString, Known> m_known;
    int m_opened = 0;
};
