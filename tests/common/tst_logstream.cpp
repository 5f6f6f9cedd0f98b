// Log channels: the failure-report format, delivery to observers or the owner thread's
// signals, and the Exception text.

#include "Exception.h"
#include "LogObserver.h"
#include "LogStream.h"
#include "ObserverThread.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Appends every callback to a journal shared by all observers; the tag shows which observer wrote
// each line when several share one journal.
struct RecordingObserver : LogObserver
{
    explicit RecordingObserver(QStringList* journal, const QString& tag = QString())
        : journal(journal), tag(tag) {}
    void logMessage(const std::string& text) override
    {
        journal->append(tag + QString::fromStdString(text));
    }
    void logCode(int code) override { journal->append(tag + QStringLiteral("code %1").arg(code)); }

    QStringList* journal;
    QString tag;
};

} // namespace

class TestLogStream : public QObject
{
    Q_OBJECT
private slots:
    // Unregistering after each case means every case starts with no channel 0, which
    // reportWithoutChannelIsDropped relies on.
    void cleanup() { LogStream::unregisterChannel(0); }

    void reportWithoutChannelIsDropped()
    {
        // With no channel registered, reports go nowhere and do not create one.
        QVERIFY(LogStream::stream(0) == nullptr);
        LogStream::reportError(QStringLiteral("ColorValue"), 816, QStringLiteral("dropped"));
        LogStream::reportMessage(QStringLiteral("dropped too"));
        QVERIFY(LogStream::stream(0) == nullptr);
    }

    void failureReportIsOneMessage()
    {
        QStringList journal;
        RecordingObserver observer(&journal);
        LogStream::registerChannel(0)->addObserver(&observer);

        // reportError joins the class name and number into the location "ColorValue:816", and one
        // observer call receives the whole line.
        LogStream::reportError(QStringLiteral("ColorValue"), 816,
            QStringLiteral("ColorValue::checkColorSpace(): KVColorGetColorSpace() failed. Error=%1.").arg(3));

        QCOMPARE(journal, QStringList{QStringLiteral(
            "ERROR ColorValue:816 : ColorValue::checkColorSpace(): KVColorGetColorSpace() failed. Error=3.")});
    }

    // Only the part after the last '\\' or '/' is kept. The message is not formatted again, so
    // "%1" stays as typed, and empty input gives "ERROR  : " with two spaces.
    void errorKeepsFileNamePart_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("delivered");
        QTest::newRow("backslashes") << "..\\Source\\LabColorValue:120" << "bad"
                                     << "ERROR LabColorValue:120 : bad";
        QTest::newRow("slashes") << "src/colormodel/XYZ:7" << "m" << "ERROR XYZ:7 : m";
        QTest::newRow("mixed, last wins") << "a\\b/c\\d:1" << "m" << "ERROR d:1 : m";
        QTest::newRow("no separator") << "Plain:3" << "m" << "ERROR Plain:3 : m";
        QTest::newRow("placeholders stay") << "..\\Source\\X:1" << "100% %1 %2" << "ERROR X:1 : 100% %1 %2";
        QTest::newRow("empty") << "" << "" << "ERROR  : ";
    }

    void errorKeepsFileNamePart()
    {
        QFETCH(QString, location);
        QFETCH(QString, msg);
        QFETCH(QString, delivered);
        QStringList journal;
        RecordingObserver observer(&journal);
        LogStream* stream = LogStream::registerChannel(0);
        stream->addObserver(&observer);

        stream->error(location, msg);

        QCOMPARE(journal, QStringList{delivered});
    }

    // invokeMethod by name succeeds only for slots or invokables. debug adds nothing to the
    // journal, and displayMessage arrives as logCode.
    void slotsWorkThroughMetaObject()
    {
        QStringList journal;
        RecordingObserver observer(&journal);
        LogStream* stream = LogStream::registerChannel(0);
        stream->addObserver(&observer);

        QVERIFY(QMetaObject::invokeMethod(stream, "error", Q_ARG(QString, QStringLiteral("..\\Source\\Y:2")),
                                          Q_ARG(QString, QStringLiteral("e"))));
        QVERIFY(QMetaObject::invokeMethod(stream, "debug", Q_ARG(QString, QStringLiteral("..\\Source\\Y:3")),
                                          Q_ARG(QString, QStringLiteral("d"))));
        QVERIFY(QMetaObject::invokeMethod(stream, "message", Q_ARG(QString, QStringLiteral("m"))));
        QVERIFY(QMetaObject::invokeMethod(stream, "displayMessage", Q_ARG(int, 42)));

        QCOMPARE(journal, (QStringList{QStringLiteral("ERROR Y:2 : e"), QStringLiteral("m"),
                                      QStringLiteral("code 42")}));
    }

    void debugDoesNothing()
    {
        QStringList journal;
        RecordingObserver observer(&journal);
        // The owner thread is never started, and nothing reaches the observer or either signal.
        ObserverThread owner;
        QSignalSpy codes(&owner, qOverload<int>(&ObserverThread::sgMessage));
        QSignalSpy texts(&owner, qOverload<QString>(&ObserverThread::sgMessage));
        LogStream* stream = LogStream::registerChannel(0, &owner);
        stream->addObserver(&observer);

        stream->debug(QStringLiteral("..\\Source\\ColorValue:1"), QStringLiteral("nothing"));

        QVERIFY(journal.isEmpty());
        QCOMPARE(codes.count(), 0);
        QCOMPARE(texts.count(), 0);
    }

    void otherThreadCallsObserversInOrder()
    {
        QStringList journal;
        RecordingObserver first(&journal, QStringLiteral("1:"));
        RecordingObserver second(&journal, QStringLiteral("2:"));
        // The owner is not running, so the calls come from a thread other than the owner's.
        // Observers get them in the order they were added, a second add of the same observer is
        // ignored, and a removal affects only later messages.
        ObserverThread owner; // never the calling thread here
        QSignalSpy texts(&owner, qOverload<QString>(&ObserverThread::sgMessage));
        LogStream* stream = LogStream::registerChannel(0, &owner);
        stream->addObserver(&first);
        stream->addObserver(&second);
        stream->addObserver(&first); // added once only

        LogStream::reportMessage(QStringLiteral("ΔE notice"));
        stream->displayMessage(-5);
        stream->removeObserver(&first);
        stream->message(QStringLiteral("after"));

        QCOMPARE(journal, (QStringList{QStringLiteral("1:ΔE notice"), QStringLiteral("2:ΔE notice"),
                                      QStringLiteral("1:code -5"), QStringLiteral("2:code -5"),
                                      QStringLiteral("2:after")}));
        QCOMPARE(texts.count(), 0);
    }

    // With calls running on the started owner thread, the signals fire in place of the observers,
    // and the journal stays empty.
    void ownerThreadEmitsSignals()
    {
        QStringList journal;
        RecordingObserver observer(&journal);
        ObserverThread owner;
        QStringList emitted;
        // The direct-connection lambdas run on the owner thread while the main thread is blocked
        // in invokeMethod, so emitted is never touched by both threads at once.
        connect(&owner, qOverload<QString>(&ObserverThread::sgMessage), &owner,
                [&emitted](const QString& text) { emitted.append(text); }, Qt::DirectConnection);
        connect(&owner, qOverload<int>(&ObserverThread::sgMessage), &owner,
                [&emitted](int code) { emitted.append(QString::number(code)); }, Qt::DirectConnection);
        LogStream* stream = LogStream::registerChannel(0, &owner);
        stream->addObserver(&observer);

        owner.start();
        QObject onOwner;
        // Moving onOwner to the thread makes the queued lambda run there.
        onOwner.moveToThread(&owner);
        QVERIFY(QMetaObject::invokeMethod(&onOwner, [stream] {
            stream->message(QStringLiteral("text"));
            stream->displayMessage(110);
            stream->error(QStringLiteral("..\\Source\\ColorValue:816"), QStringLiteral("failed"));
        }, Qt::BlockingQueuedConnection));
        // The thread is quit and joined before emitted is read.
        owner.quit();
        QVERIFY(owner.wait(5000));

        QCOMPARE(emitted, (QStringList{QStringLiteral("text"), QStringLiteral("110"),
                                       QStringLiteral("ERROR ColorValue:816 : failed")}));
        QVERIFY(journal.isEmpty());
    }

    void exceptionKeepsUtf8Text()
    {
        const QString text = QStringLiteral("Unable to get color directory. ΔE ∆");
        try {
            // Exception is caught as std::runtime_error, and what() must hold the text as UTF-8 so
            // Δ and ∆ come back unchanged.
            throw Exception(text);
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), text);
        }
    }

    // A thread that reports while another one registers channel 0 anew and unregisters it: a
    // report reaches a stream that stays alive until the report is done (AddressSanitizer
    // would see a use after free otherwise), and every delivered text is whole.
    void reportWhileTheChannelChanges()
    {
        // The counters are atomics because logMessage runs on the reporter thread while the main
        // thread reads them.
        struct CountingObserver : LogObserver
        {
            void logMessage(const std::string& text) override
            {
                if (text != "ERROR ColorValue:816 : report")
                    whole = false;
                ++count;
            }
            void logCode(int) override {}
            std::atomic<int> count{0};
            std::atomic<bool> whole{true};
        } observer;

        std::atomic<bool> stop{false};
        std::atomic<int> reports{0};
        std::unique_ptr<QThread> reporter(QThread::create([&] {
            while (!stop) {
                LogStream::reportError(QStringLiteral("ColorValue"), 816, QStringLiteral("report"));
                ++reports;
            }
        }));
        reporter->start();
        QElapsedTimer clock;
        clock.start();
        // The loop runs at least 2000 rounds or until 100 deliveries, capped at 1.5 s. Odd rounds
        // unregister right after registering, even rounds leave the channel registered, so the
        // reporter sees it come and go.
        for (int round = 0; clock.elapsed() < 1500 && (round < 2000 || observer.count < 100); ++round) {
            LogStream::registerChannel(0)->addObserver(&observer);
            if (round % 2)
                LogStream::unregisterChannel(0);
        }
        // Stop, then join the reporter; reports > 0 and count > 0 show that both sides ran while
        // the channel changed.
        stop = true;
        QVERIFY(reporter->wait(10000));
        QVERIFY(reports > 0);
        QVERIFY(observer.count > 0);
        QVERIFY(observer.whole);
    }
};

// Nothing here needs widgets, so the GUI-less main is used.
QTEST_GUILESS_MAIN(TestLogStream)
#include "tst_logstream.moc"
