#pragma once

#include <QObject>
#include <QQuickWindow>
#include <QTimer>

#include <chrono>
#include <memory>

class QQmlEngine;

namespace tarvik::shell {

// Qt 6.4's timer of QML animations can be left running with no animation: when an animation is
// stopped by an event that was queued before its own start ran, the timer's queued stop finds a
// start pending and keeps the timer, and that start then finds nothing to start. The window then
// asks for a frame after every frame, drawing an idle page without end, until some other
// animation runs to its end and stops the timer properly. This runs such an animation (one
// millisecond long, of a property nothing reads) whenever the window has drawn frames without a
// break for a while. It does nothing while the window is idle, and frames that real animations
// ask for go on as before.
class AnimationTimerGuard : public QObject {
    Q_OBJECT
  public:
    // Two watches count the frames from the first one after a rest, each for its own length; as
    // many frames as it asks for make a run without a break. The short one ends a run drawn at
    // full speed within a quarter to half a second; its bar (32 a second) lies above the 20 frames
    // a second of a fade stepped by a timer (a running job's pulse), which its animation would add
    // a frame to each time. The long one catches runs a loaded machine draws more slowly.
    static constexpr std::chrono::milliseconds kQuickWatch{250};
    static constexpr int kFramesInQuickWatch = 8;
    static constexpr std::chrono::milliseconds kWatch{2000};
    static constexpr int kFramesInWatch = 40;

    explicit AnimationTimerGuard(QQmlEngine* engine, QObject* parent = nullptr);
    ~AnimationTimerGuard() override;

    // Counts the frames `window` swaps (signalled on the thread that renders it, counted on this
    // object's).
    void watch(QQuickWindow* window);
    // A frame was drawn.
    void frameDrawn();

  private:
    struct Watch {
        QTimer timer;
        int frames = 0;
        int needed = 0;
    };
    void setUp(Watch& watch, std::chrono::milliseconds length, int needed);
    void watchEnded(Watch& watch);

    std::unique_ptr<QObject> m_animation; // made from QML: its start() runs the short animation
    Watch m_quick;
    Watch m_long;
};

} // namespace tarvik::shell
