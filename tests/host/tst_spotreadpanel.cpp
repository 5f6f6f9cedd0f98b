// The host with a real instrument driven through spotread (the fake spotread of the tests): its
// part of the Instruments panel shows the instrument and its state, the page meets it, the host's
// log tells of its arrival and of a program that ended with spotread's last words; and the
// program's --spotread and --spotread-port start it (from PATH when no program is named), while
// without them nothing is started.

#include "HostWindow.h"
#include "InstrumentsPanel.h"
#include "SpotreadInstruments.h"
#include "WorkflowPluginLoader.h"

#include <KelvraDeviceSpotread.h>

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each GUI test builds a HostWindow from the ColorPickerWorkflow plugin and drives its
// SpotreadInstruments through attach and button clicks. It then watches three outputs: the panel's
// lines, the host's log and the banner label on the current step page. The fake reports only after
// a delay, so state changes are awaited with QTRY_ macros. The environment set in initTestCase
// shapes every fake started later. Settings are cleared before each test and all attachments are
// detached after it, so no test sees another's instrument. commandLine instead runs the pravix
// executable as a child process, with a symlinked fake that records its arguments in a file.
QString pluginPath()
{
    // The plugin library is looked up beside the test executable, and every window in these tests
    // is built from it.
    return WorkflowPluginLoader::libraryPath(QCoreApplication::applicationDirPath(), QStringLiteral("ColorPickerWorkflow"));
}

QString fake()
{
    // KV_FAKE_SPOTREAD is the fake's path, fixed at build time. It is attached directly here, and
    // commandLine also symlinks it as "spotread".
    return QStringLiteral(KV_FAKE_SPOTREAD);
}

} // namespace

class TestSpotreadPanel : public QObject
{
    Q_OBJECT

    static QLabel* banner(HostWindow& window)
    {
        // The label is looked up again on each call through the step area's current widget, so it
        // follows whichever page is shown at that moment.
        return window.stepArea()->widget()->findChild<QWidget*>(QStringLiteral("deviceTitleWidget"))
            ->findChild<QLabel*>(QStringLiteral("textLabel"));
    }

private slots:
    void initTestCase()
    {
        // qputenv changes this process's own environment, so
        // QProcessEnvironment::systemEnvironment in commandLine also carries these two values.
        qputenv("FAKE_SPOTREAD_READINGS", KV_FAKE_SPOTREAD_READINGS);
        qputenv("FAKE_SPOTREAD_DELAY_MS", "10");
    }

    // These are the organisation and application names under which the host keeps its settings.
    // Clearing them keeps a remembered state from an earlier test or run out of the window.
    void init() { QSettings(QStringLiteral("Kelvra"), QStringLiteral("Pravix")).clear(); }

    // If a test fails midway, its instrument would otherwise stay attached into the next test.
    void cleanup() { KVSpotreadDetachAll(); }

    void instrumentInThePanelAndOnThePage()
    {
        HostWindow window(pluginPath());
        window.show();
        window.instrumentsPanel()->show();
        SpotreadInstruments* spotread = window.instrumentsPanel()->spotreadInstruments();
        QVERIFY(!spotread->isVisibleTo(window.instrumentsPanel())); // nothing to show yet
        // The returned id appears in the panel line as "#id", which is why the expected line below
        // is built with arg(id).
        const int id = spotread->attach(fake(), 1);
        QVERIFY(id > 0);
        QVERIFY(spotread->isVisibleTo(window.instrumentsPanel()));
        // The line is filled in only after the fake has reported, so it is polled rather than read
        // once.
        QTRY_COMPARE(spotread->lines(),
                     QStringList{QStringLiteral("#%1 Fake Spectro (serial number 5012345), port 1: calibration needed").arg(id)});
        // This is checked without polling, so the log line must already exist by the time the
        // panel line has appeared.
        QVERIFY(window.logLines().contains(
            QStringLiteral("Fake Spectro (serial number 5012345) is connected through spotread (port 1) and needs calibrating.")));
        QTRY_COMPARE(banner(window)->text(), QStringLiteral("Fake Spectro connected. Calibration needed."));
        auto* reading = spotread->findChild<QPushButton*>(QStringLiteral("spotreadReadingButton"));
        QVERIFY(!reading->isEnabled()); // not before the calibration spotread asks for

        // The calibrate button lives on the step page, not in the panel. One click there moves
        // both the banner and the panel line to the ready state.
        QTest::mouseClick(window.stepArea()->widget()->findChild<QPushButton*>(QStringLiteral("calibrateButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(banner(window)->text(), QStringLiteral("Fake Spectro connected. Ready to measure."));
        QTRY_VERIFY(spotread->lines().value(0).endsWith(QStringLiteral("port 1: ready")));
        QTRY_VERIFY(reading->isEnabled());

        // Ending the instrument returns the banner to the plugin's connect prompt and hides the
        // spotread part of the panel again.
        QTest::mouseClick(spotread->findChild<QPushButton*>(QStringLiteral("spotreadEndButton")), Qt::LeftButton);
        QTRY_COMPARE(banner(window)->text(), QStringLiteral("Please connect your Vireo 3"));
        QTRY_VERIFY(!spotread->isVisibleTo(window.instrumentsPanel()));
    }

    void failureInTheLog_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("logged");
        // On port 2 the fake finds no instrument, and its last printed line is quoted in the log.
        // The missing program printed nothing, so its log line has no "It printed last" part.
        QTest::newRow("no instrument") << fake() << 2 << "port 2: ended: no instrument at the port"
                                       << "spotread (port 2) ended: no instrument at the port. It printed last: "
                                          "spotread: Error - No instrument at port 2";
        QTest::newRow("program missing") << "/nonexistent/spotread" << 1
                                         << "port 1: ended: the program /nonexistent/spotread cannot be started"
                                         << "spotread (port 1) ended: the program /nonexistent/spotread cannot be started.";
    }

    void failureInTheLog()
    {
        QFETCH(QString, program);
        QFETCH(int, port);
        QFETCH(QString, line);
        QFETCH(QString, logged);
        HostWindow window(pluginPath());
        window.show();
        window.instrumentsPanel()->show();
        SpotreadInstruments* spotread = window.instrumentsPanel()->spotreadInstruments();
        QVERIFY(spotread->attach(program, port) > 0);
        // On failure, the whole log is printed so the missing line can be compared with what was
        // written.
        QTRY_VERIFY2(window.logLines().contains(logged), qPrintable(window.logLines().join(QLatin1Char('\n'))));
        // value(0) yields an empty string when there is no line, so this fails cleanly instead of
        // crashing.
        QVERIFY(spotread->lines().value(0).endsWith(line));
        QVERIFY(spotread->isVisibleTo(window.instrumentsPanel())); // until it is ended there
        QTest::mouseClick(spotread->findChild<QPushButton*>(QStringLiteral("spotreadEndButton")), Qt::LeftButton);
        // The list is checked at once without QTRY, so ending empties it synchronously.
        QVERIFY(spotread->lines().isEmpty());
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("started"); // the arguments the fake was started with, "" for none
        // The port defaults to 1 when --spotread-port is absent. The "=" form and the option's
        // position before or after --spotread must both work.
        QTest::newRow("program named") << QStringList{"--spotread", fake()} << "-v -s -c 1";
        QTest::newRow("from PATH, another port") << QStringList{"--spotread", "--spotread-port", "3"} << "-v -s -c 3";
        QTest::newRow("from PATH, option last") << QStringList{"--spotread-port=2", "--spotread"} << "-v -s -c 2";
        QTest::newRow("without the option") << QStringList{} << "";
    }

    // The program itself, with a spotread of its own in PATH; each run renders a screenshot and ends.
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, started);
        QTemporaryDir dir;
        // The fake is linked under the name spotread, so a bare lookup by that name finds it once
        // the folder is put first in PATH.
        QVERIFY(QFile::link(fake(), dir.filePath(QStringLiteral("spotread"))));
        const QString log = dir.filePath(QStringLiteral("started.txt"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The colon separator assumes a Unix-style PATH.
        env.insert(QStringLiteral("PATH"), dir.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        // The fake writes its arguments to this file, so the file exists only if the fake was
        // started at all.
        env.insert(QStringLiteral("FAKE_SPOTREAD_LOG"), log);
        QProcess host;
        host.setProcessEnvironment(env);
        host.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pravix"),
                   arguments + QStringList{QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("shot.png"))});
        // The host is given up to 60 seconds to render the screenshot and exit.
        QVERIFY(host.waitForFinished(60000));
        QCOMPARE(host.exitCode(), 0);
        QFile file(log);
        if (started.isEmpty()) {
            QVERIFY(!file.exists());
            return;
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        // trimmed() drops the trailing newline the fake may write after the arguments.
        QCOMPARE(QString::fromUtf8(file.readAll()).trimmed(), started);
    }
};

QTEST_MAIN(TestSpotreadPanel)
#include "tst_spotreadpanel.moc"
