// A cell's sheets in the real window: the scene's history with its change lists, a cell's history
// opened from a chip with a version previewed and made live, the facts sheet and the history over
// it, sending a cell to a member, and editing a cell's code.

#include "AppWindowDriver.h"
#include "WindowSteps.h"

#include "support/FakeServer.h"
#include "support/qml/OverlappingTexts.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>

#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::openSceneHistory;

namespace {

// Waits for the text, so it suits checks that something appears. Expecting false from it would
// cost the full waiting time.
bool textShown(AppWindowDriver& app, const QString& text) {
    return app.waitForItem([text](QQuickItem* i) {
        return AppWindowDriver::hasText(i, text) && i->isVisible();
    }) != nullptr;
}

// Needs the cell's detail to be open, because the menu button belongs to it. True means that the
// entry was clicked, not that its sheet has appeared, so callers wait for the sheet themselves.
bool chooseFromCellMenu(AppWindowDriver& app, const QString& entry) {
    QQuickItem* menu = app.waitForShown(u"detailCellMenuButton"_s);
    if (!menu)
        return false;
    app.click(menu);
    return app.clickText(entry);
}

} // namespace

// Walks from the whole scene's history down to one version of one cell and restores it. The id
// h-launch-3 links the steps: it names the commit that is unfolded, the version that is previewed
// and the ref that is sent.
TEST(AppWindowCellSheets, TheScenesHistoryShowsChangesAndNarrowsToACellWhoseVersionGoesLive) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(openSceneHistory(app));
    ASSERT_TRUE(app.waitForShown(u"cellSheet-history"_s));
    EXPECT_TRUE(textShown(app, u"Scene history"_s));
    // The counts come from the history the test server starts with, so a run or change added there
    // alters this text.
    EXPECT_TRUE(textShown(app, u"◉ This scene · 2 runs · 3 changes"_s));

    // The first run is open: its commit's changes unfold under it.
    app.click(app.waitForShown(u"timelineChanges-h-launch-3"_s));
    EXPECT_TRUE(textShown(app, u"Hide changes"_s));
    EXPECT_TRUE(textShown(app, u"2 fields changed"_s));
    EXPECT_TRUE(app.server().server().waitForRequest("GET", u"/api/scenes/:id/diff"_s));

    // A chip narrows the history to its cell.
    app.click(app.waitForShown(u"timelineChip-a-launch-status"_s));
    // The heading changes from the scene to the cell's title, which shows that the narrowing has
    // happened before a version row is looked up.
    EXPECT_TRUE(textShown(app, u"◉ Release status"_s));
    QQuickItem* row = app.waitForShown(u"timelineVersion-h-launch-3"_s);
    ASSERT_TRUE(row);
    app.click(row);
    ASSERT_TRUE(app.waitForShown(u"timelinePreview"_s));
    EXPECT_TRUE(textShown(app, u"Preview"_s));

    app.click(app.waitForShown(u"timelineMakeLive"_s));
    // The first button only asks. The restore request is expected after this second click, on the
    // confirmation.
    app.click(app.waitForShown(u"timelineRestoreConfirmButton"_s));
    auto restore = app.server().server().waitForRequest("POST", u"/api/assets/:id/restore"_s);
    ASSERT_TRUE(restore);
    // The ref must be the version that was clicked above, not merely the newest one or the one now
    // live.
    EXPECT_EQ(boost::json::parse(restore->body.toStdString()).as_object().at("ref"), "h-launch-3");
    EXPECT_TRUE(app.waitUntilGone(u"timelinePreview"_s)); // back to the list, which reloads
    EXPECT_TRUE(app.waitForShown(u"timelineList"_s));

    app.clickText(u"Done"_s);
    EXPECT_TRUE(app.waitUntilGone(u"cellSheet-history"_s));
}

// A commit of many cells: its rows are made as the wheel brings them into view.
TEST(AppWindowCellSheets, ALongCommitsRowsAreMadeAsTheyScrollIntoView) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    // Sixty rows are meant to be far more than the list can show at once, so the last one can come
    // into being only through scrolling.
    boost::json::array changed;
    for (int i = 1; i <= 60; ++i)
        changed.push_back({{"assetId", "a-" + std::to_string(i)},
                           {"name", "Cell number " + std::to_string(i)},
                           {"type", "t"},
                           {"widgetType", "table"},
                           {"summary", "1 field changed"},
                           {"changes", boost::json::array{}}});
    // Has to be set before the changes are unfolded, since that is when the diff is fetched. The
    // added and removed lists are empty, so all the rows come from the changed cells.
    app.server().server().respond(
        "GET", u"/api/scenes/:id/diff"_s,
        tarvik::testing::Response::json(boost::json::object{{"to", "c"},
                                                            {"added", boost::json::array{}},
                                                            {"removed", boost::json::array{}},
                                                            {"changed", changed}}));
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(openSceneHistory(app));
    app.click(app.waitForShown(u"timelineChanges-h-launch-3"_s));
    ASSERT_TRUE(textShown(app, u"Cell number 1"_s));
    QQuickItem* list = app.waitForShown(u"timelineList"_s);
    ASSERT_TRUE(list);
    // Visibility is left out on purpose: the question is whether the row's item exists at all,
    // even outside the visible part of the list.
    const auto lastRowMade = [&app] {
        return app.findItem([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Cell number 60"_s); });
    };
    // Without this check, a list that made all sixty rows at once would pass the test too.
    EXPECT_FALSE(lastRowMade());
    // Stops as soon as the last row exists. The limit of 200 steps, at 50 ms each about 10
    // seconds, keeps a list that does not scroll from holding the test forever.
    for (int step = 0; step < 200 && !lastRowMade(); ++step) {
        const QPointF at = app.centerOf(list);
        // An angle of -120 is one notch of an ordinary wheel, turned towards the end of the list.
        // The pixel delta is left empty, so the angle is what moves the content.
        QWheelEvent wheel(at, app.window()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(app.window(), &wheel);
        // Lets the list move and make its new rows before the loop looks again.
        app.settle(std::chrono::milliseconds(50));
    }
    // Stricter than the loop's own condition, since the row must now be visible as well as made.
    // The position checked next shows that this list is what scrolled.
    EXPECT_TRUE(textShown(app, u"Cell number 60"_s));
    EXPECT_GT(list->property("contentY").toDouble(), 0);
}

// Stacks three layers: the cell's detail, the facts over it and the history over the facts. The
// end of the test checks that Escape takes away only the topmost.
TEST(AppWindowCellSheets, AboutThisCellShowsItsFactsAndOpensItsHistory) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(u"a-launch-metric"_s));
    ASSERT_TRUE(chooseFromCellMenu(app, u"About this cell"_s));
    ASSERT_TRUE(app.waitForShown(u"cellSheet-facts"_s));
    EXPECT_TRUE(textShown(app, u"Computed from 2 cells"_s));
    EXPECT_TRUE(textShown(app, u"Release checklist"_s));
    // A row of several texts (the time and "· up to date", the run's duration, steps and outcome)
    // draws them side by side, not over one another.
    QQuickItem* facts = app.waitForShown(u"cellSheet-facts"_s);
    // Positions are compared next, so the layout has to be at rest; texts that are still being
    // placed could overlap for a moment.
    app.settle(std::chrono::milliseconds(100));
    // Returns descriptions of the overlapping texts, so an empty list is the passing result and
    // the joined list serves as the failure message.
    const QStringList overlaps = tarvik::testing::overlappingTexts(facts);
    EXPECT_TRUE(overlaps.isEmpty()) << overlaps.join(u", "_s).toStdString();
    // The recipe's steps are looked for only after this toggle is clicked.
    app.click(app.waitForShown(u"factsRecipeToggle"_s));
    EXPECT_TRUE(textShown(app, u"math › sum column"_s));

    app.click(app.waitForShown(u"factsVersionHistory"_s));
    ASSERT_TRUE(app.waitForShown(u"timelineList"_s));
    EXPECT_TRUE(app.server().server().waitForRequest("GET", u"/api/assets/:id/versions"_s));
    app.key(Qt::Key_Escape); // closes the history, the facts stay
    // Both checks are needed: this one shows that the history closed, the next that the same key
    // press did not close the facts as well.
    EXPECT_TRUE(app.waitUntilGone(u"timelineList"_s));
    EXPECT_TRUE(app.waitForShown(u"factsCard"_s));
}

// Finds the member by part of a name, picks the suggestion and sends. The request is checked as
// well as the message on screen, as either could be right without the other.
TEST(AppWindowCellSheets, ShareSendsTheCellToAMemberFoundByName) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(u"a-launch-status"_s));
    ASSERT_TRUE(chooseFromCellMenu(app, u"Share…"_s));
    ASSERT_TRUE(app.waitForShown(u"cellSheet-share"_s));
    QQuickItem* entry = app.waitForShown(u"shareEntry"_s);
    ASSERT_TRUE(entry);
    // The click gives the field the focus, so that the typed letters go into it.
    app.click(entry);
    app.type(u"gra"_s);
    // The suggestion is known by the key m:grace, while the request must carry the handle @grace,
    // in a list even for a single member.
    app.click(app.waitForShown(u"shareSuggestion-m:grace"_s));
    app.click(app.waitForShown(u"shareSend"_s));
    auto sent = app.server().server().waitForRequest("POST", u"/api/views/:id/send"_s);
    ASSERT_TRUE(sent);
    EXPECT_EQ(boost::json::parse(sent->body.toStdString()).as_object().at("to"),
              (boost::json::array{"@grace"}));
    EXPECT_TRUE(textShown(app, u"Sent to Grace Hopper."_s));
}

// Appends to a cell's code and checks what is sent, then that the sheet returns to reading instead
// of closing.
TEST(AppWindowCellSheets, EditCodeSavesTheEditedPage) {
    AppWindowDriver::Options options;
    options.editSeed = [](boost::json::object& seed) {
        // The fields are replaced as a whole, so the cell starts with exactly html and owner. The
        // test does not edit owner; it is there to show that a save carries the other fields
        // along.
        auto* cell = AppWindowDriver::sceneAsset(seed, u"a-launch-facts"_s);
        (*cell)["fields"] = boost::json::object{{"html", "<p>Key dates</p>"}, {"owner", "ada"}};
    };
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(u"a-launch-facts"_s));
    ASSERT_TRUE(chooseFromCellMenu(app, u"Edit Code"_s));
    ASSERT_TRUE(app.waitForShown(u"cellSheet-code"_s));
    // The tags are part of the expected text: the sheet shows the source, not the rendered page.
    EXPECT_TRUE(textShown(app, u"<p>Key dates</p>"_s));
    // Copy and Edit carry their symbols.
    QQuickItem* copy = app.waitForShown(u"codeCopy"_s);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->property("symbol").toString(), u"doc.on.doc"_s);
    EXPECT_EQ(app.waitForShown(u"codeEdit"_s)->property("symbol").toString(), u"pencil"_s);
    app.click(app.waitForShown(u"codeEdit"_s));
    QQuickItem* editor = app.waitForShown(u"codeEditor"_s);
    ASSERT_TRUE(editor);
    // Keys go to the item with the focus, so typing before the editor has it would lose the text
    // or send it elsewhere.
    ASSERT_TRUE(app.waitUntil([&] { return editor->hasActiveFocus(); }));
    // Moves the cursor to the very end, so the typed text follows what is there: "<p>Key
    // dates</p>" becomes "<p>Key dates</p><p>More</p>".
    app.key(Qt::Key_End, Qt::ControlModifier);
    app.type(u"<p>More</p>"_s);
    app.click(app.waitForShown(u"codeDone"_s));
    auto patch = app.server().server().waitForRequest("PATCH", u"/api/scenes/:id/assets/:asset"_s);
    ASSERT_TRUE(patch);
    // Takes the object by value on purpose: the parsed document is a temporary, and a reference
    // into it would be left dangling after this statement.
    const auto fields = boost::json::parse(patch->body.toStdString()).as_object().at("fields").as_object();
    EXPECT_EQ(fields.at("html"), "<p>Key dates</p><p>More</p>");
    EXPECT_EQ(fields.at("owner"), "ada"); // the other fields go back unchanged
    EXPECT_TRUE(app.waitForShown(u"codeReading"_s));
}

// A refused save of the code shows "Save Failed"; Done and closing the sheet afterwards send
// nothing more, and nothing else is shown.
TEST(AppWindowCellSheets, ARefusedCodeSaveIsNotSentAgainOnClose) {
    AppWindowDriver::Options options;
    options.editSeed = [](boost::json::object& seed) {
        auto* cell = AppWindowDriver::sceneAsset(seed, u"a-launch-facts"_s);
        (*cell)["fields"] = boost::json::object{{"html", "<p>Key dates</p>"}};
    };
    // Sets the refusal through the options, so it is in place before the test makes any edit. The
    // text "Disk full" comes back later in the message "Server error: Disk full".
    options.prepare = [](tarvik::devserver::DevServer& dev) {
        dev.server().respond("PATCH", u"/api/scenes/:id/assets/:asset"_s,
                             tarvik::testing::Response::error(500, u"Disk full"_s));
    };
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(u"a-launch-facts"_s));
    ASSERT_TRUE(chooseFromCellMenu(app, u"Edit Code"_s));
    ASSERT_TRUE(app.waitForShown(u"cellSheet-code"_s));
    app.click(app.waitForShown(u"codeEdit"_s));
    QQuickItem* editor = app.waitForShown(u"codeEditor"_s);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(app.waitUntil([&] { return editor->hasActiveFocus(); }));
    app.key(Qt::Key_End, Qt::ControlModifier);
    app.type(u"<p>More</p>"_s);
    app.click(app.waitForShown(u"codeDone"_s));
    // Counts the saves received so far. It is read twice, after the refusal and after the sheet
    // has closed, and must be 1 both times.
    const auto patches = [&] {
        return app.server().server().requestsTo("PATCH", u"/api/scenes/:id/assets/:asset"_s).size();
    };
    ASSERT_TRUE(app.waitUntil([&] { return patches() == 1; }));
    QQuickItem* ok = app.waitForShown(u"codeSaveFailedOK"_s);
    ASSERT_TRUE(ok) << "the failure was not shown";
    EXPECT_TRUE(textShown(app, u"Server error: Disk full"_s));
    app.settle(std::chrono::milliseconds(200));
    app.click(ok);
    // Looks the button up again on each try instead of using ok, which may point to a destroyed
    // item by then. Gone and hidden both count as closed.
    ASSERT_TRUE(app.waitUntil([&] {
        return !app.findItem(u"codeSaveFailedOK"_s) || !app.findItem(u"codeSaveFailedOK"_s)->isVisible();
    }));

    // Done in reading mode closes the sheet: the text whose save failed is not sent again.
    QQuickItem* codeSheet = app.waitForShown(u"cellSheet-code"_s);
    ASSERT_TRUE(codeSheet);
    // The search stays under the code sheet, so that a Done elsewhere in the window is not clicked
    // instead.
    QQuickItem* done = AppWindowDriver::findUnder(
        codeSheet, [](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Done"_s) && i->isVisible(); });
    ASSERT_TRUE(done) << "no Done in reading mode";
    app.click(done);
    ASSERT_TRUE(app.waitUntil([&] {
        QQuickItem* sheet = app.findItem(u"cellSheet-code"_s);
        return !sheet || !sheet->isVisible();
    })) << "the sheet stayed open";
    // A save repeated on closing would need a moment to reach the server. Counting at once could
    // miss it and still read 1.
    app.settle(std::chrono::milliseconds(500));
    EXPECT_EQ(patches(), 1) << "the failed text was sent again";
    // Only the start of the text is compared, so a toast is caught whatever reason follows.
    EXPECT_FALSE(app.findItem([](QQuickItem* i) {
        return i->isVisible() && i->property("text").toString().startsWith(u"Couldn't save the code"_s);
    })) << "a toast told of it";
}
