// Screens walked to their end on the development server's own seed, as `scripts/run` shows them: a
// provider item's edit is saved as an edit of that item, the computer's own provider keeps the
// folder picked for the file tools, a custom agent made in the agent editor is listed back, and the
// seed's custom agent is renamed and deleted from its row's menu; the stand-in chat page offers
// every local tool the program has.

#include "AppWindowDriver.h"
#include "device/DeviceServices.h"
#include "device/files/FilesFolder.h"
#include "device/tools/LocalToolExecutor.h"
#include "device/tools/TarvikToolKit.h"
#include "program/AppProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// Drives the real window against a development server that the test can inspect, and checks both
// ends of each action. Each test starts its own AppWindowDriver, so an edit or deletion made in
// one does not reach another. The screen tests find items by object name or shown text, click and
// type, wait for the request the server recorded, then check what the window shows afterwards.
// Those waits matter because saving goes on after the click returns. The chat page test opens no
// screen and compares two sets of tool names instead.
boost::json::object bodyOf(const tarvik::testing::Request& request) {
    // The view is built from pointer and size, so the body need not end in a null. A body that is
    // not JSON, or is JSON but no object, throws here and fails the test instead of passing as an
    // empty object.
    return boost::json::parse(std::string_view(request.body.constData(), std::size_t(request.body.size())))
        .as_object();
}

// Opens the scene's add sheet and the provider's page from its tile.
bool openProviderPage(AppWindowDriver& app, const QString& provider) {
    // Each step reports its own failure and returns false, because the ASSERT macros work only in
    // functions that return void. Callers wrap the call in ASSERT_TRUE to stop the test.
    if (!app.openScene(u"Launch plan"_s)) {
        ADD_FAILURE() << "the scene did not open";
        return false;
    }
    QQuickItem* plus = app.waitForItem(u"addToSceneButton"_s);
    if (!plus) {
        ADD_FAILURE() << "no add button";
        return false;
    }
    app.click(plus);
    // Tiles are named after their provider, so "tracker" is looked up as "tile_tracker".
    QQuickItem* tile = app.waitForItem(u"tile_"_s + provider);
    if (!tile) {
        ADD_FAILURE() << "no tile for " << provider.toStdString();
        return false;
    }
    app.click(tile);
    QQuickItem* stack = app.waitForItem(u"browserStack"_s);
    // While the stack is busy the page is still moving, and a click aimed at an item's position
    // could miss it. Callers may therefore click as soon as this function returns true.
    if (!stack || !app.waitUntil([stack] { return !stack->property("busy").toBool(); })) {
        ADD_FAILURE() << "the provider's page did not slide in";
        return false;
    }
    return true;
}

} // namespace

TEST(AppWindowDevServerScreens, AProviderItemsEditIsSavedAsAnEditOfThatItem) {
    AppWindowDriver::Options options;
    options.size = QSize(1200, 1000);
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openProviderPage(app, u"tracker"_s));
    QQuickItem* row = app.waitForItem(u"itemRow_ticket-1"_s);
    ASSERT_TRUE(row) << "the tracker's tickets are not listed";
    // The name rowEdit does not say which row a button belongs to, so the match also requires the
    // button to lie inside ticket-1's row. Without that, another ticket could be edited.
    QQuickItem* edit = app.waitForItem([row](QQuickItem* i) {
        return i->objectName() == u"rowEdit"_s && i->isVisible() && row->isAncestorOf(i);
    });
    ASSERT_TRUE(edit) << "the ticket offers no Edit";
    app.click(edit);

    QQuickItem* title = app.waitForItem(u"input-title"_s);
    ASSERT_TRUE(title) << "the ticket's form did not open";
    // The form must open filled with the ticket's present title; the text typed below is added to
    // it.
    EXPECT_EQ(title->property("text").toString(), u"Sign the release build"_s);
    app.click(title);
    // The click leaves the cursor wherever it landed in the text. End moves it behind the last
    // letter, so " today" is appended and the title becomes "Sign the release build today".
    app.key(Qt::Key_End);
    app.type(u" today"_s);
    QQuickItem* save = app.waitForItem(u"formConfirmButton"_s);
    ASSERT_TRUE(save);
    app.click(save);

    auto& dev = app.server();
    // This names the tracker's own path, while the count further down uses the route pattern with
    // :id and so covers a request to any provider.
    const auto sent = dev.server().waitForRequest("POST", u"/api/providers/tracker/crud"_s);
    ASSERT_TRUE(sent) << "Save sent nothing";
    const auto body = bodyOf(*sent);
    // The operation and the item id together make this an edit of ticket-1. A form that lost the
    // id could still send the right title.
    EXPECT_EQ(body.at("operation"), "edit");
    EXPECT_EQ(body.at("itemId"), "ticket-1");
    EXPECT_EQ(body.at("fields").at("title"), "Sign the release build today");
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"input-title"_s); })) << "the form stayed open";

    // The server changed that ticket and made none: the page lists the same two, the first renamed.
    const auto tickets = dev.providers().items(u"tracker"_s, u"ticket"_s);
    // Two tickets before and two after means nothing was created. The size is asserted first
    // because the next line reads the first element.
    ASSERT_EQ(tickets.size(), 2u);
    EXPECT_EQ(tickets.at(0).at("name"), "Sign the release build today");
    // Counted after the form has closed, so a Save that sent its request twice would show up as 2.
    EXPECT_EQ(dev.server().requestsTo("POST", u"/api/providers/:id/crud"_s).size(), 1);
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return i->isVisible() && AppWindowDriver::hasText(i, u"Sign the release build today"_s);
    })) << "the page does not show the new name";
}

TEST(AppWindowDevServerScreens, TheComputersProviderKeepsTheFolderPickedForTheFileTools) {
    AppWindowDriver::Options options;
    options.size = QSize(1200, 1000);
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openProviderPage(app, u"local"_s));
    // The page may offer the connection under any of three names, so the first visible one is
    // taken.
    QQuickItem* entry = app.waitForItem([](QQuickItem* i) {
        const QString name = i->objectName();
        return (name == u"connectEntry"_s || name == u"connectEntryBottom"_s || name == u"createEntry"_s) &&
               i->isVisible();
    });
    ASSERT_TRUE(entry) << "the computer's page offers no connection";
    app.click(entry);

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkpath(u"work"_s));
    // The canonical path has symbolic links resolved, which lets paths spelled differently compare
    // equal below. It is empty for a folder that does not exist, so the folder has to be made
    // first.
    const QString folder = QFileInfo(home.filePath(u"work"_s)).canonicalFilePath();
    // QPointer turns null if the dialog is destroyed, and the waits below test for that before
    // they read a property.
    QPointer<QObject> dialog = app.window()->findChild<QObject*>(u"localFolderDialog"_s);
    ASSERT_TRUE(dialog) << "the sheet has no folder picker";
    // Set before the picker opens, so that its list starts in the temporary folder, where "work"
    // is the one entry.
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(home.path()));
    QQuickItem* choose = app.waitForItem(u"chooseFolderButton"_s);
    ASSERT_TRUE(choose) << "the sheet has no folder row";
    app.click(choose);
    ASSERT_TRUE(app.waitUntil([dialog] { return dialog && dialog->property("visible").toBool(); }))
        << "the folder picker did not open";
    // Lets the picker come to rest before an entry in its list is clicked.
    app.settle(std::chrono::milliseconds(300));
    // The folder in the picker's list, then the picker's accept (pressed as its button does: a
    // click on the picker lies outside the sheet under it).
    ASSERT_TRUE(app.clickText(u"work"_s)) << "the picker does not list the folder";
    // With nothing selected the URL gives an empty path, which never equals the folder, so this
    // waits for a real selection.
    ASSERT_TRUE(app.waitUntil([&] {
        return QFileInfo(dialog->property("selectedFolder").toUrl().toLocalFile()).canonicalFilePath() ==
               folder;
    })) << "the click did not select the folder";
    ASSERT_TRUE(app.findItem(u"chooseFolderButton"_s)) << "a click in the picker closed the sheet";
    QMetaObject::invokeMethod(dialog, "accept");
    // The picker counts as closed whether it was hidden or destroyed.
    ASSERT_TRUE(app.waitUntil([&] { return !dialog || !dialog->property("visible").toBool(); }))
        << "the picker stayed open";
    // The shown text is resolved as a path before it is compared, so the sheet may spell the
    // folder through a symbolic link and still match.
    ASSERT_TRUE(app.waitForItem([&](QQuickItem* i) {
        const QString shown = i->property("text").toString();
        return i->isVisible() && !shown.isEmpty() && QFileInfo(shown).canonicalFilePath() == folder;
    })) << "the sheet does not show the picked folder";

    QQuickItem* save = app.waitForItem(u"connectionSaveButton"_s);
    ASSERT_TRUE(save && app.waitUntil([save] { return save->isEnabled(); })) << "Save stays off";
    app.click(save);
    auto& server = app.server().server();
    const auto sent = server.waitForRequest("POST", u"/api/orgs/:id/assets"_s);
    ASSERT_TRUE(sent) << "Save sent nothing";
    const auto body = bodyOf(*sent);
    // Only the first five characters are compared, so whatever follows "local" in the type is left
    // open.
    EXPECT_EQ(body.at("type").as_string().subview(0, 5), "local");
    // The field carries the string "true", not a JSON boolean; a boolean would fail this
    // comparison.
    EXPECT_EQ(body.at("fields").at("files"), "true");
    // The raw body is searched as text, so the path is found in whichever field it might appear.
    // The server learns that file access is on, but not where.
    EXPECT_EQ(std::string(sent->body.constData(), std::size_t(sent->body.size())).find(folder.toStdString()),
              std::string::npos)
        << "the folder's path left the computer";
    // The file tools now run in that folder.
    auto* device = app.program().device();
    ASSERT_TRUE(device);
    // The request reaching the server does not mean the program has finished saving, so the stored
    // folder is polled rather than read once.
    ASSERT_TRUE(app.waitUntil([&] { return device->filesFolder().stored() == folder; }))
        << "the file tools were not given the folder";
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"connectionSaveButton"_s); }))
        << "the sheet stayed open";
}

TEST(AppWindowDevServerScreens, AnAgentMadeInTheEditorIsListedBack) {
    AppWindowDriver::Options options;
    options.size = QSize(1200, 1000);
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* agentButton = app.waitForItem(u"composer.agent"_s);
    ASSERT_TRUE(agentButton) << "no agent button";
    app.click(agentButton);
    // The seed's custom agent is listed with the built-in ones.
    ASSERT_TRUE(app.waitForItem([](QQuickItem* i) {
        return i->isVisible() && AppWindowDriver::hasText(i, u"Launch planner"_s);
    })) << "the world's custom agent is not listed";
    ASSERT_TRUE(app.clickText(u"New Agent"_s)) << "no New Agent row";

    QQuickItem* name = app.waitForItem(u"agentEditor.name"_s);
    ASSERT_TRUE(name) << "the agent editor did not open";
    // The editor has just opened; the pause lets it stop moving before its name field is clicked.
    app.settle(std::chrono::milliseconds(200));
    app.click(name);
    app.type(u"Critic"_s);
    // "Large" is the label in the list. The request carries the model's id, "tarvik-large", which
    // is checked below.
    ASSERT_TRUE(app.clickText(u"Large"_s)) << "the editor lists no model";
    QQuickItem* save = app.waitForItem(u"agentEditor.save"_s);
    ASSERT_TRUE(save);
    app.click(save);

    auto& dev = app.server();
    const auto sent = dev.server().waitForRequest("POST", u"/api/scenes/:id/assets"_s);
    ASSERT_TRUE(sent) << "Save sent nothing";
    const auto body = bodyOf(*sent);
    EXPECT_EQ(body.at("type"), "tarvik/agent");
    EXPECT_EQ(body.at("fields").at("display_name"), "Critic");
    EXPECT_EQ(body.at("fields").at("executor").at("params").at("model"), "tarvik-large");
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"agentEditor.name"_s); }))
        << "the editor stayed open";

    // The program asks for the scene's agents again, and the answer lists the new one with its
    // fields, as the picker shows it the next time it opens.
    ASSERT_TRUE(app.waitUntil([&] {
        // Opening the picker may already have asked for the agents, so only a request numbered
        // after the save counts. With the save at 20, a last request at 12 keeps waiting and one
        // at 23 ends the wait.
        const auto asked = dev.server().requestsTo("GET", u"/api/scenes/:id/agents"_s);
        return !asked.isEmpty() && asked.last().sequence > sent->sequence;
    })) << "the agents were not asked for again after the save";
    // The test asks the server itself, with a token of its own, so the answer is checked apart
    // from anything the window holds.
    QNetworkAccessManager network;
    QNetworkRequest request(dev.server().url(u"/api/scenes/s-launch/agents"_s));
    request.setRawHeader("Authorization", "Bearer " + dev.auth().issue());
    QNetworkReply* reply = network.get(request);
    // The reply can finish only while events are handled, so it is awaited through the driver
    // instead of by blocking.
    ASSERT_TRUE(app.waitUntil([reply] { return reply->isFinished(); }));
    const auto answer = boost::json::parse(reply->readAll().toStdString());
    reply->deleteLater();
    // The checks in the loop run only for a matching agent. Without this flag, an answer that
    // lacks Critic would pass unnoticed.
    bool listed = false;
    for (const auto& agent : answer.at("agents").as_array())
        if (agent.at("displayName") == "Critic") {
            listed = true;
            // The answer names the agent in displayName, while the saved fields used display_name;
            // the server maps one to the other.
            EXPECT_EQ(agent.at("section"), "Custom");
            EXPECT_EQ(agent.at("executor").at("params").at("model"), "tarvik-large");
        }
    EXPECT_TRUE(listed) << "the new agent is not listed back";
}

TEST(AppWindowDevServerScreens, TheSeedsCustomAgentIsRenamedThenDeleted) {
    AppWindowDriver::Options options;
    options.size = QSize(1200, 1000);
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    auto& server = app.server().server();
    const auto agentRow = [&](const QString& name) {
        return app.waitForItem(
            [name](QQuickItem* i) { return i->isVisible() && AppWindowDriver::hasText(i, name); });
    };
    // Opens the picker and the editor of the agent named `name` from its row's menu.
    const auto openEditor = [&](const QString& name) {
        // Any step that fails gives false, and the caller's ASSERT names the agent concerned. The
        // picker must be closed on entry, since the first step clicks the button that opens it.
        QQuickItem* agentButton = app.waitForItem(u"composer.agent"_s);
        if (!agentButton)
            return false;
        app.click(agentButton);
        QQuickItem* row = agentRow(name);
        if (!row || !app.rightClick(row))
            return false;
        QQuickItem* edit = app.waitForMenuEntry(u"Edit"_s);
        // The entry can be found while the menu is still moving; clicking before it rests could
        // miss it.
        if (!edit || !app.waitUntilAtRest(edit))
            return false;
        app.click(edit);
        return app.waitForItem(u"agentEditor.name"_s) != nullptr;
    };

    ASSERT_TRUE(openEditor(u"Launch planner"_s)) << "the seed's custom agent offers no Edit";
    QQuickItem* name = app.waitForItem(u"agentEditor.name"_s);
    EXPECT_EQ(name->property("text").toString(), u"Launch planner"_s);
    app.settle(std::chrono::milliseconds(200));
    app.click(name);
    // Selects the old name so that typing replaces it. Without this, "Launch lead" would be
    // inserted into "Launch planner".
    app.key(Qt::Key_A, Qt::ControlModifier);
    app.type(u"Launch lead"_s);
    app.click(app.waitForItem(u"agentEditor.save"_s));
    const auto edited = server.waitForRequest("PATCH", u"/api/scenes/:id/assets/:asset"_s);
    ASSERT_TRUE(edited) << "Save sent nothing";
    // The agent is kept under w-studio, not under the opened scene s-launch, so the edit has to be
    // addressed there. The deletion below must reach the same asset.
    EXPECT_EQ(edited->path, u"/api/scenes/w-studio/assets/ast_planner"_s);
    ASSERT_TRUE(app.waitUntil([&] { return !app.findItem(u"agentEditor.name"_s); }))
        << "the editor stayed open";
    // Closes what is still open of the picker, so that openEditor can start again from the agent
    // button.
    app.key(Qt::Key_Escape);
    app.settle(std::chrono::milliseconds(200));

    // The picker lists it under its new name; its editor deletes it.
    ASSERT_TRUE(openEditor(u"Launch lead"_s)) << "the renamed agent is not listed";
    // The first click leads to the confirmation and the second answers it.
    ASSERT_TRUE(app.clickText(u"Delete Agent"_s)) << "the editor offers no delete";
    ASSERT_TRUE(app.clickText(u"Delete"_s)) << "no confirmation";
    const auto deleted = server.waitForRequest("DELETE", u"/api/scenes/:id/assets/:asset"_s);
    ASSERT_TRUE(deleted) << "Delete sent nothing";
    EXPECT_EQ(deleted->path, u"/api/scenes/w-studio/assets/ast_planner"_s);
    ASSERT_TRUE(app.waitUntil([&] { return !app.findItem(u"agentEditor.name"_s); }))
        << "the editor stayed open";
    app.key(Qt::Key_Escape);
    app.settle(std::chrono::milliseconds(200));
    app.click(app.waitForItem(u"composer.agent"_s));
    // Waiting for another agent proves that the picker is open and filled. On a closed picker the
    // absence check below would pass without testing anything.
    ASSERT_TRUE(agentRow(u"Writer"_s)) << "the picker did not open";
    // Both names are looked for, so the agent coming back under its name from before the rename
    // fails too.
    EXPECT_FALSE(app.findItem([](QQuickItem* i) {
        return i->isVisible() && (AppWindowDriver::hasText(i, u"Launch lead"_s) ||
                                  AppWindowDriver::hasText(i, u"Launch planner"_s));
    })) << "the deleted agent is still listed";
}

// The tools the stand-in chat page lets a person pick are the program's own: every tool its kit
// and its built-in table hold, and nothing else but the browser-cell tools (which take every
// "browser_" name).
TEST(AppWindowDevServerScreens, TheChatPageOffersEveryLocalToolOfTheProgram) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    auto* device = app.program().device();
    ASSERT_TRUE(device);
    QSet<QString> program;
    for (const auto& manifest : device->kit().manifests())
        for (const auto& tool : manifest.tools)
            program.insert(tool.name);
    for (const QString& name : device->executor().builtinNames())
        program.insert(name);
    // A known tool must be present, otherwise an empty set would let the last loop pass without
    // checking a name.
    ASSERT_TRUE(program.contains(u"get_device_info"_s));

    QSet<QString> offered;
    // if_contains gives null when the key is absent, so the pointer is tested before the array is
    // read.
    const auto* tools = app.server().seed().content().if_contains("localTools");
    ASSERT_TRUE(tools && tools->is_array());
    for (const auto& tool : tools->as_array()) {
        const QString name = QString::fromUtf8(tool.at("name").as_string().c_str());
        EXPECT_TRUE(tool.at("input").is_object()) << name.toStdString();
        // Tested before the insert below; the other way round, every name would look like a
        // duplicate.
        EXPECT_FALSE(offered.contains(name)) << name.toStdString() << " is listed twice";
        offered.insert(name);
        EXPECT_TRUE(program.contains(name) || name.startsWith(u"browser_"_s))
            << name.toStdString() << " is no tool of the program";
    }
    // The loop above finds offered names the program lacks; this one finds program tools that are
    // not offered. Only both together make the lists agree.
    for (const QString& name : program)
        EXPECT_TRUE(offered.contains(name)) << name.toStdString() << " cannot be picked in the chat page";
}

// The tracker's ticket form is a full form, not an instant create: its fields are filled in, Save
// sends them once, and the page lists the new ticket beside the seed's two.
TEST(AppWindowDevServerScreens, ATicketMadeInItsFullFormIsListed) {
    AppWindowDriver::Options options;
    options.size = QSize(1200, 1000);
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openProviderPage(app, u"tracker"_s));
    ASSERT_TRUE(app.waitForItem(u"itemRow_ticket-1"_s)) << "the tracker's tickets are not listed";
    QQuickItem* create = app.waitForItem(u"createEntry"_s);
    ASSERT_TRUE(create) << "the page offers no new ticket";
    app.click(create);

    QQuickItem* title = app.waitForItem(u"input-title"_s);
    ASSERT_TRUE(title) << "the ticket's form did not open";
    // An empty title shows that this is a new ticket's form and not an edit of a listed one.
    EXPECT_TRUE(title->property("text").toString().isEmpty());
    ASSERT_TRUE(app.waitForItem(u"input-state"_s)) << "the form has no state";
    ASSERT_TRUE(app.waitForItem(u"input-notes"_s)) << "the form has no notes";
    app.settle(std::chrono::milliseconds(200));
    app.click(title);
    app.type(u"Print the posters"_s);
    // The date is typed as text and must arrive in the request unchanged.
    app.click(app.waitForItem(u"input-due"_s));
    app.type(u"2027-01-20"_s);
    QQuickItem* save = app.waitForItem(u"formConfirmButton"_s);
    ASSERT_TRUE(save && app.waitUntil([save] { return save->isEnabled(); })) << "Save stays off";
    app.click(save);

    auto& dev = app.server();
    const auto sent = dev.server().waitForRequest("POST", u"/api/providers/tracker/crud"_s);
    ASSERT_TRUE(sent) << "Save sent nothing";
    const auto body = bodyOf(*sent);
    EXPECT_EQ(body.at("operation"), "create");
    EXPECT_EQ(body.at("type"), "ticket");
    EXPECT_EQ(body.at("fields").at("title"), "Print the posters");
    // The test never touches the state field, so "open" has to come from the form's own starting
    // value.
    EXPECT_EQ(body.at("fields").at("state"), "open");
    EXPECT_EQ(body.at("fields").at("due"), "2027-01-20");
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"input-title"_s); })) << "the form stayed open";
    EXPECT_EQ(dev.server().requestsTo("POST", u"/api/providers/:id/crud"_s).size(), 1);
    // The seed's two tickets and the new one make three.
    EXPECT_EQ(dev.providers().items(u"tracker"_s, u"ticket"_s).size(), 3u);
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return i->isVisible() && AppWindowDriver::hasText(i, u"Print the posters"_s);
    })) << "the page does not list the new ticket";
}
