#pragma once
// The thread that owns a log channel. Texts reported on this thread are published through
// its signals instead of being handed to the channel's observers.

#include <QString>
#include <QThread>

class ObserverThread : public QThread
{
    Q_OBJECT
public:
    using QThread::QThread;

signals:
    void sgMessage(int code);
    void sgMessage(QString msg);
    void sgMessage(int logPhase, QString msg);
    void sgError(QString location, QString msg);
};
