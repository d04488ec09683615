// The add-to-scene sheet over the fake server: its root page and title, the catalogue's choice of
// tiles and cells, quick adds, uploads and the provider pages it opens.
#include "support/ProviderStage.h"

#include "model/async/Launch.h"
#include "providers/FileUpload.h"
#include "providers/ProviderPages.h"
#include "providers/SceneCells.h"
#include "providers/browser/AssetBrowserModel.h"
#include "providers/browser/CatalogueRules.h"
#include "providers/browser/CatalogueTileModel.h"
#include "providers/items/ProviderBrowseModel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace tarvik::providers::testing {
namespace {

// The order of the entries matters to the tests: providers()[2] has to be "rec", and "gh" has to
// stay last because a later test renames it through back(). "gh" is also the one entry without an
// add action and without a connection, so tapping it leads to a page instead of a quick add.
json::array catalogue() {
    return json::parse(R"([
      {"id": "notes", "name": "Note", "icon": "doc.text", "color": "#7C5CFF", "requiresConnection": false,
       "connected": true, "assetTypes": [], "addAction": {"kind": "create", "assetType": "tarvik/note"}},
      {"id": "views", "name": "Build a View", "icon": "wand", "color": "#F2994A", "requiresConnection": false,
       "connected": true, "assetTypes": [], "addAction": {"kind": "build"}},
      {"id": "rec", "name": "Record", "icon": "mic", "color": "#EB5757", "requiresConnection": false,
       "connected": true, "assetTypes": [], "addAction": {"kind": "record"}},
      {"id": "files", "name": "File", "icon": "doc", "color": "#2D9CDB", "requiresConnection": false,
       "connected": true, "assetTypes": [], "addAction": {"kind": "pick-file"}},
      {"id": "gh", "name": "GitHub", "icon": "folder", "color": "#24292F", "requiresConnection": true,
       "connected": false, "assetTypes": [{"id": "repository", "name": "Repository", "icon": "folder"}]}
    ])")
        .as_array();
}

// The stage and the call list are declared before the browser, so the browser is destroyed first,
// while the services it was built on and the list its callbacks write to still exist. The
// callbacks capture this, so a Sheet must stay where it is once make() has run.
struct Sheet {
    ProviderStage stage;
    std::vector<QString> calls; // what reached the caller, in order
    std::unique_ptr<AssetBrowserModel> browser;

    // Only builds the model. Loading starts with appear(), which leaves a test free to set routes
    // before make() and to look at the state before the first request. With takesFollowUp false
    // the follow-up hook stays empty.
    void make(std::optional<QString> initial = std::nullopt, bool takesFollowUp = true) {
        AssetBrowserHost host;
        host.scene = ProviderStage::scene();
        host.initialProviderId = std::move(initial);
        host.onAssetAdded = [this](const model::Asset& c) { calls.push_back(q("added ") + c.id); };
        host.onAssetRemoved = [this](const model::Asset& c) { calls.push_back(q("removed ") + c.id); };
        if (takesFollowUp)
            host.onFollowUp = [this](AssetBrowserFollowUp f, const std::optional<model::Asset>& c) {
                // Indexed by the enumerator's numeric value, so the names must stand in the enum's
                // order, and a new follow-up needs its name added at the same position.
                const char* names[] = {"openCell", "buildView", "record"};
                // With an asset the line reads like "follow openCell cell-…"; without one it is
                // just "follow record", with no trailing space.
                calls.push_back(q("follow ") + q(names[int(f)]) + (c ? q(" ") + c->id : QString()));
            };
        host.dismiss = [this] { calls.push_back(q("dismiss")); };
        browser = std::make_unique<AssetBrowserModel>(stage.services(), std::move(host));
    }
    // The providers have loaded (or failed), and no quick add runs.
    bool settled() {
        // The three conditions are polled together. tapTile() sets the busy id before it returns,
        // so calling this right after a tap waits for that quick add and does not pass early.
        return waitUntil([&] {
            return !browser->isLoadingProviders() && !browser->busyNativeId() && !browser->isUploadingFile();
        });
    }
    // Reads the ids through the item model's role, as a view would, so the result has the order
    // and the filtering that the sheet shows.
    std::vector<QString> tileIds() const {
        std::vector<QString> ids;
        for (int i = 0; i < browser->tiles()->rowCount(); ++i)
            ids.push_back(browser->tiles()
                              ->data(browser->tiles()->index(i), CatalogueTileModel::ProviderIdRole)
                              .toString());
        return ids;
    }
};

TEST(AssetBrowserTest, ItStartsLoadingThenShowsTheCatalogueOrTheProviderItWasOpenedOn) {
    // No initial id gives the catalogue, a listed id opens that provider as the root page, and an
    // id that no provider has falls back to the catalogue.
    for (const auto& [initial, page, title] :
         std::vector<std::tuple<std::optional<QString>, const char*, const char*>>{
             {std::nullopt, "catalogue", "Add Cells"},
             {q("gh"), "provider", "GitHub"},
             {q("gone"), "catalogue", "Add Cells"}}) {
        Sheet s;
        s.stage.routes.setProviders(catalogue());
        s.make(initial);
        // Attached before appear(), so that it watches the model while the tiles arrive and not
        // just the finished list.
        QAbstractItemModelTester tester(s.browser->tiles());
        // The loading page and the default title hold in all three cases, also when the sheet is
        // opened on "gh": its name is not known before the list has come.
        EXPECT_EQ(s.browser->rootPage(), q("loading"));
        EXPECT_EQ(s.browser->title(), q("Add Cells"));
        s.browser->appear();
        ASSERT_TRUE(s.settled());
        EXPECT_EQ(s.browser->rootPage(), q(page));
        EXPECT_EQ(s.browser->title(), q(title));
        // An initial provider is the root page itself and is not pushed, so there is nothing to go
        // back to. A tapped tile, in contrast, does land on the path.
        EXPECT_TRUE(s.browser->navigationPath().isEmpty());
    }
}

TEST(AssetBrowserTest, ProvidersAndCellsLoadAtOnce) {
    Sheet s;
    s.stage.routes.setProviders(catalogue());
    auto gate = s.stage.server.gate();
    // The handler blocks until the gate opens, which keeps the providers load unfinished for as
    // long as the test needs. If the cells were asked for only after the providers, the wait below
    // would run out.
    s.stage.server.route("GET", q("/api/providers"), [gate](const Request&) {
        gate->wait();
        return Response::json(json::array());
    });
    s.make();
    s.browser->appear();
    // The cells are asked for while the providers are still held.
    ASSERT_TRUE(s.stage.server.waitForRequest("GET", q("/api/scenes/:id/assets")));
    // Makes sure the providers request has really reached the handler before it is released, so
    // both loads were under way together.
    ASSERT_TRUE(gate->waitForWaiters(1));
    gate->open();
    ASSERT_TRUE(s.settled());
}

TEST(AssetBrowserTest, AFailedLoadShowsTheErrorPageUnlessProvidersAreShownAndACancelledOneSaysNothing) {
    Sheet s;
    s.stage.server.respond("GET", q("/api/providers"), Response::error(500, q("down")));
    s.make();
    s.browser->appear();
    ASSERT_TRUE(s.settled());
    EXPECT_EQ(s.browser->rootPage(), q("error"));
    // The "down" sent by the server does not reach the user; this answer is reported as an invalid
    // response.
    EXPECT_EQ(s.browser->providersErrorText(), q("Invalid response from server"));
    // Exactly one line, so the failure is logged once; the assertion also guards the indexing
    // below. In each pair, first is the message and second the name it was logged under.
    ASSERT_EQ(s.stage.logged.size(), 1u);
    EXPECT_EQ(s.stage.logged[0].first, q("Failed to load providers: Invalid response from server"));
    EXPECT_EQ(s.stage.logged[0].second, q("AssetBrowserView"));

    Sheet gone;
    auto gate = gone.stage.server.gate();
    gone.stage.server.route("GET", q("/api/providers"), [gate](const Request&) {
        gate->wait();
        return Response::error(500, q("down"));
    });
    gone.make();
    gone.browser->appear();
    // The request must be held before disappear() is called. Otherwise the sheet could go away
    // before the load is in flight, and the cancelled case would not be exercised.
    ASSERT_TRUE(gate->waitForWaiters(1));
    gone.browser->disappear();
    gate->open();
    // A cancelled load still has to clear the loading flag, or this wait would never succeed.
    ASSERT_TRUE(gone.settled());
    EXPECT_FALSE(gone.browser->providersError());
    EXPECT_FALSE(gone.browser->isLoadingProviders());
    // Looks for this one message only, so lines logged for another reason do not fail the test.
    for (const auto& line : gone.stage.logged)
        EXPECT_FALSE(line.first.startsWith(q("Failed to load providers"))) << line.first.toStdString();
}

// Calls the rules directly, without a sheet or a load. "rec" is left out in both modes, while
// "views" is left out only when the last argument is false.
TEST(AssetBrowserTest, TheCatalogueShowsWhatItsCallerCanTakeAndFiltersByProviderAndTypeNames) {
    std::vector<api::Provider> providers;
    // Each entry goes through the shared decoder, so the rules work on decoded providers and not
    // on structs filled in by hand.
    for (const auto& p : catalogue())
        providers.push_back(
            model::sharedJSONDecoder().decode<api::Provider>(QByteArray::fromStdString(json::serialize(p))));
    auto ids = [](const std::vector<const api::Provider*>& list) {
        std::vector<QString> out;
        for (const auto* p : list)
            out.push_back(p->id);
        return out;
    };
    EXPECT_EQ(ids(catalogue::visibleProviders(providers, QString(), true)),
              (std::vector<QString>{q("notes"), q("views"), q("files"), q("gh")}));
    EXPECT_EQ(ids(catalogue::visibleProviders(providers, QString(), false)),
              (std::vector<QString>{q("notes"), q("files"), q("gh")}));
    // "REPOS" is in no provider's name. It finds "gh" through its asset type "Repository", with
    // case ignored.
    EXPECT_EQ(ids(catalogue::visibleProviders(providers, q("REPOS"), true)), (std::vector<QString>{q("gh")}));
    // A lone space is searched for as it is and not trimmed to an empty filter. Of the shown names
    // only "Build a View" contains one.
    EXPECT_EQ(ids(catalogue::visibleProviders(providers, q(" "), true)), (std::vector<QString>{q("views")}));

    model::Asset a;
    a.id = q("c1");
    a.name = q("Launch notes");
    a.type = q("tarvik/note");
    model::Asset b;
    b.id = q("c2");
    b.name = q("Budget");
    b.description = q("Numbers for the launch");
    const std::vector<model::Asset> cells{a, b};
    // An empty filter matches no cell, whereas for providers it keeps the whole list. "LAUNCH"
    // then finds the first cell by its name and the second by its description.
    EXPECT_EQ(catalogue::matchingSceneAssets(cells, QString()).size(), 0u);
    EXPECT_EQ(catalogue::matchingSceneAssets(cells, q("LAUNCH")).size(), 2u);
    // The type is searched too. The second cell has no type, so only the first one matches.
    EXPECT_EQ(catalogue::matchingSceneAssets(cells, q("tarvik/")).size(), 1u);
}

TEST(AssetBrowserTest, ANoteIsCreatedWithItsFieldsAndOpenedAfterTheSheetCloses) {
    Sheet s;
    s.stage.routes.setProviders(catalogue());
    s.make();
    s.browser->appear();
    ASSERT_TRUE(s.settled());
    EXPECT_EQ(s.tileIds(), (std::vector<QString>{q("notes"), q("views"), q("files"), q("gh")}));
    s.browser->tapTile(q("notes"));
    // The tile is busy as soon as tapTile() returns, before the server has answered.
    EXPECT_EQ(s.browser->busyNativeId(), q("notes"));
    // Waits for the added, follow-up and dismiss calls. The check of settled() comes after it
    // because reaching the caller and clearing the busy id are separate steps.
    ASSERT_TRUE(waitUntil([&] { return s.calls.size() == 3; }));
    ASSERT_TRUE(s.settled());
    const auto body =
        ProviderStage::bodyOf(s.stage.server.requestsTo("POST", q("/api/scenes/:id/assets")).last());
    EXPECT_EQ(body.at("name"), "Note");
    EXPECT_EQ(body.at("type"), "tarvik/note");
    // For a note the external id is sent as an empty string and not left out, while the account id
    // further down must be missing altogether.
    EXPECT_EQ(body.at("externalId"), "");
    // A note is four columns by one row; the view built in the next test is four by four.
    EXPECT_EQ(body.at("view_config"), (json::object{{"widget_size", 4}, {"widget_rows", 1}}));
    EXPECT_EQ(body.at("metadata").at("content"), "");
    // Only the presence of this key is checked, while the content beside it must be exactly empty.
    EXPECT_TRUE(body.at("metadata").as_object().contains("content_updated_at"));
    EXPECT_FALSE(body.contains("accountId"));
    ASSERT_EQ(s.calls.size(), 3u);
    // The order is part of the contract: the caller first learns of the new cell, then what to do
    // with it, and only then is told to dismiss.
    EXPECT_TRUE(s.calls[0].startsWith(q("added cell-")));
    EXPECT_TRUE(s.calls[1].startsWith(q("follow openCell cell-")));
    EXPECT_EQ(s.calls[2], q("dismiss"));
    // The sheet adds the new cell to its own list as well, without being asked to load again.
    EXPECT_EQ(s.browser->sceneAssets().size(), 1u);
    EXPECT_FALSE(s.browser->busyNativeId());
}

TEST(AssetBrowserTest, ABuildMakesAFourByFourViewAndARecordOnlyHandsOver) {
    Sheet s;
    s.stage.routes.setProviders(catalogue());
    s.make();
    s.browser->appear();
    ASSERT_TRUE(s.settled());
    s.browser->tapTile(q("views"));
    ASSERT_TRUE(waitUntil([&] { return s.calls.size() == 3; }));
    const auto body =
        ProviderStage::bodyOf(s.stage.server.requestsTo("POST", q("/api/scenes/:id/assets")).last());
    EXPECT_EQ(body.at("type"), "tarvik/webview");
    EXPECT_EQ(body.at("name"), "Build a View");
    EXPECT_EQ(body.at("view_config"), (json::object{{"widget_size", 4}, {"widget_rows", 4}}));
    // A view is sent with no metadata key at all, unlike a note, whose metadata is there with
    // empty content.
    EXPECT_FALSE(body.contains("metadata"));
    ASSERT_EQ(s.calls.size(), 3u);
    EXPECT_TRUE(s.calls[1].startsWith(q("follow buildView")));

    s.calls.clear();
    api::Provider::AddAction record;
    record.kind = q("record");
    // Called directly because "rec" has no tile to tap. providers() still holds the entries the
    // catalogue leaves out, so index 2 is that provider.
    s.browser->performAddAction(record, s.browser->providers()[2]);
    // Checked without waiting, since handing over a recording is done before the call returns. No
    // cell is made, so the follow-up carries no id.
    EXPECT_EQ(s.calls, (std::vector<QString>{q("follow record"), q("dismiss")}));
    s.calls.clear();
    api::Provider::AddAction other;
    // An unknown kind is ignored: no follow-up, and no dismiss either, so the sheet stays open.
    other.kind = q("teleport");
    s.browser->performAddAction(other, s.browser->providers()[2]);
    EXPECT_TRUE(s.calls.empty());
}

TEST(AssetBrowserTest, AFailedQuickAddIsLoggedByItsTypeAndShownAndTheTileComesBack) {
    Sheet s;
    s.stage.routes.setProviders(catalogue());
    s.stage.routes.setCreateCellAnswer(500, json::object{});
    s.make();
    s.browser->appear();
    ASSERT_TRUE(s.settled());
    s.browser->tapTile(q("notes"));
    // No host call can be waited for here, because a failed add reports nothing to the caller. The
    // end of the busy state marks the failure instead.
    ASSERT_TRUE(s.settled());
    EXPECT_EQ(s.browser->uploadErrorText(), q("Server error: Failed to create asset (status 500)"));
    // Guards back() on the next line. The logged text is the shown text with the asset type in
    // front, "tarvik/note", not the provider's id "notes".
    ASSERT_FALSE(s.stage.logged.empty());
    EXPECT_EQ(s.stage.logged.back().first,
              q("Failed to create tarvik/note: Server error: Failed to create asset (status 500)"));
    EXPECT_TRUE(s.calls.empty());
    EXPECT_FALSE(s.browser->busyNativeId());
}

TEST(AssetBrowserTest, AFileIsUploadedOnceAndTheSameBytesAgainAreNotSent) {
    Sheet s;
    // appear() is not called: an upload does not depend on the providers having been loaded.
    s.make();
    QTemporaryDir dir;
    const QString path = dir.filePath(q("scan.bin"));
    {
        // The inner scope closes the file, so the ten bytes are on disk before the upload reads
        // them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0123456789");
    }
    s.browser->fileChosen(QUrl::fromLocalFile(path));
    // A file gives two calls, added and dismiss, with no follow-up between them. After the second
    // choice the total is therefore four.
    ASSERT_TRUE(waitUntil([&] { return s.calls.size() == 2; }));
    EXPECT_EQ(s.calls[1], q("dismiss"));
    s.browser->fileChosen(QUrl::fromLocalFile(path));
    ASSERT_TRUE(waitUntil([&] { return s.calls.size() == 4; }));
    // Both choices ask for an upload address, but only the first sends its bytes. The repeat is
    // thus recognised no earlier than the presign step, and it still makes a cell of its own.
    EXPECT_EQ(s.stage.server.requestsTo("PUT", q("*rest")).size(), 1);
    const auto presigns = s.stage.server.requestsTo("POST", q("/api/uploads/presign"));
    ASSERT_EQ(presigns.size(), 2);
    const auto presign = ProviderStage::bodyOf(presigns[0]);
    EXPECT_EQ(presign.at("contentType"), "application/octet-stream");
    // The size is the length of "0123456789", and the cell's metadata must report the same ten
    // bytes.
    EXPECT_EQ(presign.at("sizeBytes"), 10);
    const auto cells = s.stage.server.requestsTo("POST", q("/api/scenes/:id/assets"));
    ASSERT_EQ(cells.size(), 2);
    const auto first = ProviderStage::bodyOf(cells[0]);
    const auto second = ProviderStage::bodyOf(cells[1]);
    EXPECT_EQ(first.at("type"), "tarvik/file");
    // The external id is the hash sent with the presign request. Equal bytes therefore give both
    // cells the same external id.
    EXPECT_EQ(first.at("externalId"), presign.at("hash"));
    EXPECT_EQ(first.at("externalId"), second.at("externalId"));
    EXPECT_EQ(first.at("metadata").at("filename"), "scan.bin");
    EXPECT_EQ(first.at("metadata").at("mime_type"), "application/octet-stream");
    EXPECT_EQ(first.at("metadata").at("size_bytes"), 10);
    // The address comes from the server's answer, so it only has to be present.
    EXPECT_FALSE(std::string(first.at("metadata").at("url").as_string()).empty());
}

TEST(AssetBrowserTest, EachUploadFailureShowsItsText) {
    // The cases fail at two stages. A refused presign shows the server's own error text if there
    // is one and the status, "HTTP 503", if the body is empty. In the last case the failure is in
    // creating the cell.
    struct Case {
        const char* route;
        QByteArray method;
        Response answer;
        const char* text;
    } cases[] = {{"/api/uploads/presign", "POST",
                  Response::json(403, json::object{{"error", "Quota reached"}}),
                  "Failed to get upload URL: Quota reached"},
                 {"/api/uploads/presign", "POST", Response::empty(503), "Failed to get upload URL: HTTP 503"},
                 {"/api/scenes/:id/assets", "POST", Response::json(500, json::object{}),
                  "Server error: Failed to create asset (status 500)"}};
    for (const auto& c : cases) {
        // A new sheet for each case, so that no route, log line or error is carried over from the
        // one before.
        Sheet s;
        s.stage.server.respond(c.method, q(c.route), c.answer);
        s.make();
        QTemporaryDir dir;
        const QString path = dir.filePath(q("a.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        // Closed before the file is chosen, so that the written byte is there to be read.
        file.close();
        s.browser->fileChosen(QUrl::fromLocalFile(path));
        ASSERT_TRUE(waitUntil([&] { return s.browser->showingUploadError(); })) << c.text;
        EXPECT_EQ(s.browser->uploadErrorText(), q(c.text));
        EXPECT_TRUE(s.stage.logged.back().first.startsWith(q("File upload failed: ")));
        // After a failure nothing is reported to the caller, not even a dismiss, so the error can
        // be seen on the open sheet.
        EXPECT_TRUE(s.calls.empty());
        // The error can appear before the upload flag drops, so the flag is waited for separately,
        // before the sheet is destroyed.
        ASSERT_TRUE(waitUntil([&] { return !s.browser->isUploadingFile(); }));
    }
    Sheet picker;
    picker.make();
    // A failure of the file dialog never becomes an upload: its text is shown unchanged, without a
    // prefix, and nothing is logged.
    picker.browser->fileImportFailed(q("The folder is gone."));
    EXPECT_EQ(picker.browser->uploadErrorText(), q("The folder is gone."));
    EXPECT_TRUE(picker.stage.logged.empty());
}

TEST(AssetBrowserTest, MimeTypesByExtension) {
    // Extensions are matched without regard to case. A missing extension and an unknown one both
    // fall back to the general binary type.
    EXPECT_EQ(mimeTypeForFileName(q("photo.PNG")), q("image/png"));
    EXPECT_EQ(mimeTypeForFileName(q("notes")), q("application/octet-stream"));
    EXPECT_EQ(mimeTypeForFileName(q("thing.zzqq")), q("application/octet-stream"));
    const QString usdz = mimeTypeForFileName(q("Model.USDZ"));
    // The exact type may differ with the MIME data at hand, so every type under "model/" is
    // accepted.
    EXPECT_TRUE(usdz == q("model/vnd.usdz+zip") || usdz.startsWith(q("model/"))) << usdz.toStdString();
}

TEST(AssetBrowserTest, ProviderPagesAreMadeForKnownIdsAndFollowALinkedProvider) {
    Sheet s;
    s.stage.routes.setProviders(catalogue());
    s.make();
    s.browser->appear();
    ASSERT_TRUE(s.settled());
    s.browser->tapTile(q("gh"));
    // "gh" has no add action, so the tap pushes its page on the path and creates nothing.
    EXPECT_EQ(s.browser->navigationPath(), QStringList{q("gh")});
    // Declared after the sheet, so the owner is destroyed before the browser that made the page.
    QObject owner;
    auto* page = s.browser->makeProviderPage(&owner, q("gh"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->providerName(), q("GitHub"));

    // The provider is renamed and later leaves the list: the open page follows, a new one is empty.
    auto renamed = catalogue();
    // Relies on "gh" being the last entry of the catalogue.
    renamed.back().as_object()["name"] = "GitHub Enterprise";
    s.stage.routes.setProviders(renamed);
    // The id given here is "github" while the provider is "gh", so the reload does not depend on
    // the two being equal. The page already open must take the new name without being made again.
    ProviderPages::instance().notifyProviderLinked(q("github"));
    ASSERT_TRUE(waitUntil([&] { return page->providerName() == q("GitHub Enterprise"); }));
    ASSERT_TRUE(s.settled());
    s.stage.routes.setProviders(json::array());
    s.browser->reloadProviders();
    ASSERT_TRUE(s.settled());
    // With the list empty there is no provider to build a page from, and the answer is null, so a
    // caller has to check for it.
    EXPECT_EQ(s.browser->makeProviderPage(&owner, q("gh")), nullptr);
    s.browser->goBack();
    EXPECT_TRUE(s.browser->navigationPath().isEmpty());
}

// Two loads in flight (a reload while a linked provider's reload still waits): the older answer,
// landing last, must not bring back the provider the newer one no longer lists.
TEST(AssetBrowserTest, AnOlderProvidersAnswerLandingLastIsNotKept) {
    Sheet s;
    s.stage.routes.setProviders(catalogue());
    s.make();
    s.browser->appear();
    ASSERT_TRUE(s.settled());
    const auto shown = s.tileIds();
    // Establishes that "gh" is shown to begin with; otherwise the later checks for an empty list
    // would prove nothing.
    ASSERT_NE(std::find(shown.begin(), shown.end(), q("gh")), shown.end());

    // The next load gets the full list but is held; the one after it gets none at once.
    auto gate = s.stage.server.gate();
    // Atomic because the handler runs for two requests at once: the first is still waiting at the
    // gate while the second is counted and answered.
    std::atomic<int> served = 0;
    s.stage.server.route("GET", q("/api/providers"), [&, gate](const tarvik::testing::Request&) {
        if (served++ == 0) {
            gate->wait();
            return tarvik::testing::Response::json(catalogue());
        }
        return tarvik::testing::Response::json(json::array());
    });
    s.browser->reloadProviders();
    // The first request must be counted and held before the second is sent. Without this wait the
    // two could swap roles, and the newer load would be the one held.
    ASSERT_TRUE(gate->waitForWaiters(1));
    s.browser->reloadProviders();
    ASSERT_TRUE(waitUntil([&] { return s.tileIds().empty(); }));
    // The older request is still open at this point, so the flag follows the newest load and not
    // the number of requests in flight.
    EXPECT_FALSE(s.browser->isLoadingProviders());

    gate->open();
    // Shows only that the handler has left the gate. The answer still has to travel to the model,
    // hence the short wait that follows.
    ASSERT_TRUE(waitUntil([&] { return gate->waiting() == 0; }));
    // Nothing to wait for when it is right: give the held answer a moment to land.
    EXPECT_FALSE(waitUntil([&] { return !s.tileIds().empty(); }, std::chrono::milliseconds(300)));
    // The late answer must leave the loading flag alone as well as the tiles.
    EXPECT_FALSE(s.browser->isLoadingProviders());
}

} // namespace
} // namespace tarvik::providers::testing
