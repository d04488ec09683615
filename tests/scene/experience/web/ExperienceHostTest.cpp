// A to-do cell drawn by its experience page in a real window: the first open downloads and verifies
// the bundle, a click on a to-do in the page saves the cell, a read-only cell saves nothing, and an
// edit made just before the cell goes away is saved.
#include "scene/experience/ExperienceHost.h"
#include "api/APIEnvironment.h"
#include "api/APIService.h"
#include "kit/KitFixture.h"
#include "model/core/Clock.h"
#include "scene/experience/ExperienceCache.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"
#include "support/qml/QmlHarness.h"
#include "widgets/renderer/WidgetAsset.h"
#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/experience/ExperienceMessage.h"
#include "widgets/web/experience/ExperienceScheme.h"

#include <boost/json/parse.hpp>

#include <QCryptographicHash>
#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using namespace tarvik::scene::experience;
using tarvik::testing::FakeServer;
using tarvik::testing::QmlHarness;
using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {

// One folder for the whole process, so a bundle downloaded in one test is still cached in the
// next. The test that counts the download relies on no bundle having been stored before it.
QTemporaryDir& cacheRoot() {
    static QTemporaryDir dir;
    return dir;
}

// Runs before main(), so the folder is set and the web engine initialized before any application
// object exists. SetUp mentions the variable only to mark it as used.
const bool engineReady = [] {
    tarvik::widgets::web::setExperienceRoot(cacheRoot().path());
    tarvik::widgets::web::initializeWebEngine();
    return true;
}();

// Empty if the file cannot be read; SetUp stops the test in that case.
QByteArray bundle() {
    QFile file(QStringLiteral(TARVIK_DEVSERVER_TODO_EXPERIENCE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Signed in with a fixed token that cannot be renewed.
struct Environment final : tarvik::api::APIEnvironment {
    QString server;
    QString currentServerURL() const override { return server; }
    std::optional<QString> currentToken() const override { return u"tok"_s; }
    QCoro::Task<bool> renewSignIn() override { co_return false; }
};

// Serves both as the cell on screen and as the server's answer to a save. Its first to-do is not
// done, so a click on the first check box must turn "done" to true.
const char* kCell = R"({"id": "a-chores", "name": "Chores", "type": "tarvik/todolist",
    "createdAt": "2026-09-06T18:10:00.000Z", "updatedAt": "2026-12-16T19:05:00.000Z",
    "fields": {"todos_updated_at": "s1", "todos": [{"id": "t-bins", "title": "Take out the bins", "done": false},
                                                   {"id": "t-plants", "title": "Water the plants", "done": true}]}})";

// Members are destroyed from the bottom up: the QML window goes first, then cache and API, and
// only then the clock, environment and server they were built on.
struct ExperienceHostTest : ::testing::Test {
    tarvik::kit::testing::KitFixture kit;
    FakeServer server;
    Environment environment;
    tarvik::model::ManualClock clock;
    std::unique_ptr<tarvik::api::APIService> api;
    std::unique_ptr<ExperienceCache> cache;
    QmlHarness qml{QSize(420, 320)};

    void SetUp() override {
        (void)engineReady;
        ASSERT_TRUE(server.start());
        const QByteArray bytes = bundle();
        ASSERT_FALSE(bytes.isEmpty());
        // The digest is computed from the real file because the download is checked against it; a
        // made-up value would keep the page from showing.
        server.respond(
            "GET", u"/api/asset-experiences/tarvik/todolist/manifest"_s,
            Response::json(boost::json::object{
                {"id", "tarvik/todolist"},
                {"version", "1"},
                {"entrypoint", "index.html"},
                {"bundleUrl", "/bundles/todo"},
                {"sha256",
                 QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString()}}));
        server.respond("GET", u"/bundles/todo"_s, Response::bytes(200, bytes, "text/html"));
        server.respond("PATCH", u"/api/scenes/:scene/assets/:asset"_s,
                       Response::bytes(200, kCell, "application/json"));
        environment.server = server.baseUrl().toString();
        api = std::make_unique<tarvik::api::APIService>(environment, clock);
        cache = std::make_unique<ExperienceCache>(*api, cacheRoot().path());
        // Passes the same manual clock as the API gets, so the session's quiet period ends only
        // when a test advances it. The pointers are raw and must be taken back before `api` and
        // `cache` go.
        ExperiencePages::instance().install({api.get(), nullptr, nullptr, &clock, cache.get(), {}});
    }
    void TearDown() override {
        // The cell goes first, while the services are still installed, because a host that is
        // going away may still send its last edit. After that the pointers are withdrawn, and the
        // jump of an hour lets waits still parked on the manual clock run out.
        qml.destroyRoot();
        ExperiencePages::instance().uninstall();
        clock.advance(1h);
    }

    // Asset and editable flag are passed as initial properties, so the host has its cell from the
    // start. Callers must check the result, which is null when the QML fails to load.
    QQuickItem* open(bool editable) {
        QQuickItem* root =
            qml.create(u"import QtQuick\nimport Tarvik.Scene\nAssetExperienceHost { sceneId: \"s-home\" }"_s,
                       {{u"asset"_s, QVariant::fromValue(tarvik::widgets::WidgetAsset::fromJson(kCell))},
                        {u"editable"_s, editable}});
        EXPECT_TRUE(root) << qml.errors().toStdString();
        return root;
    }
    // The web view, once its page shows a rendered to-do list.
    QQuickItem* shownPage(QQuickItem* root) {
        QQuickItem* view = nullptr;
        // The loader, its item and the page appear one after another, so all of them are looked up
        // again on each try. The URL scheme tells the experience page from any other, and full
        // opacity means it has been revealed. On a timeout `view` may already be set, which is why
        // the result depends on `shown`.
        const bool shown = tarvik::testing::waitUntil(
            [&] {
                auto* loader = root->findChild<QQuickItem*>(u"experienceWebView"_s);
                view = loader ? loader->property("item").value<QQuickItem*>() : nullptr;
                return view && view->property("url").toUrl().scheme() == u"tarvik-experience"_s &&
                       !view->property("loading").toBool() && view->opacity() == 1.0;
            },
            20s);
        return shown ? view : nullptr;
    }
    // The centre of the page's first check box, in the view's coordinates, asked of the page.
    QPointF firstCheckBox(QQuickItem* view) {
        // The page answers runJavaScript later, through a callback. `holder` is a JavaScript
        // object captured by that callback, so what it writes to `r` can be read here through the
        // same object.
        QJSValue holder = qml.engine().newObject();
        const QJSValue store =
            qml.engine().evaluate(u"(function (h) { return function (r) { h.r = r } })"_s).call({holder});
        // Called by name, so the test needs no C++ type for the web view. The script returns the
        // middle of the box: left 10 and width 20 give x = 20.
        QMetaObject::invokeMethod(
            view, "runJavaScript",
            Q_ARG(
                QString,
                u"(() => { const b = document.querySelector('input[type=checkbox]').getBoundingClientRect();"
                u" return [b.left + b.width / 2, b.top + b.height / 2]; })()"_s),
            Q_ARG(QJSValue, store));
        // `r` stays undefined until the callback has run, so the test for an array is also the
        // test that the answer is in.
        EXPECT_TRUE(tarvik::testing::waitUntil([&] { return holder.property(u"r"_s).isArray(); }, 5s));
        return {holder.property(u"r"_s).property(0).toNumber(),
                holder.property(u"r"_s).property(1).toNumber()};
    }
    int saves() const { return server.requestsTo("PATCH", u"/api/scenes/:scene/assets/:asset"_s).size(); }
};

} // namespace

TEST_F(ExperienceHostTest, TheFirstOpenDownloadsTheBundleAndAClickedToDoIsSaved) {
    QQuickItem* root = open(true);
    ASSERT_TRUE(root);
    QQuickItem* view = shownPage(root);
    ASSERT_TRUE(view) << "the bundle never showed";
    // The cache held no bundle, so it was fetched exactly once.
    EXPECT_EQ(server.requestsTo("GET", u"/bundles/todo"_s).size(), 1);
    ASSERT_TRUE(cache->loadCachedExperience(u"tarvik/todolist"_s));

    // The page gives coordinates within the view, while the click is sent to the window, so they
    // are mapped to the scene first.
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, view->mapToScene(firstCheckBox(view)).toPoint());

    auto* host = root->property("host").value<ExperienceHost*>();
    ASSERT_TRUE(host && host->session());
    // The click travels through the page and comes back as a message, so the change has to be
    // waited for in real time.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return host->session()->hasPendingFields(); }, 5s))
        << "no change came";
    EXPECT_EQ(saves(), 0) << "saved before the quiet period ended";
    // Exactly the quiet period; until now the clock had not moved, so no save could be due.
    clock.advance(300ms);
    const auto request = server.waitForRequest("PATCH", u"/api/scenes/:scene/assets/:asset"_s);
    ASSERT_TRUE(request) << "the checked to-do was not saved";
    EXPECT_EQ(request->path, u"/api/scenes/s-home/assets/a-chores"_s);
    const auto body = boost::json::parse(request->body.toStdString()).as_object();
    // Entry 0 is "t-bins", which was false in kCell, so the click and nothing else made it true.
    EXPECT_EQ(body.at("fields").at("todos").at(0).at("done"), true);
    EXPECT_EQ(body.at("commit"), true);
}

// A read-only cell: its page takes no clicks on the to-dos and nothing is ever saved.
TEST_F(ExperienceHostTest, AReadOnlyCellSavesNothing) {
    QQuickItem* root = open(false);
    ASSERT_TRUE(root);
    QQuickItem* view = shownPage(root);
    ASSERT_TRUE(view);
    // The click is made all the same, to show that it has no effect on a page drawn read-only.
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, view->mapToScene(firstCheckBox(view)).toPoint());
    auto* host = root->property("host").value<ExperienceHost*>();
    ASSERT_TRUE(host && host->session());
    EXPECT_TRUE(host->session()->readOnly());
    // Even a change the page sends anyway is refused.
    host->session()->handleMessage(
        *tarvik::widgets::web::readExperienceMessage(R"({"type":"change","fields":{"a":1}})"));
    // Both ways to a save are tried, the end of the quiet period and an explicit flush, and then a
    // wrong request gets 100 ms to show up.
    clock.advance(1s);
    host->flush();
    qml.settle(100ms);
    EXPECT_EQ(saves(), 0);
}

// An edit still inside its quiet period is saved when the cell goes away.
TEST_F(ExperienceHostTest, AnEditIsSavedWhenTheCellGoesAway) {
    QQuickItem* root = open(true);
    ASSERT_TRUE(root);
    QQuickItem* view = shownPage(root);
    ASSERT_TRUE(view);
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, view->mapToScene(firstCheckBox(view)).toPoint());
    auto* host = root->property("host").value<ExperienceHost*>();
    ASSERT_TRUE(host && host->session());
    // Without this wait the root could be destroyed before the page's message arrived, and there
    // would be no edit to save.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return host->session()->hasPendingFields(); }, 5s));
    // The clock is never advanced before the check, so the save can only come from the host going
    // away.
    qml.destroyRoot(); // before the 0.3 s are up
    ASSERT_TRUE(server.waitForRequest("PATCH", u"/api/scenes/:scene/assets/:asset"_s)) << "the edit was lost";
}

// A host whose cell is set only after its web view came (as a sheet's loader sets it) still draws
// the page.
TEST_F(ExperienceHostTest, ACellSetAfterTheViewCameStillDrawsThePage) {
    // No asset is passed, unlike in open(), so the web view is created before there is a cell to
    // draw.
    QQuickItem* root = qml.create(
        u"import QtQuick\nimport Tarvik.Scene\nAssetExperienceHost { sceneId: \"s-home\"; editable: true }"_s,
        {});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    // Waits only until the view exists. shownPage() would not do here, since no page can show
    // without a cell.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] {
        auto* loader = root->findChild<QQuickItem*>(u"experienceWebView"_s);
        return loader && loader->property("item").value<QQuickItem*>();
    }));
    auto* host = root->property("host").value<ExperienceHost*>();
    ASSERT_TRUE(host);
    EXPECT_FALSE(host->session()) << "a page without its cell";
    // Setting the asset has to start the session and load the page into the view that is already
    // there.
    root->setProperty("asset", QVariant::fromValue(tarvik::widgets::WidgetAsset::fromJson(kCell)));
    EXPECT_TRUE(shownPage(root)) << "the page never showed";
    EXPECT_TRUE(host->session());
}
