#include "GstRecording.h"

#include "ScreenCapture.h"

#include "model/async/Signals.h"
#include "model/core/ChildDescriptors.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace tarvik::device {

using namespace Qt::Literals::StringLiterals;

namespace {

// Hands one descriptor to the child as its descriptor 3, and nothing else of the program's.
class InheritingProcess final : public QProcess {
  public:
    explicit InheritingProcess(int fd, QObject* parent)
        : QProcess(parent) {
        if (fd >= 0)
            model::keepOnlyStandardDescriptors(*this, {3}, [fd] { ::dup2(fd, 3); });
        else
            model::keepOnlyStandardDescriptors(*this);
    }
};

} // namespace

GstRecording::GstRecording(QString tool)
    : m_tool(std::move(tool)) {}

GstRecording::~GstRecording() {
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

bool GstRecording::isRunning() const {
    return m_process && m_process->state() == QProcess::Running;
}

void GstRecording::drop() {
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(1000);
    }
    m_process->deleteLater();
    m_process = nullptr;
}

QCoro::Task<void> GstRecording::start(QStringList pipeline, QString path, QString what, int inheritedFd) {
    if (m_process)
        throw ScreenCaptureError(u"A recording is already running"_s);
    const QString tool = m_tool.isEmpty() ? QStandardPaths::findExecutable(u"gst-launch-1.0"_s) : m_tool;
    if (tool.isEmpty())
        throw ScreenCaptureError(u"GStreamer (gst-launch-1.0) is not installed"_s);
    m_path = path;
    m_process = new InheritingProcess(inheritedFd, this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    QPointer<GstRecording> self(this);
    QPointer<QProcess> process = m_process;
    process->start(tool, QStringList{u"-e"_s} + pipeline);
    // Starting is a fork and an exec: short enough to wait for here.
    process->waitForStarted(5000);
    // gst-launch says "Setting pipeline to PLAYING" once its source is open; a pipeline that cannot
    // open it ends instead.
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
    while (self && process && process->state() == QProcess::Running && limit.isActive()) {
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
        drop();
        // The pipeline's own complaint ("Could not open X display", …) says why.
        QString why;
        for (const QByteArray& line : said.split('\n'))
            if (line.startsWith("ERROR") || line.startsWith("WARNING: erroneous"))
                why = QString::fromUtf8(line.trimmed());
        throw ScreenCaptureError(u"The screen could not be recorded ("_s + what + u")"_s +
                                 (why.isEmpty() ? QString() : u": "_s + why));
    }
    // Later output is read and dropped.
    connect(m_process, &QProcess::readyReadStandardOutput, m_process,
            [p = m_process] { p->readAllStandardOutput(); });
}

QCoro::Task<bool> GstRecording::stop() {
    if (!m_process)
        co_return false;
    QPointer<GstRecording> self(this);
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
