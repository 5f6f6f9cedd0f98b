#pragma once
// Waiting for the simulated instruments to fall quiet: every command answered and every answer
// handled on the GUI thread. Handling an answer may queue more calls (the device layer posts each
// library callback to the GUI thread), so the queue is drained in rounds, each up to a marker
// posted behind everything else, until a round delivers nothing but its marker.

#include <KelvraDeviceSimulator.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace support {

class QueuedCallCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++calls;
        return false;
    }
    int calls = 0;
};

// Delivers what is queued on the GUI thread up to now; returns how many queued calls ran,
// the marker not counted.
inline int drainQueuedCalls()
{
    QueuedCallCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    bool reached = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
    for (int i = 0; !reached && i < 10000; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(&counter);
    return counter.calls - 1;
}

// True when nothing is left to do; false while the simulator still works (retry with QTRY_VERIFY).
inline bool quiet()
{
    for (int round = 0; round < 100; ++round) {
        if (KVSimulatorPendingWork() != 0)
            return false;
        if (drainQueuedCalls() == 0 && KVSimulatorPendingWork() == 0)
            return true;
    }
    return false;
}

} // namespace support
