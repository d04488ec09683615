/*
 * Sends a D-Bus signal for each file a followed transfer finishes, over the bus connection given
 * at construction.
 */
#include "widgets/web/bridge/DownloadAnnouncer.h"

#include "widgets/web/bridge/DownloadSource.h"

#include <QDBusMessage>

namespace tarvik::widgets::web {

DownloadAnnouncer::DownloadAnnouncer(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus)) {}

void DownloadAnnouncer::follow(DownloadSource& transfer) {
    // The result of announce() is dropped here. The connection ends when either object is
    // destroyed.
    connect(&transfer, &DownloadSource::finished, this, [this](const QString& file) { announce(file); });
}

bool DownloadAnnouncer::announce(const QString& file) {
    if (!m_bus.isConnected() || file.isEmpty())
        return false;
    QDBusMessage message = QDBusMessage::createSignal(path, interface, signal);
    message << file;
    return m_bus.send(message);
}

} // namespace tarvik::widgets::web
