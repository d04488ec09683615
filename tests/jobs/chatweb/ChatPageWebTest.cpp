// The chat page in a real browser engine: the start script reaches the server's page, its actions
// come back checked, a message goes in once, local tools run and return, and credential links open
// the sheet.
#include "DevServer.h"
#include "SeedState.h"
#include "api/APITestSupport.h"
#include "jobs/chat/ChatPages.h"
#include "jobs/chat/ChatWebViewCache.h"
#include "jobs/chat/JobConversationModel.h"
#include "model/core/Clock.h"
#include "support/CapturedLog.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"

#include "device/tools/LocalToolCalls.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvik::jobs {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

class EchoTools final : public device::LocalToolCalls {
  public:
    QCoro::Task<device::LocalToolResult> execute(QString name, device::JSONObject, QString callId,
                                                 device::ToolCallContext context) override {
        calls.push_back(name + u'|' + callId + u'|' + context.jobId.value_or(u"-"_s));
        co_return device::LocalToolResult::success(u"{\"platform\":\"linux\"}"_s);
    }
    std::vector<QString> calls;
};

class ChatPageWeb : public ::testing::Test {
  protected:
    void SetUp() override {
        logs = std::make_shared<testing::CapturedLog>();
        model::setLogSink(logs);
        dev = std::make_unique<devserver::DevServer>(
            devserver::SeedState::load(QString::fromUtf8(TARVIK_DEVSERVER_DEFAULT_SEED)));
        ASSERT_TRUE(dev->start());
        base = dev->server().baseUrl().toString();
        if (base.endsWith(u'/'))
            base.chop(1);
        token = QString::fromUtf8(dev->auth().validToken());
        context.serverBase = [this] { return base; };
        context.token = [this] { return std::optional<QString>(token); };
        context.currentSceneId = [] { return u"s-launch"_s; };
        context.startValues = [] {
            ChatStartValues v;
            v.userId = u"u-ada"_s;
            v.targetId = u"local-mac-test"_s;
            v.hostName = u"Test"_s;
            return v;
        };
        context.clock = &model::Clock::system();
        context.tools = &tools;
        env.serverURL = base;
        env.token = token;
        api = std::make_unique<api::APIService>(env, apiClock);
        context.api = api.get();
        cache = std::make_unique<ChatWebViewCache>(model::Clock::system());
        ChatPages::instance().install(ChatPageServices{context, &model::Clock::system(), nullptr});
        window.resize(480, 640);
        window.show();
    }
    void TearDown() override {
        conversation.reset();
        cache.reset();
        ChatPages::instance().install(std::nullopt);
        apiClock.advance(1h);
        api.reset();
        model::setLogSink(nullptr);
    }

    // A conversation whose page is made at once in the window.
    JobConversationModel& open(const QString& id, bool dark = false) {
        conversation = std::make_unique<JobConversationModel>(context, *cache, model::Clock::system());
        conversation->setConversationId(id);
        conversation->setDark(dark);
        // Made by the cache, as the program's views are, with the chat views' own profile: its
        // interceptor puts the token on the chat page's loads.
        QQuickItem* item = cache->makeView(engine, ChatPages::instance().profile());
        EXPECT_NE(item, nullptr);
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(480, 640));
        conversation->adoptView(item);
        view = item;
        return *conversation;
    }

    // What `script` gives in the page, read through the view itself (not the bridge under test).
    QJSValue evaluate(const QString& script) {
        QJSValue box = engine.newObject();
        const QJSValue keep =
            engine
                .evaluate(u"(function (box) { return function (r) { box.done = true; box.result = r; }; })"_s)
                .call({box});
        QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, script), Q_ARG(QJSValue, keep));
        EXPECT_TRUE(testing::waitUntil([&] { return box.property(u"done"_s).toBool(); }, 20s)) << "no answer";
        return box.property(u"result"_s);
    }

    std::shared_ptr<testing::CapturedLog> logs;
    std::unique_ptr<devserver::DevServer> dev;
    QString base;
    QString token;
    EchoTools tools;
    api::test::FakeEnvironment env;
    model::ManualClock apiClock;
    std::unique_ptr<api::APIService> api;
    ChatBridgeContext context;
    std::unique_ptr<ChatWebViewCache> cache;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<JobConversationModel> conversation;
    QQuickItem* view = nullptr;
};

TEST_F(ChatPageWeb, TheServersPageGetsItsContextAndItsActionsComeBack) {
    auto& chat = open(u"j-launch-metrics"_s);
    QSignalSpy ready(&chat, &JobConversationModel::pageReady);
    QSignalSpy titles(&chat, &JobConversationModel::titleReported);
    ASSERT_TRUE(ready.wait(30000)) << "the page never said it was ready";
    ASSERT_TRUE(testing::waitUntil([&] { return titles.count() > 0; }, 10s));
    EXPECT_EQ(titles.at(0).at(0).toString(), u"Collect sign-up numbers"_s);
    // The page loaded with the token (its own fetch of the job then worked).
    const auto loads = dev->server().requestsTo("GET", u"/v2-job/:job"_s);
    ASSERT_FALSE(loads.isEmpty());
    EXPECT_TRUE(loads.last().rawQuery.startsWith("token="));
    EXPECT_EQ(loads.last().header("Authorization"), std::optional<QByteArray>("Bearer " + token.toUtf8()));

    // A local tool asked for by the page runs here and its result goes back into the page.
    Q_EMIT chat.bridge()->scriptRequested(-1, u"document.getElementById('tool').click()"_s);
    ASSERT_TRUE(testing::waitUntil(
        [&] {
            return !logs->matching(u"Local tool result delivered to v2 webview: get_device_info"_s).empty();
        },
        20s));
    ASSERT_EQ(tools.calls.size(), 1u);
    EXPECT_EQ(tools.calls[0], u"get_device_info|call-1|j-launch-metrics"_s);
    EXPECT_TRUE(dev->server().requestsTo("POST", u"/api/jobs/:job/calls/:call/result"_s).isEmpty());

    // A credential action opens the sheet's model for its token.
    Q_EMIT chat.bridge()->scriptRequested(-1, u"document.getElementById('credentials').click()"_s);
    ASSERT_TRUE(testing::waitUntil([&] { return chat.credentialToken() == u"demo-credentials"_s; }, 20s));
    ASSERT_NE(chat.credentialRequest(), nullptr);
    chat.credentialRequest()->load();
    ASSERT_TRUE(testing::waitUntil([&] { return chat.credentialRequest()->phase() == u"form"_s; }, 20s));
    chat.credentialRequest()->setValue(0, u"key"_s, u"sk-1"_s);
    chat.credentialRequest()->save();
    // The save closes the sheet and tells the page which request was filled.
    ASSERT_TRUE(testing::waitUntil([&] { return chat.credentialToken().isEmpty(); }, 20s));
    ASSERT_TRUE(
        testing::waitUntil([&] { return !logs->matching(u"Sending refresh signal"_s).empty(); }, 20s));
    EXPECT_TRUE(logs->matching(u"sk-1"_s).empty());
}

// A frame of the server's own origin inside the chat page could post through the page's handler as
// if it were the page: it is not loaded, and its local tool never runs.
TEST_F(ChatPageWeb, AFrameOfThePagesOwnOriginRunsNoLocalTool) {
    auto& chat = open(u"j-launch-metrics"_s);
    QSignalSpy ready(&chat, &JobConversationModel::pageReady);
    ASSERT_TRUE(ready.wait(30000)) << "the page never said it was ready";
    Q_EMIT chat.bridge()->scriptRequested(
        -1, u"var f = document.createElement('iframe'); f.src = location.origin + '/_dev/chat-frame';"
            "document.body.appendChild(f);"_s);
    ASSERT_TRUE(testing::waitUntil(
        [&] {
            return !tools.calls.empty() ||
                   !logs->matching(u"Refused a frame of the chat page's own origin"_s).empty();
        },
        20s));
    EXPECT_TRUE(tools.calls.empty());
    EXPECT_TRUE(dev->server().requestsTo("GET", u"/_dev/chat-frame"_s).isEmpty());
}

// A server installed under a path, or addressed with a query of its own: the page loads beneath
// the path with the server's query, the token item and header, gets its start script and is heard.
// (A default port written out, "https://host:443", is covered by the bridge's own table: no page
// here can be served on port 443.)
TEST_F(ChatPageWeb, AServerUnderAPathOrWithAQueryGetsItsPage) {
    const QString root = base;
    struct Case {
        QString server;
        QString path;
        QByteArray query;
    } cases[] = {
        {root + u"/tarvik"_s, u"/tarvik/v2-job/j-launch-metrics"_s, "token="},
        {root + u"/app?x=1"_s, u"/app/v2-job/j-launch-metrics"_s, "x=1&token="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server.toStdString());
        dev->server().clearRequests();
        base = c.server;
        auto& chat = open(u"j-launch-metrics"_s);
        QSignalSpy ready(&chat, &JobConversationModel::pageReady);
        QSignalSpy titles(&chat, &JobConversationModel::titleReported);
        ASSERT_TRUE(ready.wait(30000)) << "the page was not heard";
        ASSERT_TRUE(testing::waitUntil([&] { return titles.count() > 0; }, 10s));
        EXPECT_EQ(titles.at(0).at(0).toString(), u"Collect sign-up numbers"_s);
        const auto loads = dev->server().requestsTo("GET", u"/:prefix/v2-job/:job"_s);
        ASSERT_EQ(loads.size(), 1);
        EXPECT_EQ(loads[0].path, c.path);
        EXPECT_TRUE(
            loads[0].rawQuery.startsWith(QByteArray(c.query + QUrl::toPercentEncoding(token) + "&_cb=")))
            << loads[0].rawQuery.toStdString();
        EXPECT_EQ(loads[0].header("Authorization"), std::optional<QByteArray>("Bearer " + token.toUtf8()));
        EXPECT_TRUE(dev->server().requestsTo("GET", u"/v2-job/:job"_s).isEmpty());
    }
}

// The colours the page draws with, as the engine computed them: the chat root's variable, the
// muted status line, the text and the user's bubble.
struct PageColours {
    std::string bg, status, text, bubble;
    friend bool operator==(const PageColours&, const PageColours&) = default;
};
void PrintTo(const PageColours& c, std::ostream* out) {
    *out << c.bg << " / " << c.status << " / " << c.text << " / " << c.bubble;
}
const PageColours lightColours{"#eae5da", "rgba(27, 27, 29, 0.66)", "rgb(27, 27, 29)", "rgb(227, 221, 208)"};
const PageColours darkColours{"#17150f", "rgb(151, 148, 140)", "rgb(236, 232, 223)", "rgb(37, 35, 28)"};

// The page follows the application's appearance, whichever the engine's own colour scheme is: the
// app's light and dark each give the page their colours from the first load, and a change while
// the page shows recolours it at once.
TEST_F(ChatPageWeb, ThePageTakesTheAppsLookAndViewport) {
    const auto colours = [&] {
        const QJSValue c = evaluate(uR"js(
            (function () {
              var bubble = document.createElement("div");
              bubble.className = "msg user";
              document.getElementById("messages").appendChild(bubble);
              var root = getComputedStyle(document.getElementById("root"));
              var out = { bg: root.getPropertyValue("--tarvik-chat-bg").trim(),
                          status: getComputedStyle(document.getElementById("status")).color,
                          text: root.color,
                          bubble: getComputedStyle(bubble).backgroundColor };
              bubble.remove();
              return out;
            })())js"_s);
        const auto text = [&](const char* key) {
            return c.property(QLatin1String(key)).toString().toStdString();
        };
        return PageColours{text("bg"), text("status"), text("text"), text("bubble")};
    };
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        conversation.reset();
        auto& chat = open(u"j-launch-metrics"_s, dark);
        QSignalSpy ready(&chat, &JobConversationModel::pageReady);
        ASSERT_TRUE(ready.wait(30000));
        EXPECT_EQ(colours(), dark ? darkColours : lightColours);

        const QJSValue look = evaluate(uR"js(
            (function () {
              var meta = document.querySelector("meta[name=viewport]");
              return { background: getComputedStyle(document.getElementById("root")).backgroundColor,
                       bodyBackground: getComputedStyle(document.body).backgroundColor,
                       viewport: meta ? meta.content : "",
                       inHead: !!meta && meta.parentNode === document.head };
            })())js"_s);
        const auto text = [&](const char* key) {
            return look.property(QLatin1String(key)).toString().toStdString();
        };
        // The page's own backgrounds give way to the host's.
        EXPECT_EQ(text("background"), "rgba(0, 0, 0, 0)");
        EXPECT_EQ(text("bodyBackground"), "rgba(0, 0, 0, 0)");
        EXPECT_EQ(
            text("viewport"),
            "width=device-width, initial-scale=1.0, maximum-scale=1.0, user-scalable=no, viewport-fit=cover");
        EXPECT_TRUE(look.property(u"inHead"_s).toBool());

        // The other appearance chosen while the page shows.
        chat.setDark(!dark);
        EXPECT_TRUE(testing::waitUntil([&] { return colours() == (dark ? lightColours : darkColours); }, 20s))
            << "the page kept the colours of the appearance it was opened in";

        // The page that chooses its own look wins over the app's.
        const QJSValue chosen = evaluate(uR"js(
            (function () {
              document.documentElement.setAttribute("data-theme", "light");
              var light = getComputedStyle(document.getElementById("root")).getPropertyValue("--tarvik-chat-bg").trim();
              document.documentElement.setAttribute("data-theme", "dark");
              var dark = getComputedStyle(document.getElementById("root")).getPropertyValue("--tarvik-chat-bg").trim();
              document.documentElement.removeAttribute("data-theme");
              return light + " " + dark;
            })())js"_s);
        EXPECT_EQ(chosen.toString().toStdString(), "#eae5da #17150f");
        // Added once, not once a mutation.
        EXPECT_EQ(evaluate(u"document.querySelectorAll('meta[name=viewport]').length"_s).toInt(), 1);
        EXPECT_EQ(evaluate(u"document.querySelectorAll('style#tarvik-chat-colours').length"_s).toInt(), 1);
    }
}

TEST_F(ChatPageWeb, ANewJobTakesItsFirstMessageOnceAndReportsItsId) {
    auto& chat = open(u"new"_s);
    QSignalSpy ready(&chat, &JobConversationModel::pageReady);
    QSignalSpy created(&chat, &JobConversationModel::jobCreated);
    ASSERT_TRUE(ready.wait(30000));
    model::WebViewMessage message;
    message.id = u"m1"_s;
    message.text = u"Plan the \"launch\"\nplease"_s;
    chat.setPendingMessage(message);
    chat.setPendingMessage(message);
    ASSERT_TRUE(created.wait(20000));
    const QString jobId = created.at(0).at(0).toString();
    EXPECT_TRUE(jobId.startsWith(u"job-"_s));
    EXPECT_EQ(logs->matching(u"Sending message, length: 24"_s).size(), 1u);
    // The page started the job on the server, which lists it in the scene.
    ASSERT_EQ(dev->server().requestsTo("POST", u"/_dev/scenes/:scene/jobs"_s).size(), 1u);
    const auto jobs = dev->cells().jobs(u"s-launch"_s);
    ASSERT_TRUE(jobs && !jobs->empty());
    EXPECT_EQ(jobs->front().at("id").as_string(), jobId.toStdString());
    // The page that created its job goes on showing it.
    QSignalSpy loads(chat.bridge(), &ChatBridge::loadRequested);
    chat.setConversationId(jobId);
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(chat.bridge()->lastConversationId(), jobId);
}

TEST_F(ChatPageWeb, AServerErrorIsReportedWithItsStatus) {
    testing::FakeServer broken;
    ASSERT_TRUE(broken.start());
    broken.respond("GET", u"/v2-job/:job"_s, testing::Response::html(502, "<p>Bad gateway</p>"));
    base = broken.baseUrl().toString();
    if (base.endsWith(u'/'))
        base.chop(1);
    auto& chat = open(u"j1"_s);
    QSignalSpy failures(&chat, &JobConversationModel::loadFailed);
    ASSERT_TRUE(failures.wait(20000));
    EXPECT_EQ(failures.at(0).at(0).toString(), u"Server returned HTTP 502"_s);
    EXPECT_TRUE(chat.hasLoadError());
    EXPECT_FALSE(logs->matching(u"HTTP error 502 loading "_s).empty());
}

} // namespace
} // namespace tarvik::jobs
