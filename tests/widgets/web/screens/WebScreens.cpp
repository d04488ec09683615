// Screens of the web widget: one page with its subtitle, a pager, an invalid address, a page still
// loading and an interactive tile with its expand button; light and dark.
#include "support/FakeServer.h"
#include "support/screens/ScreenRegistry.h"
#include "widgets/common/WidgetPayload.h"
#include "widgets/web/WebEngineSetup.h"

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::FakeServer;
using tarvik::testing::Response;
using tarvik::testing::ScreenRegistry;
using tarvik::testing::ScreenStage;

namespace {

// The engine is set up before the program makes its application object.
const bool engineReady = [] {
    // A constant at namespace scope is initialized before main() runs, which puts this call ahead
    // of the application object.
    tarvik::widgets::web::initializeWebEngine();
    return true;
}();

// Title and colour are pasted into the markup without escaping, so callers pass plain text and a
// CSS colour.
QByteArray page(const char* title, const char* colour) {
    return "<!doctype html><html><body style='margin:0;font:15px sans-serif;background:" +
           QByteArray(colour) + ";color:#222'><div style='padding:18px'><h2 style='margin:0 0 8px'>" +
           QByteArray(title) +
           "</h2><p>Served by the workspace for this cell.</p><ul><li>Orders: 42</li><li>Open: 7</li></ul>"
           "</div></body></html>";
}

// The stage owns the server and the returned pointer is only borrowed, so it must not be used
// after the stage has let go of it. Each screen that calls this gets its own server.
FakeServer* pageServer(ScreenStage& stage) {
    auto* server = stage.keep(std::make_unique<FakeServer>());
    server->start();
    server->respond("GET", u"/view/one"_s, Response::html(200, page("Weekly orders", "#f6efe0")));
    server->respond("GET", u"/view/p1"_s, Response::html(200, page("First page", "#e8f0f6")));
    server->respond("GET", u"/view/p2"_s, Response::html(200, page("Second page", "#eef6e8")));
    server->respond("GET", u"/view/p3"_s, Response::html(200, page("Third page", "#f6e8ee")));
    // The handler keeps its own copy of the gate and blocks on it before answering, so the page
    // stays in its loading state for as long as the gate is closed.
    server->route("GET", u"/view/slow"_s, [gate = server->gate()](const tarvik::testing::Request&) {
        gate->wait();
        return Response::html(200, "<p>late</p>");
    });
    return server;
}

// Started on the first call and never deleted, so the browser screens, light and dark, share one
// server and one address for the whole run.
FakeServer* browserServer() {
    static FakeServer* server = [] {
        auto* s = new FakeServer();
        s->start();
        s->respond("GET", u"/browse/start"_s,
                   Response::html(200,
                                  "<!doctype html><title>Field notes</title><body style='margin:0;"
                                  "font:14px sans-serif;background:#fbfaf7;color:#222'><div "
                                  "style='padding:16px'><h2 style='margin:0 0 8px'>Field notes</h2><p>A page "
                                  "in a browser cell.</p><ul><li><a href='#'>Weather on site</a></li><li><a "
                                  "href='#'>Download the report</a></li></ul></div></body>"));
        // The same held answer as in pageServer, but with the gate of the shared server.
        s->route("GET", u"/browse/slow"_s, [gate = s->gate()](const tarvik::testing::Request&) {
            gate->wait();
            return Response::html(200, "<p>late</p>");
        });
        return s;
    }();
    return server;
}

QVariant payload(const QString& json) {
    return QVariant::fromValue(tarvik::widgets::WidgetPayload::fromJson(json.toUtf8()));
}

// Registers two screens for each name, so web-widget-pager becomes web-widget-pager-light and
// web-widget-pager-dark. The json function takes the server because its address is known only once
// it has started, which happens when the screen is built and not at registration.
void add(ScreenRegistry& registry, const QString& name, const QString& summary,
         std::function<QString(const FakeServer&)> json, bool interactive = false, bool browser = false) {
    (void)engineReady;
    for (bool dark : {false, true}) {
        // The builder runs after this function has returned, so it captures by value: name, json
        // and the flags are copies of its own.
        registry.add({name + (dark ? u"-dark"_s : u"-light"_s), summary + (dark ? u", dark"_s : u", light"_s),
                      QSize(460, 340), [=](ScreenStage& stage) {
                          stage.setDark(dark);
                          // A browser cell's page outlives its screen, so its server lives as long.
                          FakeServer* server = browser ? browserServer() : pageServer(stage);
                          // The wait is the same 2.5 seconds for all these screens, including the
                          // two loading ones, whose page gives no answer while its gate is closed.
                          stage.setSettle(std::chrono::milliseconds(2500));
                          QVariantMap properties{{u"payload"_s, payload(json(*server))},
                                                 {u"interactive"_s, interactive}};
                          // A browser cell keeps its page for the run: one asset per screen.
                          if (browser)
                              properties.insert(u"assetId"_s,
                                                QString(name + (dark ? u"-dark"_s : u"-light"_s)));
                          stage.load(QUrl(u"qrc:/qt/qml/Tarvik/WebScreens/WebBoard.qml"_s), properties);
                      }});
    }
}

QString url(const FakeServer& s, const char* path) {
    return s.url(QString::fromUtf8(path)).toString();
}

// The address goes into the JSON text as it is, so it must hold no quotes or backslashes.
QString browserJSON(const QString& url) {
    return u"{\"type\":\"web\",\"browser\":true,\"url\":\""_s + url + u"\"}"_s;
}

} // namespace

namespace tarvik::testing {

// Only registers the screens; the lambdas that build their JSON run later, when a screen is
// staged. The two flags at the end of add() are interactive and browser, both off unless given.
void addWebScreens(ScreenRegistry& registry) {
    add(registry, u"web-widget-single"_s, u"A web widget's page with its subtitle in the footer"_s,
        [](const FakeServer& s) -> QString {
            return u"{\"type\":\"web\",\"url\":\""_s + url(s, "/view/one") +
                   u"\",\"subtitle\":\"Updated hourly\"}"_s;
        });
    add(registry, u"web-widget-pager"_s, u"A web widget of three pages, opened on the second"_s,
        [](const FakeServer& s) -> QString {
            // Pages count from zero, so initialPage 1 opens p2, the second of three. The top-level
            // address repeats the first page.
            return u"{\"type\":\"web\",\"url\":\""_s + url(s, "/view/p1") +
                   u"\",\"initialPage\":1,\"pages\":[{\"url\":\""_s + url(s, "/view/p1") +
                   u"\"},{\"url\":\""_s + url(s, "/view/p2") + u"\"},{\"url\":\""_s + url(s, "/view/p3") +
                   u"\"}]}"_s;
        });
    // Web widgets take only http and https addresses, so this one is refused without asking the
    // server, which is why the lambda ignores its argument.
    add(registry, u"web-widget-invalid"_s, u"A web widget whose address cannot be loaded"_s,
        [](const FakeServer&) -> QString { return u"{\"type\":\"web\",\"url\":\"javascript:alert(1)\"}"_s; });
    add(registry, u"web-widget-loading"_s, u"A web widget whose page has not come yet"_s,
        [](const FakeServer& s) -> QString {
            // The slow route holds its answer back, which leaves the loading cover on the screen.
            return u"{\"type\":\"web\",\"url\":\""_s + url(s, "/view/slow") + u"\"}"_s;
        });
    // This uses the same page as the single widget but without a subtitle and with interactive on,
    // which the expand button needs.
    add(
        registry, u"web-widget-expand"_s, u"An interactive web widget tile with its expand button"_s,
        [](const FakeServer& s) -> QString {
            return u"{\"type\":\"web\",\"url\":\""_s + url(s, "/view/one") + u"\"}"_s;
        },
        true);
    // Nothing is fetched for about:blank, though the shared browser server is still started, as
    // for the other browser cells.
    add(
        registry, u"browser-cell-empty"_s, u"A browser cell with no page yet"_s,
        [](const FakeServer&) -> QString { return browserJSON(u"about:blank"_s); }, true, true);
    // Light and dark have different asset ids, so each asks for the slow page itself and is held
    // at the same gate.
    add(
        registry, u"browser-cell-loading"_s, u"A browser cell while its page loads"_s,
        [](const FakeServer& s) -> QString { return browserJSON(url(s, "/browse/slow")); }, true, true);
    add(
        registry, u"browser-cell-page"_s, u"A browser cell showing a page"_s,
        [](const FakeServer& s) -> QString { return browserJSON(url(s, "/browse/start")); }, true, true);
}

} // namespace tarvik::testing
