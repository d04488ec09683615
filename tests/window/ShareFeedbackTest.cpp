// A cell's link where nothing on the desktop opens links, in the real window: "Open in
// Browser" from the tile's menu and "Email Link…" in the share sheet say so in a toast.

#include "AppWindowDriver.h"

#include "widgets/common/Pasteboard.h"

#include <QQuickItem>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

constexpr auto kCell = "a-launch-notes";

// A desktop where nothing takes a link; what was offered is kept.
struct NoHandler {
    std::vector<QUrl> offered;
    NoHandler() {
        tarvik::widgets::Pasteboard::setOpener([this](const QUrl& url) {
            offered.push_back(url);
            return false;
        });
    }
    ~NoHandler() { tarvik::widgets::Pasteboard::setOpener(nullptr); }
    NoHandler(const NoHandler&) = delete;
    NoHandler& operator=(const NoHandler&) = delete;
};

QQuickItem* shownText(AppWindowDriver& app, const QString& text, QQuickItem* within = nullptr) {
    return app.waitForItem([&](QQuickItem* i) {
        return i->isVisible() && AppWindowDriver::hasText(i, text) && i->opacity() > 0 &&
               (!within || AppWindowDriver::isWithin(i, within));
    });
}

} // namespace

TEST(AppWindowShareFeedback, OpenInBrowserThatNothingOpensSaysSo) {
    NoHandler desktop;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    // The link turned on first (and copied); the menu then offers to open it.
    ASSERT_TRUE(app.pickFromTileMenu(QString::fromLatin1(kCell), u"Share by Link"_s));
    ASSERT_TRUE(app.server().server().waitForRequest("GET", u"/api/views/:id/share"_s));
    ASSERT_TRUE(app.pickFromTileMenu(QString::fromLatin1(kCell), u"Open in Browser"_s));
    ASSERT_TRUE(app.waitUntil([&] { return !desktop.offered.empty(); })) << "the link was not offered";
    EXPECT_TRUE(shownText(app, u"No browser opened the link"_s)) << "no toast";
    ASSERT_EQ(desktop.offered.size(), 1u);
    EXPECT_TRUE(desktop.offered.front().scheme().startsWith(u"http"_s));
}

TEST(AppWindowShareFeedback, EmailLinkThatNothingOpensSaysSoInTheSheet) {
    NoHandler desktop;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(QString::fromLatin1(kCell), u"Share\u2026"_s));
    QQuickItem* sheet = app.waitForShown(u"cellSheet-share"_s);
    ASSERT_TRUE(sheet);
    // Copy Link turns the link on, and "Send Link…" then offers it.
    app.click(app.waitForShown(u"shareCopyLink"_s));
    QQuickItem* send = app.waitForShown(u"shareSendLink"_s);
    ASSERT_TRUE(send);
    ASSERT_TRUE(app.waitUntil([&] { return send->isEnabled(); }));
    ASSERT_TRUE(app.pickFromMenu(
        [&] {
            app.click(send);
            return true;
        },
        u"Email Link\u2026"_s));
    QQuickItem* toast = shownText(app, u"No email app opened the link"_s, sheet);
    EXPECT_TRUE(toast) << "no toast in the share sheet";
    EXPECT_TRUE(toast && app.isOnScreen(toast)) << "no toast on screen";
    ASSERT_EQ(desktop.offered.size(), 1u);
    EXPECT_EQ(desktop.offered.front().scheme(), u"mailto"_s);
    EXPECT_TRUE(app.findItem(u"cellSheet-share"_s)) << "the sheet closed";
}
