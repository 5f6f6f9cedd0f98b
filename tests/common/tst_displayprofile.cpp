// The display profile path: empty without a desktop, the published profile with one (a
// virtual X server whose root window carries an _ICC_PROFILE atom).

#include "ApplicationPaths.h"

#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>

class TestDisplayProfile : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Keep colord out of the way: no system bus.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(m_dir.filePath("no-bus")));
    }

    void emptyWithoutDesktop()
    {
        qunsetenv("DISPLAY");
        QCOMPARE(displayProfilePath(), QString());
    }

    void x11AtomProfile()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("Xvfb is not installed");
        QProcess server;
        server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("64x64x24")});
        QVERIFY(server.waitForStarted());
        QByteArray number;
        QTRY_VERIFY_WITH_TIMEOUT((number += server.readAllStandardOutput()).contains('\n'), 20000);
        const QByteArray display = ":" + number.trimmed();
        qputenv("DISPLAY", display);

        QCOMPARE(displayProfilePath(), QString()); // nothing published yet

        // A profile-like blob (the lookup copies bytes; it does not interpret them).
        QByteArray profile(600, '\0');
        for (int i = 0; i < profile.size(); ++i)
            profile[i] = char(i * 7);
        int screen = 0;
        xcb_connection_t* conn = xcb_connect(display.constData(), &screen);
        QVERIFY(!xcb_connection_has_error(conn));
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, 12, "_ICC_PROFILE"), nullptr);
        QVERIFY(atom);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 8,
                            uint32_t(profile.size()), profile.constData());
        std::free(atom);
        free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr)); // round trip: the change is done
        xcb_disconnect(conn);

        const QString path = displayProfilePath();
        QVERIFY(!path.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), profile);

        server.terminate();
        QVERIFY(server.waitForFinished());
        qunsetenv("DISPLAY");
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestDisplayProfile)
#include "tst_displayprofile.moc"
