#pragma once
// The supported printer profiles under a folder and its subfolders (files named *.icc or
// *.icm). What each file is gets remembered by path, size and modification time, so that
// listing the folder again opens only new or changed files. No widgets.
//
// A listing stays inside the folder: symbolic links are taken only to files within it, and
// never into folders. It looks at no more than kMaxEntries entries and kMaxDepth levels of
// subfolders, so that its cost stays bounded whatever the folder holds.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class PrinterProfileCatalog
{
public:
    static constexpr int kMaxEntries = 5000;
    static constexpr int kMaxDepth = 8;

    // Full paths of the supported printer profiles, sorted by path.
    QStringList list(const QString& directory);
    // Profiles opened by the last call of list (for tests and diagnostics).
    int profilesOpened() const { return m_opened; }
    // True when the last call of list stopped at one of the limits.
    bool truncated() const { return m_truncated; }

private:
    struct Known
    {
        qint64 size;
        QDateTime modified;
        bool supported;
    };
    struct Walk;
    void walk(Walk& w, const QString& folder, int depth);

    QHash<QString, Known> m_known;
    int m_opened = 0;
    bool m_truncated = false;
};
