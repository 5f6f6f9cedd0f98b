#pragma once
// A numbered log channel. Channel 0 receives the failure reports of the colour value model:
// "ERROR <file>:<line> : <message>". A report made on the channel's owner thread is published
// through that thread's signals; on any other thread it is handed to the observers in the
// order they were added. Every delivery holds the channel's mutex.

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>

class LogObserver;
class ObserverThread;

class LogStream : public QObject
{
    Q_OBJECT
public:
    // The stream registered for `channel`, or null. The caller shares its ownership, so the
    // stream stays usable while the caller holds it, also when the channel is registered anew
    // or unregistered on another thread meanwhile.
    static std::shared_ptr<LogStream> stream(int channel);

    // Registers a new stream for `channel` and returns it; it stays valid while the channel
    // keeps it. A stream registered before for the same channel is let go: it is destroyed
    // once no caller of stream() holds it any more. `owner` may be null: then every delivery
    // goes to the observers.
    static LogStream* registerChannel(int channel, ObserverThread* owner = nullptr);
    // Lets the channel's stream go, as registerChannel() lets an earlier one go.
    static void unregisterChannel(int channel);

    // Observers are not owned; remove one before destroying it.
    void addObserver(LogObserver* observer);
    void removeObserver(LogObserver* observer);

    // Reports a failure of the colour value model to channel 0, located at
    // "..\Source\<source>:<line>". Dropped when channel 0 is not registered.
    static void reportError(const QString& source, int line, const QString& text);
    // Passes a notice that is not an error to channel 0, without location.
    static void reportMessage(const QString& text);

public slots:
    void error(QString location, QString msg);
    void debug(QString location, QString msg);
    void message(QString msgStr);
    void displayMessage(int code);

private:
    explicit LogStream(ObserverThread* owner);
    void deliver(const QString& text); // expects the mutex held

    ObserverThread* m_ownerThread;
    QList<LogObserver*> m_observers;
    QMutex m_mutex;
};
