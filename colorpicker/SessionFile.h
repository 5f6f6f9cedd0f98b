#pragma once
// The colour list kept in a file of its own, so that nothing the user made is lost when the step
// is left or the program ends: every entry with how it came into the list, its name, CIE Lab,
// measurement (spectrum, condition, readings and their spread) and device values (marked when
// they were edited), and the printer profile the device values belong to. The file is a CxF3
// document (the exchange format the page exports) in the application's data folder, written in
// one piece with the values as they are. While the list changes it is written at most once a
// second; the page writes it at once when the step is left. An empty list leaves no file.

#include "ColorOrigin.h"
#include "ImportedColors.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class ColorConversions;
class ColorList;
class QTimer;

class SessionFile : public QObject
{
    Q_OBJECT
public:
    // What the file holds.
    struct Saved
    {
        enum State { Nothing, Colors, Damaged };
        State state = Nothing;
        ImportedColors colors; // Colors: the entries in list order
        QString printerProfile; // Colors: the profile of their device values
        QString error; // Damaged: why it cannot be read
    };

    // The file is at `path`; the list is `list`, its values through `conversions`.
    SessionFile(const QString& path, ColorList* list, std::function<ColorConversions&()> conversions,
                QObject* parent = nullptr);

    // The file of the colour picker's list in the application's data folder.
    static QString defaultPath();
    const QString& path() const { return m_path; }

    // Whether changes of the list are written; the page stops them while its step is not shown
    // and while a list of an earlier session waits for the user's answer.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // The list changed: it is written within a second (nothing happens while not active).
    void scheduleSave();
    // Writes the list now (an empty list removes the file); false when it cannot be written,
    // with the reason told by saveFailed.
    bool save();

    Saved load() const;
    // The file goes.
    void discard();
    // The file is renamed beside itself (".cxf" becomes "-<date and time>.cxf"), kept for the
    // user; the new path, or empty when it could not be renamed.
    QString setAside();

    // Appends the colours of `saved` to the list as they were, with the printer profile now
    // loaded: device values that were edited come back when that profile is the one they were
    // made with. Returns the notes for the host's log.
    QStringList restore(const Saved& saved);

signals:
    // The list could not be written: what the user should know.
    void saveFailed(QString text);

private:
    QString m_path;
    ColorList* m_list;
    std::function<ColorConversions&()> m_conversions;
    QTimer* m_timer;
    bool m_active = false;
    QString m_lastFailure;
};
