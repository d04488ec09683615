#pragma once

#include <chrono>

class QQuickWindow;

namespace tarvik::shell {

// Where a swap does not wait for the screen (an X server without a display, as in a remote or
// virtual session, or a driver without vertical sync), a running animation has its next frame
// drawn as soon as the last one is out: a few hundred frames a second, each drawn in full, of
// which the screen shows at most its refresh rate. The pacer holds the render thread after such a
// swap until a refresh interval has passed since the previous one, as a swap that waits would.
// A frame after a rest (a key stroke, a step of a timer) is not held, and where swaps already wait
// for the screen the interval has passed by then and nothing waits here.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(std::chrono::nanoseconds interval)
        : m_interval(interval) {}

    // The refresh interval of a screen of `hertz` (60 a second where the screen does not say).
    static std::chrono::nanoseconds intervalFor(double hertz);

    void setInterval(std::chrono::nanoseconds interval) { m_interval = interval; }
    std::chrono::nanoseconds interval() const { return m_interval; }

    // A frame was swapped at `now`: how long to hold before the next one may be drawn. The frame
    // is taken as shown at `now` plus that wait.
    std::chrono::nanoseconds swapped(Clock::time_point now);

  private:
    std::chrono::nanoseconds m_interval;
    Clock::time_point m_lastShown{};
    bool m_shownBefore = false;
};

// Paces the frames of `window` (threaded render loop only: there the swap is on a thread of its
// own, and the window's thread is held only while it waits to hand over its next frame).
void paceFrames(QQuickWindow* window);

} // namespace tarvik::shell
