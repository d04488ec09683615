// A cell's configuration edited in the program's real window: "Edit Widget" on a cell whose type
// declares configuration fields opens the configuration editor; a choice brings in the field that
// depends on it, the server's live choices fill a picker, an item comes from the provider's picker
// sheet, data sources are ticked in theirs and the first one's views are offered, and Save sends
// the whole map and the new name as an update of the cell. A refused save keeps every edit and can
// be tried again.

#include "AppWindowDriver.h"

#include "LiveCells.h"
#include "shell/entry/ShellServices.h"
#include "store/DataStore.h"

#include <QPointer>
#include <QQuickItem>
#include <algorithm>
#include <atomic>
#include <boost/json.hpp>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

const char* kStatusConfig = R"([
  {"id": "url", "label": "Address", "type": {"kind": "url"}},
  {"id": "mode", "label": "Check", "type": {"kind": "select", "options": [
     {"value": "ping", "label": "Ping"}, {"value": "page", "label": "Page text"}]}, "defaultValue": "ping"},
  {"id": "phrase", "label": "Expected text", "type": {"kind": "text"},
   "visibleWhen": {"field": "mode", "value": "page"}},
  {"id": "channel", "label": "Alerts to", "type": {"kind": "select", "options": []}},
  {"id": "loud", "label": "Alert loudly", "type": {"kind": "boolean"}},
  {"id": "repo", "label": "Repository", "type": {"kind": "asset", "provider": "github", "assetType": "repository"}},
  {"id": "input_assets", "label": "Data sources", "type": {"kind": "asset_multi"}},
  {"id": "view", "label": "View", "type": {"kind": "view_select"}}])";

const char* kNoteViews = R"([
  {"id": "outline", "name": "Outline", "icon": "list.bullet", "widgetType": "list", "description": "The note's headings"}])";

// The seed's status light gets configuration fields in the type catalogue, and an address and a
// field no row shows in its own fields; a note offers a view, so a note as the first data source
// has a view to choose.
AppWindowDriver::Options withStatusConfiguration() {
    AppWindowDriver::Options options;
    options.editSeed = [](boost::json::object& seed) {
        for (auto& provider : seed["services"].as_object()["assetTypes"].as_array()) {
            for (auto& type : provider.as_object()["assetTypes"].as_array()) {
                if (type.as_object()["id"] == "status")
                    type.as_object()["configFields"] = boost::json::parse(kStatusConfig);
                if (type.as_object()["id"] == "note")
                    type.as_object()["views"] = boost::json::parse(kNoteViews);
            }
        }
        auto* cell = AppWindowDriver::sceneAsset(seed, u"a-launch-status"_s);
        (*cell)["fields"] = boost::json::object{{"url", "https://status.example"}, {"region", "eu"}};
    };
    return options;
}

// Opens the combo box `name` and clicks the row showing `text` in its list. A choice that brings a
// row in or takes one out makes the rows anew: the combo box is looked up again.
bool choose(AppWindowDriver& app, const QString& name, const QString& text) {
    QQuickItem* combo = app.waitForItem(name);
    if (!combo)
        return false;
    app.click(combo);
    QQuickItem* row = app.waitForItem([text](QQuickItem* i) {
        return i->inherits("QQuickItemDelegate") && AppWindowDriver::hasText(i, text) && i->isVisible();
    });
    if (!row)
        return false;
    app.settle(std::chrono::milliseconds(150));
    app.click(row);
    return app.waitUntil([&] {
        QQuickItem* now = app.findItem(name);
        return now && now->property("displayText").toString() == text;
    });
}

boost::json::object bodyOf(const tarvik::testing::Request& request) {
    return boost::json::parse(std::string_view(request.body.constData(), std::size_t(request.body.size())))
        .as_object();
}

// The visible item under `root` (itself included) that `match` accepts.
template <typename Match> QQuickItem* under(QQuickItem* root, const Match& match) {
    if (!root || !root->isVisible())
        return nullptr;
    if (match(root))
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = under(child, match))
            return found;
    return nullptr;
}

bool showsText(AppWindowDriver& app, QQuickItem* within, const QString& text) {
    return app.waitUntil(
        [&] { return under(within, [&](QQuickItem* i) { return i->property("text").toString() == text; }); });
}

QQuickItem* viewChoices(QQuickItem* viewRow) {
    return under(viewRow, [](QQuickItem* i) { return i->objectName() == u"viewChoices"_s; });
}

} // namespace

TEST(AppWindowConfigEditor, EditWidgetEditsTheConfigurationAndSavesItWithTheName) {
    AppWindowDriver app(withStatusConfiguration());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-status"_s, u"Edit Widget"_s));
    QQuickItem* save = app.waitForItem(u"configSaveButton"_s);
    ASSERT_TRUE(save) << "the configuration editor did not open";

    // The stored address is shown; the text the page must hold is hidden while "Ping" is the default.
    QQuickItem* url = app.waitForItem(u"configInput-url"_s);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->property("text").toString(), u"https://status.example"_s);
    EXPECT_EQ(app.findItem(u"configRow-phrase"_s), nullptr) << "a field hidden by its condition shows";
    QQuickItem* mode = app.waitForItem(u"configInput-mode"_s);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->property("displayText").toString(), u"Ping"_s) << "the default is not shown as chosen";

    // The repository comes from the provider's items in the picker sheet.
    const QPointer<QQuickItem> repo = app.waitForItem(u"configInput-repo"_s);
    ASSERT_TRUE(repo);
    EXPECT_EQ(repo->property("status").toString(), u"Not configured"_s);
    app.click(repo);
    QQuickItem* site = app.waitForItem(u"pickerItem-repo-site"_s);
    ASSERT_TRUE(site) << "the picker does not list the provider's repositories";
    app.settle(std::chrono::milliseconds(150));
    app.click(site);
    ASSERT_TRUE(app.waitUntil([repo] { return repo->property("status").toString() == u"tarvik/site"_s; }))
        << "the chosen repository is not shown";
    EXPECT_TRUE(app.waitUntil([&] { return app.findItem(u"pickerItem-repo-site"_s) == nullptr; }))
        << "the picker stayed open";

    // Choosing "Page text" brings in the expected text; it is typed.
    const QPointer<QQuickItem> modeBefore = mode;
    ASSERT_TRUE(choose(app, u"configInput-mode"_s, u"Page text"_s));
    EXPECT_TRUE(modeBefore && app.findItem(u"configInput-mode"_s) == modeBefore.data())
        << "the rows were made anew when one came in";
    EXPECT_TRUE(repo && repo->property("status").toString() == u"tarvik/site"_s)
        << "the chosen name was forgotten";
    QQuickItem* phrase = app.waitForItem(u"configInput-phrase"_s);
    ASSERT_TRUE(phrase) << "the field that depends on the choice did not come in";
    app.click(phrase);
    app.type(u"All systems go"_s);
    EXPECT_TRUE(app.waitUntil([phrase] {
        return phrase->property("text").toString() == u"All systems go"_s;
    })) << "typing lost the field's focus";

    // The server's live choices fill the alert picker.
    ASSERT_TRUE(choose(app, u"configInput-channel"_s, u"#launch"_s)) << "the live choices are not offered";
    QQuickItem* loud = app.waitForItem(u"configInput-loud"_s);
    ASSERT_TRUE(loud);
    app.click(loud);

    // A new name with spaces around it.
    QQuickItem* name = app.waitForItem(u"configNameField"_s);
    ASSERT_TRUE(name);
    app.click(name);
    name->setProperty("text", QString());
    app.type(u"  Site status  "_s);

    auto& server = app.server().server();
    server.clearRequests();
    app.click(save);
    const auto patch = server.waitForRequest("PATCH", u"/api/scenes/:id/assets/:asset"_s);
    ASSERT_TRUE(patch) << "Save sent nothing";
    EXPECT_EQ(patch->param(u"id"_s), u"s-launch"_s);
    EXPECT_EQ(patch->param(u"asset"_s), u"a-launch-status"_s);
    const auto body = bodyOf(*patch);
    EXPECT_EQ(body.at("name"), "Site status");
    EXPECT_FALSE(body.contains("commit"));
    const auto& fields = body.at("fields").as_object();
    EXPECT_EQ(fields.at("url"), "https://status.example");
    EXPECT_EQ(fields.at("mode"), "page");
    EXPECT_EQ(fields.at("phrase"), "All systems go");
    EXPECT_EQ(fields.at("channel"), "launch");
    EXPECT_EQ(fields.at("loud"), true);
    EXPECT_EQ(fields.at("repo"), "repo-site");
    EXPECT_EQ(fields.at("region"), "eu") << "a field no row shows was dropped";
    EXPECT_TRUE(app.waitUntilGone(u"configSaveButton"_s)) << "the editor stayed open after the save";
    auto& store = app.services().store();
    EXPECT_TRUE(app.waitUntil([&] {
        const auto cells = store.assets(u"s-launch"_s);
        return std::any_of(cells.begin(), cells.end(), [](const auto& cell) {
            return cell.id == u"a-launch-status"_s && cell.name == u"Site status"_s;
        });
    })) << "the scene does not show the saved name";
}

TEST(AppWindowConfigEditor, ARefusedSaveKeepsTheEditsAndCancelDropsThem) {
    auto options = withStatusConfiguration();
    // The first save of the cell is refused; later ones are taken.
    options.prepare = [](tarvik::devserver::DevServer& dev) {
        auto refused = std::make_shared<std::atomic<bool>>(false);
        dev.server().route("PATCH", u"/api/scenes/:id/assets/:asset"_s, [&dev, refused](const auto& r) {
            if (!refused->exchange(true))
                return tarvik::testing::Response::json(
                    503, boost::json::object{{"error", "The status service is restarting"}});
            const auto updated = dev.cells().update(r.param(u"id"_s), r.param(u"asset"_s), bodyOf(r));
            if (!updated)
                return tarvik::testing::Response::error(404, u"Cell not found"_s);
            dev.pulseScene(r.param(u"id"_s));
            return tarvik::testing::Response::json(*updated);
        });
    };
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-status"_s, u"Edit Widget"_s));
    QQuickItem* url = app.waitForItem(u"configInput-url"_s);
    ASSERT_TRUE(url) << "the configuration editor did not open";
    app.click(url);
    url->setProperty("text", QString());
    app.type(u"https://status.example/health"_s);
    app.click(app.waitForItem(u"configSaveButton"_s));
    QQuickItem* alert = app.waitForItem(
        [](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Error"_s) && i->isVisible(); });
    ASSERT_TRUE(alert) << "a refused save shows no alert";
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return i->isVisible() &&
               i->property("text").toString().contains(u"The status service is restarting"_s);
    })) << "the server's reason is not shown";
    ASSERT_TRUE(app.clickText(u"OK"_s));
    url = app.waitForItem(u"configInput-url"_s);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->property("text").toString(), u"https://status.example/health"_s) << "the edit was lost";

    // A second Save is taken and closes the editor.
    auto& server = app.server().server();
    server.clearRequests();
    app.click(app.waitForItem(u"configSaveButton"_s));
    const auto patch = server.waitForRequest("PATCH", u"/api/scenes/:id/assets/:asset"_s);
    ASSERT_TRUE(patch);
    EXPECT_EQ(bodyOf(*patch).at("fields").at("url"), "https://status.example/health");
    EXPECT_FALSE(bodyOf(*patch).contains("name")) << "an unchanged name was sent";
    EXPECT_TRUE(app.waitUntilGone(u"configSaveButton"_s));

    auto& store = app.services().store();
    EXPECT_TRUE(app.waitUntil([&] {
        const auto cells = store.assets(u"s-launch"_s);
        return std::any_of(cells.begin(), cells.end(), [](const auto& cell) {
            const auto* url = cell.fields ? cell.fields->find(u"url"_s) : nullptr;
            return cell.id == u"a-launch-status"_s && url &&
                   url->textValue() == u"https://status.example/health"_s;
        });
    })) << "the scene did not take the saved fields";

    // Reopened, an edit cancelled with Escape is not kept.
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-status"_s, u"Edit Widget"_s));
    url = app.waitForItem(u"configInput-url"_s);
    ASSERT_TRUE(url);
    EXPECT_TRUE(app.waitUntil([url] {
        return url->property("text").toString() == u"https://status.example/health"_s;
    })) << "the editor did not start from the saved fields";
    app.click(url);
    app.type(u"/x"_s);
    server.clearRequests();
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.waitUntilGone(u"configSaveButton"_s)) << "Escape left the editor open";
    app.settle(std::chrono::milliseconds(300));
    EXPECT_TRUE(server.requestsTo("PATCH", u"/api/scenes/:id/assets/:asset"_s).isEmpty())
        << "a cancelled edit was saved";
}

TEST(AppWindowConfigEditor, DataSourcesAndTheirViewArePickedAndSaved) {
    AppWindowDriver app(withStatusConfiguration());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-status"_s, u"Edit Widget"_s));
    ASSERT_TRUE(app.waitForItem(u"configSaveButton"_s)) << "the configuration editor did not open";

    // With no data source the view row asks for one.
    const QPointer<QQuickItem> viewRow = app.waitForItem(u"configInput-view"_s);
    ASSERT_TRUE(viewRow);
    EXPECT_TRUE(showsText(app, viewRow, u"Select a data source first"_s));
    const QPointer<QQuickItem> sources = app.waitForItem(u"configInput-input_assets"_s);
    ASSERT_TRUE(sources);
    EXPECT_EQ(sources->property("status").toString(), u"No data sources selected"_s);

    // The sheet lists the scene's cells; two are ticked, the note first, and Done hands them back.
    app.click(sources);
    QQuickItem* notes = app.waitForItem(u"multiPickerCell-a-launch-notes"_s);
    ASSERT_TRUE(notes) << "the data source sheet does not list the scene's cells";
    app.settle(std::chrono::milliseconds(150));
    app.click(notes);
    QQuickItem* facts = app.waitForItem(u"multiPickerCell-a-launch-facts"_s);
    ASSERT_TRUE(facts);
    app.click(facts);
    QQuickItem* done = app.waitForItem(u"multiPickerDone"_s);
    ASSERT_TRUE(done);
    app.click(done);
    ASSERT_TRUE(app.waitUntil([sources] {
        return sources && sources->property("status").toString() == u"2 cells selected"_s;
    })) << "the ticked cells are not shown";
    EXPECT_TRUE(app.waitUntil([&] { return app.findItem(u"multiPickerDone"_s) == nullptr; }))
        << "the data source sheet stayed open";

    // The view row, the same row as before, offers the first source's views.
    ASSERT_TRUE(viewRow) << "the view row was made anew";
    EXPECT_EQ(app.findItem(u"configInput-view"_s), viewRow.data());
    ASSERT_TRUE(app.waitUntil([&] { return viewChoices(viewRow) != nullptr; }))
        << "the view row does not offer the first data source's views";
    EXPECT_EQ(viewChoices(viewRow)->property("displayText").toString(), u"None"_s);
    ASSERT_TRUE(choose(app, u"viewChoices"_s, u"Outline"_s)) << "the note's view is not offered";

    auto& server = app.server().server();
    server.clearRequests();
    app.click(app.waitForItem(u"configSaveButton"_s));
    const auto patch = server.waitForRequest("PATCH", u"/api/scenes/:id/assets/:asset"_s);
    ASSERT_TRUE(patch) << "Save sent nothing";
    const auto body = bodyOf(*patch);
    const auto& fields = body.at("fields").as_object();
    EXPECT_EQ(fields.at("input_assets"), boost::json::parse(R"(["a-launch-notes", "a-launch-facts"])"))
        << "the data sources are not sent in the order they were ticked";
    EXPECT_EQ(fields.at("view"), "outline");
    EXPECT_EQ(fields.at("url"), "https://status.example");
    EXPECT_TRUE(app.waitUntilGone(u"configSaveButton"_s)) << "the editor stayed open after the save";
}
