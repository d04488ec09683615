// The rules of a sideways swipe over a browser cell's page: which runs of wheel events go back or
// forward, and which only scroll.
#include "widgets/web/browser/PageSwipe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tarvik::widgets::web::PageSwipe;
using Step = PageSwipe::Step;

namespace {

// One touchpad event moving `dx`, `dy` pixels (the angle delta follows the pixels).
PageSwipe::Wheel pad(double dx, double dy, quint64 time, Qt::ScrollPhase phase = Qt::ScrollUpdate) {
    PageSwipe::Wheel w;
    w.pixelDelta = QPointF(dx, dy);
    w.angleDelta = QPoint(int(dx * 2), int(dy * 2));
    w.phase = phase;
    w.time = time;
    return w;
}

PageSwipe::Wheel ended(quint64 time) {
    PageSwipe::Wheel w;
    w.phase = Qt::ScrollEnd;
    w.time = time;
    return w;
}

// A page that cannot scroll sideways, with history both ways.
PageSwipe::Page fixedPage() {
    PageSwipe::Page p;
    p.canGoBack = true;
    p.canGoForward = true;
    return p;
}

// `count` events of `dx` each, 10 ms apart from `start`, the first one a begin (without phases, as
// some window systems send them, when `phased` is false).
std::vector<PageSwipe::Wheel> swipe(double dx, int count, quint64 start = 0, double dy = 0,
                                    bool phased = true) {
    std::vector<PageSwipe::Wheel> out;
    for (int i = 0; i < count; ++i)
        out.push_back(pad(dx, dy, start + 10 * quint64(i),
                          !phased  ? Qt::NoScrollPhase
                          : i == 0 ? Qt::ScrollBegin
                                   : Qt::ScrollUpdate));
    return out;
}

std::vector<Step> feed(PageSwipe& rules, const std::vector<PageSwipe::Wheel>& events,
                       const PageSwipe::Page& page) {
    std::vector<Step> taken;
    for (const auto& e : events)
        if (Step s = rules.feed(e, page); s != Step::None)
            taken.push_back(s);
    return taken;
}

std::vector<PageSwipe::Wheel> operator+(std::vector<PageSwipe::Wheel> a,
                                        const std::vector<PageSwipe::Wheel>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(PageSwipe, OverscrollAtAnEdgeGoesBackOrForwardOncePerSwipe) {
    PageSwipe::Page atLeft = fixedPage();
    atLeft.atRightEdge = false;
    PageSwipe::Page noHistory = fixedPage();
    noHistory.canGoBack = false;
    noHistory.canGoForward = false;
    PageSwipe::Page mouseWheel = fixedPage();

    std::vector<PageSwipe::Wheel> wheel;
    for (int i = 0; i < 10; ++i) {
        PageSwipe::Wheel w;
        w.angleDelta = QPoint(120, 0);
        w.time = quint64(i) * 10;
        wheel.push_back(w);
    }
    std::vector<PageSwipe::Wheel> momentum = swipe(30, 3) + std::vector{ended(30)};
    for (int i = 0; i < 10; ++i) {
        auto m = pad(30, 0, 40 + quint64(i) * 10, Qt::ScrollMomentum);
        momentum.push_back(m);
    }
    // Two halves of a swipe: each under the threshold, split by a pause or by an end phase.
    const auto paused = swipe(20, 4, 0, 0, false) + swipe(20, 4, 30 + PageSwipe::kPause + 1, 0, false);
    const auto endedHalves = swipe(20, 4) + std::vector{ended(35)} + swipe(20, 4, 40);

    struct Case {
        const char* name;
        std::vector<PageSwipe::Wheel> events;
        PageSwipe::Page page;
        std::vector<Step> expected;
    } cases[] = {
        {"towards the left edge goes back", swipe(20, 8), fixedPage(), {Step::Back}},
        {"towards the right edge goes forward", swipe(-20, 8), fixedPage(), {Step::Forward}},
        {"a long swipe goes once", swipe(40, 30), fixedPage(), {Step::Back}},
        {"two swipes go twice", swipe(40, 5) + swipe(40, 5, 60), fixedPage(), {Step::Back, Step::Back}},
        {"under the threshold nothing", swipe(20, 5), fixedPage(), {}},
        {"not at the right edge: forward only scrolls", swipe(-20, 8), atLeft, {}},
        {"no history: nothing", swipe(20, 8) + swipe(-20, 8, 100), noHistory, {}},
        {"mostly vertical: a scroll", swipe(20, 8, 0, 30), fixedPage(), {}},
        {"a mouse wheel: a scroll", wheel, mouseWheel, {}},
        {"momentum after the fingers left: nothing", momentum, fixedPage(), {}},
        {"a pause ends a swipe", paused, fixedPage(), {}},
        {"an end phase ends a swipe", endedHalves, fixedPage(), {}},
        {"without phases", swipe(20, 8, 1000, 0, false), fixedPage(), {Step::Back}},
        {"without phases, a second swipe after a pause",
         swipe(40, 5, 0, 0, false) + swipe(40, 5, 40 + PageSwipe::kPause + 1, 0, false),
         fixedPage(),
         {Step::Back, Step::Back}},
    };
    for (auto& c : cases) {
        PageSwipe rules;
        EXPECT_EQ(feed(rules, c.events, c.page), c.expected) << c.name;
    }
}

// A swipe that scrolls the page sideways stays a scroll even once the page reaches its edge; the
// next swipe from the edge goes back.
TEST(PageSwipe, ASwipeThatScrolledThePageNeverNavigates) {
    PageSwipe rules;
    PageSwipe::Page page = fixedPage();
    page.scrollX = 60;
    page.atLeftEdge = false;
    auto events = swipe(20, 12);
    std::vector<Step> taken;
    for (size_t i = 0; i < events.size(); ++i) {
        if (i == 3) { // the page has scrolled to its left edge
            page.scrollX = 0;
            page.atLeftEdge = true;
        }
        if (Step s = rules.feed(events[i], page); s != Step::None)
            taken.push_back(s);
    }
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(feed(rules, swipe(20, 8, 500), page), std::vector{Step::Back});
}
