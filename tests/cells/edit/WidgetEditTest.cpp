/*
 * These tests check the rules behind editing a cell: which editor its type opens, which cells can
 * replace it, which scenes can own it, and what its menu shows and sends. Most of the rules are
 * plain functions, so cells and scenes are built by hand and the results compared directly. Two
 * tests need more: content routing loads a registry from a small catalogue defined here, and
 * moving a cell to another scene runs the edit sheet's model against a fake HTTP server. The menu
 * tests go in two steps, as the program's data does: entries are built from a cell and the
 * callbacks on offer, then an entry's action and value are turned into the configuration to send.
 */
#include "cells/edit/WidgetEditRules.h"
#include "cells/edit/WidgetEditSheetModel.h"
#include "cells/note/EditableAssetMenu.h"

#include "api/APITestSupport.h"
#include "model/assets/AssetTypeRegistry.h"
#include "support/WaitUntil.h"
#include "support/routes/CellRoutes.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::cells;
using namespace Qt::Literals::StringLiterals;

namespace {

// The id doubles as the name. A missing type is kept apart from an empty one by passing no value.
model::Asset asset(const QString& id, std::optional<QString> type) {
    model::Asset a;
    a.id = id;
    a.name = id;
    a.type = std::move(type);
    return a;
}

// A full type is the provider's id, a slash and the type's id, and the type's id may hold a slash
// itself: github with repo/deep gives github/repo/deep. The three github types cover one with a
// configuration field, one with an empty list and one whose id equals that of the built-in note.
class Catalogue final : public model::AssetTypeSource {
  public:
    QCoro::Task<std::vector<model::ProviderDefinition>> fetchAssetTypes() override {
        model::ProviderDefinition provider;
        provider.id = u"github"_s;
        model::AssetTypeDefinition configured;
        configured.id = u"repo/deep"_s;
        configured.configFields = std::vector<model::ConfigFieldDefinition>{model::ConfigFieldDefinition{}};
        model::AssetTypeDefinition empty;
        empty.id = u"issue"_s;
        empty.configFields = std::vector<model::ConfigFieldDefinition>{};
        model::AssetTypeDefinition note;
        note.id = u"note"_s;
        note.configFields = configured.configFields;
        provider.assetTypes = {configured, empty, note};
        model::ProviderDefinition tarvik;
        tarvik.id = u"tarvik"_s;
        // The catalogue gives tarvik/note configuration fields too, so the routing test also shows
        // that a note opens the note editor ahead of any catalogue entry.
        tarvik.assetTypes = {note};
        co_return std::vector<model::ProviderDefinition>{provider, tarvik};
    }
};

// Writes each separator as "|", so the expected lists show the grouping of the menu as well as its
// titles.
QStringList titles(const std::vector<WidgetMenuEntry>& entries) {
    QStringList out;
    for (const auto& e : entries)
        out << (e.kind == WidgetMenuEntry::Kind::separator ? u"|"_s : e.title);
    return out;
}

} // namespace

// The built-in types are decided by their exact name, then the catalogue is asked for
// configuration fields, and whatever is left can just be swapped for another cell. So github/note
// is configured like any other github type, although its last part is note.
TEST(WidgetEdit, ContentRouting) {
    model::AssetTypeRegistry registry(std::make_shared<Catalogue>());
    // The load must have finished before the first lookup, as the routing reads the registry at
    // once and does not wait for it.
    QCoro::waitFor(registry.load());
    struct Case {
        std::optional<QString> type;
        WidgetEditContent content;
    } cases[] = {
        {u"tarvik/todolist"_s, WidgetEditContent::todoList},
        {u"tarvik/note"_s, WidgetEditContent::note},
        {u"tarvik/Note"_s, WidgetEditContent::swap}, // not a note, and not in the catalogue
        {u"github/note"_s, WidgetEditContent::configuration},
        {u"github/repo/deep"_s, WidgetEditContent::configuration},
        {u"github/issue"_s, WidgetEditContent::swap}, // an empty list counts as none
        {u"github"_s, WidgetEditContent::swap},
        {std::nullopt, WidgetEditContent::swap},
    };
    for (const auto& c : cases)
        EXPECT_EQ(widgetEditContent(asset(u"a"_s, c.type), &registry), c.content)
            << c.type.value_or(u"(none)"_s).toStdString();
    // Without a registry no type can be found to have fields, so the type that gave configuration
    // above falls back to swap.
    EXPECT_EQ(widgetEditContent(asset(u"a"_s, u"github/note"_s), nullptr), WidgetEditContent::swap);
}

// A candidate has the same provider, compared with its case, and another id. For
// github/pull_request that leaves b and f: GitHub differs by case, and a type without a slash or
// no type at all has no provider to compare.
TEST(WidgetEdit, SwapCandidatesAndTypeLabels) {
    const auto current = asset(u"a"_s, u"github/pull_request"_s);
    const std::vector<model::Asset> all{current,
                                        asset(u"b"_s, u"github/issue"_s),
                                        asset(u"a"_s, u"github/issue"_s), // same id: left out
                                        asset(u"c"_s, u"GitHub/issue"_s),
                                        asset(u"d"_s, u"github"_s),
                                        asset(u"e"_s, std::nullopt),
                                        asset(u"f"_s, u"github/repo"_s)};
    QStringList ids;
    for (const auto& c : swapCandidates(current, all))
        ids << c.id;
    EXPECT_EQ(ids, (QStringList{u"b"_s, u"f"_s}));
    // Two equal types without a slash do not match each other either.
    EXPECT_TRUE(swapCandidates(asset(u"x"_s, u"github"_s), {asset(u"y"_s, u"github"_s)}).empty());
    EXPECT_EQ(swapTypeLabel(u"github/pull_request"_s), u"Pull Request"_s);
    EXPECT_EQ(swapTypeLabel(u"tarvik/note"_s), u"Note"_s);
    // The label drops everything up to the first slash, turns underscores into spaces and sets
    // each word to one capital followed by small letters. Words end at spaces, not slashes, so
    // EPIC_link/x becomes Epic Link/x with a small x.
    EXPECT_EQ(swapTypeLabel(u"jira/EPIC_link/x"_s), u"Epic Link/x"_s);
    EXPECT_EQ(swapTypeLabel(u"plain"_s), u"Plain"_s);
}

// The current owner is looked up among all the scenes held, and a child scene can be one. The
// scenes offered as a new owner leave out archived scenes and those with a parent, so Child can be
// shown as the owner but not chosen.
TEST(WidgetEdit, OwnerAndCandidates) {
    model::TKScene world;
    world.id = u"w1"_s;
    world.name = u"Home"_s;
    model::TKScene other = world;
    other.id = u"w2"_s;
    other.name = u"Work"_s;
    model::TKScene archived = world;
    archived.id = u"w3"_s;
    archived.isArchived = true;
    model::TKScene child = world;
    child.id = u"c1"_s;
    child.name = u"Child"_s;
    child.parentId = u"w1"_s;
    const std::vector<model::TKScene> held{world, other, archived, child};
    auto owned = asset(u"a"_s, u"tarvik/note"_s);
    EXPECT_FALSE(currentOwner(owned, held));
    owned.sceneOwnerId = u"c1"_s;
    ASSERT_TRUE(currentOwner(owned, held));
    EXPECT_EQ(currentOwner(owned, held)->name, u"Child"_s);
    // An owner id that is not among the scenes held gives no owner, the same answer as a cell with
    // no owner id.
    owned.sceneOwnerId = u"gone"_s;
    EXPECT_FALSE(currentOwner(owned, held));
    QStringList ids;
    for (const auto& s : ownerCandidates(held))
        ids << s.id;
    EXPECT_EQ(ids, (QStringList{u"w1"_s, u"w2"_s}));
}

// Runs a refused move and then a repeated one on the same sheet. The space in the cell's id checks
// that it survives being put into the request's path.
TEST(WidgetEdit, AFailedMoveKeepsThePickerOpenWithItsMessage) {
    tarvik::testing::FakeServer server;
    ASSERT_TRUE(server.start());
    tarvik::testing::CellRoutes routes;
    routes.install(server);
    routes.setMoveOwnerStatus(403);
    api::test::FakeEnvironment env;
    env.serverURL = server.baseUrl().toString();
    env.token = u"t"_s;
    model::ManualClock clock;
    api::APIService api(env, clock);
    WidgetEditSheetModel sheet(&api, nullptr);
    auto owned = asset(u"a 1"_s, u"tarvik/note"_s);
    owned.sceneOwnerId = u"w1"_s;
    sheet.setAsset(widgets::WidgetAsset(owned));
    sheet.setProperty("sceneId", u"s1"_s);
    EXPECT_TRUE(sheet.showsOwnership());
    sheet.setShowingScenePicker(true);
    sheet.moveOwner(u"w1"_s); // the owner itself: nothing
    EXPECT_FALSE(sheet.isMoving());
    sheet.moveOwner(u"w2"_s);
    // The moving state is set before moveOwner() returns, which is what makes the wait below
    // meaningful.
    EXPECT_TRUE(sheet.isMoving());
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !sheet.isMoving(); }));
    EXPECT_EQ(sheet.moveError(),
              u"Failed to move: Server error: Failed to move asset ownership (status 403)"_s);
    EXPECT_TRUE(sheet.showingScenePicker());
    const auto sent = server.requestsTo("POST", u"/api/scenes/:scene/assets/:asset/move-owner"_s);
    // One request in all: choosing w1, the present owner, sent nothing.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].path, u"/api/scenes/s1/assets/a 1/move-owner"_s);
    EXPECT_EQ(sent[0].body, QByteArray(R"({"scene_owner_id":"w2"})"));

    // The same choice is made again with the server now accepting it. Success closes the picker,
    // where the refusal had left it open for another try.
    routes.setMoveOwnerStatus(200);
    sheet.moveOwner(u"w2"_s);
    EXPECT_TRUE(sheet.moveError().isEmpty()); // cleared at once
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !sheet.isMoving(); }));
    EXPECT_FALSE(sheet.showingScenePicker());
    EXPECT_TRUE(sheet.moveError().isEmpty());
}

TEST(EditableAssetMenu, Entries) {
    // A fixed present makes the ages in the menu repeatable: an update 120 seconds earlier reads
    // as "2m ago" on every run.
    const model::TKDate now = model::TKDate::fromReference(800000000.0);
    auto plain = asset(u"a"_s, u"github/issue"_s);
    EXPECT_FALSE(editableAssetMenuShown(plain, {}));
    plain.updatedAt = model::TKDate::fromReference(800000000.0 - 120);
    EXPECT_FALSE(editableAssetMenuShown(plain, {})); // a last update alone shows nothing
    EXPECT_TRUE(editableAssetMenuEntries({plain, {}, now}).empty());

    auto layerAndRemove = asset(u"a"_s, u"github/issue"_s);
    // The title of the layer entry depends on the cell's present layer. This cell has none and
    // gets "Hide from Share Link"; the note below, on the private layer, gets "Show on Share
    // Link".
    EXPECT_EQ(titles(editableAssetMenuEntries({layerAndRemove, {u"setAssetLayer"_s, u"removeAsset"_s}, now})),
              (QStringList{u"Hide from Share Link"_s, u"|"_s, u"Remove"_s}));

    auto n = asset(u"n"_s, u"tarvik/note"_s);
    n.layerSlug = u"private"_s;
    // Both deleteAsset and removeAsset are offered, but a menu shows one of them: a note gets
    // Delete when it is offered and falls back to Remove, while the github cell at the end gets
    // Remove.
    const QStringList all{u"updateViewConfig"_s, u"setAssetLayer"_s, u"deleteAsset"_s, u"removeAsset"_s};
    // A note can be shared by link: its link items come first. The size presets stand on their own,
    // under no heading, and a narrow window has no Extra Large.
    EXPECT_EQ(titles(editableAssetMenuEntries({n, all, now})),
              (QStringList{u"Share by Link"_s, u"|"_s, u"Icon"_s, u"Row"_s, u"Small"_s, u"Medium"_s,
                           u"Large"_s, u"|"_s, u"Show on Share Link"_s, u"|"_s, u"Delete"_s}));
    const auto wide = editableAssetMenuEntries({n, {u"updateViewConfig"_s}, now, true});
    EXPECT_EQ(titles(wide), (QStringList{u"Share by Link"_s, u"|"_s, u"Icon"_s, u"Row"_s, u"Small"_s,
                                         u"Medium"_s, u"Large"_s, u"Extra Large"_s}));
    // Index 2 is Icon, after the link entry and the separator.
    EXPECT_EQ(wide[2].icon, u"checkmark"_s); // no view configuration: 1 × 1 is current
    EXPECT_EQ(titles(editableAssetMenuEntries({n, {u"removeAsset"_s}, now})),
              (QStringList{u"Share by Link"_s, u"|"_s, u"Remove"_s}));
    EXPECT_TRUE(editableAssetMenuShown(n, {})); // link items alone show the menu
    auto shared = n;
    // The flag replaces the single sharing entry with the group for a cell that is already shared,
    // with Unshare as its last entry at index 4.
    shared.linkShared = true;
    const auto sharedEntries = editableAssetMenuEntries({shared, {u"deleteAsset"_s}, now});
    EXPECT_EQ(titles(sharedEntries),
              (QStringList{u"Anyone with the link"_s, u"Open in Browser"_s, u"Copy Link"_s, u"Reset Link"_s,
                           u"Unshare"_s, u"|"_s, u"Delete"_s}));
    EXPECT_EQ(sharedEntries[4].action, CellAction::Unshare);
    // Another cell with a web address: its own address, to open or copy.
    auto page = asset(u"p"_s, u"github/issue"_s);
    model::PreviewData preview;
    preview.htmlUrl = u"https://example.org/issue/1"_s;
    page.previewData = preview;
    const auto pageEntries = editableAssetMenuEntries({page, {}, now});
    EXPECT_EQ(titles(pageEntries), (QStringList{u"Open in Browser"_s, u"Copy Link"_s}));
    // The entry carries the address itself, so copying it needs no second look at the cell.
    EXPECT_EQ(pageEntries[1].value.toString(), u"https://example.org/issue/1"_s);
    // The age line appears now because there is another entry to stand above; with no callbacks
    // the same cell had an empty menu.
    EXPECT_EQ(titles(editableAssetMenuEntries({plain, {u"deleteAsset"_s, u"removeAsset"_s}, now})),
              (QStringList{u"Updated 2m ago"_s, u"|"_s, u"Remove"_s}));
}

TEST(EditableAssetMenu, ConfigurationsSent) {
    auto bare = asset(u"a"_s, u"github/issue"_s);
    // The columns become widgetSize and the rows widgetRows. A cell without a configuration gets
    // just these, with neither a hidden title nor touch turned on.
    auto sized =
        editableAssetMenuConfig(bare, CellAction::SetSize, QVariantMap{{u"cols"_s, 4}, {u"rows"_s, 2}});
    EXPECT_EQ(sized.widgetSize, 4);
    EXPECT_EQ(sized.widgetRows, 2);
    EXPECT_FALSE(sized.hideTitle);
    EXPECT_FALSE(sized.interactive);
    // Neither a note, self-titled nor a web cell: "Hide Title" sends true on a 1 × 1 base.
    const auto entries = editableAssetMenuEntries({bare, {u"updateViewConfig"_s}, {}});
    // Five sizes at 0 to 4, then the title entry at 5, with no separator between them.
    ASSERT_EQ(titles(entries).size(), 6);
    EXPECT_EQ(entries[5].title, u"Hide Title"_s);
    // Passes on the entry's own action and value, the way a choice in the menu would, so this
    // checks that the two functions agree.
    const auto hidden = editableAssetMenuConfig(bare, entries[5].action, entries[5].value);
    EXPECT_EQ(hidden.widgetSize, 1);
    EXPECT_EQ(hidden.hideTitle, true);

    auto web = asset(u"w"_s, u"tarvik/webview"_s);
    model::AssetViewConfig config;
    config.widgetSize = 0;
    config.widgetRows = 3;
    config.interactive = true;
    web.viewConfig = config;
    // The configuration says nothing about the title, yet the entry offered is "Show Title": a web
    // cell's title counts as hidden unless set otherwise. Touch is on, so its entry offers to turn
    // it off.
    const auto webEntries = editableAssetMenuEntries({web, {u"updateViewConfig"_s}, {}});
    const QStringList webTitles = titles(webEntries);
    EXPECT_TRUE(webTitles.contains(u"Show Title"_s)) << webTitles.join(u", "_s).toStdString();
    EXPECT_TRUE(webTitles.contains(u"Disable Touch"_s));
    const auto resized =
        editableAssetMenuConfig(web, CellAction::SetSize, QVariantMap{{u"cols"_s, 2}, {u"rows"_s, 2}});
    EXPECT_EQ(resized.interactive, true); // the other settings survive a size change
    const auto shown = editableAssetMenuConfig(web, CellAction::SetHideTitle, false);
    // Showing the title has to be stored as an explicit false, since for a web cell leaving it out
    // would mean hidden.
    EXPECT_EQ(shown.hideTitle, false);
}
