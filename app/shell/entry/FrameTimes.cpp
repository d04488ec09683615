#include "shell/entry/FrameTimes.h"

#include "shell/entry/StartupMarks.h"

#include <QEvent>
#include <QInputEvent>
#include <QQuickWindow>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace tarvik::shell {

namespace {

// The steps of the frame under way. The request is written by the window's thread, the rest by the
// thread that renders (the window's thread waits while a frame synchronises, so the request taken
// before a sync belongs to the frame that sync starts).
struct Frame {
    std::atomic<double> request = 0;
    std::atomic<double> polished = 0;
    double takenRequest = 0;
    double takenPolished = 0;
    double sync = 0;
    double synced = 0;
    double render = 0;
    double rendered = 0;
};

// A wheel event taken up by the window's thread: when the display server made it (its timestamp,
// milliseconds of the display server's clock, which X servers and compositors keep on the monotonic
// clock; the delivery time when it cannot be read so) and when it was delivered.
void noteWheel(quint64 timestamp) {
    const double delivered = marksClockMs();
    // The timestamp is the low 32 bits of the clock's milliseconds.
    const auto behind = std::uint32_t(std::uint64_t(delivered) - timestamp);
    const double made = behind < 60000 ? delivered - double(behind) : delivered;
    std::fprintf(stderr, "tarvik-input wheel %.3f %.3f\n", made, delivered);
    std::fflush(stderr);
}

// Notes the moment the window's thread takes up an update request: the start of its part of a frame
// (items polished, then the scene synchronised).
class RequestWatch : public QObject {
  public:
    RequestWatch(QQuickWindow* window, std::shared_ptr<Frame> frame)
        : QObject(window)
        , m_frame(std::move(frame)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest && m_frame->request.load() == 0)
            m_frame->request.store(marksClockMs());
        else if (event->type() == QEvent::Wheel)
            noteWheel(static_cast<const QInputEvent*>(event)->timestamp());
        return QObject::eventFilter(watched, event);
    }

  private:
    std::shared_ptr<Frame> m_frame;
};

} // namespace

void installFrameTimes(QQuickWindow* window) {
    static const bool wanted = qEnvironmentVariableIsSet("TARVIK_FRAME_TIMES");
    if (!window || !wanted)
        return;
    auto frame = std::make_shared<Frame>();
    new RequestWatch(window, frame);
    // On the window's thread, once the items are polished and just before the frame is handed to
    // the render thread.
    QObject::connect(
        window, &QQuickWindow::afterAnimating, window,
        [frame] {
            if (frame->request.load() != 0)
                frame->polished.store(marksClockMs());
        },
        Qt::DirectConnection);
    const auto at = [window, frame](void (QQuickWindow::*signal)(), auto record) {
        QObject::connect(
            window, signal, window, [frame, record] { record(*frame); }, Qt::DirectConnection);
    };
    at(&QQuickWindow::beforeSynchronizing, [](Frame& f) {
        f.takenRequest = f.request.exchange(0);
        f.takenPolished = f.polished.exchange(0);
        f.sync = marksClockMs();
    });
    at(&QQuickWindow::afterSynchronizing, [](Frame& f) { f.synced = marksClockMs(); });
    at(&QQuickWindow::beforeRendering, [](Frame& f) { f.render = marksClockMs(); });
    at(&QQuickWindow::afterRendering, [](Frame& f) { f.rendered = marksClockMs(); });
    at(&QQuickWindow::frameSwapped, [](Frame& f) {
        std::fprintf(stderr, "tarvik-frame %.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", f.takenRequest,
                     f.takenPolished, f.sync, f.synced, f.render, f.rendered, marksClockMs());
        std::fflush(stderr);
    });
}

} // namespace tarvik::shell
