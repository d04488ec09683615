// The configuration editor and the item picker against the fake server: live choices, rows writing
// the map, the secret field, saving and its failure; the picker's states and texts.
#include "support/ProviderSheetStage.h"

#include "providers/config/AssetConfigModel.h"
#include "providers/config/AssetPickerModel.h"
#include "providers/config/ConfigRowList.h"
#include "providers/config/SceneCellPickers.h"

#include "model/coding/CodingJSON.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::providers::testing {
namespace {

using config::Kind;
using model::AnyCodable;

// The id doubles as the label, and whatever a test does not set keeps its default: no options, no
// default value and no visibility condition.
model::ConfigFieldDefinition def(const char* id, Kind kind) {
    model::ConfigFieldDefinition f;
    f.id = q(id);
    f.label = q(id);
    f.type.kind = kind;
    return f;
}

// "token" is a secret that is already stored. "extra" has no field in the saving test, which uses
// it to show that entries without a field survive a save.
model::Asset cell() {
    model::Asset a;
    a.id = q("c1");
    a.name = q("Revenue");
    a.fields =
        model::AnyCodableMap{{q("token"), AnyCodable(q("old-secret"))}, {q("extra"), AnyCodable(true)}};
    return a;
}

// Returns a copy of the row as it is now, so it must be called again after every edit. An unknown
// id gives an empty map, whose values read as false or as empty text.
QVariantMap rowOf(const AssetConfigModel& m, const char* id) {
    for (const auto& r : m.rows())
        if (r.toMap().value(q("id")).toString() == q(id))
            return r.toMap();
    return {};
}

TEST(AssetConfigTest, RowsWriteTheMapAndSavingHandsItOver) {
    ProviderSheetStage stage;
    // The live answer for "channel" has the one choice x/X, different from the declared a/A, so
    // the test can tell which list is shown.
    stage.server.respond(
        "GET", q("/api/scenes/:id/assets/:asset/field-options"),
        Response::json(json::object{
            {"options",
             json::object{{"channel", json::array{json::object{{"value", "x"}, {"label", "X"}}}}}}}));
    auto channel = def("channel", Kind::select);
    channel.type.options = {{q("a"), q("A")}};
    auto count = def("count", Kind::number);
    const config::Fields fields{channel, count, def("token", Kind::secret), def("live", Kind::boolean)};
    // These two are declared before the editor because its save handler refers to them; they have
    // to outlive it.
    std::vector<std::pair<model::AnyCodableMap, std::optional<QString>>> saved;
    bool failNext = true;
    AssetConfigModel editor{stage.services(), nullptr};
    editor.begin(cell(), fields, q("w1"), q("s1"),
                 [&](model::AnyCodableMap values, std::optional<QString> name) -> QCoro::Task<void> {
                     // Reads the flag and clears it in one step, so the first save throws and the
                     // second goes through with the same handler.
                     if (std::exchange(failNext, false))
                         throw api::APIError::serverError(q("Quota reached"));
                     saved.emplace_back(std::move(values), std::move(name));
                     co_return;
                 });
    EXPECT_EQ(editor.title(), q("Configure Revenue"));
    auto secondChoice = [&] {
        // Index 0 is the "None" entry and index 1 the first real choice. With any other number of
        // entries the result is empty, which cannot be mistaken for "A" or "X".
        const auto options = rowOf(editor, "channel").value(q("options")).toList();
        return options.size() == 2 ? options[1].toMap().value(q("label")).toString() : QString();
    };
    EXPECT_EQ(secondChoice(), q("A")); // the declared choices until the live ones come
    ASSERT_TRUE(waitUntil([&] { return secondChoice() == q("X"); }));

    // The secret: a stored value shows "Set"; typing replaces it; clearing puts it back.
    EXPECT_TRUE(rowOf(editor, "token").value(q("showsSet")).toBool());
    EXPECT_EQ(rowOf(editor, "token").value(q("prompt")), q("Type a new one to replace it"));
    // A single typed letter already takes the place of the stored secret in the map. The old value
    // is kept aside, so an emptied draft restores "old-secret" and does not save an empty one.
    editor.setSecretDraft(q("token"), q("n"));
    EXPECT_EQ(editor.configValues().find(q("token"))->textValue(), q("n"));
    EXPECT_FALSE(rowOf(editor, "token").value(q("showsSet")).toBool());
    editor.setSecretDraft(q("token"), QString());
    EXPECT_EQ(editor.configValues().find(q("token"))->textValue(), q("old-secret"));

    editor.setNumberText(q("count"), q("forty"));
    EXPECT_FALSE(editor.configValues().contains(q("count"))); // not a number: nothing written
    editor.setNumberText(q("count"), q("42"));
    EXPECT_EQ(editor.configValues().find(q("count"))->intValue(), 42);
    editor.setChoice(q("channel"), q("x"));
    editor.setChoice(q("channel"), QVariant()); // "None" removes the key
    EXPECT_FALSE(editor.configValues().contains(q("channel")));
    editor.setChecked(q("live"), true);
    // The spaces stay out of the saved name: it is handed over as "Sales".
    editor.setName(q("  Sales "));

    editor.save();
    // The wait counts on save() having raised isSaving before it returns.
    ASSERT_TRUE(waitUntil([&] { return !editor.isSaving(); }));
    EXPECT_EQ(editor.errorMessage(), q("Server error: Quota reached"));
    EXPECT_TRUE(editor.configValues().contains(q("live"))); // every edit stays
    // Connected after the failed attempt, so the count covers the second save alone.
    QSignalSpy finished(&editor, &AssetConfigModel::finished);
    editor.save();
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    // The failed attempt threw before it stored anything, so only the successful one is recorded.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].second, q("Sales"));
    EXPECT_EQ(saved[0].first.find(q("extra"))->boolValue(), true); // undeclared entries go along
    EXPECT_EQ(saved[0].first.find(q("live"))->boolValue(), true);
}

// Rows that come or go are inserted and removed one by one; the rows that stay are never made anew.
TEST(AssetConfigTest, TheRowListFollowsTheShownFieldsRowByRow) {
    struct Case {
        QStringList from, to;
        // These count signals, not rows. Taking b and c out of the middle of a,b,c,d costs two
        // removals, while dropping a and b from the end is one removal covering both.
        int inserts, removes;
    } cases[] = {
        {{q("a"), q("b"), q("c")}, {q("a"), q("c")}, 0, 1},
        {{q("a"), q("c")}, {q("a"), q("b"), q("c")}, 1, 0},
        {{q("a"), q("b"), q("c"), q("d")}, {q("a"), q("d")}, 0, 2},
        {{q("a"), q("c")}, {q("b"), q("d")}, 2, 2},
        {{}, {q("a"), q("b")}, 2, 0},
        {{q("a"), q("b")}, {}, 0, 1}, // the rows at the end go as one range
        {{q("a"), q("b")}, {q("a"), q("b")}, 0, 0},
    };
    for (const auto& c : cases) {
        ConfigRowList list;
        // In fatal mode a signal that does not fit the model's real state aborts at once, at the
        // step that caused it.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Fills the starting rows before the spies exist, so they count only the change from one
        // list to the other.
        list.follow(c.from);
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
        list.follow(c.to);
        const std::string label = QString(c.from.join(u',') + q(" -> ") + c.to.join(u',')).toStdString();
        EXPECT_EQ(list.ids(), c.to) << label;
        EXPECT_EQ(inserted.size(), c.inserts) << label;
        EXPECT_EQ(removed.size(), c.removes) << label;
        // A reset would also lead to the right ids, but views would then rebuild every row,
        // including those that stay.
        EXPECT_EQ(reset.size(), 0) << label;
    }
}

// A choice that shows another field inserts only that row.
TEST(AssetConfigTest, AChoiceThatShowsAFieldInsertsOnlyItsRow) {
    ProviderSheetStage stage;
    AssetConfigModel editor(stage.services(), nullptr);
    auto mode = def("mode", Kind::select);
    mode.type.options = {model::SelectOption{q("a"), q("A")}, model::SelectOption{q("b"), q("B")}};
    auto extra = def("extra", Kind::text);
    extra.visibleWhen = model::VisibleWhen{q("mode"), q("b")};
    // No scene is given, so the declared choices a and b are not replaced by live ones.
    editor.begin(cell(), {def("title", Kind::text), mode, extra, def("tail", Kind::boolean)}, q("w1"),
                 std::nullopt);
    auto* rows = editor.rowList();
    // "mode" has neither a stored value nor a default, so the condition on "b" fails and "extra"
    // starts hidden. That leaves title, mode and tail.
    ASSERT_EQ(rows->rowCount(), 3);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    editor.setChoice(q("mode"), q("b"));
    ASSERT_EQ(inserted.size(), 1);
    // Argument 1 of the signal is the first row affected. "extra" goes in at row 2, after mode at
    // 1, and pushes tail to 3; the removal below must name the same row.
    EXPECT_EQ(inserted[0][1].toInt(), 2);
    EXPECT_EQ(rows->data(rows->index(2, 0), ConfigRowList::FieldIdRole), q("extra"));
    editor.setChoice(q("mode"), q("a"));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 2);
    EXPECT_EQ(rows->rowCount(), 3);
}

TEST(AssetConfigTest, WithoutASceneNoChoicesAreAsked) {
    ProviderSheetStage stage;
    AssetConfigModel editor{stage.services(), nullptr};
    editor.begin(cell(), {def("channel", Kind::select)}, q("w1"), std::nullopt);
    EXPECT_TRUE(stage.server.requestsTo("GET", q("/api/scenes/:id/assets/:asset/field-options")).isEmpty());
    // The field declares no choices and has no default, so "None" is all there is to offer.
    EXPECT_EQ(rowOf(editor, "channel").value(q("options")).toList().size(), 1); // "None" only
}

TEST(AssetPickerTest, ContentFollowsTheAnswer) {
    ProviderSheetStage stage;
    AssetPickerModel picker{stage.services(), nullptr};
    // One picker runs through all cases, so each load must also clear what the last one left. A
    // needed connection wins over listed items. A 403 whose body still has an items list shows its
    // error text; without that list the body counts as an invalid response.
    struct Case {
        Response answer;
        const char* content;
        const char* error;
    } cases[] = {
        {Response::json(json::object{{"items", json::array{json::object{{"id", "r1"}, {"name", "app"}}}},
                                     {"needsConnection", true}}),
         "connection", ""},
        {Response::json(json::object{{"items", json::array{}}}), "empty", ""},
        {Response::json(json::object{{"items", json::array{json::object{{"id", "r1"}, {"name", "app"}}}}}),
         "list", ""},
        {Response::json(403, json::object{{"items", json::array{}}, {"error", "No access"}}), "error",
         "Server error: No access"},
        {Response::json(403, json::object{{"error", "No access"}}), "error", "Invalid response from server"},
        {Response::text(500, "<html>"), "error", "Invalid response from server"},
    };
    for (auto& c : cases) {
        stage.server.respond("GET", q("/api/providers/:id/browse"), c.answer);
        // The space in the provider id checks that it is encoded into the path; the server must
        // read back "git hub" below.
        picker.load(q("git hub"), q("repository"), q("w1"));
        // The state changes to loading before load() returns, whatever the previous case ended in.
        EXPECT_EQ(picker.content(), q("loading"));
        ASSERT_TRUE(waitUntil([&] { return !picker.isLoading(); }));
        EXPECT_EQ(picker.content(), q(c.content));
        EXPECT_EQ(picker.errorMessage(), q(c.error));
    }
    const auto asked = stage.server.requestsTo("GET", q("/api/providers/:id/browse")).last();
    EXPECT_EQ(asked.param(q("id")), q("git hub"));
    EXPECT_EQ(asked.queryValue(q("type")), q("repository"));
    // The texts are built from the plain ids: "repository" gives "Repository" and the plural
    // "Repositories", and "git hub" gives "Git Hub".
    EXPECT_EQ(picker.title(), q("Select Repository"));
    EXPECT_EQ(picker.emptyTitle(), q("No Repositories"));
    EXPECT_EQ(picker.emptyText(), q("No repositories found"));
    EXPECT_EQ(picker.connectionText(), q("Connect a Git Hub account in Settings to continue"));
}

// The view is chosen from the first data source, so the ticks keep their order: the kept ids first
// (one the sheet does not offer too), then the new ticks as made; a widget is not offered.
TEST(MultiPickerTest, TicksKeepTheirOrder) {
    ProviderSheetStage stage;
    auto cellOf = [](const char* id, const char* type) {
        return json::object{{"id", id}, {"name", id}, {"type", type}};
    };
    stage.server.respond(
        "GET", q("/api/scenes/:id/assets"),
        Response::json(json::object{
            {"assets", json::array{cellOf("n1", "tarvik/note"), cellOf("w1", "tarvik/widget"),
                                   cellOf("s1", "tarvik/status"), cellOf("k1", "tarvik/list")}}}));
    MultiPickerModel picker{stage.services(), nullptr};
    // "gone" is not among the cells the server returns, while "s1" is; both count as already
    // ticked.
    picker.load(q("s-1"), {q("gone"), q("s1")});
    ASSERT_TRUE(waitUntil([&] { return !picker.isLoading(); }));
    ASSERT_EQ(picker.content(), q("list"));
    QStringList offered;
    for (const auto& c : picker.cells())
        offered << c.toMap().value(q("id")).toString();
    // The offered cells keep the server's order, with the widget w1 left out.
    EXPECT_EQ(offered, (QStringList{q("n1"), q("s1"), q("k1")}));

    // k1 is ticked before n1 although n1 stands first in the list, so the result shows that the
    // order of ticking decides.
    picker.toggle(q("k1"));
    picker.toggle(q("n1"));
    EXPECT_EQ(picker.selection(), (QStringList{q("gone"), q("s1"), q("k1"), q("n1")}));
    // Unticking forgets the old place: ticked again, s1 moves from second to last.
    picker.toggle(q("s1"));
    picker.toggle(q("s1"));
    EXPECT_EQ(picker.selection(), (QStringList{q("gone"), q("k1"), q("n1"), q("s1")}));
}

} // namespace
} // namespace tarvik::providers::testing
