// The web widget's bridge on a real page: messages and their senders, the view session, retries on
// the manual clock, reloads that keep the scroll position, and the link rules.
#include "widgets/web/widget/WidgetWebBridge.h"
#include "WebTestSupport.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "support/FakeServer.h"
#include "widgets/web/bridge/PageBridge.h"
#include "widgets/web/stores/MapCameraStore.h"
#include "widgets/web/widget/CellChromeHost.h"
#include "widgets/web/widget/WidgetWebViewRegistry.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::FakeServer;
using tarvik::testing::Request;
using tarvik::testing::Response;
using namespace tarvik::widgets::web;

namespace {

// runJavaScript answers through a callback, so this runs the event loop until the callback has
// stored the result. Page messages and bridge work are handled during that wait too.
QVariant evalSync(QWebEnginePage& page, const QString& script) {
    QVariant result;
    bool done = false;
    page.runJavaScript(script, QWebEngineScript::MainWorld, [&](const QVariant& r) {
        result = r;
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, 10000);
    return result;
}

// A page that posts what its query asks for once loaded, and keeps what the session hook received.
QByteArray postingPage(const QByteArray& messages) {
    // The messages are pasted in as JavaScript source: object literals separated by commas, posted
    // in the order given. The receive hook is defined before the first post, so a session answer
    // finds it in place. The tall body gives the page room to scroll, and empty messages make an
    // empty array that posts nothing.
    return "<!doctype html><body style='height:5000px'><script>\n"
           "window.tarvikSession = { receive: function (m) { window.__session = JSON.stringify(m); } };\n"
           "var h = window.webkit.messageHandlers.tarvikWidget;\n"
           "[" +
           messages +
           "].forEach(function (m) { h.postMessage(m); });\n"
           "</script></body>";
}

// The bridge is declared last and so destroyed first, while the page, clock, network and stores
// that its environment points to still exist. The settings likewise come after the folder they are
// kept in.
struct WidgetBridge : ::testing::Test {
    FakeServer app;
    FakeServer foreign;
    QTemporaryDir folder;
    tarvik::model::Settings settings{folder.path(), tarvik::model::Settings::Kind::app};
    MapCameraStore cameras{settings};
    CellChromeHost chrome;
    tarvik::model::ManualClock clock;
    QNetworkAccessManager network;
    // The environment reads this member at each call, but SetUp copies it into tokenState() once.
    // A test that changes it later changes what the bridge sees, not what the profile's
    // interceptor reads.
    std::optional<QString> token = u"tok-1"_s;
    QStringList warnings;
    QList<QUrl> external;
    QList<QUrl> addresses;
    QWebEnginePage page{&tarvik::testing::web::sharedProfile()};
    std::unique_ptr<WidgetWebBridge> bridge;

    void SetUp() override {
        ASSERT_TRUE(app.start());
        ASSERT_TRUE(foreign.start());
        tarvik::testing::web::tokenState() = {app.baseUrl().toString(), token};
        chrome.setEvaluate([](QObject* view, const QString& script) { PageBridge::evaluate(view, script); });
        // Both servers serve the same pages, so the origin is the only difference between an app
        // page and a foreign one. The messages to post travel in the query item m.
        for (FakeServer* server : {&app, &foreign}) {
            server->route("GET", u"/view/:id"_s, [](const Request& r) {
                return Response::html(200, postingPage(r.queryValue(u"m"_s).value_or(QString()).toUtf8()));
            });
        }
        app.respond("POST", u"/api/views/:id/session"_s,
                    Response::json(boost::json::object{{"session", "vs-1"}}));
    }
    // The token state belongs to the whole program, so it is emptied here before another test
    // loads a page.
    void TearDown() override { tarvik::testing::web::tokenState() = {}; }

    WidgetWebEnvironment environment() {
        WidgetWebEnvironment env;
        env.token = {[this] { return app.baseUrl().toString(); }, [this] { return token; }};
        env.network = &network;
        env.clock = &clock;
        env.cameras = &cameras;
        env.chrome = &chrome;
        // An address link is one on the app server's host whose path starts with /ast_; the port
        // is not compared.
        env.isAddressLink = [this](const QUrl& u) {
            return u.host() == app.baseUrl().host() && u.path().startsWith(u"/ast_"_s);
        };
        env.openAddress = [this](const QUrl& u) { addresses << u; };
        env.openExternally = [this](const QUrl& u) { external << u; };
        env.warn = [this](const QString& m) { warnings << m; };
        return env;
    }

    // Builds a new bridge over the same page and waits for its first load to end, whether it
    // succeeds or not. The address, asset id and chrome flag are set before attach(), which starts
    // the load, and the spy is made before it as well. A failed ASSERT leaves only this helper, so
    // the calling test goes on.
    void show(const QUrl& url, std::optional<QString> assetId = u"a1"_s, bool hostsChrome = false) {
        bridge = std::make_unique<WidgetWebBridge>(environment(), nullptr);
        bridge->setUrl(url);
        bridge->setAssetId(assetId);
        bridge->setHostsChrome(hostsChrome);
        QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
        bridge->attach(&page);
        ASSERT_TRUE(finished.wait(20000));
    }
    static QUrl pageURL(const FakeServer& server, const QString& id, const QByteArray& messages) {
        QUrl url = server.url(u"/view/"_s + id);
        QUrlQuery q;
        q.addQueryItem(u"m"_s, QString::fromUtf8(messages));
        url.setQuery(q);
        return url;
    }
    // Polls until the page's receive hook has run. The script turns an undefined value into an
    // empty string, which keeps the loop going, while a null session still gives non-empty JSON
    // text and ends it. After ten seconds the empty string is returned and the caller's comparison
    // fails.
    QString sessionSeen() {
        QString seen;
        (void)QTest::qWaitFor(
            [&] { return !(seen = evalSync(page, u"window.__session || ''"_s).toString()).isEmpty(); },
            10000);
        return seen;
    }
};

TEST_F(WidgetBridge, AnAppServerPageSavesItsCameraAndGetsItsSession) {
    show(pageURL(app, u"a1"_s,
                 "{type:'mapCamera',lng:1,lat:2},"
                 "{type:'mapCamera',lng:13.4,lat:52.5,zoom:11},"
                 "{type:'scrollPosition',x:0,y:300},"
                 "{type:'session',session:'page-s'}"));
    // The session message is the last one posted, so once its answer is back in the page the
    // camera and scroll messages before it have been handled too. The page sent page-s and gets
    // the server's vs-1.
    EXPECT_EQ(sessionSeen(), u"{\"type\":\"session\",\"session\":\"vs-1\"}"_s);
    const auto request = app.waitForRequest("POST", u"/api/views/:id/session"_s);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->header("Authorization"), QByteArray("Bearer tok-1"));
    EXPECT_EQ(request->json(), (boost::json::value(boost::json::object{{"session", "page-s"}})));
    EXPECT_EQ(cameras.camera(u"a1"_s), (MapCamera{13.4, 52.5, 11, 0, 0})); // the one without zoom was dropped
    EXPECT_EQ(bridge->lastKnownScrollState().y, 300);
    EXPECT_EQ(WidgetWebViewRegistry::shared().view(u"a1"_s), &page);
}

TEST_F(WidgetBridge, AForeignPageIsHeardOnlyForItsScrollPosition) {
    show(pageURL(foreign, u"a1"_s,
                 "{type:'mapCamera',lng:1,lat:2,zoom:3},{type:'session',session:'s'},{type:'scrollPosition',"
                 "x:0,y:40}"));
    // The scroll message comes last on purpose: once 40 has arrived, the two before it have had
    // their turn, and the checks that they left no trace mean something.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bridge->lastKnownScrollState().y == 40; }, 10000));
    EXPECT_EQ(cameras.camera(u"a1"_s), std::nullopt);
    EXPECT_TRUE(app.requestsTo("POST", u"/api/views/:id/session"_s).isEmpty());
    EXPECT_EQ(evalSync(page, u"window.__session || ''"_s).toString(), QString());
}

TEST_F(WidgetBridge, TheSessionIsNullUnlessTheServerGivesOneWithStatus200) {
    // Each case spoils one condition: a status other than 200 with a good body, a session that is
    // not a string, a body that is not JSON, and no token. The last has no answer of its own
    // because no request may be made.
    struct Case {
        const char* name;
        std::optional<Response> answer;
        bool signedIn;
    } cases[] = {
        {"201", Response::json(201, boost::json::object{{"session", "x"}}), true},
        {"number", Response::json(boost::json::object{{"session", 5}}), true},
        {"not json", Response::html(200, "<p>"), true},
        {"signed out", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.clearRequests();
        if (c.answer)
            app.respond("POST", u"/api/views/:id/session"_s, *c.answer);
        token = c.signedIn ? std::optional(u"tok-1"_s) : std::nullopt;
        show(pageURL(app, u"a1"_s, "{type:'session',session:'s'}"));
        EXPECT_EQ(sessionSeen(), u"{\"type\":\"session\",\"session\":null}"_s);
        // Signed in, the server must have been asked; signed out, it must not. This tells a
        // refused answer from a request that was never sent.
        EXPECT_EQ(app.requestsTo("POST", u"/api/views/:id/session"_s).isEmpty(), !c.signedIn);
        bridge.reset();
    }
}

TEST_F(WidgetBridge, AWsChangeAloneNeverReloads) {
    show(app.url(u"/view/a1?ws=1"_s));
    ASSERT_EQ(app.requestsTo("GET", u"/view/:id"_s).size(), 1);
    bridge->setUrl(app.url(u"/view/a1?ws=2"_s));
    bridge->update();
    // Nothing can be waited for when no reload is expected, so a real change of path follows. When
    // that load ends, exactly two requests prove that going from ws=1 to ws=2 added none.
    QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
    bridge->setUrl(app.url(u"/view/a2"_s));
    bridge->update();
    ASSERT_TRUE(finished.wait(20000));
    const auto gets = app.requestsTo("GET", u"/view/:id"_s);
    ASSERT_EQ(gets.size(), 2);
    EXPECT_EQ(gets.back().path, u"/view/a2"_s);
}

TEST_F(WidgetBridge, FailedLoadsAreRetriedWithGrowingDelaysUntilOneFinishes) {
    FakeServer gone;
    ASSERT_TRUE(gone.start());
    // Starting and stopping a server yields a port where nobody listens, so loads fail at once.
    // The number is kept to bring a server back at the same address later.
    const quint16 port = gone.port();
    const QUrl url = gone.url(u"/view/a1"_s);
    gone.stop();
    bridge = std::make_unique<WidgetWebBridge>(environment(), nullptr);
    bridge->setUrl(url);
    bridge->setAssetId(u"a1"_s);
    bridge->attach(&page);
    for (int n = 1; n <= 3; ++n) {
        // One sleeper on the manual clock means that the bridge has seen the failure and scheduled
        // its retry; advancing the clock earlier would have nothing to wake.
        ASSERT_TRUE(QTest::qWaitFor([&] { return clock.sleeperCount() == 1; }, 20000)) << n;
        EXPECT_EQ(bridge->retryAttempt(), n);
        // The delay doubles with each attempt: 1 << n gives 2, 4 and 8 seconds for n = 1, 2 and 3.
        // One millisecond short of it the sleeper must still be there, and the last millisecond
        // wakes it.
        const auto delay = std::chrono::seconds(1 << n);
        clock.advance(delay - 1ms);
        EXPECT_EQ(clock.sleeperCount(), 1u);
        clock.advance(1ms);
        ASSERT_TRUE(QTest::qWaitFor([&] { return warnings.size() == n; }, 5000));
        EXPECT_EQ(warnings.back(), u"Widget load failed — retrying (attempt %1)"_s.arg(n));
    }
    // The server is back: the next retry finishes and the count starts again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.sleeperCount() == 1; }, 20000));
    EXPECT_EQ(bridge->retryAttempt(), 4);
    FakeServer back;
    ASSERT_TRUE(back.start(port));
    back.respond("GET", u"/view/a1"_s, Response::html(200, "<p>back</p>"));
    QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
    // Attempt 4 waits 1 << 4 = 16 seconds, so this wakes it exactly, with the server already
    // listening.
    clock.advance(16s);
    // count() is tested first because last() needs a non-empty list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() && finished.last().at(0).toBool(); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bridge->retryAttempt() == 0; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bridge->loading(); }, 5000));
}

TEST_F(WidgetBridge, ACrashReloadsThePageAndRestoresItsScroll) {
    show(pageURL(app, u"a1"_s, "{type:'scrollPosition',x:0,y:700}"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bridge->lastKnownScrollState().y == 700; }, 10000));
    const int before = app.requestsTo("GET", u"/view/:id"_s).size();
    page.triggerAction(QWebEnginePage::NoWebAction);
    // Chromium ends the renderer process on this address, which gives the bridge a real crash to
    // handle.
    page.load(QUrl(u"chrome://crash"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !warnings.isEmpty(); }, 20000));
    EXPECT_EQ(warnings.front(), u"WebContent process terminated — reloading widget"_s);
    // A request beyond the earlier count shows that the widget's own page was fetched again after
    // the crash.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app.requestsTo("GET", u"/view/:id"_s).size() > before; }, 20000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !bridge->pendingScrollRestore() && !bridge->loading(); }, 20000));
    EXPECT_EQ(bridge->lastKnownScrollState().y, 700);
}

TEST_F(WidgetBridge, LinksStayOnTheirHostAndNewWindowsNeverOpen) {
    show(app.url(u"/view/a1"_s), std::nullopt);
    EXPECT_TRUE(bridge->allowNavigation(app.url(u"/view/other"_s), true, true));
    EXPECT_TRUE(bridge->allowNavigation(foreign.url(u"/x"_s), false, true)); // scripts and redirects go on
    // A refused link is handed on by its kind: another web host goes to openExternally and an
    // address link to openAddress, while mailto goes to neither, as the lists below show.
    EXPECT_FALSE(bridge->allowNavigation(QUrl(u"https://elsewhere.example/page"_s), true, true));
    EXPECT_FALSE(bridge->allowNavigation(QUrl(u"mailto:a@b.example"_s), true, true));
    EXPECT_FALSE(bridge->allowNavigation(app.url(u"/ast_1"_s), true, true));
    bridge->openNewWindow(QUrl(u"https://popup.example/"_s));
    bridge->openNewWindow(app.url(u"/ast_2"_s));
    bridge->openNewWindow(QUrl(u"javascript:alert(1)"_s));
    // Comparing whole lists also proves what is absent: neither the mailto link nor the javascript
    // window was passed on, and the rest came in order.
    EXPECT_EQ(external,
              (QList<QUrl>{QUrl(u"https://elsewhere.example/page"_s), QUrl(u"https://popup.example/"_s)}));
    EXPECT_EQ(addresses, (QList<QUrl>{app.url(u"/ast_1"_s), app.url(u"/ast_2"_s)}));
}

TEST_F(WidgetBridge, ChromeMessagesReachTheHostOnlyFromTheHostedAppServerPage) {
    show(pageURL(app, u"a1"_s,
                 "{type:'toolbar',items:[{id:'x'}]},{type:'keyboard'},{type:'scrollPosition',y:9}"),
         u"a1"_s, true);
    // The scroll message is last and has no x, yet its y is taken; its arrival shows that the
    // toolbar and keyboard messages were handled. The keyboard message names no field, so none is
    // recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bridge->lastKnownScrollState().y == 9; }, 10000));
    ASSERT_TRUE(chrome.pageItems(u"a1"_s));
    EXPECT_EQ(chrome.pageItems(u"a1"_s)->json().as_array().size(), 1u);
    EXPECT_EQ(chrome.keyboardField(u"a1"_s), std::nullopt);
    // A page that does not host the chrome sends nothing there.
    show(pageURL(app, u"a2"_s, "{type:'toolbar',items:[]},{type:'scrollPosition',y:5}"), u"a2"_s, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bridge->lastKnownScrollState().y == 5; }, 10000));
    // No value differs from an empty list here: an accepted toolbar message with no items would
    // have left an empty list behind.
    EXPECT_EQ(chrome.pageItems(u"a2"_s), std::nullopt);
}

} // namespace
