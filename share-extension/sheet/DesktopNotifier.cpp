/*
 * Sends one Notify call over the session bus and turns a missing bus, an error reply or a timeout
 * into false for the waiting coroutine.
 */
#include "DesktopNotifier.h"

#include "model/async/Signals.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <memory>

namespace tarvik::share {

QCoro::Task<bool> showDesktopNotification(QString title, QString body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return false;
    // The urgency hint has to travel as a D-Bus byte, hence the uchar variant.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app name, replaces id, icon, summary, body, actions, hints, expiry (-1: the server's default)
    call << QStringLiteral("Tarvik") << 0u << QStringLiteral("tarvik") << title << body << QStringList()
         << QVariantMap{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(2)}} << -1;
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(call, 5000));
    // A reply already in is read at once; otherwise the coroutine suspends and the event loop
    // keeps running.
    if (!watcher->isFinished()) {
        auto finished = model::signalOrGone(watcher.get(), &QDBusPendingCallWatcher::finished);
        co_await finished;
    }
    // Running out of the 5000 ms ends up here as an error reply, just as a missing service does.
    const QDBusPendingReply<uint> reply = *watcher;
    co_return reply.isValid() && !reply.isError();
}

} // namespace tarvik::share
