/*
 * Keeps a process-wide registry from channel numbers to shared LogStream objects, and routes each
 * report of a stream to one place. Lookups and registrations take the registry mutex. A delivery
 * takes the stream's own mutex, then either emits the owner thread's sgMessage signal, when the
 * caller runs on that thread, or calls each observer in turn. The static report functions look
 * channel 0 up afresh on each call, so a report made while channel 0 is not registered is dropped.
 */
#include "LogStream.h"

#include "LogObserver.h"
#include "ObserverThread.h"

#include <QMutexLocker>
#include <QThread>

#include <map>
#include <memory>
#include <utility>

namespace {

// The channel registry. Its own lock keeps a lookup on one thread safe from a registration
// on another.
struct Registry
{
    QMutex mutex;
    std::map<int, std::shared_ptr<LogStream>> streams;
};

Registry& registry()
{
    // A function-local static is built on its first use, so a lookup made while another file is
    // still being initialised finds a constructed map.
    static Registry instance;
    return instance;
}

} // namespace

LogStream::LogStream(ObserverThread* owner)
    : m_ownerThread(owner)
{
}

std::shared_ptr<LogStream> LogStream::stream(int channel)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.streams.find(channel);
    // The shared pointer is copied while the mutex is held, so the caller's reference stays valid
    // after the lock is released.
    return it == r.streams.end() ? nullptr : it->second;
}

LogStream* LogStream::registerChannel(int channel, ObserverThread* owner)
{
    std::shared_ptr<LogStream> stream(new LogStream(owner));
    std::shared_ptr<LogStream> previous; // let go after the lock: it may be the last owner
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // The new stream is created before the lock is taken. Because previous is declared before the
    // locker, it is destroyed after the mutex is released. An old stream whose last owner was the
    // map is therefore destroyed outside the lock.
    previous = std::exchange(r.streams[channel], stream);
    return stream.get();
}

void LogStream::unregisterChannel(int channel)
{
    std::shared_ptr<LogStream> previous;
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.streams.find(channel);
    if (it == r.streams.end())
        return;
    // The stream is moved into previous so that it is released only after the mutex unlocks. An
    // unknown channel returns with nothing changed.
    previous = std::move(it->second);
    r.streams.erase(it);
}

void LogStream::addObserver(LogObserver* observer)
{
    QMutexLocker lock(&m_mutex);
    // Null pointers and observers already present are ignored, so each observer is called at most
    // once per delivery.
    if (observer && !m_observers.contains(observer))
        m_observers.append(observer);
}

void LogStream::removeObserver(LogObserver* observer)
{
    QMutexLocker lock(&m_mutex);
    m_observers.removeAll(observer);
}

void LogStream::reportError(const QString& source, int line, const QString& text)
{
    // The held pointer keeps channel 0's stream alive for this call, even if another thread
    // unregisters it meanwhile.
    if (const std::shared_ptr<LogStream> channel = stream(0))
        channel->error(QStringLiteral("..\\Source\\%1:%2").arg(source).arg(line), text);
}

void LogStream::reportMessage(const QString& text)
{
    if (const std::shared_ptr<LogStream> channel = stream(0))
        channel->message(text);
}

void LogStream::error(QString location, QString msg)
{
    QMutexLocker lock(&m_mutex);
    // Only the text after the last backslash or slash is kept: "..\Source\Foo.cpp:42" becomes
    // "Foo.cpp:42". With neither separator present, cut is -1 and the whole location stays.
    const int cut = qMax(location.lastIndexOf(QLatin1Char('\\')), location.lastIndexOf(QLatin1Char('/')));
    const QString fileName = location.mid(cut + 1);
    deliver(QStringLiteral("ERROR ") + fileName + QStringLiteral(" : ") + msg);
}

// Debug reports are accepted as a slot and discarded.
void LogStream::debug(QString, QString)
{
}

void LogStream::message(QString msgStr)
{
    QMutexLocker lock(&m_mutex);
    deliver(msgStr);
}

void LogStream::displayMessage(int code)
{
    QMutexLocker lock(&m_mutex);
    // The int overload of sgMessage is emitted on the owner thread. Elsewhere each observer gets
    // logCode. This check sits here because deliver() handles only text.
    if (m_ownerThread && QThread::currentThread() == m_ownerThread) {
        emit m_ownerThread->sgMessage(code);
        return;
    }
    for (LogObserver* observer : qAsConst(m_observers))
        observer->logCode(code);
}

void LogStream::deliver(const QString& text)
{
    if (m_ownerThread && QThread::currentThread() == m_ownerThread) {
        emit m_ownerThread->sgMessage(text);
        return;
    }
    // The text is converted to UTF-8 once per delivery, and the same bytes go to every observer.
    const std::string utf8 = text.toStdString();
    for (LogObserver* observer : qAsConst(m_observers))
        observer->logMessage(utf8);
}
