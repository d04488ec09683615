#pragma once

#include "GstRecording.h"
#include "ScreenCapture.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include <memory>

namespace tarvik::device {

// One stream of a desktop screen-sharing session: its PipeWire node and what the desktop says of it.
struct PortalStream {
    quint32 node = 0;
    QVariantMap properties;
};
QDBusArgument& operator<<(QDBusArgument& argument, const PortalStream& stream);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalStream& stream);

// The desktop's screen sharing (xdg-desktop-portal's ScreenCast on the session bus): the desktop
// asks the person which display to share — that question is the consent — and hands over a
// PipeWire stream, which GStreamer records (pipewiresrc → H.264 → MP4). Used where the session is
// Wayland, which X11 grabbing cannot see.
class PortalScreenCapture final : public ScreenCapture {
  public:
    static constexpr auto service = "org.freedesktop.portal.Desktop";

    // `gstTool`: the gst-launch-1.0 program (found on the PATH when empty).
    explicit PortalScreenCapture(QDBusConnection bus = QDBusConnection::sessionBus(), QString gstTool = {});
    ~PortalScreenCapture() override;

    // Whether the bus has a desktop portal.
    static bool isAvailable(const QDBusConnection& bus);

    QCoro::Task<void> start(QString path) override;
    QCoro::Task<bool> stop() override;

  private:
    QCoro::Task<QVariantMap> request(QString method, QList<QVariant> arguments, QVariantMap options);
    void closeSession();

    QDBusConnection m_bus;
    GstRecording m_recording;
    QString m_session;
    int m_tokens = 0;
    // False once this capture is going: a request still waiting then ends without touching it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // The parent of the requests' answers, which go with it: a wait for the person's answer ends.
    QObject m_answers;
};

} // namespace tarvik::device

Q_DECLARE_METATYPE(tarvik::device::PortalStream)
