// The end of a scene page (the featured providers and the suggested prompts below the cells) in
// the program's real window: what it shows while it is out of sight makes no frames of its own.
// The suggestions and their busy indicator are made only near the visible part, the indicator
// turns only while it is on screen, and the featured provider tiles are made only for a scene that
// shows them.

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

// Serves the welcome of s-research with `suggestions` (label and prompt pairs).
void serveWelcome(tarvik::devserver::DevServer& dev, const boost::json::array& suggestions,
                  const std::shared_ptr<tarvik::testing::Gate>& gate = nullptr) {
    dev.server().route("GET", u"/api/scenes/:id/welcome"_s, [suggestions, gate](const auto& r) {
        if (gate && r.param(u"id"_s) == u"s-research"_s)
            gate->wait();
        return tarvik::testing::Response::json(boost::json::object{{"welcome",
                                                                    {{"greeting", "Welcome back"},
                                                                     {"suggestions", suggestions},
                                                                     {"insights", boost::json::array()}}}});
    });
}

const boost::json::array planNextSteps{
    boost::json::object{{"label", "Plan next steps"}, {"prompt", "Plan it"}}};

// The scene end of the page the window shows (an empty one has no height, so the driver's look-up
// of what shows leaves it out).
QQuickItem* sceneEnd(AppWindowDriver& app) {
    for (QQuickItem* end : itemsNamed(app.window()->contentItem(), u"sceneEnd"_s)) {
        if (end->isVisible())
            return end;
    }
    return nullptr;
}

// The page the scene end shows.
QObject* pageOf(AppWindowDriver& app) {
    QQuickItem* end = sceneEnd(app);
    return end ? end->property("page").value<QObject*>() : nullptr;
}

} // namespace

TEST(AppWindowSceneEnd, TheSuggestionsBusyIndicatorTurnsOnlyOnScreen) {
    // The suggestions stay loading until the test lets their answer go.
    auto welcome = std::make_shared<std::shared_ptr<tarvik::testing::Gate>>();
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) { addMetrics(seed, 300); };
    o.prepare = [welcome](tarvik::devserver::DevServer& dev) {
        *welcome = dev.server().gate();
        serveWelcome(dev, planNextSteps, *welcome);
    };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_TRUE((*welcome)->waitForWaiters()) << "the page never asked for its suggestions";
    QQuickItem* end = app.waitForItem(u"sceneEnd"_s);
    ASSERT_NE(end, nullptr);
    app.settle();
    EXPECT_FALSE(app.isOnScreen(end)) << "300 cells should push the suggestions off screen";
    EXPECT_EQ(app.findItem(u"suggestionsLoading"_s), nullptr)
        << "a busy indicator is made below the screen, where nobody sees it";

    // Scrolled to the end of the page, it is made and turns.
    app.scrollIntoView(end);
    QQuickItem* busy = app.waitForItem(u"suggestionsLoading"_s);
    ASSERT_NE(busy, nullptr) << "no busy indicator at the page's end while the suggestions load";
    const QPointer<QQuickItem> gone = busy;
    app.scrollIntoView(busy);
    ASSERT_TRUE(app.isOnScreen(busy)) << "the page's end does not reach down to its suggestions";
    EXPECT_TRUE(app.waitUntil([&] { return busy->property("running").toBool(); }))
        << "the busy indicator does not turn on screen";

    // Hidden (its page covered by another), it stops asking for frames; shown again, it turns.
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

// Suggestions that come while the end lies far below the cells make nothing (and draw nothing);
// they are there when the page is scrolled near its end.
TEST(AppWindowSceneEnd, SuggestionsBelowTheCellsAreMadeAsTheEndComesNear) {
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) { addMetrics(seed, 300); };
    o.prepare = [](tarvik::devserver::DevServer& dev) { serveWelcome(dev, planNextSteps); };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_TRUE(app.waitUntil([&] {
        QObject* page = pageOf(app);
        return page && !page->property("welcomeSuggestions").toList().isEmpty();
    })) << "the page never got its suggestions";
    app.settle();
    const auto chip = [&](QQuickItem* i) { return app.hasText(i, u"Plan next steps"_s); };
    QQuickItem* end = app.findItem(u"sceneEnd"_s);
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->property("near").toBool()) << "300 cells should push the end a long way down";
    EXPECT_EQ(app.findItem(chip), nullptr) << "a suggestion is made far below the screen";

    app.scrollIntoView(end);
    QQuickItem* shown = app.waitForItem(chip);
    ASSERT_NE(shown, nullptr) << "the suggestion does not show at the page's end";
    app.scrollIntoView(shown);
    EXPECT_TRUE(app.isOnScreen(shown));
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
