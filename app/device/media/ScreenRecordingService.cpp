/*
 * Runs one screen recording at a time over a capture object made afresh for each start.
 * startRecording() picks the file name, awaits the capture and only then switches isRecording on;
 * stopRecording() awaits the finished file, drops the capture and hands the path out. The service
 * may be destroyed while either is suspended, so both hold a QPointer and check it before touching
 * a member again. A one-second timer keeps duration fresh for bindings.
 */
#include "ScreenRecordingService.h"

#include "PortalScreenCapture.h"
#include "X11ScreenCapture.h"

#include "model/core/Clock.h"
#include "model/core/Log.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <cmath>

namespace tarvik::device {

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kSource = u"ScreenRecordingService"_s;
}

ScreenRecordingService::ScreenRecordingService(MakeCapture makeCapture, QString folder, model::Clock& clock,
                                               QObject* parent)
    : QObject(parent)
    , m_makeCapture(std::move(makeCapture))
    , m_folder(std::move(folder))
    , m_clock(clock) {
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &ScreenRecordingService::durationChanged);
}

ScreenRecordingService::~ScreenRecordingService() = default;

std::unique_ptr<ScreenRecordingService> ScreenRecordingService::standard(QObject* parent) {
    // Called at each startRecording(), so the session type and the screen are looked up anew for
    // every recording.
    auto make = []() -> std::unique_ptr<ScreenCapture> {
        // A Wayland session is recorded through the desktop's screen sharing (X11 grabbing sees
        // only the X11 windows there); an X11 session, or a desktop without the portal, by X11.
        const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                             qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland"_s;
        if ((wayland || qEnvironmentVariableIsEmpty("DISPLAY")) &&
            PortalScreenCapture::isAvailable(QDBusConnection::sessionBus()))
            return std::make_unique<PortalScreenCapture>();
        // Stays a null rectangle when there is no GUI application, no primary screen or a platform
        // other than xcb.
        QRect area;
        // The first screen of the display (X11 lays all screens out on one root window).
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
            QGuiApplication::primaryScreen() && QGuiApplication::platformName() == u"xcb"_s) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            // Qt reports logical units; multiplying by the ratio gives device pixels, so 1280x720
            // at 1.5 becomes 1920x1080.
            const QRect logical = screen->geometry();
            const qreal ratio = screen->devicePixelRatio();
            area = QRect(QPoint(qRound(logical.x() * ratio), qRound(logical.y() * ratio)),
                         QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
        }
        return std::make_unique<X11ScreenCapture>(qEnvironmentVariable("DISPLAY"), area);
    };
    return std::make_unique<ScreenRecordingService>(make, QDir::tempPath(), model::Clock::system(), parent);
}

double ScreenRecordingService::duration() const {
    if (!m_isRecording)
        return 0;
    // Monotonic time, so a change of the wall clock does not move it: a start at 5000 ms read at
    // 7500 ms gives 2.5.
    return static_cast<double>((m_clock.monotonicNow() - m_startedAt).count()) / 1000.0;
}

// Callers set m_startedAt and m_file beforehand, since listeners may read duration() and
// recordingFile() as the signals go out.
void ScreenRecordingService::setRecording(bool recording) {
    if (m_isRecording == recording)
        return;
    m_isRecording = recording;
    if (recording)
        m_timer.start();
    else
        m_timer.stop();
    Q_EMIT isRecordingChanged();
    Q_EMIT durationChanged();
}

QCoro::Task<void> ScreenRecordingService::startRecording() {
    if (m_isRecording || m_starting)
        co_return;
    // Blocks a second start while the capture's start() is still pending, when m_isRecording is
    // not yet true.
    m_starting = true;
    QPointer<ScreenRecordingService> self(this);
    const qint64 seconds = static_cast<qint64>(std::floor(m_clock.now().unixSeconds()));
    const QString path = QDir(m_folder).filePath(u"tarvik-recording-%1.mp4"_s.arg(seconds));
    m_capture = m_makeCapture();
    std::optional<QString> failure;
    try {
        if (!m_capture)
            throw ScreenCaptureError(u"Screen recording is not available on this computer"_s);
        co_await m_capture->start(path);
    } catch (const model::DescribedError& error) {
        // Only noted here: the handling below uses members, so it must follow the check that the
        // service still exists.
        failure = error.errorDescription();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    m_starting = false;
    if (failure) {
        m_capture.reset();
        // A start that failed partway may have left a partial file behind.
        QFile::remove(path);
        model::logError(u"[ScreenRecording] Failed to start recording"_s, failure, kSource);
        co_return;
    }
    m_file = path;
    m_startedAt = m_clock.monotonicNow();
    setRecording(true);
}

QCoro::Task<std::optional<QString>> ScreenRecordingService::stopRecording() {
    if (!m_isRecording || !m_capture)
        co_return std::nullopt;
    QPointer<ScreenRecordingService> self(this);
    bool written = false;
    try {
        written = co_await m_capture->stop();
    } catch (...) {
        // A throwing capture is treated like one that reported no usable file.
        written = false;
    }
    if (!self)
        co_return std::nullopt;
    m_capture.reset();
    // Empties m_file before the signals, so recordingFile() is already none when isRecording turns
    // false.
    const std::optional<QString> file = std::exchange(m_file, std::nullopt);
    setRecording(false);
    if (!written || !file) {
        if (file)
            QFile::remove(*file);
        model::logError(u"[ScreenRecording] The recording could not be saved"_s, std::nullopt, kSource);
        co_return std::nullopt;
    }
    co_return file;
}

} // namespace tarvik::device
