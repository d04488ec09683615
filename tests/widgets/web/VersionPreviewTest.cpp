// A stored version's page in the history's preview, in a real browser engine: it shares no cookie
// with the program's pages either way and has no bridge to the program, whether it loads as text or
// (too large for a data address) from the profile's held page; its relative addresses reach the
// server; only a link the user clicks leaves it, through the system's opener.
#include "../../kit/KitFixture.h"
#include "WebTestSupport.h"
#include "support/FakeServer.h"
#include "support/qml/QmlHarness.h"
#include "widgets/common/Pasteboard.h"
#include "widgets/web/held/HeldPages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>
#include <QWebEnginePage>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::FakeServer;
using tarvik::testing::QmlHarness;
using tarvik::testing::Response;
using tarvik::widgets::web::fitsDataAddress;
using tarvik::widgets::web::withBase;

namespace {

constexpr qsizetype kMaxAddress = 2 * 1024 * 1024;
constexpr qsizetype kDataPrefix = sizeof("data:text/html;charset=UTF-8,") - 1;

TEST(HeldPages, BaseGoesFirstAfterADoctype) {
    const QUrl server(u"https://s.example/a?x=1&y=\"2\""_s);
    const QByteArray tag = "<base href=\"https://s.example/a?x=1&amp;y=%222%22\">";
    struct Case {
        QString html;
        QByteArray expected;
    } cases[] = {
        {u"<p>hi</p>"_s, tag + "<p>hi</p>"},
        {u"<!DOCTYPE html><p>hi</p>"_s, "<!DOCTYPE html>" + tag + "<p>hi</p>"},
        {u"\n  <!doctype html>\n<p>"_s, "\n  <!doctype html>" + tag + "\n<p>"},
        {u"\uFEFF<!doctype html>x"_s, "\xEF\xBB\xBF<!doctype html>" + tag + "x"},
        {u"<!doctype html"_s, tag + "<!doctype html"}, // no end: first
        {u""_s, tag},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withBase(c.html, server), c.expected) << c.html.toStdString();
    EXPECT_EQ(withBase(u"<p>é</p>"_s, QUrl()), QByteArray("<p>\xC3\xA9</p>"));
    EXPECT_EQ(withBase(u"<p>"_s, QUrl(u"relative/path"_s)), QByteArray("<p>"));
}

TEST(HeldPages, DataAddressLimitCountsPercentEncoding) {
    const qsizetype room = kMaxAddress - kDataPrefix;
    struct Case {
        QString html;
        bool fits;
    } cases[] = {
        {QString(room, u'x'), true},          {QString(room + 1, u'x'), false},
        {QString(room / 3, u' '), true},                                       // "%20" each
        {QString(room / 3 + 1, u' '), false}, {QString(room / 9, u'é'), true}, // two bytes, six characters
        {QString(room / 6 + 1, u'é'), false}, {u""_s, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitsDataAddress(c.html), c.fits) << c.html.size() << " of " << c.html.left(1).toStdString();
}

// A page that reports what it sees in its title and asks the server for "/probe" by a relative
// address; `padding` spaces make it as large as a case needs.
QString probePage(qsizetype padding) {
    return u"<!doctype html><html><body><img src='/probe'><script>\n"
           "var seen = ''; try { seen = document.cookie; } catch (e) { seen = 'denied'; }\n"
           "try { document.cookie = 'preview=1; path=/'; } catch (e) {}\n"
           "document.title = JSON.stringify({cookie: seen, webkit: typeof window.webkit,\n"
           "  qt: typeof qt, base: document.baseURI});\n"
           "</script><!--"_s +
           QString(padding, u' ') + u"--></body></html>"_s;
}

struct PreviewFixture {
    tarvik::kit::testing::KitFixture kit;
    FakeServer server;
    QmlHarness qml{QSize(480, 320)};
    std::vector<QUrl> opened;

    PreviewFixture() {
        (void)tarvik::testing::web::sharedProfile(); // the engine is set up
        EXPECT_TRUE(server.start());
        server.respond("GET", u"/login"_s,
                       Response::html(200, "<p>in</p>").withHeader("Set-Cookie", "app=1; Path=/"));
        server.respond("GET", u"/probe"_s, Response::empty(204));
        server.respond("GET", u"/read"_s, Response::html(200, "<p>read</p>"));
        tarvik::widgets::Pasteboard::setOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~PreviewFixture() { tarvik::widgets::Pasteboard::setOpener(nullptr); }

    QQuickItem* preview(const QString& html) {
        return qml.create(u"import Tarvik.Cells\nHTMLPreview {}"_s,
                          {{u"baseUrl"_s, server.baseUrl().toString()}, {u"html"_s, html}});
    }
};

TEST(VersionPreview, SharesNoCookieAndHasNoBridgeInlineOrHeld) {
    struct Case {
        const char* name;
        qsizetype padding;
        const char* loadedAs;
    } cases[] = {
        {"small page", 100, "inline"},
        // 800 000 spaces are 2.4 MB as a data address, though fewer than 2 M characters.
        {"large page", 800'000, "held"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewFixture f;
        // The program's own profile holds a cookie of the server.
        QWebEnginePage app(&tarvik::testing::web::sharedProfile());
        ASSERT_TRUE(tarvik::testing::web::loadAndWait(app, f.server.url(u"/login"_s)));

        auto* view = f.preview(probePage(c.padding));
        ASSERT_TRUE(view) << f.qml.errors().toStdString();
        EXPECT_EQ(view->property("loadedAs").toString(), QString::fromLatin1(c.loadedAs));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return view->property("title").toString().startsWith(u'{'); }, 30000));
        const QJsonObject seen =
            QJsonDocument::fromJson(view->property("title").toString().toUtf8()).object();
        EXPECT_FALSE(seen.value(u"cookie"_s).toString().contains(u"app=1"_s));
        EXPECT_EQ(seen.value(u"webkit"_s).toString(), u"undefined"_s);
        EXPECT_EQ(seen.value(u"qt"_s).toString(), u"undefined"_s);
        EXPECT_EQ(QUrl(seen.value(u"base"_s).toString()), f.server.baseUrl().resolved(QUrl(u"/"_s)));

        // Its request to the server carries neither the program's cookie nor a token.
        const auto probe = f.server.waitForRequest("GET", u"/probe"_s);
        ASSERT_TRUE(probe);
        EXPECT_FALSE(probe->header("Cookie").value_or(QByteArray()).contains("app=1"));
        EXPECT_FALSE(probe->hasHeader("Authorization"));

        // And the program's pages do not get the cookie the preview set.
        ASSERT_TRUE(tarvik::testing::web::loadAndWait(app, f.server.url(u"/read"_s)));
        const auto read = f.server.waitForRequest("GET", u"/read"_s);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->header("Cookie").value_or(QByteArray()), QByteArray("app=1"));
        EXPECT_TRUE(f.qml.warnings().isEmpty()) << f.qml.warnings().join(u'\n').toStdString();
    }
}

// The engine itself takes a page whose data address is exactly at the limit; one character more
// is held and shown just the same.
TEST(VersionPreview, ShowsPagesOnBothSidesOfTheAddressLimit) {
    const QString head = u"<script>document.title = 'shown'</script><!--"_s;
    const QString tail = u"-->"_s;
    const qsizetype room =
        kMaxAddress - kDataPrefix - QString::fromLatin1(QUrl::toPercentEncoding(head + tail)).size();
    for (const qsizetype extra : {0, 1}) {
        SCOPED_TRACE(extra);
        PreviewFixture f;
        auto* view = f.preview(head + QString(room + extra, u'x') + tail);
        ASSERT_TRUE(view) << f.qml.errors().toStdString();
        EXPECT_EQ(view->property("loadedAs").toString(), extra ? u"held"_s : u"inline"_s);
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->property("title").toString() == u"shown"_s; }, 30000));
        EXPECT_TRUE(f.qml.warnings().isEmpty()) << f.qml.warnings().join(u'\n').toStdString();
    }
}

// Scripts that click a link or move the page get nowhere; the user's click on a web link goes to
// the opener and the preview stays on its page.
TEST(VersionPreview, OnlyTheUsersClickOnAWebLinkLeavesThroughTheOpener) {
    for (const qsizetype padding : {qsizetype(0), qsizetype(800'000)}) {
        SCOPED_TRACE(padding);
        PreviewFixture f;
        auto* view =
            f.preview(u"<!doctype html><body style='margin:0'>"
                      "<a id='user' href='/docs?x=1' style='position:fixed;inset:0;display:block'>docs</a>"
                      "<a id='scripted' href='/scripted'>s</a>"
                      "<a id='mail' href='mailto:a@b.example'>m</a>"
                      "<script>\n"
                      "document.getElementById('scripted').click();\n"
                      "window.open('/popup');\n"
                      "setTimeout(function () { location.href = '/moved'; }, 0);\n"
                      "setTimeout(function () { document.title = 'ready'; }, 50);\n"
                      "</script><!--"_s +
                      QString(padding, u' ') + u"--></body>"_s);
        ASSERT_TRUE(view) << f.qml.errors().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->property("title").toString() == u"ready"_s; }, 30000));
        const QUrl page = view->property("url").toUrl();
        f.qml.render();
        QTest::mouseClick(&f.qml.window(), Qt::LeftButton, {}, QPoint(240, 160));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.opened.empty(); }, 20000));
        EXPECT_EQ(f.opened, std::vector<QUrl>{f.server.baseUrl().resolved(QUrl(u"/docs?x=1"_s))});
        EXPECT_EQ(view->property("url").toUrl(), page);
        EXPECT_EQ(view->property("title").toString(), u"ready"_s);
        for (const char* path : {"/docs", "/scripted", "/popup", "/moved"})
            EXPECT_TRUE(f.server.requestsTo("GET", QString::fromLatin1(path)).isEmpty()) << path;
        EXPECT_TRUE(f.qml.warnings().isEmpty()) << f.qml.warnings().join(u'\n').toStdString();
    }
}

} // namespace
