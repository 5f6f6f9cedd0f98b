// The desktop's display profile: colord's default profile of a display device, or the profile
// an X11 colour manager publishes in the _ICC_PROFILE atoms of the root window.

#include "Internal.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using tintora::setStatus;

namespace {

// Each blocking D-Bus call waits at most one second. colordProfile makes up to three calls in
// sequence, so a colord that does not answer can delay the lookup by about three seconds.
constexpr int kDBusTimeoutMs = 1000;
const QString kColordService = QStringLiteral("org.freedesktop.ColorManager");

QVariant colordProperty(const QDBusConnection& bus, const QString& path, const QString& interface,
                        const QString& name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kColordService, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << interface << name;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kDBusTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    // Properties.Get answers with a variant, unwrapped here. An error or empty reply gives an
    // invalid QVariant, which later becomes an empty list or string.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

QList<QDBusObjectPath> objectPaths(const QVariant& value)
{
    QList<QDBusObjectPath> paths;
    // An array of object paths may arrive still marshalled as a QDBusArgument or already converted
    // to a list. Both are handled, and anything else gives an empty list.
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument arg = value.value<QDBusArgument>();
        arg >> paths;
    } else if (value.canConvert<QList<QDBusObjectPath>>()) {
        paths = value.value<QList<QDBusObjectPath>>();
    }
    return paths;
}

QString colordProfile(int monitor)
{
    // Qt's D-Bus needs an application object; without one (a plain C caller) colord is skipped.
    if (!QCoreApplication::instance())
        return QString();
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return QString();
    QDBusMessage call = QDBusMessage::createMethodCall(kColordService, QStringLiteral("/org/freedesktop/ColorManager"),
                                                       kColordService, QStringLiteral("GetDevicesByKind"));
    call << QStringLiteral("display");
    const QDBusMessage reply = bus.call(call, QDBus::Block, kDBusTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QString();
    const QList<QDBusObjectPath> devices = objectPaths(reply.arguments().first());
    // The monitor index counts in the order colord lists its display devices; an index past the
    // end gives no profile.
    if (monitor >= devices.size())
        return QString();
    const QList<QDBusObjectPath> profiles =
        objectPaths(colordProperty(bus, devices.at(monitor).path(), QStringLiteral("org.freedesktop.ColorManager.Device"),
                                   QStringLiteral("Profiles")));
    // The device's first listed profile is taken.
    if (profiles.isEmpty())
        return QString();
    const QString file = colordProperty(bus, profiles.first().path(), QStringLiteral("org.freedesktop.ColorManager.Profile"),
                                        QStringLiteral("Filename"))
                             .toString();
    // A file name that is not an existing regular file counts as no profile, so the X11 atoms are
    // tried next.
    return QFileInfo(file).isFile() ? file : QString();
}

QString x11Profile(int monitor)
{
    // Without DISPLAY there is nothing to connect to, so the attempt is skipped.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QString();
    int screen = 0;
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> conn(xcb_connect(nullptr, &screen), xcb_disconnect);
    if (!conn || xcb_connection_has_error(conn.get()))
        return QString();
    // Monitor 0 reads _ICC_PROFILE and monitor n reads _ICC_PROFILE_n, so monitor 1 reads
    // _ICC_PROFILE_1.
    const QByteArray atomName = monitor == 0 ? QByteArray("_ICC_PROFILE") : "_ICC_PROFILE_" + QByteArray::number(monitor);
    // only_if_exists is 1, so an atom that nobody has created comes back as XCB_ATOM_NONE instead
    // of being created.
    std::unique_ptr<xcb_intern_atom_reply_t, void (*)(void*)> atom(
        xcb_intern_atom_reply(conn.get(), xcb_intern_atom(conn.get(), 1, static_cast<uint16_t>(atomName.size()), atomName.constData()),
                              nullptr),
        std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return QString();
    // The property is read from the root window of the default screen, whose number xcb_connect
    // wrote into screen.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn.get()));
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem)
        return QString();
    // The length is counted in 32-bit units, so this caps the read at 16 MB.
    const uint32_t maxWords = 16 * 1024 * 1024 / 4;
    std::unique_ptr<xcb_get_property_reply_t, void (*)(void*)> prop(
        xcb_get_property_reply(conn.get(),
                               xcb_get_property(conn.get(), 0, it.data->root, atom->atom, XCB_ATOM_ANY, 0, maxWords),
                               nullptr),
        std::free);
    if (!prop || prop->format != 8)
        return QString();
    const int length = xcb_get_property_value_length(prop.get());
    // Shorter data cannot hold an ICC header and tag count (128 + 4 bytes).
    if (length < 132)
        return QString();
    const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(prop.get())), length);
    // The bytes are written to a cache file because the caller receives a path, not data.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/tintora");
    if (!QDir().mkpath(folder))
        return QString();
    const QString path = folder + QStringLiteral("/display-%1.icc").arg(monitor);
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // write leaves an existing copy whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QString();
    return path;
}

} // namespace

extern "C" KVUniStringRef KVDisplayProfileGetPathWithMonitorIndex(int monitor, int* status)
{
    if (monitor < 0) {
        setStatus(status, kKVStatusInvalidArgument);
        return nullptr;
    }
    // colord is asked first, and the X11 atoms are the fallback.
    QString path = colordProfile(monitor);
    if (path.isEmpty())
        path = x11Profile(monitor);
    if (path.isEmpty()) {
        setStatus(status, kKVStatusNoDisplayProfile);
        return nullptr;
    }
    // This function sets no status of its own on this path; status is handed to KVUniStringCreate
    // along with the UTF-16 units of the path.
    return KVUniStringCreate(reinterpret_cast<const char16_t*>(path.utf16()), path.size(), status);
}
