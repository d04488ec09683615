// The end of a scene page (the featured providers and the suggested prompts below the cells) in
// the program's real window: what it shows while it is out of sight makes no frames of its own.
// The suggestions' busy indicator turns only while it is on screen, and the featured provider
// tiles are made only for a scene that shows them.

#include "AppWindowDriver.h"

#include "support/Gate.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// Every item under `root` named `objectName`, shown or not.
QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& objectName) {
    QList<QQuickItem*> found;
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->objectName() == objectName)
            found << item;
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(root);
    return found;
}

// Research with `count` more metric cells of its own.
void addMetrics(boost::json::object& seed, int count) {
    const boost::json::object metric = *AppWindowDriver::sceneAsset(seed, u"a-launch-metric"_s);
    auto& assets = (*AppWindowDriver::seedScene(seed, u"s-research"_s))["assets"].as_array();
    for (int i = 0; i < count; ++i) {
        boost::json::object cell = metric;
        cell["id"] = "a-metric-" + std::to_string(i);
        cell["sceneId"] = "s-research";
        cell["name"] = "Metric " + std::to_string(i);
        assets.push_back(std::move(cell));
    }
}

} // namespace

TEST(AppWindowSceneEnd, TheSuggestionsBusyIndicatorTurnsOnlyOnScreen) {
    // The suggestions stay loading until the test lets their answer go.
    auto welcome = std::make_shared<std::shared_ptr<tarvik::testing::Gate>>();
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) { addMetrics(seed, 300); };
    o.prepare = [welcome](tarvik::devserver::DevServer& dev) {
        *welcome = dev.server().gate();
        dev.server().route("GET", u"/api/scenes/:id/welcome"_s, [gate = *welcome](const auto& r) {
            if (r.param(u"id"_s) == u"s-research"_s)
                gate->wait();
            return tarvik::testing::Response::json(boost::json::object{
                {"welcome",
                 {{"greeting", "Welcome back"},
                  {"suggestions", boost::json::array{{{"label", "Plan next steps"}, {"prompt", "Plan it"}}}},
                  {"insights", boost::json::array()}}}});
        });
    };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_TRUE((*welcome)->waitForWaiters()) << "the page never asked for its suggestions";
    QQuickItem* busy = app.waitForItem(u"suggestionsLoading"_s);
    ASSERT_NE(busy, nullptr) << "no busy indicator while the suggestions load";
    const QPointer<QQuickItem> gone = busy;
    EXPECT_FALSE(app.isOnScreen(busy)) << "300 cells should push the suggestions off screen";
    EXPECT_FALSE(busy->property("running").toBool()) << "it turns below the screen, where nobody sees it";

    // Scrolled to the end of the page, it turns.
    app.scrollIntoView(busy);
    ASSERT_TRUE(app.isOnScreen(busy)) << "the page's end does not reach down to its suggestions";
    EXPECT_TRUE(app.waitUntil([&] { return busy->property("running").toBool(); }))
        << "the busy indicator does not turn on screen";

    // Hidden (its page covered by another), it stops asking for frames; shown again, it turns.
    QQuickItem* end = app.waitForItem(u"sceneEnd"_s);
    ASSERT_NE(end, nullptr);
    end->setVisible(false);
    EXPECT_TRUE(app.waitUntil([&] { return !busy->property("running").toBool(); }))
        << "a hidden busy indicator goes on turning";
    // And it goes at once: a fade out of sight is frames that show nothing.
    auto* face = busy->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(face);
    EXPECT_EQ(face->opacity(), 0.0) << "the hidden busy indicator fades its turning out";
    end->setVisible(true);
    EXPECT_TRUE(app.waitUntil([&] { return busy->property("running").toBool(); }));

    // Their answer ends it, and the suggestion shows where it turned.
    (*welcome)->open();
    EXPECT_TRUE(app.waitUntilGone(u"suggestionsLoading"_s));
    EXPECT_TRUE(app.waitForItem([&](QQuickItem* i) { return app.hasText(i, u"Plan next steps"_s); }));

    // Gone at once, it is not left behind hidden to fade its turning out (a quarter second of
    // frames that show nothing).
    EXPECT_TRUE(gone.isNull()) << "the hidden busy indicator is kept";
}

TEST(AppWindowSceneEnd, FeaturedProviderTilesAreMadeOnlyForAPageThatShowsThem) {
    AppWindowDriver::Options o;
    // Research without its cells: a scene with nothing of its own.
    o.editSeed = [](boost::json::object& seed) {
        (*AppWindowDriver::seedScene(seed, u"s-research"_s))["assets"] = boost::json::array();
    };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* root = app.window()->contentItem();
    // The featured providers the page holds for the scene it shows.
    const auto held = [&] {
        QQuickItem* end = app.findItem(u"sceneEnd"_s);
        QObject* page = end ? end->property("page").value<QObject*>() : nullptr;
        return page ? page->property("featuredProviders").toList().size() : 0;
    };

    // The empty scene shows them.
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_TRUE(app.waitUntil([&] { return !itemsNamed(root, u"featuredProvider"_s).isEmpty(); }))
        << "the empty scene shows no featured providers";

    // A scene with cells holds them too but hides them: no tile is made, so no logo loads and
    // fades in unseen.
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.waitForTile(u"a-launch-metric"_s));
    ASSERT_TRUE(app.waitUntil([&] { return held() > 0; })) << "the page never loaded its providers";
    app.settle();
    EXPECT_EQ(itemsNamed(root, u"featuredProvider"_s).size(), 0)
        << "the providers' tiles are made below a scene that hides them";
}

// A scene opened with no copy on disk (a first run, a cleared cache) shows its loading state until
// its first load answers: never the empty scene's invitation, whose providers a click would open.
// Once the cells come they show, and still no invitation.
TEST(AppWindowSceneEnd, AScenesFirstLoadShowsItsLoadingStateNotTheEmptyOne) {
    auto held = std::make_shared<std::shared_ptr<tarvik::testing::Gate>>();
    AppWindowDriver::Options o;
    o.prepare = [held](tarvik::devserver::DevServer& dev) {
        *held = dev.server().gate();
        dev.server().route("GET", u"/api/scenes/:id/fetch"_s, [&dev, gate = *held](const auto& r) {
            const QString id = r.param(u"id"_s);
            if (id == u"s-research"_s)
                gate->wait();
            const auto fetch = dev.cells().fetch(id, std::nullopt);
            if (!fetch)
                return tarvik::testing::Response::error(404, u"Scene not found"_s);
            auto answer = tarvik::testing::Response::json(fetch->payload);
            answer.body.replace("@DEVSERVER@", dev.server().baseUrl().toString().toUtf8());
            return answer;
        });
    };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_TRUE((*held)->waitForWaiters()) << "the page never asked for its scene";

    const auto invitation = [&] {
        return app.findItem([&](QQuickItem* i) {
            return (app.hasText(i, u"Connect assets to get started."_s) ||
                    app.hasText(i, u"Browse all integrations"_s)) &&
                   app.isOnScreen(i);
        });
    };
    QQuickItem* skeleton = app.waitForItem([&](QQuickItem* i) {
        return QString::fromUtf8(i->metaObject()->className()).startsWith(u"GridLoadingSkeleton"_s) &&
               app.isOnScreen(i);
    });
    EXPECT_TRUE(skeleton) << "no loading state while the scene loads";
    app.settle(std::chrono::milliseconds(300));
    EXPECT_EQ(invitation(), nullptr) << "the loading scene invites to connect assets";
    QQuickItem* root = app.window()->contentItem();
    EXPECT_TRUE(itemsNamed(root, u"featuredProvider"_s).isEmpty()) << "provider tiles under the loading page";

    (*held)->open();
    EXPECT_TRUE(app.waitForTile(u"a-research-board"_s)) << "the scene's cells never came";
    app.settle(std::chrono::milliseconds(300));
    EXPECT_EQ(invitation(), nullptr) << "a scene with cells invites to connect assets";
}
