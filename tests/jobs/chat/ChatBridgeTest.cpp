// The chat page's bridge over a stand-in web view: loads, inputs applied once, retries, the cache of
// recent pages and the conversation view's rules, all on a manual clock.
#include "jobs/chat/ChatBridge.h"
#include "jobs/chat/ChatPageAddress.h"
#include "jobs/chat/ChatWebViewCache.h"
#include "jobs/chat/JobConversationModel.h"
#include "model/core/Clock.h"
#include "support/CapturedLog.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvik::jobs {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

void drain() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The server's page reports ready from its main frame; the bridge acts on it a turn later.
void pageReady(ChatBridge& bridge) {
    bridge.receiveMessage(u"tarvik"_s, u"{\"action\":\"ready\"}"_s, true, u"https://app.example"_s);
    drain();
}

// Records what the bridge asks of its web view, and answers every script with `scriptValue`.
struct FakeView {
    explicit FakeView(ChatBridge& bridge) {
        QObject::connect(&bridge, &ChatBridge::loadRequested,
                         [this](const QUrl& url) { loads.push_back(url); });
        QObject::connect(&bridge, &ChatBridge::reloadRequested, [this] { ++reloads; });
        QObject::connect(&bridge, &ChatBridge::scriptRequested,
                         [this, &bridge](int id, const QString& script) {
                             scripts.push_back(script);
                             if (answers)
                                 bridge.scriptFinished(id, scriptValue);
                         });
    }
    std::vector<QUrl> loads;
    std::vector<QString> scripts;
    int reloads = 0;
    bool answers = true;
    QVariant scriptValue = true;
};

class ChatBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        logs = std::make_shared<testing::CapturedLog>();
        model::setLogSink(logs);
        context.serverBase = [this] { return server; };
        context.token = [this] { return token; };
        context.currentSceneId = [] { return u"current"_s; };
        context.clock = &clock;
    }
    void TearDown() override { model::setLogSink(nullptr); }

    static model::WebViewMessage message(const QString& id) {
        model::WebViewMessage m;
        m.id = id;
        m.text = u"hello"_s;
        return m;
    }

    std::shared_ptr<testing::CapturedLog> logs;
    model::ManualClock clock;
    std::optional<QString> token = u"T"_s;
    QString server = u"https://app.example"_s;
    ChatBridgeContext context;
};

TEST_F(ChatBridgeTest, MakingLoadsOnceAndUpdatesApplyEachInputOnce) {
    ChatBridge bridge(context);
    FakeView view(bridge);
    ChatPageInputs in;
    in.conversationId = u"j1"_s;
    in.refreshTrigger = 3;
    in.pendingMessage = message(u"m1"_s);
    bridge.make(in);
    ASSERT_EQ(view.loads.size(), 1u);
    EXPECT_TRUE(view.loads[0].toString().startsWith(u"https://app.example/v2-job/j1?token=T&_cb="_s));
    EXPECT_TRUE(bridge.startScript().contains(u"window.__TARVIK_AUTH_TOKEN__=\"T\""_s));
    // The first update: the trigger differs from the bridge's 0; the message waits for the page's
    // ready (a page still loading would drop it), then goes in once.
    bridge.update(in);
    EXPECT_EQ(view.loads.size(), 2u);
    EXPECT_TRUE(view.scripts.empty());
    pageReady(bridge);
    ASSERT_EQ(view.scripts.size(), 1u);
    EXPECT_TRUE(view.scripts[0].contains(u"send(message, options)"_s));
    bridge.update(in);
    bridge.update(in);
    EXPECT_EQ(view.loads.size(), 2u);
    EXPECT_EQ(view.scripts.size(), 1u);

    in.pendingMessage = message(u"m2"_s);
    in.stopSignal = WebViewStopSignal{u"s1"_s};
    in.scrollSignal = WebViewScrollSignal{u"c1"_s, WebViewScrollSignal::ScrollPosition::top};
    in.refreshSignal = WebViewRefreshSignal{u"r1"_s, u"tok"_s};
    bridge.update(in);
    EXPECT_EQ(view.scripts.size(), 5u);
    // A signal that goes away and comes back with the same id does nothing.
    in.scrollSignal.reset();
    bridge.update(in);
    in.scrollSignal = WebViewScrollSignal{u"c1"_s, WebViewScrollSignal::ScrollPosition::top};
    bridge.update(in);
    EXPECT_EQ(view.scripts.size(), 5u);

    // "new" becoming the created job's id keeps the page; another id reloads it.
    ChatBridge fresh(context);
    FakeView freshView(fresh);
    ChatPageInputs n;
    n.conversationId = u"new"_s;
    n.initialAsk = u"do \"it\""_s;
    fresh.make(n);
    EXPECT_TRUE(freshView.loads[0].toString().startsWith(u"https://app.example/v2-chat/current?embed=1"_s));
    EXPECT_TRUE(fresh.startScript().contains(u"__TARVIK_PENDING_ASK__=\"do \\\"it\\\"\""_s));
    n.conversationId = u"j9"_s;
    fresh.update(n);
    EXPECT_EQ(freshView.loads.size(), 1u);
    EXPECT_EQ(fresh.lastConversationId(), u"j9"_s);
    n.conversationId = u"j10"_s;
    fresh.update(n);
    EXPECT_EQ(freshView.loads.size(), 2u);
}

// An address that does not parse loads nothing and leaves the bridge's conversation as it was.
TEST_F(ChatBridgeTest, AnInvalidAddressLeavesTheBridgeAsItWas) {
    struct Case {
        const char* name;
        bool loadedFirst; // j1 loaded with a good address before the address goes bad
        QString next;     // the id the next update brings
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"made with a bad address", false, u"j1"_s, std::nullopt},
        {"made with a bad address, then another id", false, u"j2"_s, std::nullopt},
        {"loaded, then another id on a bad address", true, u"j2"_s, u"j1"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs->clear();
        QString base = c.loadedFirst ? u"https://app.example"_s : u"ftp://app.example"_s;
        context.serverBase = [&base] { return base; };
        ChatBridge bridge(context);
        FakeView view(bridge);
        ChatPageInputs in;
        in.conversationId = u"j1"_s;
        bridge.make(in);
        EXPECT_EQ(view.loads.size(), c.loadedFirst ? 1u : 0u);
        base = u"ftp://app.example"_s;
        in.conversationId = c.next;
        bridge.update(in);
        EXPECT_EQ(view.loads.size(), c.loadedFirst ? 1u : 0u);
        EXPECT_EQ(bridge.lastConversationId(), c.expected);
        EXPECT_FALSE(logs->matching(u"Invalid URL: ftp://app.example/v2-job/"_s + c.next).empty());
    }
}

TEST_F(ChatBridgeTest, AFailedCallIsLoggedAndNotRepeated) {
    ChatBridge bridge(context);
    FakeView view(bridge);
    view.scriptValue = u"tarvikChat.send is not a function"_s;
    ChatPageInputs in;
    in.conversationId = u"j1"_s;
    in.pendingMessage = message(u"m1"_s);
    bridge.make(in);
    pageReady(bridge);
    bridge.update(in);
    bridge.update(in);
    EXPECT_EQ(view.scripts.size(), 1u);
    EXPECT_EQ(logs->matching(u"Failed to send message: tarvikChat.send is not a function"_s).size(), 1u);
}

TEST_F(ChatBridgeTest, MessagesOnlyFromTheServersMainFrame) {
    ChatBridge bridge(context);
    int ready = 0;
    ChatCallbacks callbacks;
    callbacks.onReady = [&] { ++ready; };
    bridge.setCallbacks(callbacks);
    const QString body = u"{\"action\":\"ready\"}"_s;
    bridge.receiveMessage(u"tarvik"_s, body, false, u"https://app.example"_s);
    bridge.receiveMessage(u"tarvik"_s, body, true, u"https://evil.example"_s);
    bridge.receiveMessage(u"other"_s, body, true, u"https://app.example"_s);
    bridge.receiveMessage(u"tarvik"_s, u"not json"_s, true, u"https://app.example"_s);
    drain();
    EXPECT_EQ(ready, 0);
    bridge.receiveMessage(u"tarvik"_s, body, true, u"https://app.example"_s);
    EXPECT_EQ(ready, 0); // handled on a later turn
    drain();
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(bridge.isReady());
}

TEST_F(ChatBridgeTest, LinksGoToTheHostAndForeignNavigationsAreStopped) {
    ChatBridge bridge(context);
    std::vector<QUrl> links;
    ChatCallbacks callbacks;
    callbacks.onLinkTap = [&](const QUrl& u) { links.push_back(u); };
    bridge.setCallbacks(callbacks);
    EXPECT_FALSE(bridge.acceptNavigation(QUrl(u"https://app.example/x"_s), true, true));
    EXPECT_TRUE(bridge.acceptNavigation(QUrl(u"https://app.example/y"_s), false, true));
    EXPECT_FALSE(bridge.acceptNavigation(QUrl(u"https://evil.example/"_s), false, true));
    EXPECT_TRUE(bridge.acceptNavigation(QUrl(u"https://cdn.example/frame"_s), false, false));
    // A frame of the server's own origin could post through the page's handler: not loaded.
    EXPECT_FALSE(bridge.acceptNavigation(QUrl(u"https://app.example/uploads/page.html"_s), false, false));
    drain();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[1], QUrl(u"https://evil.example/"_s));
}

// Servers as people write their addresses: each one's page loads under the server's path with the
// token item and header, gets the start script on the origin the page reports, and is heard from it.
TEST_F(ChatBridgeTest, EveryFormOfServerAddress) {
    struct Case {
        QString server;
        std::optional<QString> token;
        QString page;         // the loaded address, up to its cache-buster
        QString origin;       // `location.origin` of that page
        QString otherOrigins; // origins that are not the server's, "|" between them
    } cases[] = {
        {u"https://host.example"_s, u"T"_s, u"https://host.example/v2-job/j1?token=T&_cb="_s,
         u"https://host.example"_s, u"https://host.example:8443|http://host.example|https://other.example"_s},
        {u"https://host.example:443"_s, u"T"_s, u"https://host.example:443/v2-job/j1?token=T&_cb="_s,
         u"https://host.example"_s, u"https://host.example:80|http://host.example:443"_s},
        {u"http://host.example:80/"_s, u"T"_s, u"http://host.example:80/v2-job/j1?token=T&_cb="_s,
         u"http://host.example"_s, u"https://host.example|http://host.example:8080"_s},
        {u"https://Host.Example:8443"_s, u"T"_s, u"https://host.example:8443/v2-job/j1?token=T&_cb="_s,
         u"https://host.example:8443"_s, u"https://host.example|https://host.example:8444"_s},
        {u"https://host.example/tarvik"_s, u"T"_s, u"https://host.example/tarvik/v2-job/j1?token=T&_cb="_s,
         u"https://host.example"_s, u"null|https://host.example.evil"_s},
        {u"https://host.example/app?x=1"_s, u"T"_s, u"https://host.example/app/v2-job/j1?x=1&token=T&_cb="_s,
         u"https://host.example"_s, u"https://host.example/app|https://user@host.example"_s},
        {u"https://host.example/app?x=1"_s,
         u""_s,
         u"https://host.example/app/v2-job/j1?x=1&_cb="_s,
         u"https://host.example"_s,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server.toStdString());
        server = c.server;
        token = c.token;
        ChatBridge bridge(context);
        FakeView view(bridge);
        int ready = 0;
        std::vector<QUrl> links;
        ChatCallbacks callbacks;
        callbacks.onReady = [&] { ++ready; };
        callbacks.onLinkTap = [&](const QUrl& u) { links.push_back(u); };
        bridge.setCallbacks(callbacks);
        ChatPageInputs in;
        in.conversationId = u"j1"_s;
        bridge.make(in);
        ASSERT_EQ(view.loads.size(), 1u);
        const QUrl page = view.loads[0];
        EXPECT_TRUE(page.toString(QUrl::FullyEncoded).startsWith(c.page)) << page.toString().toStdString();
        // The page carries the token header (where there is a token), and nothing else of the server does.
        EXPECT_TRUE(isChatPageAddress(page, c.server));
        EXPECT_FALSE(isChatPageAddress(page.resolved(QUrl(u"/api/x"_s)), c.server));
        // The start script runs on the page's own origin.
        EXPECT_TRUE(
            bridge.startScript().startsWith(u"if(window.location.origin===\""_s + c.origin + u"\")"_s));
        EXPECT_TRUE(bridge.acceptNavigation(page.resolved(QUrl(u"/elsewhere"_s)), false, true));

        const QString body = u"{\"action\":\"ready\"}"_s;
        for (const QString& other : c.otherOrigins.split(u'|', Qt::SkipEmptyParts))
            bridge.receiveMessage(u"tarvik"_s, body, true, other);
        drain();
        EXPECT_EQ(ready, 0);
        bridge.receiveMessage(u"tarvik"_s, body, true, c.origin);
        drain();
        EXPECT_EQ(ready, 1);
        EXPECT_TRUE(links.empty());
    }
}

TEST_F(ChatBridgeTest, OneAutomaticRetryAndTheSecondFailureReportedOnce) {
    ChatBridge bridge(context);
    FakeView view(bridge);
    std::vector<ChatLoadError> errors;
    ChatCallbacks callbacks;
    callbacks.onLoadError = [&](const ChatLoadError& e) { errors.push_back(e); };
    bridge.setCallbacks(callbacks);
    ChatPageInputs in;
    in.conversationId = u"j1"_s;
    bridge.make(in);
    bridge.loadFailed(u"ConnectionErrorDomain"_s, -105, u"offline"_s, true, true);
    EXPECT_FALSE(bridge.didAutoRetryLoad()); // a cancellation uses nothing
    bridge.loadFailed(u"ConnectionErrorDomain"_s, -105, u"offline"_s, false, true);
    EXPECT_TRUE(errors.empty());
    clock.advance(999ms);
    EXPECT_EQ(view.loads.size(), 1u);
    clock.advance(1ms);
    ASSERT_EQ(view.loads.size(), 2u);
    EXPECT_EQ(view.loads[1], view.loads[0]);
    bridge.loadFailed(u"ConnectionErrorDomain"_s, -105, u"offline"_s, false, true);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(logs->matching(u"Provisional navigation failed: offline"_s).empty());

    // A finished load makes the retry available again; an HTTP error is reported and uses none.
    bridge.loadSucceeded();
    bridge.loadHttpError(502, QUrl(u"https://app.example/v2-job/j1"_s), true);
    bridge.loadHttpError(404, QUrl(u"https://app.example/frame"_s), false);
    drain();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], (ChatLoadError{u"ChatWebView"_s, 502, u"Server returned HTTP 502"_s}));
    EXPECT_FALSE(bridge.didAutoRetryLoad());
    EXPECT_FALSE(logs->matching(u"Ignoring subframe HTTP error 404"_s).empty());

    // Crashes reload the last request every time.
    bridge.renderProcessTerminated();
    bridge.renderProcessTerminated();
    EXPECT_EQ(view.loads.size(), 4u);
}

TEST_F(ChatBridgeTest, TheCacheKeepsTwoPagesForFortyFiveSeconds) {
    ChatWebViewCache cache(clock);
    std::vector<QObject*> retired;
    QObject::connect(&cache, &ChatWebViewCache::retired,
                     [&](QObject* v, ChatBridge*) { retired.push_back(v); });
    auto* a = new QObject;
    QPointer<QObject> b = new QObject, c = new QObject, n = new QObject;
    QPointer<QObject> aLives = a;
    cache.store(u"A"_s, a, nullptr);
    cache.store(u"B"_s, b, nullptr);
    cache.store(u"C"_s, c, nullptr);
    EXPECT_EQ(retired, std::vector<QObject*>{a});
    drain();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(aLives); // a retired page is deleted
    EXPECT_EQ(cache.recency(), (QStringList{u"B"_s, u"C"_s}));
    cache.store(u"new"_s, n, nullptr);
    EXPECT_FALSE(cache.contains(u"new"_s));

    // Taken back at 30 s and given up again at 40 s: the first expiry finds another token.
    clock.advance(30s);
    auto back = cache.take(u"B"_s);
    ASSERT_TRUE(back);
    clock.advance(10s);
    cache.store(u"B"_s, b, nullptr);
    clock.advance(5s);
    EXPECT_TRUE(cache.contains(u"B"_s));
    EXPECT_FALSE(cache.contains(u"C"_s)); // C's own 45 s have passed
    clock.advance(40s);
    EXPECT_FALSE(cache.contains(u"B"_s));
}

TEST_F(ChatBridgeTest, AConversationMountsAfterADelayUnlessItsPageWaitsInTheCache) {
    ChatWebViewCache cache(clock);
    {
        JobConversationModel view(context, cache, clock);
        view.setConversationId(u"j1"_s);
        view.appear();
        EXPECT_FALSE(view.mounted());
        clock.advance(149ms);
        EXPECT_FALSE(view.mounted());
        clock.advance(1ms);
        EXPECT_TRUE(view.mounted());
        QObject* item = new QObject;
        EXPECT_EQ(view.takeCachedView(), nullptr);
        view.adoptView(item);
        ASSERT_TRUE(view.bridge());
        view.disappear();
    }
    EXPECT_TRUE(cache.contains(u"j1"_s));
    JobConversationModel again(context, cache, clock);
    again.setConversationId(u"j1"_s);
    again.appear();
    EXPECT_TRUE(again.mounted());
    EXPECT_NE(again.takeCachedView(), nullptr);
    EXPECT_FALSE(cache.contains(u"j1"_s));

    // A view that leaves within the delay never makes its page.
    JobConversationModel brief(context, cache, clock);
    brief.setConversationId(u"j2"_s);
    brief.appear();
    brief.disappear();
    clock.advance(1s);
    EXPECT_FALSE(brief.mounted());
}

TEST_F(ChatBridgeTest, CredentialLinksOpenTheSheetAndASaveRefreshesThePage) {
    ChatWebViewCache cache(clock);
    JobConversationModel view(context, cache, clock);
    view.setConversationId(u"j1"_s);
    view.adoptView(new QObject(&view));
    FakeView page(*view.bridge());
    QSignalSpy links(&view, &JobConversationModel::linkTapped);
    view.bridge()->acceptNavigation(QUrl(u"https://app.example/collect/abc"_s), true, true);
    view.bridge()->acceptNavigation(QUrl(u"https://app.example/collect/abc?serverUrl=x"_s), true, true);
    drain();
    EXPECT_EQ(view.credentialToken(), u"abc"_s);
    EXPECT_EQ(links.count(), 1);

    view.setRefreshSignal(WebViewRefreshSignal{u"host1"_s, std::nullopt});
    const auto scriptsBefore = page.scripts.size();
    view.credentialsSaved(u"abc"_s);
    EXPECT_TRUE(view.credentialToken().isEmpty());
    ASSERT_EQ(page.scripts.size(), scriptsBefore + 1);
    EXPECT_TRUE(page.scripts.back().contains(u"tarvik:credentialFilled"_s));
    EXPECT_TRUE(page.scripts.back().endsWith(u"(\"abc\")"_s));
    // A later signal of the host still reaches the page.
    view.setRefreshSignal(WebViewRefreshSignal{u"host2"_s, std::nullopt});
    EXPECT_EQ(page.scripts.size(), scriptsBefore + 2);
    view.setRefreshSignal(std::nullopt);
    EXPECT_EQ(page.scripts.size(), scriptsBefore + 2);

    // Retry clears the error before the host hears of it.
    view.bridge()->loadHttpError(500, QUrl(), true);
    drain();
    EXPECT_TRUE(view.hasLoadError());
    bool clearedFirst = false;
    QObject::connect(&view, &JobConversationModel::retryRequested,
                     [&] { clearedFirst = !view.hasLoadError(); });
    view.retry();
    EXPECT_TRUE(clearedFirst);
}

} // namespace
} // namespace tarvik::jobs
