#include "X11ScreenCapture.h"

#include "model/async/Signals.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>
#include <sys/types.h>

namespace tarvik::device {

using namespace Qt::Literals::StringLiterals;

X11ScreenCapture::X11ScreenCapture(QString display, QRect area)
    : m_display(std::move(display))
    , m_area(area) {}

X11ScreenCapture::~X11ScreenCapture() {
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

QStringList X11ScreenCapture::arguments(const QString& path) const {
    QStringList source{u"ximagesrc"_s, u"display-name="_s + m_display, u"use-damage=false"_s,
                       u"show-pointer=true"_s};
    if (!m_area.isEmpty())
        source << u"startx=%1"_s.arg(m_area.left()) << u"starty=%1"_s.arg(m_area.top())
               << u"endx=%1"_s.arg(m_area.right()) << u"endy=%1"_s.arg(m_area.bottom());
    return QStringList{u"-e"_s} + source +
           QStringList{u"!"_s,
                       u"video/x-raw,framerate=30/1"_s,
                       u"!"_s,
                       u"videoconvert"_s,
                       u"!"_s,
                       u"video/x-raw,format=I420"_s,
                       u"!"_s,
                       u"x264enc"_s,
                       u"speed-preset=veryfast"_s,
                       u"tune=zerolatency"_s,
                       u"!"_s,
                       u"mp4mux"_s,
                       u"!"_s,
                       u"filesink"_s,
                       u"location="_s + path};
}

QCoro::Task<void> X11ScreenCapture::start(QString path) {
    if (m_process)
        throw ScreenCaptureError(u"A recording is already running"_s);
    const QString tool = QStandardPaths::findExecutable(u"gst-launch-1.0"_s);
    if (tool.isEmpty())
        throw ScreenCaptureError(u"GStreamer (gst-launch-1.0) is not installed"_s);
    if (m_display.isEmpty())
        throw ScreenCaptureError(u"No X11 display to record"_s);
    m_path = path;
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    QPointer<X11ScreenCapture> self(this);
    QPointer<QProcess> process = m_process;
    process->start(tool, arguments(path));
    // Starting is a fork and an exec: short enough to wait for here.
    process->waitForStarted(5000);
    // gst-launch says "Setting pipeline to PLAYING" once the display is open; a pipeline that
    // cannot open it ends instead. Its output holds only pipeline states.
    QByteArray said;
    QTimer limit;
    limit.setSingleShot(true);
    // Output, the end of the process and the time limit each wake the wait below.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setInterval(0);
    connect(process.data(), &QProcess::readyReadStandardOutput, &wake, qOverload<>(&QTimer::start));
    connect(process.data(), &QProcess::finished, &wake, qOverload<>(&QTimer::start));
    connect(&limit, &QTimer::timeout, &wake, qOverload<>(&QTimer::start));
    limit.start(10000);
    while (self && process && process->state() == QProcess::Running && limit.isActive() &&
           !said.contains("PLAYING")) {
        said += process->readAllStandardOutput();
        if (said.contains("PLAYING"))
            break;
        auto woken = model::signalOrGone(&wake, &QTimer::timeout);
        co_await woken;
    }
    if (process)
        process->disconnect(&wake);
    if (!self)
        co_return;
    if (!process || process->state() != QProcess::Running || !said.contains("PLAYING")) {
        if (m_process) {
            m_process->kill();
            m_process->waitForFinished(1000);
            m_process->deleteLater();
            m_process = nullptr;
        }
        // The pipeline's own complaint ("Could not open X display", …) says why.
        QString why;
        for (const QByteArray& line : said.split('\n'))
            if (line.startsWith("ERROR") || line.startsWith("WARNING: erroneous"))
                why = QString::fromUtf8(line.trimmed());
        throw ScreenCaptureError(u"The screen could not be recorded (display "_s + m_display + u")"_s +
                                 (why.isEmpty() ? QString() : u": "_s + why));
    }
    // Later output is read and dropped.
    connect(m_process, &QProcess::readyReadStandardOutput, m_process,
            [p = m_process] { p->readAllStandardOutput(); });
}

QCoro::Task<bool> X11ScreenCapture::stop() {
    if (!m_process)
        co_return false;
    QPointer<X11ScreenCapture> self(this);
    QPointer<QProcess> process = m_process;
    if (process->state() == QProcess::Running) {
        auto finished = model::signalOrGone(process.data(), &QProcess::finished);
        // End of stream, so that the muxer writes the movie's index.
        ::kill(static_cast<pid_t>(process->processId()), SIGINT);
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, process.data(), [process] {
            if (process)
                process->kill();
        });
        limit.start(10000);
        co_await finished;
    }
    if (!self)
        co_return false;
    const bool ok = process && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0 &&
                    QFileInfo(m_path).size() > 0;
    if (m_process) {
        m_process->deleteLater();
        m_process = nullptr;
    }
    co_return ok;
}

} // namespace tarvik::device
