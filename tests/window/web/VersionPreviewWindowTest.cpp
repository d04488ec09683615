// A stored version's page in the history of the real window: a page too large for a data address is
// shown, and a click on its link goes to the system's opener while the preview stays open.

#include "AppWindowDriver.h"
#include "WebWindow.h"
#include "support/SanitizerBuild.h"
#include "widgets/common/Pasteboard.h"
#include "window/WindowSteps.h"

#include <QQuickItem>
#include <QUrl>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::engineReady;
using tarvik::testing::openVersionPreview;

TEST(AppWindowVersionPreview, ALargePageShowsAndItsLinkGoesToTheOpener) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    std::vector<QUrl> opened;
    tarvik::widgets::Pasteboard::setOpener([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    // 800,000 spaces are more than a data address takes once percent-encoded.
    const std::string page = "<body style='margin:0'><a href='https://docs.tarvik.test/launch' "
                             "style='position:fixed;inset:0;display:block'>Launch notes</a>"
                             "<script>document.title = 'ready'</script><!--" +
                             std::string(800'000, ' ') + "--></body>";
    app.server().server().respond(
        "GET", u"/api/assets/:id/versions/:ref"_s,
        tarvik::testing::Response::json(
            boost::json::object{{"ref", "h-launch-3"}, {"fields", boost::json::object{{"html", page}}}}));
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(openVersionPreview(app, u"a-launch-status"_s, u"h-launch-3"_s));
    ASSERT_TRUE(app.waitForShown(u"timelinePreview"_s));

    QQuickItem* web = app.waitForItem(
        [](QQuickItem* i) {
            return i->property("loadedAs").toString() == u"held"_s &&
                   i->property("title").toString() == u"ready"_s;
        },
        std::chrono::seconds(30));
    ASSERT_TRUE(web);
    app.click(web);
    ASSERT_TRUE(app.waitUntil([&] { return !opened.empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl(u"https://docs.tarvik.test/launch"_s)});
    EXPECT_TRUE(app.waitForShown(u"timelinePreview"_s));
    EXPECT_EQ(web->property("title").toString(), u"ready"_s);
    tarvik::widgets::Pasteboard::setOpener(nullptr);
}
