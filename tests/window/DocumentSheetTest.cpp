// A document cell's detail sheet in the real window: the document drawn whole, with its subtitle,
// its length, its markdown in the regular style and its source link.

#include "AppWindowDriver.h"

#include "widgets/links/WidgetOpener.h"

#include <QQuickItem>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// Rewrites one seeded cell as a document, opens its detail sheet in the real window, and checks
// the parts drawn inside the document view. Links go to an opener that records their addresses, so
// clicking the source starts no browser. The seed edit and the opener must both be in place before
// the window starts.
constexpr auto kCell = "a-launch-notes";

// Visible alone is not enough: the item must also lie inside the given root and on the screen, so
// the same text elsewhere in the window does not count. Gives null if no such item appears in
// time.
QQuickItem* shownTextIn(AppWindowDriver& app, QQuickItem* root, const QString& text) {
    return app.waitForItem([&](QQuickItem* i) {
        return i->isVisible() && AppWindowDriver::isWithin(i, root) && AppWindowDriver::hasText(i, text) &&
               app.isOnScreen(i);
    });
}

} // namespace

TEST(AppWindowDocumentSheet, ADocumentShowsWholeWithItsLengthAndSource) {
    AppWindowDriver::Options options;
    options.editSeed = [](boost::json::object& seed) {
        auto* cell = AppWindowDriver::sceneAsset(seed, QString::fromLatin1(kCell));
        (*cell)["type"] = "tarvik/document";
        // Without its fields, the cell has only widgetData left to supply the values checked
        // below.
        cell->erase("fields");
        auto& payload = (*cell)["widgetData"].as_object();
        payload["content"] = "# Winter release\n\nThe site from the hill.";
        payload["subtitle"] = "Field notes";
        // With the reading time, this becomes "1234 words · 6 min read", with no thousands
        // separator.
        payload["wordCount"] = 1234;
        payload["readingTimeMinutes"] = 6;
        payload["sourceUrl"] = "https://docs.example.com/winter";
    };
    // Installed before the window is made: its screens take the opener as they start.
    std::vector<QUrl> opened;
    tarvik::widgets::WidgetOpener opener([&opened](const QUrl& url) { opened.push_back(url); });
    tarvik::widgets::WidgetOpener::install(&opener);
    // Used as a scope guard: it removes the opener even when an ASSERT leaves the test early.
    // Declared after the opener and before the app, it runs once the window is gone and while the
    // opener still exists.
    const std::unique_ptr<void, void (*)(void*)> uninstall(
        &opener, [](void*) { tarvik::widgets::WidgetOpener::install(nullptr); });
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(QString::fromLatin1(kCell)));
    QQuickItem* document = app.waitForShown(u"detailDocument"_s);
    ASSERT_TRUE(document) << "the sheet does not draw the document view";

    EXPECT_TRUE(shownTextIn(app, document, u"Field notes"_s)) << "no subtitle";
    EXPECT_TRUE(shownTextIn(app, document, u"1234 words · 6 min read"_s)) << "no length line";
    const auto blocks = app.findItems([document](QQuickItem* i) {
        return i->objectName() == u"markdownBlock"_s && i->isVisible() &&
               AppWindowDriver::isWithin(i, document);
    });
    // A loop over no blocks would pass, so at least one is required first.
    ASSERT_FALSE(blocks.isEmpty());
    for (QQuickItem* block : blocks)
        EXPECT_EQ(block->property("style").toString(), u"regular"_s) << "the markdown is drawn compact";

    QQuickItem* source = shownTextIn(app, document, u"Open Source"_s);
    ASSERT_TRUE(source) << "no Open Source";
    app.click(source);
    EXPECT_TRUE(app.waitUntil([&] { return !opened.empty(); }));
    // Gives a second opening time to arrive, so the count below catches a click that opens the
    // link twice.
    app.settle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), QUrl(u"https://docs.example.com/winter"_s));
    EXPECT_TRUE(app.findItem(u"detailDocument"_s)) << "the sheet closed";
}
