// The arrival banner over a reload of the world list, in the real window: opening the world
// switcher loads the worlds and the arrivals again, and the page under the pointer stays where it
// is while the banner it brings is the one that shows; a dismissed notice does not come back.

#include "AppWindowDriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::AppWindowDriver;

namespace {

QQuickItem* banner(AppWindowDriver& app) {
    return app.findItem([](QQuickItem* i) {
        return QString::fromUtf8(i->metaObject()->className()).startsWith(u"ArrivalBanner"_s);
    });
}

// The sidebar's search field: a part of the page that the banner pushes down while it shows.
QQuickItem* searchField(AppWindowDriver& app) {
    return app.waitForItem(
        [](QQuickItem* i) { return i->property("placeholderText").toString() == u"Search"_s; });
}

// What the banner says; empty while it shows nothing.
QString bannerMessage(AppWindowDriver& app) {
    QQuickItem* b = banner(app);
    QObject* model = b ? b->property("banner").value<QObject*>() : nullptr;
    return model && model->property("shown").toBool() ? model->property("message").toString() : QString();
}

double topOf(QQuickItem* item) {
    return item->mapToScene(QPointF(0, 0)).y();
}

// Opens the world switcher and follows the page frame by frame until the reload it starts has
// ended and anything it set moving has come to rest; the farthest the page moved from `top`.
double switcherReloadMoves(AppWindowDriver& app, QQuickItem* page, double top) {
    auto& server = app.server().server();
    const int arrivalsBefore = int(server.requestsTo("GET", u"/api/me/arrivals"_s).size());
    QQuickItem* button = app.waitForItem(u"worldSwitcherButton"_s);
    if (!button)
        return -1;
    app.click(button);
    double farthest = 0;
    const auto follow = [&] {
        farthest = std::max(farthest, std::abs(topOf(page) - top));
        return false;
    };
    if (!app.waitUntil(
            [&] {
                follow();
                return int(server.requestsTo("GET", u"/api/me/arrivals"_s).size()) > arrivalsBefore;
            },
            10s))
        return -1;
    // The answer, then the banner's and the page's animations (350 ms).
    for (int frame = 0; frame < 50; ++frame) {
        app.settle(20ms);
        follow();
    }
    return farthest;
}

} // namespace

TEST(AppWindowArrivals, AReloadThatBringsTheSameBannerKeepsThePageWhereItIs) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return !bannerMessage(app).isEmpty(); }))
        << "the seed's arrivals do not show";
    QQuickItem* page = searchField(app);
    ASSERT_TRUE(page);
    app.settle(500ms); // the banner's entrance
    ASSERT_TRUE(app.waitUntilStill(page));
    const double top = topOf(page);
    const QString shown = bannerMessage(app);

    EXPECT_LE(switcherReloadMoves(app, page, top), 0.5) << "the page moved under the pointer";
    EXPECT_EQ(bannerMessage(app).toStdString(), shown.toStdString());
    app.key(Qt::Key_Escape);

    // Opening the scene the first notice announced (from another one: the first scene shows from
    // the start) acknowledges its world; the next world's notice shows, and a reload brings that one
    // again.
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.waitUntil([&] { return bannerMessage(app) != shown; }))
        << "the notice was not acknowledged";
    const QString next = bannerMessage(app);
    ASSERT_FALSE(next.isEmpty());
    app.settle(500ms);
    ASSERT_TRUE(app.waitUntilStill(page));
    const double nextTop = topOf(page);
    EXPECT_LE(switcherReloadMoves(app, page, nextTop), 0.5) << "the page moved under the pointer";
    EXPECT_EQ(bannerMessage(app).toStdString(), next.toStdString()) << "the acknowledged notice came back";
    app.key(Qt::Key_Escape);
}

// Dismisses each world's notice in turn until none shows; the page, once it is at rest.
QQuickItem* dismissEveryNotice(AppWindowDriver& app) {
    QQuickItem* page = searchField(app);
    for (int world = 0; page && world < 3 && !bannerMessage(app).isEmpty(); ++world) {
        app.settle(500ms);
        QQuickItem* dismiss = app.waitForItem([](QQuickItem* i) {
            return i->inherits("QQuickAbstractButton") && i->property("text").toString() == u"Dismiss"_s;
        });
        if (!dismiss || !app.waitUntilStill(dismiss))
            return nullptr;
        const QString before = bannerMessage(app);
        app.click(dismiss);
        if (!app.waitUntil([&] { return bannerMessage(app) != before; }))
            return nullptr;
    }
    if (!page || !bannerMessage(app).isEmpty())
        return nullptr;
    app.settle(500ms); // the banner's exit and the page's move up
    return app.waitUntilStill(page) ? page : nullptr;
}

// Dismissed, a notice stays dismissed at the next reload, and the page stays where the dismissal
// left it.
TEST(AppWindowArrivals, ADismissedBannerDoesNotComeBackAtAReload) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return !bannerMessage(app).isEmpty(); }))
        << "the seed's arrivals do not show";
    QQuickItem* page = dismissEveryNotice(app);
    ASSERT_TRUE(page);
    const double top = topOf(page);

    EXPECT_LE(switcherReloadMoves(app, page, top), 0.5) << "the page moved under the pointer";
    EXPECT_TRUE(bannerMessage(app).isEmpty())
        << "a dismissed notice came back: " << bannerMessage(app).toStdString();
    app.key(Qt::Key_Escape);
}

// A reload that crosses the dismissals on their way to the server (the server still lists the
// notices when it answers) brings none of them back, and the page stays.
TEST(AppWindowArrivals, AReloadWhileTheDismissalIsOnItsWayBringsNothingBack) {
    auto held = std::make_shared<std::shared_ptr<tarvik::testing::Gate>>();
    AppWindowDriver::Options options;
    options.prepare = [held](tarvik::devserver::DevServer& dev) {
        *held = dev.server().gate();
        dev.server().route("POST", u"/api/me/arrivals/:id/seen"_s,
                           [gate = *held](const tarvik::testing::Request&) {
                               gate->wait();
                               return tarvik::testing::Response::json(boost::json::object{});
                           });
    };
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return !bannerMessage(app).isEmpty(); }))
        << "the seed's arrivals do not show";
    QQuickItem* page = dismissEveryNotice(app);
    ASSERT_TRUE(page);
    ASSERT_TRUE((*held)->waitForWaiters(2));
    const double top = topOf(page);

    EXPECT_LE(switcherReloadMoves(app, page, top), 0.5) << "the page moved under the pointer";
    EXPECT_TRUE(bannerMessage(app).isEmpty())
        << "a dismissed notice came back: " << bannerMessage(app).toStdString();
    app.key(Qt::Key_Escape);
    (*held)->open();
}
