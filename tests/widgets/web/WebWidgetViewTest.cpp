// The web widget view in a window: its pages, footer, loading cover and expand button, over pages
// of a fake server, with no QML warning on the way.
#include "../../kit/KitFixture.h"
#include "WebTestSupport.h"
#include "model/widgets/WebWidgetData.h"
#include "support/FakeServer.h"
#include "support/qml/QmlHarness.h"
#include "widgets/common/WidgetPayload.h"
#include "widgets/web/widget/WebWidgetModel.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::FakeServer;
using tarvik::testing::QmlHarness;
using tarvik::testing::Response;
using tarvik::widgets::WidgetPayload;
using tarvik::widgets::web::WebWidgetModel;

namespace {

// Only the address is filled in; pages, subtitle and initial page keep their defaults.
tarvik::model::WebWidgetData data(const QString& url) {
    tarvik::model::WebWidgetData d;
    d.url = url;
    return d;
}

// One model runs through all the steps, so their order matters: setData replaces the content,
// while each flag set in the last block stays on for the checks after it.
TEST(WebWidgetModel, PagesFooterAndInput) {
    WebWidgetModel model;
    auto three = data(u"https://a.example/1"_s);
    three.pages = std::vector<tarvik::model::WebWidgetPage>{
        {u"https://a.example/1"_s, {}}, {u"https://a.example/2"_s, {}}, {u"https://a.example/3"_s, {}}};
    struct Case {
        // Initial pages count from zero: 2 is the third page, 9 is past the end and falls back to
        // the last one, and no value means the first, even though the case before it ended on page
        // 3.
        std::optional<qint64> initialPage;
        QString footer;
    } cases[] = {{2, u"Page 3 of 3"_s}, {9, u"Page 3 of 3"_s}, {std::nullopt, u"Page 1 of 3"_s}};
    for (const auto& c : cases) {
        three.initialPage = c.initialPage;
        model.setData(three);
        model.applyInitialPage();
        EXPECT_EQ(model.footerText(), c.footer);
        EXPECT_TRUE(model.showsFooter());
    }
    auto one = data(u"https://a.example/1"_s);
    model.setData(one);
    EXPECT_FALSE(model.showsFooter());
    // An empty subtitle counts as none, so the single page still gets no footer.
    one.subtitle = u""_s;
    model.setData(one);
    EXPECT_FALSE(model.showsFooter());
    one.subtitle = u"Sub"_s;
    model.setData(one);
    // One page with a subtitle has a footer at medium size, and the same content loses it at
    // small.
    model.setSize(static_cast<int>(tarvik::model::WidgetSize::medium));
    EXPECT_TRUE(model.showsFooter());
    EXPECT_EQ(model.footerText(), u"Sub"_s);
    model.setSize(static_cast<int>(tarvik::model::WidgetSize::small));
    EXPECT_FALSE(model.showsFooter());

    // Having an expand action is not enough by itself. Selection lets the pages take input but
    // leaves the button hidden, interactive brings the button out, and full content hides it
    // again.
    model.setHasExpand(true);
    EXPECT_FALSE(model.pagesInteractive());
    EXPECT_FALSE(model.showsExpandButton());
    model.setSelectionEnabled(true);
    EXPECT_TRUE(model.pagesInteractive());
    EXPECT_FALSE(model.showsExpandButton());
    model.setInteractive(true);
    EXPECT_TRUE(model.showsExpandButton());
    model.setFullContent(true);
    EXPECT_FALSE(model.showsExpandButton());
}

TEST(WebWidgetModel, ResolvesPageAddresses) {
    // Folds the result map into one string, so a single comparison covers validity, the final
    // address and whether the page hosts the chrome.
    auto url = [](const QString& text, const QString& asset, bool chrome) {
        const auto r = WebWidgetModel::resolvePage(text, asset, chrome);
        return r.value(u"valid"_s).toBool() ? r.value(u"url"_s).toUrl().toString() +
                                                  (r.value(u"hostsChrome"_s).toBool() ? u" +chrome"_s : u""_s)
                                            : u"invalid"_s;
    };
    // Blanks around the address are trimmed, the missing scheme becomes https, and this render
    // path gains cell=tile.
    EXPECT_EQ(url(u"  s.example/api/widgets/w1/render "_s, u"a1"_s, false),
              u"https://s.example/api/widgets/w1/render?cell=tile"_s);
    // chrome=host joins the existing query with an ampersand. The next case has no asset id, so
    // asking for chrome leaves its address as it was.
    EXPECT_EQ(url(u"https://s.example/view/a?x=1"_s, u"a1"_s, true),
              u"https://s.example/view/a?x=1&chrome=host +chrome"_s);
    EXPECT_EQ(url(u"https://s.example/view/a"_s, u""_s, true), u"https://s.example/view/a"_s);
    EXPECT_EQ(url(u"   "_s, u"a1"_s, false), u"invalid"_s);
    EXPECT_EQ(url(u"javascript:alert(1)"_s, u"a1"_s, false), u"invalid"_s); // http(s) only
    EXPECT_EQ(url(u"file:///etc/passwd"_s, u"a1"_s, false), u"invalid"_s);
}

// The body holds bare JSON members without the outer braces, and the caller does its own quoting.
QString webPayloadJSON(const QString& body) {
    return u"{\"type\": \"web\", "_s + body + u'}';
}

TEST(WebWidgetView, ShowsThePageThenDropsTheCoverAndExpands) {
    (void)tarvik::testing::web::sharedProfile(); // the engine is set up
    tarvik::kit::testing::KitFixture kit;
    FakeServer server;
    ASSERT_TRUE(server.start());
    server.respond("GET", u"/view/a1"_s, Response::html(200, "<body style='background:#c33'>page</body>"));
    QmlHarness qml(QSize(360, 260));
    const WidgetPayload payload =
        WidgetPayload::fromJson(webPayloadJSON(u"\"url\": \""_s + server.url(u"/view/a1"_s).toString() +
                                               u"\", \"subtitle\": \"From the server\""_s)
                                    .toUtf8());
    // The QML root counts the calls of its expand function, which lets the test see the effect of
    // the click at the end.
    auto* root = qml.create(
        u"import QtQuick\nimport Tarvik.Widgets\n"
        "WebWidgetView { property int expands: 0; expand: function () { expands++ } }"_s,
        {{u"payload"_s, QVariant::fromValue(payload)}, {u"assetId"_s, u"a1"_s}, {u"interactive"_s, true}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto* cover = root->findChild<QQuickItem*>(u"webLoadingOverlay"_s);
    ASSERT_TRUE(cover);
    EXPECT_TRUE(cover->isVisible()); // before the first navigation
    ASSERT_TRUE(server.waitForRequest("GET", u"/view/a1"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cover->isVisible(); }, 20000));
    auto* footer = root->findChild<QQuickItem*>(u"webFooter"_s);
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->property("text").toString(), u"From the server"_s);
    auto* expand = root->findChild<QQuickItem*>(u"webExpandButton"_s);
    ASSERT_TRUE(expand && expand->isVisible());
    qml.render();
    // The click goes to the middle of the button, mapped from its own coordinates to the scene and
    // rounded to whole pixels.
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {},
                      expand->mapToScene(QPointF(expand->width() / 2, expand->height() / 2)).toPoint());
    EXPECT_EQ(root->property("expands").toInt(), 1);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
