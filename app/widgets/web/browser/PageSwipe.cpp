/*
 * Turns a stream of wheel events into at most one back or forward step per swipe. The state
 * between calls is one optional swipe record: a first event, a begin phase or a pause replaces it,
 * and an end phase drops it. Once its `over` flag is set, the remaining events of that swipe give
 * no step.
 */
#include "widgets/web/browser/PageSwipe.h"

#include <cmath>

namespace tarvik::widgets::web {

PageSwipe::Step PageSwipe::feed(const Wheel& wheel, const Page& page) {
    if (wheel.phase == Qt::ScrollMomentum)
        return Step::None;
    if (wheel.phase == Qt::ScrollEnd) {
        m_swipe.reset();
        return Step::None;
    }
    // The pause is added to the last time instead of subtracting the times: they are unsigned, so
    // an event with an earlier time would wrap to a huge gap.
    const bool paused = m_swipe && wheel.time > m_swipe->lastTime + kPause;
    if (!m_swipe || paused || wheel.phase == Qt::ScrollBegin) {
        m_swipe = Swipe{};
        m_swipe->startScrollX = page.scrollX;
    }
    Swipe& swipe = *m_swipe;
    swipe.lastTime = wheel.time;
    if (swipe.over)
        return Step::None;
    if (wheel.angleDelta.isNull() && wheel.pixelDelta.isNull())
        return Step::None; // a begin phase without movement
    if (wheel.pixelDelta.isNull()) {
        swipe.over = true; // a mouse wheel: it only scrolls
        return Step::None;
    }
    if (!swipe.sideways) {
        swipe.sideways = std::abs(wheel.angleDelta.x()) > std::abs(wheel.angleDelta.y());
        if (!*swipe.sideways) {
            swipe.over = true;
            return Step::None;
        }
    }
    if (std::abs(page.scrollX - swipe.startScrollX) > 0.5) {
        swipe.over = true; // the page scrolled sideways: a scroll, not a swipe
        return Step::None;
    }
    const double dx = wheel.pixelDelta.x();
    if (dx > 0 && page.atLeftEdge && page.canGoBack)
        swipe.overscroll += dx;
    else if (dx < 0 && page.atRightEdge && page.canGoForward)
        swipe.overscroll += dx;
    // Deltas of 50, 50 and 30 at the left edge add up to 130, so the third event goes back.
    if (swipe.overscroll >= kThreshold) {
        swipe.over = true;
        return Step::Back;
    }
    if (swipe.overscroll <= -kThreshold) {
        swipe.over = true;
        return Step::Forward;
    }
    return Step::None;
}

} // namespace tarvik::widgets::web
