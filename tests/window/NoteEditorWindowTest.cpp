// Editing a note and a cell's owner in the program's real window: "Edit Widget" on a note opens its
// editor, typed text is saved as a draft and committed when the sheet closes; a file dropped on a
// note tile is linked into it; the editor's menu shares the note by link; "Edit Widget" on another cell
// shows the swap view and moves its owner.

#include "AppWindowDriver.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// Drags the file over the item's centre and drops it there; whether the drop was taken.
bool dropFileOn(AppWindowDriver& app, QQuickItem* target, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = app.centerOf(target).toPoint();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app.window(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app.window(), &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app.window(), &drop);
    return drop.isAccepted();
}

// Drops the file on the cell's tile. Right after the scene opens its tiles may still be moving
// into place (a drop aimed at the old place falls beside the tile): it drops again until the tile
// takes it.
bool dropFile(AppWindowDriver& app, const QString& assetId, const QString& path) {
    return app.waitUntil([&] {
        QQuickItem* tile = app.findItem([&](QQuickItem* i) { return AppWindowDriver::isTileOf(i, assetId); });
        if (!tile)
            return false;
        app.scrollIntoView(tile);
        return app.isOnScreen(tile) && dropFileOn(app, tile, path);
    });
}

QString bodyText(const tarvik::testing::Request& r) {
    return QString::fromUtf8(r.body);
}

} // namespace

TEST(AppWindowNoteEditor, EditWidgetOnANoteEditsItAndClosingCommits) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-notes"_s, u"Edit Widget"_s));
    QQuickItem* text = app.waitForItem(u"noteEditorText"_s);
    ASSERT_TRUE(text) << "no note editor";
    EXPECT_EQ(text->property("text").toString(), u"# Winter release\n\nThe new grid is here."_s);
    app.click(text);
    app.key(Qt::Key_End, Qt::ControlModifier);
    app.type(u" Ship it."_s);
    // A draft after the pause.
    auto draft = app.server().server().waitForRequest("PATCH", u"/api/scenes/:id/assets/:asset"_s);
    ASSERT_TRUE(draft);
    EXPECT_NE(bodyText(*draft).indexOf(u"Ship it."_s), -1) << draft->body.toStdString();
    EXPECT_NE(bodyText(*draft).indexOf(u"\"commit\":false"_s), -1);
    app.server().server().clearRequests();
    // Closing the sheet commits the same text.
    app.key(Qt::Key_Escape);
    auto commit = app.server().server().waitForRequest("PATCH", u"/api/scenes/:id/assets/:asset"_s);
    ASSERT_TRUE(commit);
    EXPECT_NE(bodyText(*commit).indexOf(u"\"commit\":true"_s), -1) << commit->body.toStdString();
    EXPECT_NE(bodyText(*commit).indexOf(u"Ship it."_s), -1);
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"noteEditorText"_s); }));
}

TEST(AppWindowNoteEditor, AFileDroppedOnANoteTileIsLinkedAtItsEnd) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* tile = app.waitForTile(u"a-launch-notes"_s);
    ASSERT_TRUE(tile);
    QTemporaryDir folder;
    QFile file(folder.path() + u"/plan.pdf"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF plan");
    file.close();
    ASSERT_TRUE(dropFile(app, u"a-launch-notes"_s, file.fileName())) << "the tile did not take the drop";
    ASSERT_TRUE(app.server().server().waitForRequest("POST", u"/api/uploads/presign"_s))
        << "nothing uploaded";
    auto save = app.server().server().waitForRequest("PATCH", u"/api/scenes/:id/assets/:asset"_s);
    ASSERT_TRUE(save) << "the drop saved nothing";
    EXPECT_EQ(save->path, u"/api/scenes/s-launch/assets/a-launch-notes"_s);
    EXPECT_NE(bodyText(*save).indexOf(u"The new grid is here.\\n\\n[plan.pdf]("_s), -1)
        << save->body.toStdString();
    EXPECT_EQ(bodyText(*save).indexOf(u"\"commit\""_s), -1);
}

TEST(AppWindowNoteEditor, EditWidgetOnAnotherCellMovesItsOwner) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-facts"_s, u"Edit Widget"_s));
    ASSERT_TRUE(app.waitForItem(u"widgetAssetSwapView"_s));
    QQuickItem* owner = app.waitForItem(u"ownerName"_s);
    ASSERT_TRUE(owner);
    EXPECT_TRUE(app.waitUntil([&] { return owner->property("text").toString() == u"Studio"_s; }))
        << owner->property("text").toString().toStdString();
    QQuickItem* move = app.waitForItem(u"ownerMove"_s);
    ASSERT_TRUE(move);
    ASSERT_TRUE(app.waitUntil([&] { return move->isVisible(); }));
    app.click(move);
    QQuickItem* home = app.waitForItem(u"ownerChoice:w-home"_s);
    ASSERT_TRUE(home);
    app.settle(std::chrono::milliseconds(200));
    app.click(home);
    auto sent = app.server().server().waitForRequest("POST", u"/api/scenes/:id/assets/:asset/move-owner"_s);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->path, u"/api/scenes/s-launch/assets/a-launch-facts/move-owner"_s);
    EXPECT_NE(sent->body.indexOf("w-home"), -1);
    EXPECT_TRUE(app.waitUntil([&] {
        return !app.findItem(u"ownerChoice:w-home"_s) || !app.findItem(u"ownerChoice:w-home"_s)->isVisible();
    }));
    // "Done" closes the sheet.
    QQuickItem* done = app.waitForItem(u"editWidgetDone"_s);
    ASSERT_TRUE(done);
    app.click(done);
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"widgetAssetSwapView"_s); }));
}

TEST(AppWindowNoteEditor, TheDetailSheetOfANoteIsItsEditorAndClosingItCommits) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(u"a-launch-notes"_s));
    QQuickItem* text = app.waitForItem(u"noteEditorText"_s);
    ASSERT_TRUE(text) << "no note editor in the detail sheet";
    app.click(text);
    app.key(Qt::Key_End, Qt::ControlModifier);
    app.type(u" Docs too."_s);
    app.key(Qt::Key_Escape);
    // The sheet goes, and its editor commits what was typed.
    const auto committed = [&] {
        for (const auto& r : app.server().server().requestsTo("PATCH", u"/api/scenes/:id/assets/:asset"_s))
            if (bodyText(r).contains(u"\"commit\":true"_s) && bodyText(r).contains(u"Docs too."_s) &&
                r.path == u"/api/scenes/s-launch/assets/a-launch-notes"_s)
                return true;
        return false;
    };
    EXPECT_TRUE(app.waitUntil(committed)) << "no commit";
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"noteEditorText"_s); }));
}

// A tile takes files only if it is a note: the same cell drop target takes tiles being moved.
TEST(AppWindowNoteEditor, AFileDroppedOnATileThatIsNoNoteIsRefused) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QTemporaryDir folder;
    QFile file(folder.path() + u"/plan.pdf"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF plan");
    file.close();
    // Taken by the note first, so the drops below reach tiles where they stand.
    ASSERT_TRUE(dropFile(app, u"a-launch-notes"_s, file.fileName())) << "the note did not take the drop";
    ASSERT_TRUE(app.server().server().waitForRequest("POST", u"/api/uploads/presign"_s));
    app.server().server().clearRequests();
    for (const QString& other : {u"a-launch-tasks"_s, u"a-launch-metric"_s}) {
        QQuickItem* tile = app.waitForTile(other);
        ASSERT_TRUE(tile) << other.toStdString();
        app.scrollIntoView(tile);
        ASSERT_TRUE(app.isOnScreen(tile)) << other.toStdString();
        EXPECT_FALSE(dropFileOn(app, tile, file.fileName())) << other.toStdString() << " took the file";
    }
    app.settle(std::chrono::milliseconds(200));
    EXPECT_TRUE(app.server().server().requestsTo("POST", u"/api/uploads/presign"_s).isEmpty());
}

TEST(AppWindowNoteEditor, ADropThatCannotBeUploadedSaysSo) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    app.server().bucket().failNext(tarvik::testing::Response::error(403, u"Access denied"_s));
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* tile = app.waitForTile(u"a-launch-notes"_s);
    ASSERT_TRUE(tile);
    QTemporaryDir folder;
    QFile file(folder.path() + u"/big.mov"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("movie");
    file.close();
    ASSERT_TRUE(dropFile(app, u"a-launch-notes"_s, file.fileName())) << "the tile did not take the drop";
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return i->inherits("QQuickText") &&
               AppWindowDriver::hasText(i, u"Couldn\u2019t add big.mov to the note"_s);
    })) << "no toast";
    EXPECT_TRUE(app.server().server().requestsTo("PATCH", u"/api/scenes/:id/assets/:asset"_s).isEmpty());
}

TEST(AppWindowNoteEditor, TheEditorsMenuSharesTheNoteByLink) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-notes"_s, u"Edit Widget"_s));
    QQuickItem* button = app.waitForItem(u"editableAssetMenuButton"_s);
    ASSERT_TRUE(button) << "no menu button";
    QQuickItem* share = nullptr;
    for (int attempt = 0; attempt < 3 && !share; ++attempt) {
        app.settle(std::chrono::milliseconds(150));
        app.click(button);
        share = app.waitForItem(
            [](QQuickItem* i) {
                return i->inherits("QQuickMenuItem") && AppWindowDriver::hasText(i, u"Share by Link"_s) &&
                       i->isVisible();
            },
            std::chrono::seconds(4));
    }
    ASSERT_TRUE(share) << "no Share by Link";
    app.settle(std::chrono::milliseconds(150));
    app.click(share);
    EXPECT_TRUE(app.server().server().waitForRequest("GET", u"/api/views/:id/share"_s));
}

// A cell whose type declares configuration fields opens the configuration editor: a new name and a
// field's value are saved as an update of the cell (no commit), and the sheet closes.
TEST(AppWindowWidgetEdit, EditWidgetOnAConfigurableCellSavesItsConfiguration) {
    AppWindowDriver::Options options;
    options.editSeed = [](boost::json::object& seed) {
        auto& providers = seed["services"].as_object()["assetTypes"].as_array();
        for (auto& provider : providers) {
            if (provider.as_object()["id"] != "tarvik")
                continue;
            for (auto& type : provider.as_object()["assetTypes"].as_array())
                if (type.as_object()["id"] == "status")
                    type.as_object()["configFields"] = boost::json::array{boost::json::object{
                        {"id", "region"}, {"label", "Region"}, {"type", {{"kind", "text"}}}}};
        }
    };
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-status"_s, u"Edit Widget"_s));
    QQuickItem* name = app.waitForItem(u"configNameField"_s);
    ASSERT_TRUE(name) << "no configuration editor";
    EXPECT_FALSE(app.findItem(u"widgetAssetSwapView"_s));
    ASSERT_TRUE(app.waitUntil([&] { return app.isOnScreen(name); }));
    EXPECT_EQ(name->property("text").toString(), u"Staging"_s);
    app.click(name);
    app.key(Qt::Key_A, Qt::ControlModifier);
    app.type(u"Staging EU"_s);
    QQuickItem* region = app.waitForItem(u"configInput-region"_s);
    ASSERT_TRUE(region) << "no row for the field";
    app.click(region);
    app.type(u"eu-west"_s);
    QQuickItem* save = app.waitForItem(u"configSaveButton"_s);
    ASSERT_TRUE(save);
    app.click(save);
    auto sent = app.server().server().waitForRequest("PATCH", u"/api/scenes/:id/assets/:asset"_s);
    ASSERT_TRUE(sent) << "Save sent nothing";
    EXPECT_EQ(sent->path, u"/api/scenes/s-launch/assets/a-launch-status"_s);
    EXPECT_NE(bodyText(*sent).indexOf(u"\"region\":\"eu-west\""_s), -1) << sent->body.toStdString();
    EXPECT_NE(bodyText(*sent).indexOf(u"\"name\":\"Staging EU\""_s), -1) << sent->body.toStdString();
    EXPECT_EQ(bodyText(*sent).indexOf(u"\"commit\""_s), -1);
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"configNameField"_s); })) << "the sheet stayed";
}

// The program going away with a note's editor open and typed into ends cleanly: the editor's last
// save runs while the services it was given are still there (it wrote through freed ones before).
TEST(AppWindowNoteEditor, QuittingWithTheEditorOpenEndsCleanly) {
    auto app = std::make_unique<AppWindowDriver>();
    ASSERT_TRUE(app->start()) << app->failure().toStdString();
    ASSERT_TRUE(app->openScene(u"Launch plan"_s));
    ASSERT_TRUE(app->pickFromTileMenu(u"a-launch-notes"_s, u"Edit Widget"_s));
    QQuickItem* text = app->waitForItem(u"noteEditorText"_s);
    ASSERT_TRUE(text) << "no note editor";
    app->click(text);
    app->key(Qt::Key_End, Qt::ControlModifier);
    app->type(u" Last words."_s);
    app.reset(); // the program goes as it does on quit: window and services, then the server
}
