#pragma once
// Back and forward by a sideways two-finger swipe on a touchpad over a browser cell's page.
//
// Fed every wheel event over the page together with where the page stands. A swipe is a run of
// touchpad scroll events (they carry a pixel delta; a mouse wheel's do not) from a begin phase, or
// the first event after a pause, to an end phase or the next pause; its first movement decides
// whether it goes sideways (horizontal angle delta larger than the vertical one). Only an overscroll
// counts: a delta towards the left edge while the page stands at that edge with a page to go back
// to, towards the right edge while it stands there with one to go forward to. A swipe during which
// the page scrolled sideways stays a scroll. Past the threshold the swipe goes back or forward once;
// the rest of it does nothing. Momentum events after the fingers left never navigate.
#include <QPoint>
#include <QPointF>
#include <QtGlobal>

#include <optional>

namespace tarvik::widgets::web {

class PageSwipe {
  public:
    // Overscroll (logical pixels) that goes back or forward.
    static constexpr double kThreshold = 120;
    // A gap between events (ms) that ends a swipe.
    static constexpr quint64 kPause = 250;

    enum class Step { None, Back, Forward };

    struct Wheel {
        QPoint angleDelta;
        QPointF pixelDelta; // null for a mouse wheel
        Qt::ScrollPhase phase = Qt::NoScrollPhase;
        quint64 time = 0; // ms
    };
    // Where the page stands as the event arrives.
    struct Page {
        double scrollX = 0; // its horizontal scroll position
        bool atLeftEdge = true;
        bool atRightEdge = true;
        bool canGoBack = false;
        bool canGoForward = false;
    };

    Step feed(const Wheel& wheel, const Page& page);
    // Whether a swipe is under way (between its first event and its end).
    bool inSwipe() const { return m_swipe.has_value(); }

  private:
    struct Swipe {
        quint64 lastTime = 0;
        double startScrollX = 0;
        std::optional<bool> sideways; // decided by the first movement
        double overscroll = 0;        // > 0 towards back, < 0 towards forward
        bool over = false;            // navigated, or not a sideways overscroll: ignore the rest
    };
    std::optional<Swipe> m_swipe;
};

} // namespace tarvik::widgets::web
