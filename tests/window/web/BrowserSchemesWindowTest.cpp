// Addresses that leave the program from a browser cell of the real window: a person's click on a
// mail link reaches the desktop's mail handler; a link, or a page's script, to any other scheme
// reaches nothing.

#include "AppWindowDriver.h"
#include "WebWindow.h"
#include "device/common/TaskProbe.h"
#include "support/SanitizerBuild.h"
#include "widgets/web/browser/BrowserCellRegistry.h"
#include "widgets/web/widget/ViewScript.h"

#include "model/core/Clock.h"

#include <QDesktopServices>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::engineReady;
using tarvik::testing::pageTitle;

namespace {

// What the desktop was asked to open, by scheme.
class DesktopHandlers : public QObject {
    Q_OBJECT
  public:
    DesktopHandlers() {
        for (const char* scheme : {"mailto", "x-tarvik-test"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~DesktopHandlers() override {
        for (const char* scheme : {"mailto", "x-tarvik-test"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

  public Q_SLOTS:
    void open(const QUrl& url) { opened.push_back(url); }
};

} // namespace

TEST(AppWindowBrowserSchemes, OnlyAPersonsClickOnAMailLinkLeavesTheProgram) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    DesktopHandlers desktop;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    const QString asset = u"a-research-browser"_s;
    ASSERT_TRUE(app.waitUntil([&] { return !pageTitle(asset).isEmpty(); }, std::chrono::seconds(30)));
    QQuickItem* view = tarvik::widgets::web::BrowserCellRegistry::shared().webViewOf(asset);
    ASSERT_TRUE(view);
    view->setProperty("url", app.server().server().url(u"/_dev/web/links"_s));
    ASSERT_TRUE(app.waitUntil([&] { return pageTitle(asset) == u"Links out"_s; }, std::chrono::seconds(30)));

    const auto script = [&](const QString& body) {
        tarvik::widgets::web::PageScript page;
        page.body = body;
        auto running = tarvik::testing::probe(
            tarvik::widgets::web::runPageScript(view, std::move(page), tarvik::model::Clock::system()));
        EXPECT_TRUE(app.waitUntil([&] { return running->done; }));
        return running->value && *running->value ? **running->value : QString();
    };
    const auto clickOn = [&](const char* id) {
        const QString box =
            script(u"const r = document.getElementById('"_s + QString::fromLatin1(id) +
                   u"').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]"_s);
        const auto point = boost::json::parse(box.toStdString()).at("result").as_array();
        app.click(
            view->mapToScene(QPointF(point.at(0).to_number<double>(), point.at(1).to_number<double>())));
    };

    // A page's script on its own, then the person's clicks on the other program's link and on a button
    // whose script goes there: nothing opens, and the page stays.
    script(u"location.href = 'x-tarvik-test:unasked'"_s);
    clickOn("other");
    clickOn("script");
    // The mail link: the desktop gets it, and it is the only address it got.
    clickOn("mail");
    ASSERT_TRUE(app.waitUntil([&] { return !desktop.opened.isEmpty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(u"mailto:desk@example.org"_s)});
    EXPECT_EQ(pageTitle(asset), u"Links out"_s);
}

#include "BrowserSchemesWindowTest.moc"
