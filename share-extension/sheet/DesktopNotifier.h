#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace tarvik::share {

// Shows a notification through the desktop's notification service (org.freedesktop.Notifications on
// the session bus). True once the service has taken it; false without a session bus, without the
// service or when it does not answer within a few seconds.
QCoro::Task<bool> showDesktopNotification(QString title, QString body);

} // namespace tarvik::share
