// The checked page bridge and the app-server page test.
#include "widgets/web/bridge/PageBridge.h"
#include "WebTestSupport.h"
#include "support/FakeServer.h"
#include "widgets/web/bridge/AppServerPage.h"

#include "model/coding/CodingJSON.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::FakeServer;
using tarvik::testing::Request;
using tarvik::testing::Response;
using tarvik::widgets::web::isAppServerPage;
using tarvik::widgets::web::PageBridge;
using tarvik::widgets::web::PageSender;

namespace {

// Each row pairs a page URL with the configured server string. The rows that match agree on
// scheme, host and port and have a path of the form /view/<id> or /api/widgets/<id>/render. The
// port is compared as written, so :443 on one side only is a mismatch even under https. Query and
// fragment play no part, nor does the case of the host, which QUrl lowercases when it parses.
TEST(AppServerPage, MatchesSchemeHostPortAndPath) {
    struct Case {
        const char* page;
        const char* server;
        bool expected;
    } cases[] = {
        {"https://tarvik.example/view/a1", "https://tarvik.example", true},
        {"https://TARVIK.example/view/a1?ws=3#x", "https://tarvik.example", true},
        {"https://tarvik.example:443/view/a1", "https://tarvik.example", false}, // explicit default port
        {"https://tarvik.example/view/a1", "https://tarvik.example:443", false},
        {"https://tarvik.example/api/widgets/w1/render", "https://tarvik.example", true},
        {"https://tarvik.example/api/widgets/w1/render/more", "https://tarvik.example", false},
        {"https://tarvik.example/view", "https://tarvik.example", false},
        {"https://tarvik.example/viewer/a1", "https://tarvik.example", false},
        {"https://tarvik.example/", "https://tarvik.example", false},
        {"http://tarvik.example/view/a1", "https://tarvik.example", false},
        {"https://other.example/view/a1", "https://tarvik.example", false},
        {"http://127.0.0.1:8080/view/a1", "http://127.0.0.1:8080", true},
        {"http://127.0.0.1:8081/view/a1", "http://127.0.0.1:8080", false},
        {"", "https://tarvik.example", false},
        {"https://tarvik.example/view/a1", "", false},
        {"https://tarvik.example/view/a1", "https://[::1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isAppServerPage(QUrl(QString::fromUtf8(c.page)), QString::fromUtf8(c.server)), c.expected)
            << c.page << " on " << c.server;
    }
}

TEST(PageBridgeOrigin, WritesOriginsAsPagesDo) {
    EXPECT_EQ(PageBridge::originOf(QUrl(u"https://a.example/x?y"_s)), u"https://a.example"_s);
    EXPECT_EQ(PageBridge::originOf(QUrl(u"https://a.example:443/x"_s)), u"https://a.example"_s);
    EXPECT_EQ(PageBridge::originOf(QUrl(u"http://127.0.0.1:8080/x"_s)), u"http://127.0.0.1:8080"_s);
    EXPECT_EQ(PageBridge::originOf(QUrl(u"http://[::1]:9/x"_s)), u"http://[::1]:9"_s);
    // A file page and an empty URL both give the text "null", so that value does not identify any
    // one page.
    EXPECT_EQ(PageBridge::originOf(QUrl(u"file:///tmp/x.html"_s)), u"null"_s);
    EXPECT_EQ(PageBridge::originOf(QUrl()), u"null"_s);
}

// The script runs while the page is parsed, so its post comes before the load event of the iframe
// around it. If the handler object is absent in that frame, the expression throws, nothing is
// posted and the load event still fires. `type` is pasted between single quotes unescaped, so it
// must not contain a quote.
QByteArray framePage(const char* type) {
    return "<!doctype html><script>window.webkit.messageHandlers.tarvikTest.postMessage({type: '" +
           QByteArray(type) + "'});</script>";
}

// A main page that posts, with a same-origin and a foreign iframe that post too; the main page posts
// "done" once both frames have loaded (and so posted).
struct BridgePages {
    FakeServer app;
    FakeServer foreign;
    // EXPECT is used because googletest's ASSERT macros return from the function, which a
    // constructor does not allow.
    BridgePages() {
        EXPECT_TRUE(app.start());
        EXPECT_TRUE(foreign.start());
        // Taken after the start, when the server's address is settled, and captured by value
        // because the handler runs long after this constructor has returned.
        const QByteArray foreignFrame = foreign.url(u"/frame"_s).toString().toUtf8();
        app.route("GET", u"/view/main"_s, [foreignFrame](const Request&) {
            return Response::html(
                200, "<!doctype html><body><script>\n"
                     "var h = window.webkit.messageHandlers.tarvikTest;\n"
                     "h.postMessage({type: 'hello', n: 1, list: [1, 'two']});\n"
                     "h.postMessage({type: 'probe', seesChannel: typeof qt !== 'undefined'});\n"
                     "h.postMessage('plain text');\n"
                     "var waiting = 2;\n"
                     "function loaded() { if (--waiting === 0) h.postMessage({type: 'done'}); }\n"
                     "</script>\n"
                     "<iframe src='/frame' onload='loaded()'></iframe>\n"
                     "<iframe src='" +
                         foreignFrame + "' onload='loaded()'></iframe></body>");
        });
        // Both servers answer the same path, so only the type in the message tells which frame
        // posted it.
        app.route("GET", u"/frame"_s,
                  [](const Request&) { return Response::html(200, framePage("sameOriginFrame")); });
        foreign.route("GET", u"/frame"_s,
                      [](const Request&) { return Response::html(200, framePage("foreignFrame")); });
    }
};

TEST(PageBridge, HearsTheMainFrameOnlyAndHidesTheChannel) {
    BridgePages pages;
    QWebEnginePage page(&tarvik::testing::web::sharedProfile());
    PageBridge bridge(u"tarvikTest"_s);
    // Attached and connected before the load, because the page posts while it is still being
    // parsed.
    bridge.attach(&page);
    std::vector<std::pair<tarvik::model::AnyCodable, PageSender>> heard;
    QObject::connect(&bridge, &PageBridge::messageReceived,
                     [&](const tarvik::model::AnyCodable& body, const PageSender& sender) {
                         heard.emplace_back(body, sender);
                     });
    ASSERT_TRUE(tarvik::testing::web::loadAndWait(page, pages.app.url(u"/view/main"_s)));
    // Reduces a message to one label: the "type" string of an object, else the body's text, else
    // "?". The bare string 'plain text' is thus its own label.
    auto typeOf = [](const tarvik::model::AnyCodable& body) -> QString {
        if (const auto* o = body.json().if_object())
            if (const auto* t = o->if_contains("type"); t && t->is_string())
                return QString::fromUtf8(t->as_string().data(),
                                         static_cast<qsizetype>(t->as_string().size()));
        return body.textValue().value_or(u"?"_s);
    };
    // The frames post before their load events, so anything of theirs would come before "done".
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !heard.empty() && typeOf(heard.back().first) == u"done"_s; }, 20000));
    QStringList types;
    for (const auto& [body, sender] : heard) {
        types << typeOf(body);
        EXPECT_TRUE(sender.isMainFrame);
        EXPECT_EQ(sender.origin, PageBridge::originOf(pages.app.baseUrl()));
    }
    // Comparing the whole list catches a lost, repeated or reordered message as well as an extra
    // one: a post from the same-origin frame would add a fifth entry, "sameOriginFrame". The order
    // also fixes the indexes used below, 0 for hello and 1 for probe.
    EXPECT_EQ(types, (QStringList{u"hello"_s, u"probe"_s, u"plain text"_s, u"done"_s}));
    const auto& hello = heard[0].first.json().as_object();
    EXPECT_EQ(hello.at("n").to_number<int>(), 1);
    EXPECT_EQ(hello.at("list").as_array().size(), 2u);
    // The page computed this with typeof, which yields 'undefined' for an undeclared name instead
    // of throwing. False means the page's own scripts see no global `qt`.
    EXPECT_FALSE(heard[1].first.json().as_object().at("seesChannel").as_bool());
    EXPECT_EQ(bridge.pageUrl(), pages.app.url(u"/view/main"_s));
}

} // namespace
