// Which profile and which page process a web cell's page gets: the engine's flags keep the person's
// own and add one page process per site and a process limit; the web widgets of one server shown at
// once share the widget profile and one page process, while a browser cell of the same server
// browses in its own profile and process.
#include "../../kit/KitFixture.h"
#include "WebTestSupport.h"
#include "support/FakeServer.h"
#include "support/qml/QmlHarness.h"
#include "widgets/common/WidgetPayload.h"
#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/WidgetProfile.h"
#include "widgets/web/browser/BrowserCellRegistry.h"
#include "widgets/web/browser/BrowserProfile.h"
#include "widgets/web/browser/BrowserProfileSync.h"

#include <QQuickItem>
#include <QQuickWebEngineProfile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::FakeServer;
using tarvik::testing::QmlHarness;
using tarvik::testing::Response;
using tarvik::widgets::WidgetPayload;
using tarvik::widgets::web::BrowserCellRegistry;
using tarvik::widgets::web::BrowserProfileSync;

namespace {

TEST(WebEngineFlags, AddOneProcessPerSiteAndAProcessLimitToThePersonsFlags) {
    const QByteArray ours = "--process-per-site --renderer-process-limit=1";
    const struct {
        QByteArray person;
        QByteArray engine;
    } cases[] = {
        {"", ours},
        {"  ", ours},
        {"--disable-gpu --lang=\"de DE\"", "--disable-gpu --lang=\"de DE\" " + ours},
        // Already there (a program started by this one inherits its flags): not twice.
        {ours, ours},
        // The person's own limit stands.
        {"--renderer-process-limit=4", "--renderer-process-limit=4 --process-per-site"},
        // The person chose how pages take processes: that choice stands alone.
        {"--process-per-tab", "--process-per-tab"},
        {"--no-sandbox\t--single-process", "--no-sandbox\t--single-process"},
        // A flag that only begins like one of those is no such choice.
        {"--process-per-tab-foo", "--process-per-tab-foo " + ours},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarvik::widgets::web::engineFlags(c.person), c.engine) << c.person.constData();
}

const char* kCells = R"(import QtQuick
import Tarvik.Widgets
Row {
    property var pages
    property var browser
    Repeater {
        model: pages
        WebWidgetView { width: 120; height: 120; payload: modelData; assetId: "process-w" + index }
    }
    WebWidgetView { width: 120; height: 120; payload: parent.browser; assetId: "process-browser" }
})";

QVariant payload(const QString& url, bool browser = false) {
    return QVariant::fromValue(WidgetPayload::fromJson(
        (u"{\"type\":\"web\",\"url\":\""_s + url + (browser ? u"\",\"browser\":true}"_s : u"\"}"_s))
            .toUtf8()));
}

// The web views drawn under `item` (the widget pages; a browser cell's view is lent to its cell).
// A view's own children are the engine's render items, which are left alone.
void collectWebViews(QQuickItem* item, QList<QQuickItem*>& views) {
    if (QByteArray(item->metaObject()->className()).startsWith("QQuickWebEngineView")) {
        if (!BrowserCellRegistry::shared().isWebView(item))
            views.append(item);
        return;
    }
    for (QQuickItem* child : item->childItems())
        collectWebViews(child, views);
}

QList<QQuickItem*> webViews(QQuickItem* root) {
    QList<QQuickItem*> views;
    collectWebViews(root, views);
    return views;
}

bool loaded(const QQuickItem* view, const QString& title) {
    return view && view->property("title").toString() == title && !view->property("loading").toBool() &&
           view->property("renderProcessPid").toLongLong() > 0;
}

TEST(WebWidgetView, WidgetPagesShareAProfileAndAProcessWhileABrowserCellKeepsItsOwn) {
    (void)tarvik::testing::web::sharedProfile(); // the engine is set up
    QTemporaryDir storage;
    ASSERT_TRUE(storage.isValid());
    // The cell's own profile as the program makes it, kept in a folder of the test's.
    BrowserCellRegistry::Environment env;
    env.makeProfile = [folder = storage.path()](const QString& asset, const std::optional<QString>& agent,
                                                QObject* parent) {
        QQuickWebEngineProfile* profile = tarvik::widgets::web::makeBrowserProfile(asset, agent, parent);
        profile->setPersistentStoragePath(folder + u"/storage"_s);
        profile->setCachePath(folder + u"/cache"_s);
        return profile;
    };
    BrowserCellRegistry::shared().setEnvironment(env);
    tarvik::kit::testing::KitFixture kit;
    FakeServer server;
    ASSERT_TRUE(server.start());
    // Six tiles of the server's pages shown at once, and a browser cell of the same server.
    constexpr int count = 6;
    QVariantList pages;
    for (int i = 0; i < count; ++i) {
        const QString path = u"/view/process-w%1"_s.arg(i);
        server.respond("GET", path,
                       Response::html(200, "<!doctype html><title>" + path.toUtf8() + "</title>"));
        pages << payload(server.url(path).toString());
    }
    server.respond("GET", u"/start"_s, Response::html(200, "<!doctype html><title>/start</title>"));
    QmlHarness qml(QSize(900, 140));
    auto* root =
        qml.create(QString::fromUtf8(kCells),
                   {{u"pages"_s, pages}, {u"browser"_s, payload(server.url(u"/start"_s).toString(), true)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();

    const QList<QQuickItem*> widgets = webViews(root);
    ASSERT_EQ(widgets.size(), count);
    QQuickItem* browser = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            browser = BrowserCellRegistry::shared().webViewOf(u"process-browser"_s);
            for (QQuickItem* view : widgets) {
                if (!loaded(view, view->property("url").toUrl().path()))
                    return false;
            }
            return loaded(browser, u"/start"_s);
        },
        30000));

    auto* widgetProfile = tarvik::widgets::web::widgetProfile();
    const qint64 widgetProcess = widgets[0]->property("renderProcessPid").toLongLong();
    for (QQuickItem* view : widgets) {
        EXPECT_EQ(view->property("profile").value<QObject*>(), widgetProfile);
        EXPECT_EQ(view->property("renderProcessPid").toLongLong(), widgetProcess)
            << view->property("url").toString().toStdString();
    }

    auto* own = qobject_cast<QQuickWebEngineProfile*>(browser->property("profile").value<QObject*>());
    ASSERT_TRUE(own);
    EXPECT_NE(own, widgetProfile);
    EXPECT_EQ(
        own->storageName(),
        BrowserProfileSync::profileIdentifier(u"process-browser"_s).toString(QUuid::WithoutBraces).toUpper());
    EXPECT_FALSE(own->isOffTheRecord());
    EXPECT_NE(browser->property("renderProcessPid").toLongLong(), widgetProcess);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    BrowserCellRegistry::shared().setEnvironment({});
}

} // namespace
