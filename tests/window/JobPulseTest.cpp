// The pulse of a running job's status dot on the scene's jobs strip, in the program's real window.
// It runs only while the dot can be seen: not with the strip scrolled off the page or the card
// scrolled out of the strip, not with the page hidden, not with the window hidden or minimised.
// While nothing else moves, the window draws no frame for it: the dot is drawn apart, over its
// place, until the window changes.

#include "AppWindowDriver.h"
#include "WindowSteps.h"
#include "kit/timing/DotPulse.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// Launch plan with `count` more metric cells of its own, below its jobs strip.
void addMetrics(boost::json::object& seed, int count) {
    const boost::json::object metric = *AppWindowDriver::sceneAsset(seed, u"a-launch-metric"_s);
    auto& assets = (*AppWindowDriver::seedScene(seed, u"s-launch"_s))["assets"].as_array();
    for (int i = 0; i < count; ++i) {
        boost::json::object cell = metric;
        cell["id"] = "a-metric-" + std::to_string(i);
        cell["name"] = "Metric " + std::to_string(i);
        assets.push_back(std::move(cell));
    }
}

// The nearest item above `item` that `is` holds for; null when none.
QQuickItem* above(QQuickItem* item, const std::function<bool(QQuickItem*)>& is) {
    for (QQuickItem* up = item ? item->parentItem() : nullptr; up; up = up->parentItem())
        if (is(up))
            return up;
    return nullptr;
}

// Launch plan's jobs strip with `count` more finished jobs after its running one, so that the strip
// is wider than the page.
void addJobs(boost::json::object& seed, int count) {
    auto& data = (*AppWindowDriver::sceneAsset(seed, u"a-launch-jobs"_s))["widgetData"].as_object();
    auto& items = data["items"].as_array();
    const boost::json::object done = items.at(1).as_object();
    for (int i = 0; i < count; ++i) {
        boost::json::object job = done;
        job["id"] = "j-more-" + std::to_string(i);
        items.push_back(std::move(job));
    }
    data["totalItems"] = items.size();
}

bool isFlickable(QQuickItem* item) {
    return item->inherits("QQuickFlickable");
}

} // namespace

TEST(AppWindowJobPulse, TheRunningJobsDotPulsesOnlyWhileItCanBeSeen) {
    AppWindowDriver::Options o;
    o.jobsStrips = true;
    o.editSeed = [](boost::json::object& seed) {
        addMetrics(seed, 300);
        addJobs(seed, 6);
    };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* title = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Draft the release notes"_s) && i->inherits("QQuickText");
    });
    ASSERT_TRUE(title) << "the jobs strip shows no card of the running job";
    QQuickItem* card = above(title, [](QQuickItem* i) { return i->property("pulseRunning").isValid(); });
    ASSERT_TRUE(card);
    const auto pulses = [card] { return card->property("pulseRunning").toBool(); };
    EXPECT_TRUE(app.waitUntil(pulses)) << "the running job's dot does not pulse on screen";
    const auto level = [card] { return card->property("pulseLevel").toReal(); };
    EXPECT_TRUE(app.waitUntil([&] { return level() < 0.9; })) << "the dot does not fade";
    EXPECT_TRUE(app.waitUntil([&] { return level() > 0.95; })) << "the dot does not come back";

    // The page scrolled down to its cells, it stops; scrolled back up, it pulses.
    QQuickItem* strip = above(card, isFlickable);
    QQuickItem* page = above(strip, isFlickable);
    ASSERT_TRUE(page) << "no page scroll view around the jobs strip";
    const QPointF overPage = page->mapToScene(QPointF(page->width() / 2, page->height() / 2));
    for (int i = 0; i < 10 && app.isOnScreen(card); ++i)
        app.wheel(overPage, -5);
    ASSERT_TRUE(app.waitUntil([&] { return !app.isOnScreen(card); })) << "the page does not scroll";
    EXPECT_TRUE(app.waitUntil([&] { return !pulses(); })) << "it pulses scrolled off the page";
    app.scrollIntoView(card);
    ASSERT_TRUE(app.isOnScreen(card));
    EXPECT_TRUE(app.waitUntil(pulses)) << "it does not pulse scrolled back";

    // Scrolled out of the strip's own view, sideways, it stops too.
    ASSERT_TRUE(strip);
    const qreal stripEnd = strip->property("contentWidth").toReal() - strip->width();
    ASSERT_GT(stripEnd, card->width()) << "the strip is too short to scroll its first card out";
    strip->setProperty("contentX", stripEnd);
    EXPECT_TRUE(app.waitUntil([&] { return !pulses(); })) << "it pulses scrolled out of the strip";
    strip->setProperty("contentX", 0.0);
    EXPECT_TRUE(app.waitUntil(pulses));

    // Hidden (its page covered by another), it stops; shown again, it pulses.
    page->setVisible(false);
    EXPECT_TRUE(app.waitUntil([&] { return !pulses(); })) << "it pulses on a hidden page";
    page->setVisible(true);
    EXPECT_TRUE(app.waitUntil(pulses));

    // Nor while the window is minimised or hidden.
    app.window()->showMinimized();
    EXPECT_TRUE(app.waitUntil([&] { return !pulses(); })) << "it pulses in a minimised window";
    app.window()->showNormal();
    EXPECT_TRUE(app.waitUntil(pulses));
    app.window()->hide();
    EXPECT_TRUE(app.waitUntil([&] { return !pulses(); })) << "it pulses in a hidden window";
    app.window()->show();
    EXPECT_TRUE(app.waitUntil(pulses));
}

TEST(AppWindowJobPulse, AStillWindowDrawsNoFrameForTheDotUntilItChanges) {
    AppWindowDriver::Options o;
    o.jobsStrips = true;
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* title = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Draft the release notes"_s) && i->inherits("QQuickText");
    });
    ASSERT_TRUE(title);
    QQuickItem* card = above(title, [](QQuickItem* i) { return i->property("pulseRunning").isValid(); });
    ASSERT_TRUE(card);
    auto* pulse = card->findChild<tarvik::kit::DotPulse*>();
    ASSERT_TRUE(pulse);
    QQuickItem* dot = pulse->target();
    ASSERT_TRUE(dot);
    const auto dotPlace = [dot] {
        return dot->mapRectToScene(QRectF(0, 0, dot->width(), dot->height())).toAlignedRect();
    };
    // The window still: the grid's one-time drawing ahead, once the scene has opened, is done.
    ASSERT_TRUE(tarvik::testing::waitForPicturesDrawnAhead(app)) << "the grid never drew its pictures ahead";
    int frames = 0;
    QObject::connect(app.window(), &QQuickWindow::afterAnimating, pulse, [&frames] { ++frames; });

    // Left alone, the dot goes apart over its place and goes on pulsing there; the window draws
    // nothing for it.
    ASSERT_TRUE(app.waitUntil([&] { return pulse->drawnApart() && pulse->apartWindow(); }))
        << "the dot of a still window is drawn in it";
    EXPECT_TRUE(pulse->apartWindow()->geometry().contains(dotPlace()));
    EXPECT_TRUE(pulse->apartWindow()->flags().testFlag(Qt::WindowTransparentForInput));
    QTest::qWait(300); // the window's own frame, with the dot left out
    ASSERT_TRUE(pulse->drawnApart());
    const int before = frames;
    QSignalSpy levels(pulse, &tarvik::kit::DotPulse::levelChanged);
    QTest::qWait(800); // no frame for the pulse in all that time
    EXPECT_TRUE(app.waitUntil([&] { return levels.count() >= 5; })) << "the dot does not pulse apart";
    EXPECT_EQ(frames, before) << "the window draws frames for the pulse";

    // With the composer's caret blinking, the window draws a frame now and then for the caret alone:
    // the dot stays apart.
    QQuickItem* composer = app.waitForItem(u"composer.input.textView"_s);
    ASSERT_TRUE(composer);
    app.click(composer);
    ASSERT_TRUE(app.waitUntil([&] { return composer->hasActiveFocus(); }));
    ASSERT_TRUE(app.waitUntil([&] { return pulse->drawnApart() && pulse->apartWindow(); }))
        << "the caret's blinks keep the dot in the window";
    QSignalSpy turns(pulse, &tarvik::kit::DotPulse::drawnApartChanged);
    const int blinking = frames;
    EXPECT_TRUE(app.waitUntil([&] { return frames - blinking >= 2; })) << "the caret does not blink";
    EXPECT_TRUE(turns.isEmpty()) << "the caret's blink puts the dot back";

    // A right click on the dot opens the card's one menu over it, drawn by the window: the dot is
    // back in the window, and apart again it shows only what the menu leaves of it. Closed, the
    // menu takes nothing of the dot with it.
    turns.clear();
    const QPointF onDot = QRectF(dotPlace()).center();
    app.pointAt(onDot);
    app.click(onDot, Qt::RightButton);
    QQuickItem* open = app.waitForMenuEntry(u"Open Job"_s);
    ASSERT_TRUE(open && app.waitUntilAtRest(open)) << "the card's menu";
    EXPECT_EQ(app.shownMenus().size(), 1);
    EXPECT_TRUE(app.waitUntil([&] { return !turns.isEmpty(); })) << "the menu leaves the dot apart";
    ASSERT_TRUE(app.waitUntil([&] { return turns.count() >= 2 && pulse->drawnApart(); }));
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return app.shownMenus().isEmpty(); }));
    EXPECT_TRUE(app.waitUntil([&] { return turns.count() >= 3; })) << "the closed menu leaves the dot apart";

    // Narrowed past the split layout's least width, the window shows the stack of pages and the dot
    // moves with its card: it is drawn in the window, and once still it is apart again where it now
    // lies. Scrolled, it is apart again where it then lies.
    ASSERT_TRUE(app.waitUntil([&] { return pulse->drawnApart(); }));
    const QRect wide = dotPlace();
    ASSERT_TRUE(app.setWindowWidth(600));
    ASSERT_TRUE(app.waitUntil([&] { return dotPlace() != wide; })) << "narrowed, the card stays where it was";
    EXPECT_TRUE(app.waitUntil([&] { return !pulse->drawnApart(); })) << "narrowed, it stays apart";
    ASSERT_TRUE(app.waitUntil([&] { return pulse->drawnApart() && pulse->apartWindow(); }))
        << "it stays in the window";
    EXPECT_TRUE(pulse->apartWindow()->geometry().contains(dotPlace()));
    QQuickItem* page = above(above(card, isFlickable), isFlickable);
    ASSERT_TRUE(page);
    const QRect unscrolled = dotPlace();
    turns.clear();
    const QPointF overPage = page->mapToScene(QPointF(page->width() / 2, page->height() / 2));
    app.wheel(overPage, -0.25);
    ASSERT_TRUE(app.waitUntil([&] { return dotPlace() != unscrolled; })) << "the page does not scroll";
    EXPECT_TRUE(app.waitUntil([&] { return !turns.isEmpty(); })) << "scrolled, it stays apart";
    ASSERT_TRUE(
        app.waitUntil([&] { return turns.count() >= 2 && pulse->drawnApart() && pulse->apartWindow(); }));
    EXPECT_TRUE(pulse->apartWindow()->geometry().contains(dotPlace())) << "apart where it lay before";

    EXPECT_TRUE(card->property("pulseRunning").toBool());
}
