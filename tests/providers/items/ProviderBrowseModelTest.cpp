// The provider page over the fake server: what it loads for its selection, what it keeps, and what
// its rows, entries and operations send.
#include "support/ProviderStage.h"

#include "model/async/Launch.h"
#include "providers/SceneCells.h"
#include "providers/items/ProviderBrowseModel.h"
#include "providers/items/ProviderRequests.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvik::providers::testing {
namespace {

using namespace std::chrono_literals;

// A provider with a searchable repository type, an issue type under repositories that can be made
// at once and deleted after a question, and the account type.
const char* kTracker = R"({"id": "gh", "name": "GitHub", "icon": "folder", "color": "#24292F",
    "requiresConnection": true, "connected": true, "authType": "oauth",
    "assetTypes": [
      {"id": "repository", "name": "Repository", "icon": "folder", "hasSearch": true},
      {"id": "issue", "name": "Issue", "icon": "exclamationmark.circle", "parentType": "gh.repository",
       "crud": {"create": {"method": "form", "instant": true, "fields": [
                  {"id": "title", "label": "Title", "type": {"kind": "text"}, "defaultValue": "Untitled"}]},
                "edit": {"fields": [{"id": "title", "label": "Title", "type": {"kind": "text"}}]},
                "delete": {}}},
      {"id": "account", "name": "Account", "icon": "person", "crud": {"create": {"method": "oauth"}, "delete": {}}},
      {"id": "calendar", "name": "Calendar", "icon": "calendar", "parentType": "account"}]})";

// Keys in `extra` are assigned after the first two, so they add to the item or replace its id and
// name. `item("r1", "tarvik", {{"accountId", "acc1"}})` gives an object with three keys.
json::object item(const char* id, const char* name, json::object extra = {}) {
    json::object i{{"id", id}, {"name", name}};
    for (auto& [k, v] : extra)
        i[k] = v;
    return i;
}

// The cell's name repeats its id. Without `external` the "externalId" key is left out altogether,
// so the decoded cell has no external id, which the removal test below reads back as "nil".
json::object cellJSON(const char* id, const char* type, const char* external = nullptr) {
    json::object c{{"id", id},
                   {"name", id},
                   {"description", ""},
                   {"type", type},
                   {"created_at", "2026-12-01T09:00:00.000Z"}};
    if (external)
        c["externalId"] = external;
    return c;
}

// One test's page with all it depends on. `page` is declared last, so it is destroyed first, while
// the stage's services and the cells it points to still exist. Its callbacks hold `this`, so a
// Page must stay where it is once make() has run.
struct Page {
    ProviderStage stage;
    SceneCells cells;
    std::vector<QString> added;
    std::vector<QString> removed;
    int providerReloads = 0;
    std::unique_ptr<ProviderBrowseModel> page;

    // Builds the model but starts no load; appear() or choosing a type does that. Tests can
    // therefore still set routes, gates and a model tester between make() and the first request.
    void make(const char* provider = kTracker) {
        ProviderBrowseHost host;
        host.scene = ProviderStage::scene();
        host.provider = providerFrom(provider);
        host.sceneCells = &cells;
        // The two callbacks keep the ids in the order they were announced, so a test can tell an
        // announcement from a mere change in `cells`.
        host.onAssetAdded = [this](const model::Asset& c) { added.push_back(c.id); };
        host.onAssetRemoved = [this](const model::Asset& c) { removed.push_back(c.id); };
        // Counts and finishes without suspending, so whatever awaits the reload goes straight on
        // to its next step.
        host.onProvidersReload = [this]() -> QCoro::Task<void> {
            ++providerReloads;
            co_return;
        };
        page = std::make_unique<ProviderBrowseModel>(stage.services(), std::move(host));
    }
    bool settled() const { return !page->isLoading(); }
    // Loads mark the page loading as soon as they start.
    bool waitSettled() {
        // Returns at once when nothing is loading. It has to follow a call that started a load, or
        // it passes without having waited for anything.
        return waitUntil([&] { return settled(); });
    }
    // Reads the ids from the rows the page offers, after its filter or search has been applied, so
    // comparing the result checks both which items are shown and their order.
    std::vector<QString> shownIds() const {
        std::vector<QString> ids;
        for (const auto& row : page->rows()->rows())
            ids.push_back(row.item->id);
        return ids;
    }
};

TEST(ProviderBrowsePageTest, AppearingChoosesTheFirstTypeAndLoadsItWithTheWorldAndScene) {
    Page p;
    p.stage.routes.setItems(q("gh"), q("repository"), json::array{item("r1", "tarvik"), item("r2", "site")});
    p.make();
    // Attached before appear(), so the model's signals are checked while the two rows arrive and
    // not just once they are there.
    QAbstractItemModelTester tester(p.page->rows());
    p.page->appear();
    ASSERT_TRUE(waitUntil([&] { return p.page->rows()->rowCount() == 2; }));
    EXPECT_EQ(p.page->selectedAssetTypeId(), q("repository"));
    const auto request = p.stage.server.requestsTo("GET", q("/api/providers/:id/browse")).last();
    EXPECT_EQ(request.queryValue(q("orgId")), q("w1"));
    EXPECT_EQ(request.queryValue(q("type")), q("repository"));
    EXPECT_EQ(request.queryValue(q("sceneId")), q("s1"));
    // With no account or parent chosen the parameters are left out of the address, not sent empty.
    EXPECT_FALSE(request.queryValue(q("accountId")));
    EXPECT_FALSE(request.queryValue(q("parentId")));
    EXPECT_EQ(p.page->content(), q("list"));
    EXPECT_EQ(p.page->searchPlaceholder(), q("Search GitHub repository..."));
}

TEST(ProviderBrowsePageTest, APageOfAProviderWithoutTypesAsksForTheEmptyType) {
    Page p;
    p.make(R"({"id": "bare", "name": "Bare", "icon": "x", "color": "#000000",
               "requiresConnection": false, "connected": true, "assetTypes": []})");
    p.page->appear();
    // Waiting for the request itself makes a page that never asks fail here, before its query is
    // looked at.
    ASSERT_TRUE(p.stage.server.waitForRequest("GET", q("/api/providers/:id/browse")));
    ASSERT_TRUE(p.waitSettled());
    // A default QString equals an empty one, so this stands for a type with no text.
    EXPECT_EQ(p.stage.lastQuery("GET", q("/api/providers/:id/browse"), q("type")), QString());
    // With no type to name, the empty text falls back to "items"; a page with a type uses the
    // type's name, as the search test shows with "No repository found".
    EXPECT_TRUE(p.page->showsEmptyText());
    EXPECT_EQ(p.page->emptyText(), q("No items found"));
}

TEST(ProviderBrowsePageTest, IdsGoIntoTheAddressEncoded) {
    // The values go by position: provider, world, type, scene, an absent account, parent and a
    // list of parents. Unencoded, the slash in "a/b" would split the path and the ampersand in
    // "t&x" would begin a new parameter.
    BrowseQuery query{
        q("a/b"), q("w 1"), q("t&x"), q("s1"), std::nullopt, q("p q"), std::vector{q("a"), q("b")}};
    const QString path = browsePath(query);
    // The absent account leaves no trace: "parentId" follows "sceneId" directly.
    EXPECT_TRUE(
        path.startsWith(q("/api/providers/a%2Fb/browse?orgId=w%201&type=t%26x&sceneId=s1&parentId=p%20q")))
        << path.toStdString();
    EXPECT_TRUE(path.contains(q("parentIds=a"))) << path.toStdString();
}

TEST(ProviderBrowsePageTest, AnAnswerForATypeNoLongerShownIsDropped) {
    Page p;
    p.stage.routes.setItems(q("gh"), q("repository"), json::array{item("r1", "old type")});
    p.stage.routes.setItems(q("gh"), q("account"), json::array{item("a1", "new type")});
    // The gate holds the answers back, so the type can change while the first request is still
    // open.
    auto gate = p.stage.server.gate();
    p.stage.routes.holdBrowse(gate);
    p.make();
    p.page->appear();
    // The first request must have reached the server before the type changes, or there would be no
    // outdated answer to drop.
    ASSERT_TRUE(gate->waitForWaiters(1));
    p.page->setSelectedAssetTypeId(q("account"));
    // Both requests are held now and are let go together. Whichever answer comes first, the page
    // has to end with the account's item.
    ASSERT_TRUE(gate->waitForWaiters(2));
    gate->open();
    ASSERT_TRUE(p.waitSettled());
    EXPECT_EQ(p.shownIds(), (std::vector<QString>{q("a1")}));
}

TEST(ProviderBrowsePageTest, ATypeUnderAccountsTakesTheFirstAccountWhenTheyArrive) {
    Page p;
    // The space in "acc 1" shows that an account id comes through the address unchanged.
    const json::array accounts{json::object{{"id", "acc 1"}, {"name", "Ada"}},
                               json::object{{"id", "acc2"}, {"name", "Bo"}}};
    p.stage.routes.setItems(q("gh"), q("calendar"), json::array{item("c1", "Work", {{"accountId", "acc 1"}})},
                            accounts);
    p.make();
    // No accounts are known yet, so the first load cannot name one. Its answer brings the
    // accounts, the first of them is selected, and the last request then carries its id.
    p.page->setSelectedAssetTypeId(q("calendar"));
    ASSERT_TRUE(waitUntil([&] { return p.page->selectedRepoId() == q("acc 1"); }));
    ASSERT_TRUE(p.waitSettled());
    EXPECT_EQ(p.stage.lastQuery("GET", q("/api/providers/:id/browse"), q("accountId")), q("acc 1"));
    // Calendars have the account type as their parent, so the accounts become the chips above the
    // list: two accounts, two chips, the first one selected.
    EXPECT_EQ(p.page->content(), q("parentsAndList"));
    ASSERT_EQ(p.page->parentChips().size(), 2);
    EXPECT_TRUE(p.page->parentChips()[0].toMap()[q("selected")].toBool());

    // Known accounts: choosing the type again picks the first at once.
    p.page->setSelectedAssetTypeId(q("repository"));
    ASSERT_TRUE(p.waitSettled());
    p.page->setSelectedAssetTypeId(q("calendar"));
    // Read without waiting: the accounts from the earlier answer are still there, so the choice is
    // made inside the setter.
    EXPECT_EQ(p.page->selectedRepoId(), q("acc 1"));
    // chooseParent() takes a key with the prefix "a:" for an account, while the selection holds
    // the bare id.
    p.page->chooseParent(q("a:acc2"));
    EXPECT_EQ(p.page->selectedRepoId(), q("acc2"));
}

TEST(ProviderBrowsePageTest, AccountsAreKeptWithoutAListAndReplacedByOne) {
    Page p;
    // The fourth argument is the answer's account list. The test goes through its three states: a
    // list of one, no list, and an empty list.
    p.stage.routes.setItems(q("gh"), q("repository"), json::array{},
                            json::array{json::object{{"id", "a1"}, {"name", "Ada"}}});
    p.make();
    p.page->appear();
    ASSERT_TRUE(p.waitSettled());
    ASSERT_EQ(p.page->availableAccounts().size(), 1u);
    // Without the argument the answer says nothing about accounts, and the known one stays.
    p.stage.routes.setItems(q("gh"), q("repository"), json::array{});
    model::launch(p.page.get(), p.page->loadItems());
    ASSERT_TRUE(p.waitSettled());
    EXPECT_EQ(p.page->availableAccounts().size(), 1u);
    // An empty list is a statement of its own: there are no accounts, so the known one goes.
    // Treating absent and empty alike would break one of the two checks.
    p.stage.routes.setItems(q("gh"), q("repository"), json::array{}, json::array{});
    model::launch(p.page.get(), p.page->loadItems());
    ASSERT_TRUE(p.waitSettled());
    EXPECT_TRUE(p.page->availableAccounts().empty());
}

TEST(ProviderBrowsePageTest, TheThreeFailuresOfALoad) {
    // Both cases answer with status 500 and the same error text. Only the body with "items" can be
    // read as a browse answer, so only there does the server's text reach the page; the other
    // gives the general message.
    struct Case {
        int status;
        const char* body;
        const char* error;
    } cases[] = {{500, R"({"items": [], "error": "Token revoked"})", "Server error: Token revoked"},
                 {500, R"({"error": "Token revoked"})", "Invalid response from server"}};
    for (const auto& c : cases) {
        Page p;
        // Each case first loads one item successfully, so there is something the failed load could
        // wrongly clear.
        p.stage.routes.setItems(q("gh"), q("repository"), json::array{item("r1", "kept")});
        p.make();
        p.page->appear();
        ASSERT_TRUE(p.waitSettled());
        p.stage.routes.setBrowseAnswer(q("gh"), q("repository"), c.status, json::parse(c.body));
        model::launch(p.page.get(), p.page->loadItems());
        ASSERT_TRUE(p.waitSettled());
        EXPECT_EQ(p.page->error(), q(c.error)) << c.body;
        EXPECT_EQ(p.shownIds(), (std::vector<QString>{q("r1")})) << "the last items stay";
    }
    Page p;
    // The third failure: the status is fine but "items" is missing. The exact wording comes from
    // the decoder, so the test asks only for some text without the server prefix.
    p.stage.routes.setBrowseAnswer(q("gh"), q("repository"), 200, json::object{{"accounts", json::array()}});
    p.make();
    p.page->appear();
    ASSERT_TRUE(p.waitSettled());
    EXPECT_FALSE(p.page->error().isEmpty()); // the decoding failure's description
    EXPECT_FALSE(p.page->error().startsWith(q("Server error")));
}

TEST(ProviderBrowsePageTest, ATapMakesACellAndASecondTapMeanwhileIsIgnored) {
    Page p;
    p.stage.routes.setItems(
        q("gh"), q("repository"),
        json::array{item("r1", "tarvik", {{"accountId", "acc1"}, {"metadata", {{"owner", "ada"}}}})});
    p.make();
    p.page->appear();
    ASSERT_TRUE(p.waitSettled());
    // The two taps follow each other with no wait between them, so the second meets a row whose
    // create is still under way. One request and one added cell must result.
    p.page->tapItem(q("r1"));
    p.page->tapItem(q("r1"));
    ASSERT_TRUE(waitUntil([&] { return p.added.size() == 1; }));
    const auto creates = p.stage.server.requestsTo("POST", q("/api/scenes/:id/assets"));
    ASSERT_EQ(creates.size(), 1);
    const auto body = ProviderStage::bodyOf(creates[0]);
    // The cell's type joins the provider's id and the type's id with a slash. The item's own id
    // becomes the external id, and its account and metadata go along unchanged.
    EXPECT_EQ(body.at("type"), "gh/repository");
    EXPECT_EQ(body.at("externalId"), "r1");
    EXPECT_EQ(body.at("accountId"), "acc1");
    EXPECT_EQ(body.at("metadata").at("owner"), "ada");
    EXPECT_EQ(p.cells.cells().size(), 1u);
    // The row counts as added because the new cell's external id is the item's id. The set of keys
    // and the row's role have to agree on it.
    EXPECT_TRUE(p.page->addedItemKeys().contains(q("r1")));
    EXPECT_TRUE(p.page->rows()->data(p.page->rows()->index(0), ProviderItemListModel::AddedRole).toBool());

    // A tap on an added row removes its cell.
    p.page->tapItem(q("r1"));
    // The same call that made the cell now deletes it, since the row is marked as added. The
    // removal must show in the callback, in the scene's cells and as one DELETE.
    ASSERT_TRUE(waitUntil([&] { return p.removed.size() == 1; }));
    EXPECT_TRUE(p.cells.cells().empty());
    EXPECT_EQ(p.stage.server.requestsTo("DELETE", q("/api/scenes/:id/assets/:asset")).size(), 1);
}

TEST(ProviderBrowsePageTest, TheBusyMarkEndsHalfASecondAfterTheFirstTap) {
    Page p;
    p.stage.routes.setItems(q("gh"), q("repository"), json::array{item("r1", "tarvik")});
    // The create fails, so no cell appears and the row stays one that can be tapped. The end of
    // the busy mark is then not mixed up with the row becoming added.
    p.stage.routes.setCreateCellAnswer(500, json::object{{"error", "Scene is full"}});
    p.make();
    p.page->appear();
    ASSERT_TRUE(p.waitSettled());
    auto busy = [&] {
        return p.page->rows()->data(p.page->rows()->index(0), ProviderItemListModel::BusyRole).toBool();
    };
    p.page->tapItem(q("r1"));
    EXPECT_TRUE(busy());
    // The second tap comes 300 ms after the first, and the next step brings the clock to 500 ms.
    // If that tap restarted the time, the mark would last until 800 ms and the wait below would
    // fail.
    p.stage.clock.advance(300ms);
    p.page->tapItem(q("r1"));
    p.stage.clock.advance(200ms);
    ASSERT_TRUE(waitUntil([&] { return !busy(); }));
    ASSERT_TRUE(waitUntil([&] { return p.page->error() == q("Server error: Scene is full"); }));
}

TEST(ProviderBrowsePageTest, RemovingAnItemNoCellStandsForSaysWhatItLookedFor) {
    Page p;
    // Goes through the shared decoder, so these cells have the same absent and present fields as
    // cells read from an answer.
    auto asset = [](const json::object& o) {
        return model::sharedJSONDecoder().decode<model::Asset>(QByteArray::fromStdString(json::serialize(o)));
    };
    // The item's id is a cell's own id: it counts as added, but no cell has it as its external id.
    p.cells.setCells({asset(cellJSON("c1", "gh/repository", "r2")), asset(cellJSON("c2", "gh/repository"))});
    p.stage.routes.setItems(q("gh"), q("repository"), json::array{item("c1", "odd")});
    p.make();
    p.page->appear();
    ASSERT_TRUE(p.waitSettled());
    // Because the item counts as added, the tap takes the removal path, and there the cell is
    // looked up by external id only.
    p.page->tapItem(q("c1"));
    ASSERT_TRUE(waitUntil([&] { return !p.page->error().isEmpty(); }));
    // The message lists the external ids of the scene's cells in their order, with "nil" for a
    // cell that has none.
    EXPECT_EQ(p.page->error(), q("Asset not found. Looking for: c1. Have: r2, nil"));
    EXPECT_TRUE(p.stage.server.requestsTo("DELETE", q("/api/scenes/:id/assets/:asset")).isEmpty());
}

TEST(ProviderBrowsePageTest, DeletesSendTheItemsKeysAndNeverAProtectedItem) {
    Page p;
    // Protection is the text "true" in the item's metadata, not a boolean field. The second item
    // carries it, the first does not.
    p.stage.routes.setItems(q("gh"), q("account"),
                            json::array{item("a1", "Ada", {{"accountId", "acc1"}}),
                                        item("a2", "Locked", {{"metadata", {{"protected", "true"}}}})});
    p.make();
    p.page->setSelectedAssetTypeId(q("account"));
    ASSERT_TRUE(p.waitSettled());
    EXPECT_TRUE(p.page->isAccountList());
    EXPECT_FALSE(
        p.page->rows()->data(p.page->rows()->index(1), ProviderItemListModel::CanDeleteRole).toBool());
    // Calls deleteItem() directly, past the row's own role, to show that the operation refuses
    // too. The error is read without waiting, so the refusal must come before the task first
    // suspends.
    model::launch(p.page.get(), p.page->deleteItem(*p.page->rows()->itemAt(1)));
    EXPECT_EQ(p.page->error(), q("This item cannot be deleted."));
    EXPECT_TRUE(p.stage.server.requestsTo("POST", q("/api/providers/:id/crud")).isEmpty());

    // No confirmation text: the delete goes at once.
    p.page->deleteRow(q("a1"));
    ASSERT_TRUE(waitUntil([&] { return p.shownIds() == std::vector<QString>{q("a2")}; }));
    const auto body =
        ProviderStage::bodyOf(p.stage.server.requestsTo("POST", q("/api/providers/:id/crud")).last());
    // The whole body is compared, so a further key, such as a scene id, would fail here. The
    // account id is the item's own.
    EXPECT_EQ(body, (json::object{{"orgId", "w1"},
                                  {"type", "account"},
                                  {"operation", "delete"},
                                  {"itemId", "a1"},
                                  {"accountId", "acc1"}}));
    EXPECT_EQ(p.shownIds(), (std::vector<QString>{q("a2")}));
    // A message is there even for a type that gives no confirmation text.
    EXPECT_EQ(p.page->deleteConfirmMessage(), q("Are you sure you want to delete this item?"));
}

TEST(ProviderBrowsePageTest, ACrudAnswerThatSaysItFailedIsAFailure) {
    // Success takes a "success" that is true; the status alone does not decide it. A 200 with
    // false fails, and so does a 201 that lacks the key. The server's "error" is used when the
    // body has one, even beside a "success" that is no boolean; otherwise the message names the
    // status, as for the array sent with 500.
    struct Case {
        int status;
        const char* body;
        const char* error;
    } cases[] = {{200, R"({"success": false, "error": "Read only"})", "Server error: Read only"},
                 {201, R"({})", "Server error: Provider CRUD failed (status 201)"},
                 {400, R"({"success": "no", "error": "Bad"})", "Server error: Bad"},
                 {500, R"([1])", "Server error: Provider CRUD failed (status 500)"}};
    for (const auto& c : cases) {
        Page p;
        p.stage.routes.setItems(q("gh"), q("repository"), json::array{item("r1", "x")});
        p.stage.routes.setCrudAnswer(c.status, json::parse(c.body));
        p.make();
        p.page->appear();
        ASSERT_TRUE(p.waitSettled());
        model::launch(p.page.get(), p.page->deleteItem(*p.page->rows()->itemAt(0)));
        ASSERT_TRUE(waitUntil([&] { return !p.page->error().isEmpty(); }));
        EXPECT_EQ(p.page->error(), q(c.error)) << c.body;
    }
}

TEST(ProviderBrowsePageTest, AnInstantCreateSendsTheDefaultsAndAnnouncesOnlyNewCells) {
    Page p;
    // The server and the page start out with the same cell "c-old". That shared starting point is
    // what lets the page tell later which cell is new.
    p.stage.routes.setSceneCells(q("s1"), json::array{cellJSON("c-old", "gh/repository", "r1")});
    p.stage.routes.setItems(q("gh"), q("issue"), json::array{});
    p.cells.setCells({model::sharedJSONDecoder().decode<model::Asset>(
        QByteArray::fromStdString(json::serialize(cellJSON("c-old", "gh/repository", "r1"))))});
    p.make();
    p.page->setSelectedAssetTypeId(q("issue"));
    ASSERT_TRUE(p.waitSettled());
    // The scene has a cell of type "gh/repository", so the issue type has a parent to offer. It is
    // chosen by itself, under the cell's external id "r1" and not its own id "c-old".
    EXPECT_EQ(p.page->content(), q("parentsAndList"));
    EXPECT_EQ(p.page->selectedRepoId(), q("r1"));
    // The server adds a cell of its own while creating.
    p.stage.server.route("POST", q("/api/providers/:id/crud"), p.stage.auth.protect([&](const Request&) {
        p.stage.routes.setSceneCells(q("s1"), json::array{cellJSON("c-old", "gh/repository", "r1"),
                                                          cellJSON("c-new", "gh/issue", "i1")});
        return Response::json(json::object{{"success", true}});
    }));
    p.page->startCreate();
    // Read right after the call: the mark is set before the request is answered, so the entry can
    // show it at once.
    EXPECT_TRUE(p.page->isCreatingInstantly());
    ASSERT_TRUE(waitUntil([&] { return !p.page->isCreatingInstantly(); }));
    const auto body =
        ProviderStage::bodyOf(p.stage.server.requestsTo("POST", q("/api/providers/:id/crud")).last());
    // No form was opened: "Untitled" is the field's default from the provider's description, and
    // "r1" is the parent chosen above. No account is sent, since none is selected.
    EXPECT_EQ(body, (json::object{{"orgId", "w1"},
                                  {"sceneId", "s1"},
                                  {"type", "issue"},
                                  {"operation", "create"},
                                  {"parentId", "r1"},
                                  {"fields", {{"title", "Untitled"}}}}));
    // The reload returns both cells, but "c-old" was known before, so only "c-new" is announced.
    EXPECT_EQ(p.added, (std::vector<QString>{q("c-new")}));
}

TEST(ProviderBrowsePageTest, AFailedReloadOfTheScenesCellsIsOnlyLogged) {
    Page p;
    // This route answers the reload of the scene's cells, which is apart from the provider's
    // browse route.
    p.stage.server.respond("GET", q("/api/scenes/:id/assets"), Response::error(500, q("down")));
    p.make();
    model::launch(p.page.get(), p.page->reloadSceneAssets());
    ASSERT_TRUE(waitUntil([&] { return !p.stage.logged.empty(); }));
    EXPECT_TRUE(p.stage.logged[0].first.startsWith(q("Failed to reload scene assets: ")));
    EXPECT_EQ(p.stage.logged[0].second, q("ProviderBrowseView"));
    // The log is the only trace; the page's error, which the user would see, stays empty.
    EXPECT_TRUE(p.page->error().isEmpty());
}

TEST(ProviderBrowsePageTest, TheServerSearchMatchesHereOnTheTextAsItIsWhenTheAnswerComes) {
    Page p;
    // One item matches by name, one by description alone, and one not at all. Case is ignored:
    // "tarv" finds both "Tarvik" and "TARVIK".
    p.stage.routes.setItems(q("gh"), q("repository"),
                            json::array{item("r1", "Tarvik"),
                                        item("r2", "site", {{"description", "The TARVIK site"}}),
                                        item("r3", "notes")});
    p.make();
    p.page->appear();
    ASSERT_TRUE(p.waitSettled());
    p.page->setSearchText(q("tarv"));
    EXPECT_EQ(p.shownIds(), (std::vector<QString>{q("r1"), q("r2")})); // the local filter at once
    // Counted after the typing, so the one extra request further down belongs to submitSearch().
    const int before = p.stage.server.requestsTo("GET", q("/api/providers/:id/browse")).size();
    p.page->submitSearch();
    // The rows showed the same two items before, through the local filter. Only the presence of
    // search results tells that the answer has been taken in.
    ASSERT_TRUE(waitUntil([&] { return p.page->searchResults().has_value(); }));
    EXPECT_EQ(p.stage.server.requestsTo("GET", q("/api/providers/:id/browse")).size(), before + 1);
    EXPECT_EQ(p.shownIds(), (std::vector<QString>{q("r1"), q("r2")}));

    // Erased while the answer is on its way: it matches the empty text, which matches nothing.
    auto gate = p.stage.server.gate();
    p.stage.routes.holdBrowse(gate);
    p.page->submitSearch();
    // The request must be on its way before the text is erased; otherwise the search would simply
    // be sent with an empty text.
    ASSERT_TRUE(gate->waitForWaiters(1));
    p.page->setSearchText(QString());
    gate->open();
    ASSERT_TRUE(p.waitSettled());
    // Results exist but hold nothing, so the list is empty. clearSearch() drops the results
    // themselves, and all three items come back.
    EXPECT_TRUE(p.shownIds().empty());
    p.page->clearSearch();
    EXPECT_EQ(p.shownIds().size(), 3u);
    EXPECT_EQ(p.page->emptyText(), q("No repository found"));
}

TEST(ProviderBrowsePageTest, AMissingParentShowsThePromptWhoseButtonListsTheParentType) {
    Page p;
    p.make();
    // The scene holds no repository, so the issue type has no parent to pick from and the prompt
    // takes the place of the list.
    p.page->setSelectedAssetTypeId(q("issue"));
    ASSERT_TRUE(p.waitSettled());
    EXPECT_EQ(p.page->content(), q("addPrompt"));
    EXPECT_EQ(p.page->promptTitle(), q("Add a Repository First"));
    // The button uses the plural of the parent type's name, with the final "y" turned into "ies".
    EXPECT_EQ(p.page->promptButton(), q("Go to Repositories"));
    // The issue names its parent as "gh.repository" with the provider's id in front; the type
    // selected is "repository" without it.
    p.page->goToParentType();
    EXPECT_EQ(p.page->selectedAssetTypeId(), q("repository"));
}

TEST(ProviderBrowsePageTest, EntriesRouteToTheirSheetsWithTheirInputsSetFirst) {
    Page p;
    p.make();
    p.page->setSelectedAssetTypeId(q("account"));
    ASSERT_TRUE(p.waitSettled());
    EXPECT_TRUE(p.page->showsCreateEntry());
    // "github" is the provider's name in lower case, not its id, which is "gh".
    EXPECT_EQ(p.page->createSubtitle(), q("Connect another github account"));
    // The account type is created by "oauth", so the entry opens that sheet and no form. Provider
    // and service are already set when the sheet is marked as shown.
    p.page->startCreate();
    EXPECT_TRUE(p.page->showOAuthSheet());
    EXPECT_EQ(p.page->oauthProvider(), q("gh"));
    EXPECT_EQ(p.page->oauthService(), q("gh"));
    // Closed again, so that the next check shows startConnection() opening the sheet by itself.
    p.page->setShowOAuthSheet(false);

    p.page->startConnection();
    EXPECT_TRUE(p.page->showOAuthSheet());
    EXPECT_EQ(p.page->connectTitle(), q("Connect GitHub"));
}

TEST(ProviderBrowsePageTest, EditingAnAccountFillsTheFormFromTheWorldsAsset) {
    Page p;
    // The items' ids carry the provider's prefix, while the world's asset is plain "acc1". Editing
    // has to take "gh:" off before it can find the asset.
    p.stage.routes.setItems(q("gh"), q("account"),
                            json::array{item("gh:acc1", "Ada"), item("gh:default", "Built in")});
    p.stage.routes.setOrgAssets(
        q("gh/account"),
        json::array{json::object{
            {"id", "acc1"},
            {"name", "Ada's"},
            {"fields",
             {{"token", "\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2"},
              {"limit", 5}}}}});
    p.make();
    p.page->setSelectedAssetTypeId(q("account"));
    ASSERT_TRUE(p.waitSettled());
    // The refusal for "gh:default" is read without waiting, so it comes before any request is
    // answered.
    model::launch(p.page.get(), p.page->editAccount(*p.page->rows()->itemAt(1)));
    EXPECT_EQ(p.page->error(), q("This item cannot be edited."));
    model::launch(p.page.get(), p.page->editAccount(*p.page->rows()->itemAt(0)));
    ASSERT_TRUE(waitUntil([&] { return p.page->showFormSheet(); }));
    EXPECT_TRUE(p.page->formMode().edit);
    EXPECT_EQ(p.page->formMode().id, q("acc1"));
    // The token, a run of one repeated mark, reaches the form empty; the number 5 becomes the text
    // "5"; and the asset's name is added under "displayName".
    EXPECT_EQ(p.page->formMode().values,
              (std::map<QString, QString>{
                  {q("token"), QString()}, {q("limit"), q("5")}, {q("displayName"), q("Ada's")}}));
    EXPECT_EQ(p.page->formAssetTypeId(), q("account"));
    // Closing takes back only the form's type override.
    p.page->formClosed();
    EXPECT_FALSE(p.page->formAssetTypeIdOverride());
    EXPECT_TRUE(p.page->formMode().edit); // the mode stays as it was
}

TEST(ProviderBrowsePageTest, AProviderLinkClearsThePromptAndReloadsProvidersThenItems) {
    Page p;
    // The last argument makes the answer say that a connection is needed.
    p.stage.routes.setItems(q("gh"), q("repository"), json::array{}, std::nullopt, true);
    p.make();
    p.page->appear();
    ASSERT_TRUE(p.waitSettled());
    EXPECT_TRUE(p.page->needsConnection());
    EXPECT_EQ(p.page->connectionPromptPlace(), q("top"));
    // An empty list that waits for a connection shows the prompt and not the empty text.
    EXPECT_FALSE(p.page->showsEmptyText());
    // From here on the server no longer asks for a connection, as after a successful link.
    p.stage.routes.setItems(q("gh"), q("repository"), json::array{item("r1", "now here")});
    const int loads = p.stage.server.requestsTo("GET", q("/api/providers/:id/browse")).size();
    p.page->providerLinked();
    ASSERT_TRUE(waitUntil([&] { return p.page->rows()->rowCount() == 1; }));
    // The row can only come from the second load, and by then the providers must already have been
    // reloaded, once.
    EXPECT_EQ(p.providerReloads, 1);
    EXPECT_FALSE(p.page->needsConnection());
    EXPECT_EQ(p.stage.server.requestsTo("GET", q("/api/providers/:id/browse")).size(), loads + 1);
}

TEST(ProviderBrowsePageTest, AnUploadedFileBecomesACellOfTheSelectedType) {
    Page p;
    QTemporaryDir dir;
    const QString path = dir.filePath(q("Model.USDZ"));
    {
        // The inner scope closes the file, so its five bytes are on disk before the page reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("shape");
    }
    p.make();
    p.page->appear();
    ASSERT_TRUE(p.waitSettled());
    p.page->fileChosen(QUrl::fromLocalFile(path));
    ASSERT_TRUE(waitUntil([&] { return p.added.size() == 1; }));
    // The cell may be announced before the upload mark ends, so the two are waited for one after
    // the other.
    ASSERT_TRUE(waitUntil([&] { return !p.page->isUploadingFile(); }));
    const auto body =
        ProviderStage::bodyOf(p.stage.server.requestsTo("POST", q("/api/scenes/:id/assets")).last());
    EXPECT_EQ(body.at("type"), "gh/repository");
    // The name is the file's name with its capitals kept. The size is the five bytes of "shape".
    EXPECT_EQ(body.at("name"), "Model.USDZ");
    // A file has no provider item behind it, so there is no known id to compare with; the length
    // of 64 characters is what is fixed.
    EXPECT_EQ(body.at("externalId").as_string().size(), 64u);
    EXPECT_EQ(body.at("metadata").at("size_bytes"), 5);
    EXPECT_EQ(body.at("view_config"), (json::object{{"size", "medium"}}));

    // Signed out: nothing is sent and the alert says so.
    p.stage.env.token.reset();
    p.page->fileChosen(QUrl::fromLocalFile(path));
    ASSERT_TRUE(waitUntil([&] { return p.page->showingUploadError(); }));
    EXPECT_EQ(p.page->uploadErrorText(), q("Not authenticated"));
    EXPECT_FALSE(p.page->isUploadingFile());
    EXPECT_EQ(p.stage.logged.back().second, q("AssetBrowserView"));
    p.page->dismissUploadError();
    EXPECT_FALSE(p.page->showingUploadError());
}

} // namespace
} // namespace tarvik::providers::testing
