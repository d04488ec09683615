// The browser cell in a window: a browser payload drawn as a small browser, typing an address,
// back and forward, a new-window link kept in the cell, the empty-page note, and one page lent
// between a tile and a sheet without reloading.
#include "../../kit/KitFixture.h"
#include "WebTestSupport.h"
#include "support/FakeServer.h"
#include "support/SanitizerBuild.h"
#include "support/qml/QmlHarness.h"
#include "widgets/common/WidgetPayload.h"
#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/WidgetProfile.h"
#include "widgets/web/bridge/PageBridge.h"
#include "widgets/web/browser/BrowserCellRegistry.h"
#include "widgets/web/browser/BrowserCoordinator.h"
#include "widgets/web/browser/BrowserHostView.h"

#include <QQuickItem>
#include <QQuickWebEngineProfile>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::FakeServer;
using tarvik::testing::QmlHarness;
using tarvik::testing::Response;
using tarvik::widgets::WidgetPayload;
using tarvik::widgets::web::BrowserCellRegistry;
using tarvik::widgets::web::BrowserCoordinator;
using tarvik::widgets::web::BrowserHostView;

namespace {

// Every browser cell of the program browses with the one widget profile (the engine starts once).
void shareOneProfile() {
    (void)tarvik::testing::web::sharedProfile();
    // The registry calls this factory when it needs a profile for a cell. The lambda ignores its
    // three arguments, so cells with different asset ids still end up on the same profile and
    // share its storage.
    BrowserCellRegistry::Environment env;
    env.makeProfile = [](const QString&, const std::optional<QString>&, QObject*) {
        return tarvik::widgets::web::widgetProfile();
    };
    // The registry is one object for the whole process, so this setting outlives the test that
    // made it. Tests that create views therefore set it first and do not depend on the order in
    // which they run.
    BrowserCellRegistry::shared().setEnvironment(env);
}

// The title is also what showsTitle() waits for, so pages served in one test need different titles
// to be told apart. Both title and `extra` go into the HTML unescaped.
QByteArray page(const char* title, const QByteArray& extra = {}) {
    return "<!doctype html><title>" + QByteArray(title) + "</title><body><h1>" + QByteArray(title) + "</h1>" +
           extra + "</body>";
}

// The address is pasted into the JSON without escaping. A caller can therefore pass a JSON escape,
// such as a backslash followed by t, which the JSON parser turns into a tab; a plain quote in
// `url` would end the string early.
QVariant browserPayload(const QString& url) {
    return QVariant::fromValue(WidgetPayload::fromJson(
        (u"{\"type\":\"web\",\"browser\":true,\"url\":\""_s + url + u"\"}"_s).toUtf8()));
}

// Searches the whole object tree below `under`, not just its direct children. A null parent gives
// null, so a failed lookup can be passed on, but callers must still check the result or know that
// the item exists.
QQuickItem* child(QQuickItem* under, const QString& name) {
    return under ? under->findChild<QQuickItem*>(name) : nullptr;
}

// Presses the centre of the item through the window, so the event takes the normal route and lands
// on whatever lies on top there. A null item is a fatal failure that leaves only this helper; the
// calling test goes on.
void click(QmlHarness& qml, QQuickItem* item) {
    ASSERT_TRUE(item);
    qml.render();
    // Mouse positions are in window coordinates, hence the mapping from the item's own: an item of
    // 360 by 260 is pressed at its local point (180, 130), wherever the row has placed it.
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// Keys go to the window and from there to the item with focus, so the caller must have focused the
// field before. Characters outside Latin-1 become a null character in toLatin1(), which limits
// this helper to plain text such as addresses.
void typeText(QmlHarness& qml, const QString& text) {
    for (QChar c : text)
        QTest::keyClick(&qml.window(), c.toLatin1());
}

// The asset's page has loaded the document titled `title`.
bool showsTitle(const QString& asset, const QString& title) {
    return QTest::qWaitFor(
        [&] {
            // The view is looked up again on each poll because it may not exist yet when the wait
            // begins. The title alone is not enough: it can be set while the document is still
            // loading.
            QQuickItem* view = BrowserCellRegistry::shared().webViewOf(asset);
            return view && view->property("title").toString() == title && !view->property("loading").toBool();
        },
        20000);
}

// An empty address means either that there is no view or that the view has loaded nothing. A test
// that wants to tell the two apart has to wait for the view first, as the empty-page test does.
QUrl viewURL(const QString& asset) {
    QQuickItem* view = BrowserCellRegistry::shared().webViewOf(asset);
    return view ? view->property("url").toUrl() : QUrl();
}

// The tile exists from the start, while the Loader creates the sheet when `sheet` turns true and
// destroys it when it turns false. Both carry the same asset id, so they compete for one page. Two
// views of 360 fit side by side in the window of 740.
const char* kBoard = R"(import QtQuick
import Tarvik.Widgets
Item {
    id: board
    property var payload
    property bool sheet: false
    property string asset
    Row {
        WebWidgetView {
            objectName: "tile"
            width: 360; height: 260
            payload: board.payload
            assetId: board.asset
            interactive: true
        }
        Loader {
            active: board.sheet
            sourceComponent: WebWidgetView {
                objectName: "sheet"
                width: 360; height: 260
                payload: board.payload
                assetId: board.asset
                fullContent: true
            }
        }
    }
})";

// The steps build on each other: the history grows from One to Two, moves back and forward, then
// gains Three, and the last step goes back from Three to Two. Moving or removing one step changes
// what later ones find.
TEST(BrowserCell, BrowsesWithTheAddressFieldBackAndForward) {
    shareOneProfile();
    tarvik::kit::testing::KitFixture kit;
    FakeServer server;
    ASSERT_TRUE(server.start());
    server.respond("GET", u"/b/one"_s, Response::html(200, page("One")));
    server.respond("GET", u"/b/two"_s, Response::html(200, page("Two")));
    server.respond("GET", u"/b/three"_s, Response::html(200, page("Three")));
    const QUrl one = server.url(u"/b/one"_s);
    const QUrl two = server.url(u"/b/two"_s);
    const QUrl three = server.url(u"/b/three"_s);

    QmlHarness qml(QSize(740, 280));
    // The start address has a space in front and an escaped tab behind, so this also covers
    // trimming: the field must later show exactly the bare address.
    auto* root = qml.create(
        QString::fromUtf8(kBoard),
        {{u"payload"_s, browserPayload(u" "_s + one.toString() + u"\\t"_s)}, {u"asset"_s, u"walk"_s}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    QQuickItem* tile = root->findChild<QQuickItem*>(u"tile"_s);
    ASSERT_TRUE(tile);
    ASSERT_TRUE(showsTitle(u"walk"_s, u"One"_s));
    auto* field = child(tile, u"browserAddress"_s);
    ASSERT_TRUE(field);
    // The field is filled from the page's state and may lag behind the finished load, so its text
    // is waited for instead of being compared at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->property("text").toString() == one.toString(); }, 5000));
    EXPECT_FALSE(child(tile, u"browserPlaceholder"_s)->isVisible());
    EXPECT_FALSE(child(tile, u"browserBack"_s)->isEnabled());

    // Typing an address and Return loads it; the field then follows the page.
    click(qml, field);
    ASSERT_TRUE(field->hasActiveFocus());
    // Selecting all first makes the typed address replace the old one; otherwise the new
    // characters would be inserted into the existing text.
    QTest::keyClick(&qml.window(), Qt::Key_A, Qt::ControlModifier);
    typeText(qml, two.toString());
    QTest::keyClick(&qml.window(), Qt::Key_Return);
    ASSERT_TRUE(showsTitle(u"walk"_s, u"Two"_s));
    // An accepted address gives up the focus. That matters for the lines below, because the field
    // follows the page only while it is not being edited.
    EXPECT_FALSE(field->hasActiveFocus());
    ASSERT_TRUE(QTest::qWaitFor([&] { return child(tile, u"browserBack"_s)->isEnabled(); }, 5000))
        << BrowserCellRegistry::shared().webViewOf(u"walk"_s)->property("canGoBack").toBool();
    EXPECT_EQ(field->property("text").toString(), two.toString());

    // Text that is no web address does nothing and keeps the field's text and focus.
    click(qml, field);
    QTest::keyClick(&qml.window(), Qt::Key_A, Qt::ControlModifier);
    typeText(qml, u"file:///etc/passwd"_s);
    QTest::keyClick(&qml.window(), Qt::Key_Return);
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_EQ(field->property("text").toString(), u"file:///etc/passwd"_s);
    // The view still shows the second page: the refused text started no navigation and did not
    // clear the page.
    EXPECT_EQ(viewURL(u"walk"_s), two);

    // Pressing the history buttons does not take the focus from the field, so the refused text
    // survives both moves even though the page underneath changes.
    click(qml, child(tile, u"browserBack"_s));
    ASSERT_TRUE(showsTitle(u"walk"_s, u"One"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return child(tile, u"browserForward"_s)->isEnabled(); }, 5000));
    EXPECT_EQ(field->property("text").toString(), u"file:///etc/passwd"_s); // still focused: kept
    click(qml, child(tile, u"browserForward"_s));
    ASSERT_TRUE(showsTitle(u"walk"_s, u"Two"_s));
    EXPECT_EQ(field->property("text").toString(), u"file:///etc/passwd"_s);

    // A page that asks for a new window gets the page in this cell; the field, no longer focused,
    // follows it.
    QQuickItem* view = BrowserCellRegistry::shared().webViewOf(u"walk"_s);
    // This click must come before window.open(): it moves the focus into the page. With the focus
    // still in the field, the old text would be kept and the wait for the third address would time
    // out.
    click(qml, view);
    EXPECT_FALSE(field->hasActiveFocus());
    tarvik::widgets::web::PageBridge::evaluate(view, u"window.open('/b/three', '_blank')"_s);
    ASSERT_TRUE(showsTitle(u"walk"_s, u"Three"_s));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return field->property("text").toString() == three.toString(); }, 5000));

    // The same asset in a sheet takes the page; closing the sheet gives it back, never reloaded.
    const int loads = server.requestsTo("GET", u"/b/three"_s).size();
    // From here on, one and the same view item is moved between hosts. The `view` pointer
    // therefore stays valid, and its parent item tells who is showing the page.
    root->setProperty("sheet", true);
    QQuickItem* sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = root->findChild<QQuickItem*>(u"sheet"_s)); }, 5000));
    auto* sheetHost = qobject_cast<BrowserHostView*>(child(sheet, u"browserHost"_s));
    auto* tileHost = qobject_cast<BrowserHostView*>(child(tile, u"browserHost"_s));
    ASSERT_TRUE(sheetHost && tileHost);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->parentItem() == sheetHost; }, 5000));
    // The list is in the order of claiming, with the latest host last, and that last one shows the
    // page. The tile stays listed while it waits to get the page back.
    EXPECT_EQ(BrowserCellRegistry::shared().hosts(u"walk"_s),
              (std::vector<BrowserHostView*>{tileHost, sheetHost}));
    EXPECT_EQ(view->size(), sheetHost->size());
    // The sheet has an address field of its own. It must show where the page is now, not the start
    // address in the payload, which is still that of the first page.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return child(sheet, u"browserAddress"_s)->property("text").toString() == three.toString(); },
        5000));
    root->setProperty("sheet", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->parentItem() == tileHost; }, 5000));
    // A reload would reach the server a little later, so the request count is compared after a
    // pause. Checked at once, it could pass before an unwanted request had arrived.
    QTest::qWait(200);
    EXPECT_EQ(server.requestsTo("GET", u"/b/three"_s).size(), loads);
    EXPECT_EQ(viewURL(u"walk"_s), three);
    click(qml, child(tile, u"browserBack"_s)); // the history came along
    ASSERT_TRUE(showsTitle(u"walk"_s, u"Two"_s));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST(BrowserCell, EmptyPageNoteAndNoLoadForOtherSchemes) {
    shareOneProfile();
    tarvik::kit::testing::KitFixture kit;
    QmlHarness qml(QSize(740, 280));
    for (const QString& url : {u" about:blank "_s, u"file:///etc/passwd"_s}) {
        // The registry keeps a page by asset id even when no host shows it, so each round uses its
        // own id; with a shared one, the second round would be given the view of the first.
        const QString asset = url.contains(u"file"_s) ? u"file-start"_s : u"blank-start"_s;
        auto* root =
            qml.create(QString::fromUtf8(kBoard), {{u"payload"_s, browserPayload(url)}, {u"asset"_s, asset}});
        ASSERT_TRUE(root) << qml.errors().toStdString();
        QQuickItem* tile = root->findChild<QQuickItem*>(u"tile"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return BrowserCellRegistry::shared().webViewOf(asset); }, 5000));
        // The expected outcome is that nothing happens, which cannot be waited for. The pause
        // gives a wrongly started load time to show up in the address.
        QTest::qWait(300);
        EXPECT_TRUE(viewURL(asset).isEmpty()) << url.toStdString();
        EXPECT_TRUE(child(tile, u"browserPlaceholder"_s)->isVisible());
        EXPECT_FALSE(child(tile, u"browserReload"_s)->isEnabled());
        EXPECT_EQ(child(tile, u"browserAddress"_s)->property("text").toString(), QString());
        qml.destroyRoot();
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST(BrowserCell, HostsAreListedOnceAndFreedOnesPruned) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    shareOneProfile();
    QmlHarness qml(QSize(200, 200));
    auto* root = qml.create(u"import QtQuick\nItem {}"_s);
    ASSERT_TRUE(root);
    BrowserCellRegistry& registry = BrowserCellRegistry::shared();
    QQuickItem* view = registry.webView(u"hosts"_s, std::nullopt, std::nullopt, &qml.engine());
    ASSERT_TRUE(view);
    // A second request for the same asset returns the existing view, although the other arguments
    // differ.
    EXPECT_EQ(registry.webView(u"hosts"_s, u"https://other.example/"_s, u"agent"_s, &qml.engine()), view);
    auto* a = new BrowserHostView(root);
    a->setAssetId(u"hosts"_s);
    auto* b = new BrowserHostView(root);
    b->setAssetId(u"hosts"_s);
    EXPECT_EQ(view->parentItem(), b);
    // Setting the asset ids left the list as a, b with b showing the page. Claiming moves a to the
    // end, and claiming again must not list it twice, so the result is b, a.
    registry.claim(a);
    registry.claim(a);
    EXPECT_EQ(registry.hosts(u"hosts"_s), (std::vector<BrowserHostView*>{b, a}));
    EXPECT_EQ(view->parentItem(), a);
    delete a; // the page goes back to the host still in the window
    EXPECT_EQ(view->parentItem(), b);
    EXPECT_EQ(registry.hosts(u"hosts"_s), (std::vector<BrowserHostView*>{b}));
    // This clears only the visual parent. The QObject parent is still `root`, so b stays alive and
    // can be put back into the window below, where it takes the page again.
    b->setParentItem(nullptr); // leaves the window: nobody shows the page, the registry keeps it
    EXPECT_EQ(view->parentItem(), nullptr);
    EXPECT_EQ(registry.webViewOf(u"hosts"_s), view);
    b->setParentItem(root);
    EXPECT_EQ(view->parentItem(), b);
    delete b;
}

TEST(BrowserCell, NavigationTypes) {
    EXPECT_EQ(BrowserCoordinator::navigationTypeText(QWebEngineNavigationRequest::LinkClickedNavigation),
              u"link"_s);
    EXPECT_EQ(BrowserCoordinator::navigationTypeText(QWebEngineNavigationRequest::FormSubmittedNavigation),
              u"form"_s);
    EXPECT_EQ(BrowserCoordinator::navigationTypeText(QWebEngineNavigationRequest::BackForwardNavigation),
              u"back-forward"_s);
    EXPECT_EQ(BrowserCoordinator::navigationTypeText(QWebEngineNavigationRequest::ReloadNavigation),
              u"reload"_s);
    EXPECT_EQ(BrowserCoordinator::navigationTypeText(QWebEngineNavigationRequest::TypedNavigation),
              u"script-or-load"_s);
    // The function takes a number, so it must cope with one that is no known navigation type: 99
    // matches none of the cases and gets the fallback text.
    EXPECT_EQ(BrowserCoordinator::navigationTypeText(99), u"unknown"_s);
}

} // namespace
