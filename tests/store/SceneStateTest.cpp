/*
 * Checks SceneState::firstDifference(), which compares a held state with a newer one and answers
 * the name of the first field group that differs, or nullopt when the two count as equal. Each
 * test gets its states from baseState(), changes one side and compares the answer exactly, down to
 * the counts or the id inside it. Since a single name comes back, the cases that change two fields
 * also pin the order in which the fields are looked at.
 */
#include "StoreFixture.h"

#include "store/state/SceneState.h"

#include "model/coding/CodingJSON.h"

#include <functional>

namespace tarvik::store::testing {
namespace {

// Built anew on each call, so a case can change its state without touching the held one. The
// metadata goes through the JSON decoder and so holds a list, a nested map and a null, the shapes
// that the metadata cases compare.
SceneState baseState() {
    SceneState s;
    s.scene = scene("s1", "Plans");
    s.scene.parentId = q("w1");
    s.scene.metadata = model::sharedJSONDecoder().decode<model::AnyCodableMap>(
        QByteArray(R"({"tags":["a","b"],"layout":{"columns":3},"none":null})"));
    s.assets.insert(q("a1"), asset("a1"));
    s.assets.insert(q("a2"), asset("a2"));
    s.members.insert(q("m1"), member("m1"));
    s.jobs.insert(q("j1"), job("j1"));
    s.jobs.insert(q("j2"), job("j2"));
    s.jobCounts = JobCounts{1, 2, 3, 0, 0, 0};
    s.assetGroupOrder = {q("Scenes")};
    return s;
}

TEST(SceneState, FirstDifferenceNamesTheFirstChangedField) {
    struct Case {
        const char* what;
        std::function<void(SceneState&)> change;
        // nullopt means that the change must go unnoticed, which is not the same as an empty name.
        std::optional<const char*> name;
    } cases[] = {
        {"nothing", [](SceneState&) {}, std::nullopt},
        {"jobsFullyLoaded only", [](SceneState& s) { s.jobsFullyLoaded.insert(q("open")); }, std::nullopt},
        {"createdAt only", [](SceneState& s) { s.scene.createdAt = model::TKDate::fromReference(1); },
         std::nullopt},
        {"metadata decoded again (lists, maps, null)",
         [](SceneState& s) {
             // The same three keys in another order: neither the key order nor a second decoding
             // may count as a change.
             s.scene.metadata = model::sharedJSONDecoder().decode<model::AnyCodableMap>(
                 QByteArray(R"({"none":null,"layout":{"columns":3},"tags":["a","b"]})"));
         },
         std::nullopt},
        {"metadata list changed",
         [](SceneState& s) {
             s.scene.metadata = model::sharedJSONDecoder().decode<model::AnyCodableMap>(
                 QByteArray(R"({"tags":["a"],"layout":{"columns":3},"none":null})"));
         },
         "scene.metadata"},
        {"name and cells",
         [](SceneState& s) {
             // Two fields differ here, and the scene's name must be reported ahead of the missing
             // asset.
             s.scene.name = q("Other");
             s.assets.remove(q("a1"));
         },
         "scene.name"},
        {"account alone", [](SceneState& s) { s.scene.accountId = q("acc"); }, "scene.identity"},
        {"moved parent", [](SceneState& s) { s.scene.parentId = q("w2"); }, "scene.parent"},
        {"moved root", [](SceneState& s) { s.scene.rootSceneId = q("w2"); }, "scene.parent"},
        {"guests", [](SceneState& s) { s.scene.guestCount = 2; }, "scene.audience"},
        {"viewer is guest", [](SceneState& s) { s.scene.viewerIsGuest = true; }, "scene.audience"},
        {"mine", [](SceneState& s) { s.scene.isMine = true; }, "scene.audience"},
        {"sort order", [](SceneState& s) { s.scene.sortOrder = 4; }, "scene.sortOrder"},
        {"cell changed", [](SceneState& s) { s.assets[q("a1")].edit().name = q("Renamed"); }, "assets"},
        {"member changed", [](SceneState& s) { s.members[q("m1")].name = q("Renamed"); }, "members"},
        {"jobs arrived and left",
         [](SceneState& s) {
             // The held state has j1 and j2. Here j1 leaves while j3 and j4 arrive, which is read
             // as two added and one removed: "+2 -1".
             s.jobs.remove(q("j1"));
             s.jobs.insert(q("j3"), job("j3"));
             s.jobs.insert(q("j4"), job("j4"));
         },
         "jobs.membership(+2 -1)"},
        {"short job id changed", [](SceneState& s) { s.jobs[q("j2")].title = q("New title"); },
         "jobs.changed(j2)"},
        {"group order", [](SceneState& s) { s.assetGroupOrder.push_back(q("Jobs")); }, "assetGroupOrder"},
        {"role appears", [](SceneState& s) { s.myRole = model::MemberRole::viewer; }, "myRole"},
        {"counts disappear", [](SceneState& s) { s.jobCounts.reset(); }, "jobCounts"},
        {"counts change", [](SceneState& s) { s.jobCounts->privateHidden = 1; }, "jobCounts"},
        {"layers before counts",
         [](SceneState& s) {
             // Both fields differ, so the answer "layers" holds only while layers are compared
             // before jobCounts.
             s.jobCounts->open = 9;
             s.layers.push_back({});
         },
         "layers"},
        {"layer destination value appears", [](SceneState& s) { s.layerDestinations.push_back({}); },
         "layerDestinations"},
    };
    const SceneState held = baseState();
    for (const auto& c : cases) {
        SceneState next = baseState();
        c.change(next);
        // The held state is the receiver and the newer one the argument; swapped, the job case
        // would count +1 -2.
        const auto name = held.firstDifference(next);
        if (c.name)
            EXPECT_EQ(name, q(*c.name)) << c.what;
        else
            EXPECT_EQ(name, std::nullopt) << c.what << ": " << name.value_or(QString()).toStdString();
    }
}

TEST(SceneState, CanonicallyEquivalentNamesAreEqual) {
    SceneState held = baseState();
    // One precomposed letter here, a plain e with a combining accent below. The code units differ,
    // so a plain QString == would call them unequal; the comparison has to go by canonical
    // equivalence.
    held.scene.name = QStringLiteral("Caf\u00e9");
    SceneState next = baseState();
    next.scene.name = QStringLiteral("Cafe\u0301");
    EXPECT_EQ(held.firstDifference(next), std::nullopt);
}

TEST(SceneState, ChangedJobIdIsCutToTwelveCharacters) {
    SceneState held = baseState();
    held.jobs.clear();
    // The id has 20 characters. The first twelve, "job_" and eight digits, are what the answer
    // shows; a shorter id such as j2 is shown whole.
    held.jobs.insert(q("job_0123456789abcdef"), job("job_0123456789abcdef"));
    SceneState next = held;
    next.jobs[q("job_0123456789abcdef")].title = q("Renamed");
    EXPECT_EQ(held.firstDifference(next), q("jobs.changed(job_01234567)"));
}

TEST(SceneState, CellsInAnotherOrderAreEqual) {
    SceneState held = baseState();
    SceneState next = baseState();
    // The same two records go back in with a2 first, so nothing but the order of insertion
    // differs.
    next.assets.clear();
    next.assets.insert(q("a2"), asset("a2"));
    next.assets.insert(q("a1"), asset("a1"));
    EXPECT_EQ(held.firstDifference(next), std::nullopt);
}

} // namespace
} // namespace tarvik::store::testing
