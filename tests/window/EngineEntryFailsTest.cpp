// The browser engine set up as the program sets it up, but its code fails to enter (the module is
// there and does not load): what draws pages gives way to what the window shows where there is no
// engine at all, never an empty page. Each test's first page is the one that tries the entry.

#include "AppWindowDriver.h"
#include "WindowSteps.h"
#include "support/FakeServer.h"
#include "widgets/web/WebEngineSetup.h"

#include <QQuickItem>

#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::checklistAsToDoList;
using tarvik::testing::openVersionPreview;
using tarvik::testing::openWorldDesign;

namespace {

// Before the window is made. Set up after the application object here (Qt notes that it is late for
// the engine, which never starts); the program's own loader answers false when its module does not
// load.
void engineWhoseEntryFails() {
    tarvik::widgets::web::prepareWebEngine();
    tarvik::widgets::web::setWebEngineLoader([] { return false; });
}

} // namespace

// A to-do list's tile tries its page, then draws the list's own rows; a note opened after that is
// edited in the native editor alone, with no page under it.
TEST(AppWindowEngineEntryFails, AToDoListDrawsItsRowsAndANoteOpensInTheEditor) {
    engineWhoseEntryFails();
    AppWindowDriver::Options todo;
    todo.editSeed = checklistAsToDoList;
    AppWindowDriver app(todo);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* list = app.waitForTile(u"a-launch-tasks"_s);
    ASSERT_TRUE(list);
    app.scrollIntoView(list);
    EXPECT_TRUE(app.waitForItem([list](QQuickItem* i) {
        return i->objectName() == u"list-item-task-notes"_s && i->isVisible() &&
               AppWindowDriver::isWithin(i, list);
    })) << "the to-do list's rows are not drawn";
    EXPECT_FALSE(app.findItem([list](QQuickItem* i) {
        return i->objectName() == u"experienceCell"_s && i->isVisible() && AppWindowDriver::isWithin(i, list);
    })) << "the tile still holds the page's place";

    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-notes"_s, u"Edit Widget"_s));
    QQuickItem* text = app.waitForShown(u"noteEditorText"_s);
    ASSERT_TRUE(text) << "no note editor";
    EXPECT_TRUE(text->isVisible());
    QQuickItem* page = app.findItem(u"notePageLoader"_s);
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->property("item").value<QObject*>()) << "the note's page was made";
}

// A stored version's page in the history tries its view, then says it cannot be shown here.
TEST(AppWindowEngineEntryFails, AVersionsPageSaysItCannotBeShown) {
    engineWhoseEntryFails();
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    app.server().server().respond(
        "GET", u"/api/assets/:id/versions/:ref"_s,
        tarvik::testing::Response::json(boost::json::object{
            {"ref", "h-launch-3"}, {"fields", boost::json::object{{"html", "<p>Launch notes</p>"}}}}));
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(openVersionPreview(app, u"a-launch-status"_s, u"h-launch-3"_s));
    QQuickItem* placeholder = app.waitForShown(u"timelinePreviewPlaceholder"_s);
    ASSERT_TRUE(placeholder) << "the preview shows neither the page nor its note";
    EXPECT_EQ(placeholder->property("text").toString(),
              u"This version's page can't be shown on this computer."_s);
}

// The design page's previews try their web views, then stay empty cards, as where there is no engine.
TEST(AppWindowEngineEntryFails, TheDesignPreviewsMakeNoWebView) {
    engineWhoseEntryFails();
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openWorldDesign(app)) << "the world's Design settings did not open";
    QQuickItem* grid = app.waitForShown(u"previewGrid"_s);
    ASSERT_TRUE(grid) << "no preview on the Design page";
    ASSERT_TRUE(app.waitForItem([grid](QQuickItem* i) {
        return i->objectName() == u"previewPage"_s && AppWindowDriver::isWithin(i, grid);
    }));
    EXPECT_FALSE(app.findItem([](QQuickItem* i) { return i->inherits("QQuickWebEngineView"); }))
        << "a preview made a web view without the engine";
}
