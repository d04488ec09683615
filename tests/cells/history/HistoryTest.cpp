/*
 * Checks how a cell's or scene's history is grouped, compared, previewed and restored. The plain
 * tests call the grouping and layer functions, or hand a decoded diff to CommitDiffModel, and read
 * the results at once. The Timeline tests drive CellTimelineModel against a fake HTTP server: they
 * set the route answers, choose a scope with setContext(), start a load with appear(), and wait
 * before reading state. Because loads end asynchronously, what a test waits for matters as much as
 * what it compares; several wait for a count of ended loads or a particular ref instead of the
 * loading flag.
 */
#include "cells/history/CellTimelineModel.h"
#include "cells/history/CommitDiffModel.h"
#include "cells/history/TimelineRules.h"

#include "api/APITestSupport.h"
#include "model/async/Launch.h"
#include "model/coding/Coding.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"
#include "support/routes/CellSheetRoutes.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::cells;
using api::test::FakeEnvironment;
using tarvik::testing::CellSheetRoutes;
using tarvik::testing::FakeServer;
using namespace Qt::Literals::StringLiterals;
namespace json = boost::json;

namespace {

// Builds a version directly, without JSON. With no job id the actor becomes the grouping key, so
// tests that leave out `jobId` are choosing to group by "ana" unless they pass another name. Job
// title, model, cost and status stay unset for the caller to fill.
api::AssetVersion version(const char* ref, std::optional<QString> jobId = {}, QString actor = u"ana"_s,
                          bool hasContent = true) {
    api::AssetVersion v;
    v.ref = QString::fromUtf8(ref);
    v.time = u"2026-12-01T10:00:00.000Z"_s;
    v.actor = std::move(actor);
    v.message = u"Edit "_s + v.ref;
    v.hasContent = hasContent;
    v.jobId = std::move(jobId);
    return v;
}

// The wire form of the same version. A null `jobId` or `commit` leaves the key out altogether
// instead of writing a JSON null, so the decoder sees an absent field.
json::object versionJSON(const char* ref, const char* jobId, bool hasContent = true,
                         const char* commit = nullptr) {
    json::object v{{"ref", ref},
                   {"time", "2026-12-01T10:00:00.000Z"},
                   {"actor", "ana"},
                   {"message", std::string("Edit ") + ref},
                   {"hasContent", hasContent}};
    if (jobId)
        v["jobId"] = jobId;
    if (commit)
        v["commit"] = commit;
    return v;
}

} // namespace

// Only neighbours are joined. Versions 1 and 2 share j1 and form "j1-0"; version 3 breaks the run,
// so version 4 starts "j1-2" although its job is the same. The suffix is the cluster's position,
// not the version's: version 4 sits at index 3 but opens the third cluster, number 2. It keeps ids
// apart when a job returns. The keys "an" and "ana", or "j1" and "j12", guard against matching by
// prefix.
TEST(TimelineClusters, GroupsRunsByJobOrActorInOrder) {
    const auto clusters =
        timelineClusters({version("1", u"j1"_s), version("2", u"j1"_s), version("3"), version("4", u"j1"_s),
                          version("5", {}, u"an"_s), version("6", u"j12"_s), version("7", u"j1"_s)});
    std::vector<std::pair<QString, std::size_t>> got;
    for (const auto& c : clusters)
        got.emplace_back(c.id, c.versions.size());
    const std::vector<std::pair<QString, std::size_t>> want{{u"j1-0"_s, 2},  {u"actor-ana-1"_s, 1},
                                                            {u"j1-2"_s, 1},  {u"actor-an-3"_s, 1},
                                                            {u"j12-4"_s, 1}, {u"j1-5"_s, 1}};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(timelineClusters({}).empty());
}

TEST(TimelineClusters, TitleStatusAndDetailComeFromTheRunsFirstVersion) {
    struct Case {
        const char* name;
        std::optional<QString> jobId, jobTitle, jobModel, jobCost, actor;
        QString title;
        std::optional<QString> detail;
    };
    // A job without a title is called "Job", and a person's name is capitalised word by word. The
    // detail joins model and cost with a dot and leaves out whichever part is missing. Costs
    // arrive as text and show two decimals: "0.5" gives $0.50 and "1.005e1", which is 10.05, gives
    // $10.05. Text that is not wholly a number, even by one space at either end, counts as no
    // cost.
    const Case cases[] = {
        {"titled job", u"j"_s, u"Draft notes"_s, {}, {}, {}, u"Draft notes"_s, {}},
        {"job without title", u"j"_s, {}, {}, {}, {}, u"Job"_s, {}},
        {"person", {}, {}, {}, {}, u"ana maria"_s, u"Ana Maria"_s, {}},
        {"shouting person", {}, {}, {}, {}, u"GRACE o'neil"_s, u"Grace O'neil"_s, {}},
        {"model and cost", u"j"_s, {}, u"writer"_s, u"0.5"_s, {}, u"Job"_s, u"writer · $0.50"_s},
        {"cost alone, rounded", u"j"_s, {}, {}, u"1.005e1"_s, {}, u"Job"_s, u"$10.05"_s},
        {"unreadable cost", u"j"_s, {}, u"writer"_s, u"abc"_s, {}, u"Job"_s, u"writer"_s},
        {"cost with a leading space", u"j"_s, {}, {}, u" 0.5"_s, {}, u"Job"_s, {}},
        {"cost with a trailing space", u"j"_s, {}, {}, u"0.5 "_s, {}, u"Job"_s, {}},
        {"empty model alone", u"j"_s, {}, u""_s, {}, {}, u"Job"_s, {}},
    };
    for (const auto& c : cases) {
        auto v = version("1", c.jobId, c.actor.value_or(u"ana"_s));
        v.jobTitle = c.jobTitle;
        v.jobModel = c.jobModel;
        v.jobCost = c.jobCost;
        v.jobStatus = u"running"_s;
        // A second version of the same run, with another title and no status. If the cluster read
        // its last version instead of its first, both the title and the "running" check would
        // fail.
        auto later = version("2", c.jobId, c.actor.value_or(u"ana"_s));
        later.jobTitle = u"Ignored"_s;
        const auto clusters = timelineClusters({v, later});
        ASSERT_EQ(clusters.size(), 1u) << c.name;
        EXPECT_EQ(clusters[0].title, c.title) << c.name;
        EXPECT_EQ(clusters[0].detail, c.detail) << c.name;
        EXPECT_EQ(clusters[0].status, u"running"_s) << c.name;
    }
}

TEST(TimelineClusters, ScopeChipCountsRunsAndChanges) {
    // The singular is used for exactly one; zero takes the plural like larger counts.
    EXPECT_EQ(sceneScopeChip(1, 1), u"◉ This scene · 1 run · 1 change"_s);
    EXPECT_EQ(sceneScopeChip(2, 12), u"◉ This scene · 2 runs · 12 changes"_s);
    EXPECT_EQ(sceneScopeChip(0, 0), u"◉ This scene · 0 runs · 0 changes"_s);
}

TEST(TimelineRestore, LayerFollowsTheMessageThenTheContent) {
    struct Case {
        const char* message;
        std::vector<const char*> fields; // "html" is a text, the others any value
        const char* layer;
    };
    // The message is a hint that counts only if the content has the matching field. "NEW FORMULA"
    // with "fn" restores fn, whatever the letter case, but "formula without one" has no "fn" and
    // falls back to its content, where html comes before data. "Set value" with only html likewise
    // restores html. With no fields at all the layer is "value".
    const Case cases[] = {
        {"Formula updated", {"fn", "html"}, "fn"}, {"Set value", {"data"}, "value"},
        {"Set value", {"html"}, "html"},           {"Redesign", {"fn"}, "fn"},
        {"Redesign", {"data"}, "value"},           {"Redesign", {}, "value"},
        {"NEW FORMULA", {"fn", "data"}, "fn"},     {"formula without one", {"data", "html"}, "html"},
    };
    for (const auto& c : cases) {
        api::AssetVersion v = version("r");
        v.message = QString::fromUtf8(c.message);
        api::AssetVersionContent content;
        content.ref = u"r"_s;
        model::AnyCodableMap fields;
        // Gives "html" a text and other fields a number, since the type of the html entry matters
        // to the choice of layer.
        for (const char* f : c.fields)
            fields.insert_or_assign(QString::fromUtf8(f), std::string_view(f) == "html"
                                                              ? model::AnyCodable(u"<p>hi</p>"_s)
                                                              : model::AnyCodable(qint64(1)));
        content.fields = fields;
        EXPECT_EQ(restoreLayers(v, content), std::vector<QString>{QString::fromUtf8(c.layer)}) << c.message;
    }
    // An "html" entry that is no text is no page.
    api::AssetVersionContent numberHtml;
    // With html ruled out and no "fn" present, the choice ends at "value", as it does for empty
    // content.
    numberHtml.fields = model::AnyCodableMap{{u"html"_s, model::AnyCodable(qint64(3))}};
    EXPECT_EQ(restoreLayers(version("r"), numberHtml), std::vector<QString>{u"value"_s});
}

TEST(CommitDiff, SymbolTableIsExact) {
    // The last three rows cover the fallback: an unlisted type, a listed one in the wrong case and
    // an empty one share the grid symbol. "image" and "gallery" also share a symbol on purpose of
    // the table, so the mapping cannot be reversed.
    const std::pair<const char*, const char*> table[] = {
        {"list", "list.bullet"},
        {"table", "tablecells"},
        {"key_value", "list.dash"},
        {"metric", "number"},
        {"status", "circle.fill"},
        {"chart", "chart.xyaxis.line"},
        {"calendar", "calendar"},
        {"document", "doc.text"},
        {"console", "terminal"},
        {"map", "map"},
        {"image", "photo"},
        {"gallery", "photo"},
        {"web", "globe"},
        {"kanban", "square.grid.2x2"},
        {"List", "square.grid.2x2"},
        {"", "square.grid.2x2"},
    };
    for (const auto& [type, symbol] : table)
        EXPECT_EQ(diffSymbolForWidgetType(QString::fromUtf8(type)), QString::fromUtf8(symbol)) << type;
}

TEST(CommitDiff, SectionsInOrderWithCappedChangesAndLines) {
    json::array lines;
    for (int i = 0; i < 30; ++i)
        lines.push_back(json::object{{"type", i % 3 == 0   ? "added"
                                              : i % 3 == 1 ? "removed"
                                                           : "context"},
                                     {"text", i == 2 ? "" : "line " + std::to_string(i)}});
    // The groups are written as removed, added, changed, the reverse of the order expected below,
    // so that the rows' order has to come from the model. The first changed cell has five changes,
    // enough to pass the limit of three.
    const json::value diff{
        {"to", "c2"},
        {"removed", json::array{{{"assetId", "r1"}, {"name", "Gone"}, {"type", "t"}}}},
        {"added", json::array{{{"assetId", "a1"}, {"name", "New"}, {"type", "t"}}}},
        {"changed",
         json::array{
             {{"assetId", "c1"},
              {"name", "Budget"},
              {"type", "t"},
              {"widgetType", "table"},
              {"summary", "5 fields"},
              {"changes",
               json::array{{{"type", "diff"}, {"label", "Body"}, {"lines", lines}, {"truncated", true}},
                           {{"type", "changed"}, {"label", "Total"}, {"old", 3.0}, {"new", "4"}},
                           {{"type", "changed"}, {"label", "Only new"}, {"new", "x"}},
                           {{"type", "added"}, {"label", "Four"}},
                           {{"type", "removed"}, {"label", "Five"}}}}},
             {{"assetId", "c2"},
              {"name", "Empty"},
              {"type", "t"},
              {"widgetType", "kanban"},
              {"summary", ""},
              {"changes", json::array{{{"type", "diff"}, {"label", "No lines"}}}}}}},
    };
    CommitDiffModel model(nullptr);
    // Attached before apply(), so Qt's tester also watches the signals sent while the rows change,
    // not just the finished model.
    QAbstractItemModelTester tester(&model);
    model.apply(model::sharedJSONDecoder().decode<api::CommitDiff>(diff));
    EXPECT_EQ(model.state(), u"sections"_s);
    ASSERT_EQ(model.rowCount(), 4);
    auto at = [&](int row, int role) { return model.data(model.index(row), role); };
    QStringList order;
    // Kind and asset id together show the order between the groups and, for the two changed cells,
    // that their order in the answer is kept.
    for (int r = 0; r < 4; ++r)
        order << at(r, CommitDiffModel::KindRole).toString() + u':' +
                     at(r, CommitDiffModel::AssetIdRole).toString();
    EXPECT_EQ(order, (QStringList{u"changed:c1"_s, u"changed:c2"_s, u"added:a1"_s, u"removed:r1"_s}));
    EXPECT_EQ(at(0, CommitDiffModel::SymbolRole).toString(), u"tablecells"_s);
    // Five changes less the three shown leaves two. The second cell has a single change, so its
    // text is empty rather than "+ 0 more".
    EXPECT_EQ(at(0, CommitDiffModel::MoreTextRole).toString(), u"+ 2 more"_s);
    EXPECT_EQ(at(1, CommitDiffModel::MoreTextRole).toString(), QString());
    EXPECT_EQ(at(2, CommitDiffModel::SubtitleRole).toString(), u"Added"_s);
    EXPECT_EQ(at(3, CommitDiffModel::SymbolRole).toString(), u"minus.circle.fill"_s);

    const QVariantList changes = at(0, CommitDiffModel::ChangesRole).toList();
    ASSERT_EQ(changes.size(), 3);
    const QVariantMap block = changes[0].toMap();
    EXPECT_EQ(block[u"kind"_s], u"block"_s);
    EXPECT_EQ(block[u"truncated"_s], true);
    const QVariantList shown = block[u"lines"_s].toList();
    // The thirty lines are cut to the first 24.
    ASSERT_EQ(shown.size(), 24);
    EXPECT_EQ(shown[0].toMap()[u"sign"_s], u"+"_s);
    EXPECT_EQ(shown[1].toMap()[u"sign"_s], u"-"_s);
    EXPECT_EQ(shown[2].toMap()[u"sign"_s], u" "_s);
    EXPECT_EQ(shown[2].toMap()[u"text"_s], u" "_s); // an empty line still takes its row
    // The second change has both an old and a new value, which is what lets it keep the type
    // "changed".
    const QVariantMap total = changes[1].toMap();
    EXPECT_EQ(total[u"type"_s], u"changed"_s);
    EXPECT_EQ(total[u"old"_s], u"3"_s); // 3.0 reads as 3
    // "Only new" was sent as "changed" but has no old value to set against the new one, so it is
    // shown as a plain label.
    EXPECT_EQ(changes[2].toMap()[u"type"_s], u"label"_s);
    // A "diff" without lines shows its label like any other kind.
    EXPECT_EQ(at(1, CommitDiffModel::ChangesRole).toList()[0].toMap()[u"type"_s], u"label"_s);

    // A diff whose three lists are empty has a state of its own, so the view can tell it from one
    // with sections.
    CommitDiffModel empty(nullptr);
    empty.apply(model::sharedJSONDecoder().decode<api::CommitDiff>(json::value{
        {"to", "c"}, {"added", json::array{}}, {"removed", json::array{}}, {"changed", json::array{}}}));
    EXPECT_EQ(empty.state(), u"empty"_s);
}

namespace {

// Runs a timeline model against a fake server. No context is set here: a test first sets its route
// answers, then calls setContext() and appear(), because the scope decides which route is asked
// and the answer must be ready by then.
class Timeline : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        routes.install(server);
        env.serverURL = server.baseUrl().toString();
        env.token = u"t0k"_s;
        api = std::make_unique<api::APIService>(env, clock);
        model = std::make_unique<CellTimelineModel>(api.get(), &clock);
    }
    void TearDown() override {
        // The model goes before the service it points to, and the server stops last. Stopping it
        // here also ends it while `routes` still exists; as a later member, `routes` would
        // otherwise be destroyed first.
        model.reset();
        api.reset();
        server.stop();
    }
    // Waits on the loading flag alone. It tells that no load is under way, not that one has taken
    // place, so tests that need proof of a further load compare endedLoads() instead.
    bool idle() {
        return tarvik::testing::waitUntil([&] { return !model->isLoading(); });
    }

    FakeServer server;
    CellSheetRoutes routes;
    FakeEnvironment env;
    model::ManualClock clock{model::TKDate::fromReference(820000000.0)};
    std::unique_ptr<api::APIService> api;
    std::unique_ptr<CellTimelineModel> model;
};

} // namespace

TEST_F(Timeline, SceneHistoryLoadsSixtyAndACellFifty) {
    model->setContext(u"s1"_s, std::nullopt);
    EXPECT_TRUE(model->isLoading()); // the progress shows, never the empty text, before the first load
    EXPECT_EQ(model->emptyText(), QString());
    model->appear();
    ASSERT_TRUE(idle());
    auto scene = server.waitForRequest("GET", u"/api/scenes/:scene/versions"_s);
    ASSERT_TRUE(scene) << model->loadError().toStdString();
    EXPECT_EQ(scene->queryValue(u"limit"_s), u"60"_s);
    EXPECT_EQ(model->title(), u"Scene history"_s);
    EXPECT_EQ(model->emptyText(), u"Nothing has changed in this scene yet."_s);

    CellTimelineModel cell(api.get(), &clock);
    // The slash in the id is there to test the path: the server must get "a/1" back as one
    // parameter, not as two path segments.
    cell.setContext(u"s1"_s, CellTimelineModel::Scope{u"a/1"_s, u"Budget"_s});
    cell.appear();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !cell.isLoading(); }));
    auto asset = server.waitForRequest("GET", u"/api/assets/:asset/versions"_s);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->param(u"asset"_s), u"a/1"_s);
    EXPECT_EQ(asset->queryValue(u"limit"_s), u"50"_s);
    EXPECT_EQ(cell.title(), u"Budget"_s);
    EXPECT_EQ(cell.emptyText(), u"No versions yet — history starts with this cell's next change."_s);
    const auto chips = cell.scopeChips();
    ASSERT_EQ(chips.size(), 2);
    // The filled circle marks the active scope. In a cell's history it stands before the cell's
    // name, and "This scene" is the way back.
    EXPECT_EQ(chips[0].toMap()[u"title"_s], u"◉ Budget"_s);
    EXPECT_EQ(chips[1].toMap()[u"title"_s], u"This scene"_s);
}

TEST_F(Timeline, ALoadOpensTheFirstRunKeepsOpenOnesAndAFailureKeepsTheData) {
    // Two versions with different jobs make two clusters, "j1-0" and "j2-1", so it is visible that
    // just the first one is opened by the load.
    routes.answer(
        "sceneVersions", 200,
        json::object{{"versions", json::array{versionJSON("1", "j1"), versionJSON("2", "j2")}},
                     {"liveWriter",
                      json::object{{"jobId", "j9"}, {"title", "<a href=x>Bot</a>"}, {"status", "running"}}}});
    model->setContext(u"s1"_s, std::nullopt);
    model->appear();
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->expandedClusters(), (QSet<QString>{u"j1-0"_s}));
    // The text carries its own bold tags, so the title inside must be escaped; otherwise a title
    // with markup would be drawn as a link.
    EXPECT_EQ(model->liveWriterText(), u"Being written now by <b>&lt;a href=x&gt;Bot&lt;/a&gt;</b>"_s);
    // Opens the second run by hand, as a user would, to see whether later loads leave it open.
    model->toggleCluster(u"j2-1"_s);

    routes.answer("sceneVersions", 500, json::object{{"error", "down"}});
    model->appear();
    ASSERT_TRUE(idle());
    // The "error" field of the answer does not reach the text. The two loaded versions stay, and
    // with rows to show the empty text stays blank.
    EXPECT_EQ(model->loadError(), u"Couldn't load history: Invalid response from server"_s);
    EXPECT_EQ(model->versions().size(), 2u);
    EXPECT_EQ(model->emptyText(), QString());

    routes.answer("sceneVersions", 200, json::object{{"versions", json::array{versionJSON("1", "j1")}}});
    model->appear();
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->loadError(), QString());
    EXPECT_EQ(model->liveWriterText(), QString()); // no writer in this answer: the banner goes
    // The new answer has no j2 at all, yet its id is still in the set: a load adds to the open
    // clusters and does not prune them.
    EXPECT_TRUE(model->expandedClusters().contains(u"j2-1"_s));
}

TEST_F(Timeline, ALateCellAnswerAfterThisSceneIsDropped) {
    routes.answer("assetVersions", 200, json::object{{"versions", json::array{versionJSON("cell", "jc")}}});
    routes.answer("sceneVersions", 200, json::object{{"versions", json::array{versionJSON("scene", "js")}}});
    // The gate holds back the cell's answer so that the scene's answer is sure to arrive first.
    auto gate = server.gate();
    routes.hold("assetVersions", gate);
    model->setContext(u"s1"_s, CellTimelineModel::Scope{u"a1"_s, u"Budget"_s});
    model->appear();
    // The cell's request must have reached the server before the scope changes; otherwise there
    // might be no late answer to drop.
    ASSERT_TRUE(gate->waitForWaiters());
    model->showWholeScene();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return model->versions().size() == 1; }));
    gate->open();
    // Both loads have ended; the late one left the list alone.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return model->endedLoads() == 2; }));
    ASSERT_EQ(model->versions().size(), 1u);
    EXPECT_EQ(model->versions()[0].ref, u"scene"_s);
    EXPECT_FALSE(model->scoped());
    EXPECT_FALSE(model->isLoading());
}

TEST_F(Timeline, VersionsOpenOnlyInACellsHistoryAndStepSkipsThoseWithoutContent) {
    routes.answer("assetVersions", 200,
                  json::object{{"versions", json::array{versionJSON("A", "j"), versionJSON("B", "j", false),
                                                        versionJSON("C", "j")}}});
    // Builds the page from the ref in the request, so the preview's html shows which version was
    // really fetched.
    routes.answerWith("version", [](const tarvik::testing::Request& r) {
        const auto ref = r.param(u"ref"_s).toStdString();
        return tarvik::testing::Response::json(
            json::object{{"ref", ref}, {"fields", json::object{{"html", "<p>" + ref + "</p>"}}}});
    });
    model->setContext(u"s1"_s, CellTimelineModel::Scope{u"a1"_s, u"Budget"_s});
    model->appear();
    ASSERT_TRUE(idle());
    model->openVersion(u"B"_s); // no content: nothing
    // A is the first and so the newest entry: there is nothing newer to step to, but C lies beyond
    // B.
    model->openVersion(u"A"_s);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return model->previewOpen(); }));
    EXPECT_EQ(model->title(), u"Preview"_s);
    EXPECT_EQ(model->preview()[u"canStepNewer"_s], false);
    EXPECT_EQ(model->preview()[u"canStepOlder"_s], true);
    // One step towards older versions moves from index 0 past B, which has no content, to C at
    // index 2.
    model->stepPreview(1);
    // The preview is already open on A, so previewOpen() would be true at once; the wait has to be
    // for C's ref.
    ASSERT_TRUE(tarvik::testing::waitUntil(
        [&] { return model->currentPreview() && model->currentPreview()->version.ref == u"C"_s; }));
    EXPECT_EQ(model->preview()[u"html"_s], u"<p>C</p>"_s);
    EXPECT_EQ(model->preview()[u"canStepOlder"_s], false);
    // Two fetches, for A and for C. A request for B, from the tap or from the step, would make it
    // three.
    EXPECT_EQ(server.requestsTo("GET", u"/api/assets/:asset/versions/:ref"_s).size(), 2);

    model->closePreview();
    EXPECT_EQ(model->title(), u"Budget"_s);
    model->showWholeScene();
    ASSERT_TRUE(idle());
    server.clearRequests();
    model->openVersion(u"A"_s); // the scene's history opens nothing
    // Nothing signals that a tap was ignored, so a whole reload is used as the wait: it gives a
    // stray version request time to show up. The count is taken before appear(), so that an early
    // end is not missed.
    const int ended = model->endedLoads();
    model->appear();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return model->endedLoads() > ended; }));
    EXPECT_TRUE(server.requestsTo("GET", u"/api/assets/:asset/versions/:ref"_s).isEmpty());
    EXPECT_TRUE(server.requestsTo("GET", u"/api/assets/:asset/versions/:ref"_s).isEmpty());
}

TEST_F(Timeline, RestoreSendsTheLayerAndReloadsOrSaysWhyNot) {
    routes.answer("assetVersions", 200, json::object{{"versions", json::array{versionJSON("A", "j")}}});
    // Its one field is "fn" and the message "Edit A" gives no hint, so the layer to restore
    // follows from the content.
    routes.answer("version", 200, json::object{{"ref", "A"}, {"fields", json::object{{"fn", "=1"}}}});
    model->setContext(u"s1"_s, CellTimelineModel::Scope{u"a1"_s, u"Budget"_s});
    model->appear();
    ASSERT_TRUE(idle());
    model->openVersion(u"A"_s);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return model->previewOpen(); }));

    routes.answer("restore", 500, json::object{});
    model->setConfirmRestore(true);
    model->makeLive();
    // Checked straight after the call, with no wait: the confirmation closes at once, whether or
    // not the restore then succeeds.
    EXPECT_FALSE(model->confirmRestore());
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !model->loadError().isEmpty(); }));
    EXPECT_EQ(model->loadError(), u"Restore failed: Invalid response from server"_s);
    // After a failure the preview stays open, which lets the same version be tried again below
    // without reopening it.
    EXPECT_TRUE(model->previewOpen());
    EXPECT_FALSE(model->isRestoring());

    routes.answer("restore", 200, json::object{{"ok", true}});
    // Clears the failed attempt and the first load from the record, so that the counts below cover
    // this restore alone.
    server.clearRequests();
    model->makeLive();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !model->isRestoring(); }));
    const auto restore = server.requestsTo("POST", u"/api/assets/:asset/restore"_s);
    ASSERT_EQ(restore.size(), 1);
    // Compares parsed JSON, not text, so the order of keys and the spacing do not matter.
    EXPECT_EQ(json::parse(restore[0].body.toStdString()), (json::value{{"ref", "A"}, {"layers", {"fn"}}}));
    EXPECT_FALSE(model->previewOpen());
    // Read without another wait: the reload belongs to the restore, and its request has been made
    // by the time isRestoring() drops.
    EXPECT_EQ(server.requestsTo("GET", u"/api/assets/:asset/versions"_s).size(), 1); // reloaded
    EXPECT_EQ(model->loadError(), QString());
}

TEST_F(Timeline, ChipsShowFourAndCountTheRestAndTapNarrowsTheHistory) {
    json::array changed;
    // Six changed cells, of which the first has no name. Four become chips, the remaining two are
    // counted in "more", and the nameless one reads "this cell".
    for (int i = 0; i < 6; ++i)
        changed.push_back(i == 0 ? json::object{{"assetId", "c0"}}
                                 : json::object{{"assetId", "c" + std::to_string(i)},
                                                {"name", "Cell " + std::to_string(i)}});
    auto v = versionJSON("1", "j", true, "k1");
    v["changed"] = changed;
    routes.answer("sceneVersions", 200, json::object{{"versions", json::array{v}}});
    model->setContext(u"s1"_s, std::nullopt);
    model->appear();
    ASSERT_TRUE(idle());
    const QVariantMap row = model->clusters()[0].toMap()[u"versions"_s].toList()[0].toMap();
    EXPECT_EQ(row[u"chips"_s].toList().size(), 4);
    EXPECT_EQ(row[u"chips"_s].toList()[0].toMap()[u"name"_s], u"this cell"_s);
    EXPECT_EQ(row[u"more"_s], 2);
    EXPECT_EQ(row[u"showsChanges"_s], true);
    // Two toggles cancel out and leave the set empty. The third, below, leaves the diff open for
    // the check after the change of scope.
    model->toggleDiff(u"k1"_s);
    model->toggleDiff(u"k1"_s);
    EXPECT_TRUE(model->expandedDiffs().isEmpty());
    model->toggleDiff(u"k1"_s);

    model->scopeToCell(u"c2"_s, u"Cell 2"_s);
    EXPECT_EQ(model->title(), u"Cell 2"_s);
    // Title and clusters are read before the cell's load has ended, so they show what
    // scopeToCell() does by itself; a load can open its first run again.
    EXPECT_TRUE(model->expandedClusters().isEmpty());
    ASSERT_TRUE(idle());
    EXPECT_TRUE(model->expandedDiffs().contains(u"k1"_s)); // kept across scopes
    auto asked = server.waitForRequest("GET", u"/api/assets/:asset/versions"_s);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->param(u"asset"_s), u"c2"_s);
}
