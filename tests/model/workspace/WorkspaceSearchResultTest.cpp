/*
 * Follows search hits from the server's JSON through ranking, merging with local hits, grouping by
 * closeness and labelling by day. The ordering tests build hits in memory with hit() and compare
 * just their ids through idsOf(), since the order is what those steps decide. The day label takes
 * the current time, locale and time zone as arguments, so the expected texts hold on any machine.
 */
#include "model/workspace/WorkspaceSearchResult.h"

#include "model/coding/CodingJSON.h"
#include "model/workspace/ISODateFormatter.h"

#include "TestJSON.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::testing;

namespace {

using Kind = WorkspaceSearchResult::Kind;
using Navigate = WorkspaceSearchResult::Navigate;

// The kind is fixed to scene, as the tests that use these hits do not depend on it. Without a
// navigate argument the hit has no target at all, which is not the same as an empty Navigate.
WorkspaceSearchResult hit(QString id, QString title = {}, std::optional<Navigate> navigate = {}) {
    WorkspaceSearchResult r;
    r.id = std::move(id);
    r.kind = Kind::scene;
    r.title = std::move(title);
    r.navigate = std::move(navigate);
    return r;
}

// Keeps order and repeats, so a comparison of the result notices both.
std::vector<QString> idsOf(const std::vector<WorkspaceSearchResult>& results) {
    std::vector<QString> ids;
    for (const auto& r : results)
        ids.push_back(r.id);
    return ids;
}

TEST(WorkspaceSearchResult, ReadsTheServerAnswer) {
    const auto results = decodeShared<std::vector<WorkspaceSearchResult>>(R"([
        {"id": "m1", "kind": "message", "title": "Hello", "world_name": "Home", "created_at": "2025-03-04T05:06:07.890Z",
         "navigate": {"world_id": "w1", "scene_id": "s1", "param": {"name": "job", "value": "j1"}}},
        {"id": "f1", "kind": "folder", "title": "Folder", "navigate": {}},
        {"id": "x", "kind": "job", "title": "T", "subtitle": null, "navigate": null}
    ])");
    // The checks below index the vector, so a wrong size has to stop the test here.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].kind, Kind::message);
    EXPECT_EQ(results[0].worldName, QStringLiteral("Home"));
    EXPECT_EQ(results[0].navigate, (Navigate{QStringLiteral("w1"), QStringLiteral("s1"),
                                             Navigate::Param{QStringLiteral("job"), QStringLiteral("j1")}}));
    // folder is not a known kind, yet the hit is kept as unknown, so one unfamiliar kind does not
    // cost the user the whole answer.
    EXPECT_EQ(results[1].kind, Kind::unknown);
    // An empty navigate object is present with nothing set, while null in the next hit means
    // absent.
    EXPECT_EQ(results[1].navigate, Navigate{});
    EXPECT_FALSE(results[2].navigate);

    // A missing kind or one that is not text still throws; the tolerance is for unfamiliar words
    // only. A param needs its value as well as its name.
    const char* failing[] = {
        R"([{"id": "a", "title": "t"}])",
        R"([{"id": "a", "kind": 3, "title": "t"}])",
        R"([{"kind": "scene", "title": "t"}])",
        R"([{"id": "a", "kind": "scene"}])",
        R"([{"id": "a", "kind": "scene", "title": "t", "navigate": {"param": {"name": "job"}}}])",
    };
    for (const char* json : failing)
        EXPECT_THROW(decodeShared<std::vector<WorkspaceSearchResult>>(json), DecodingError) << json;

    const Navigate n{QStringLiteral("w1"), {}, {}};
    // Unset members are left out of the object, not written as null.
    EXPECT_EQ(boost::json::serialize(sharedJSONEncoder().encodeValue(n)), R"({"world_id":"w1"})");
    EXPECT_EQ(boost::json::serialize(sharedJSONEncoder().encodeValue(Kind::asset)), R"("asset")");
}

TEST(WorkspaceSearchResult, MatchLevelsAndRanking) {
    // Lower is better: 0 is the whole title ignoring case, 1 a title that starts with the query, 2
    // a later word that starts with it, 3 a match inside a word, 4 no match. The double space in
    // the last row still leaves plan at the start of a word.
    const std::pair<const char*, int> levels[] = {
        {"Plan", 0},   {"PLAN", 0},   {"Planning", 1}, {"Q3 plan", 2},
        {"Replan", 3}, {"Budget", 4}, {"Q3  plan", 2},
    };
    for (const auto& [title, level] : levels)
        EXPECT_EQ(matchLevel(QString::fromUtf8(title), QStringLiteral("plan")), level) << title;

    std::vector<WorkspaceSearchResult> results;
    for (const char* title : {"Budget", "Replan", "Planner", "Q3 plan", "Plans", "Planning", "Plan"})
        results.push_back(hit(QString::fromUtf8(title), QString::fromUtf8(title)));
    const auto ranked = rankByTitle(results, QStringLiteral("plan"), 10);
    // Sorted by level, then by title length: Plans (5), Planner (7) and Planning (8) share level
    // 1. Budget does not match but is kept at the end, so rankByTitle() orders hits and does not
    // filter them.
    EXPECT_EQ(idsOf(ranked), (std::vector<QString>{QStringLiteral("Plan"), QStringLiteral("Plans"),
                                                   QStringLiteral("Planner"), QStringLiteral("Planning"),
                                                   QStringLiteral("Q3 plan"), QStringLiteral("Replan"),
                                                   QStringLiteral("Budget")}));
    EXPECT_EQ(rankByTitle(results, QStringLiteral("plan"), 2).size(), 2u);
    EXPECT_TRUE(rankByTitle(results, QStringLiteral("plan"), 0).empty());
    // A negative limit acts like zero and yields an empty list.
    EXPECT_TRUE(rankByTitle(results, QStringLiteral("plan"), -1).empty());

    // Ties keep the order in which they came; length counts user-perceived characters.
    const auto ties = rankByTitle({hit(QStringLiteral("a"), QStringLiteral("Plan b")),
                                   hit(QStringLiteral("b"), QStringLiteral("Plan a")),
                                   hit(QStringLiteral("c"), QStringLiteral("Plan \u00E9")),
                                   hit(QStringLiteral("d"), QStringLiteral("Plan e\u0301"))},
                                  QStringLiteral("plan"), 5);
    // All four titles are level 1 and six characters long. "Plan a" does not move ahead of "Plan
    // b", so the text is no tie-breaker, and the last title counts as six although its accent is a
    // separate code unit.
    EXPECT_EQ(idsOf(ties), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b"),
                                                 QStringLiteral("c"), QStringLiteral("d")}));
}

TEST(WorkspaceSearchResult, MergeKeepsLocalAndDropsRepeats) {
    const std::vector<WorkspaceSearchResult> local{hit(QStringLiteral("s1"), QStringLiteral("local")),
                                                   hit(QStringLiteral("c1"))};
    const std::vector<WorkspaceSearchResult> server{hit(QStringLiteral("m1")),
                                                    hit(QStringLiteral("s1"), QStringLiteral("server")),
                                                    hit(QStringLiteral("m1"))};
    const auto merged = mergeServerResults(server, local);
    // Local hits come first, then the server hits whose id is not among them. Repeats inside the
    // server list are not removed: m1 stays twice.
    EXPECT_EQ(idsOf(merged), (std::vector<QString>{QStringLiteral("s1"), QStringLiteral("c1"),
                                                   QStringLiteral("m1"), QStringLiteral("m1")}));
    // For a shared id the local version wins, title included.
    EXPECT_EQ(merged[0].title, QStringLiteral("local"));
}

TEST(WorkspaceSearchResult, ProximityGroups) {
    const std::vector<WorkspaceSearchResult> results{
        hit(QStringLiteral("none")),
        hit(QStringLiteral("here"), {}, Navigate{QStringLiteral("w9"), QStringLiteral("s1"), {}}),
        hit(QStringLiteral("world"), {}, Navigate{QStringLiteral("w1"), {}, {}}),
        hit(QStringLiteral("sibling"), {}, Navigate{QStringLiteral("w1"), QStringLiteral("s2"), {}}),
        hit(QStringLiteral("far"), {}, Navigate{QStringLiteral("w2"), QStringLiteral("s3"), {}}),
    };
    using P = SearchProximity;
    // Reduces the groups to proximity and ids so that they can be compared with plain literals.
    auto shape = [](const auto& groups) {
        std::vector<std::pair<P, std::vector<QString>>> out;
        for (const auto& [p, rs] : groups)
            out.emplace_back(p, idsOf(rs));
        return out;
    };
    using Shape = std::vector<std::pair<P, std::vector<QString>>>;
    // The scene is tested before the world: here belongs to w9 but matches s1, so it lands in
    // thisScene. Hits without a target go to elsewhere, and inside a group the input order is
    // kept.
    EXPECT_EQ(shape(proximityGroups(results, QStringLiteral("s1"), QStringLiteral("w1"))),
              (Shape{{P::thisScene, {QStringLiteral("here")}},
                     {P::thisWorld, {QStringLiteral("world"), QStringLiteral("sibling")}},
                     {P::elsewhere, {QStringLiteral("none"), QStringLiteral("far")}}}));
    // Without a current scene that group disappears and here falls to elsewhere, as w9 is not w1.
    // The world hit has no scene id either, but two absent ids do not count as a match.
    EXPECT_EQ(
        shape(proximityGroups(results, std::nullopt, QStringLiteral("w1"))),
        (Shape{{P::thisWorld, {QStringLiteral("world"), QStringLiteral("sibling")}},
               {P::elsewhere, {QStringLiteral("none"), QStringLiteral("here"), QStringLiteral("far")}}}));
    // With nothing to compare against, a single group holds all hits in their original order.
    EXPECT_EQ(shape(proximityGroups(results, std::nullopt, std::nullopt)),
              (Shape{{P::elsewhere, idsOf(results)}}));
    // Groups without hits are left out, so no input means no groups.
    EXPECT_TRUE(proximityGroups({}, QStringLiteral("s1"), QStringLiteral("w1")).empty());
}

TEST(WorkspaceSearchResult, DayLabel) {
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const QTimeZone utc = QTimeZone::utc();
    const TKDate now = *parseISO8601(u"2025-03-04T12:00:00Z", false);
    // Only createdAt varies the hit; now stays fixed at noon UTC on 4 March 2025.
    auto label = [&](std::optional<QString> createdAt, const QLocale& locale, const QTimeZone& zone) {
        WorkspaceSearchResult r = hit(QStringLiteral("j"));
        r.createdAt = std::move(createdAt);
        return r.dayLabel(now, locale, zone);
    };
    const auto& f = searchDateFormatter();
    EXPECT_EQ(label(f.string(now), en, utc), QStringLiteral("Today"));
    EXPECT_EQ(label(f.string(now.addingSeconds(-86400)), en, utc), QStringLiteral("Yesterday"));
    // Older days in the current year show day and month without the year, in the order of the
    // locale; the year appears once it differs from that of now.
    EXPECT_EQ(label(QStringLiteral("2025-01-15T08:00:00.000Z"), en, utc), QStringLiteral("Jan 15"));
    EXPECT_EQ(label(QStringLiteral("2025-01-15T08:00:00.000Z"), de, utc), QStringLiteral("15. Jan."));
    EXPECT_EQ(label(QStringLiteral("2024-12-15T08:00:00.000Z"), en, utc), QStringLiteral("Dec 15, 2024"));
    // Days are the user's: late on the 3rd in New York is "Yesterday" there, "Today" in UTC.
    const QTimeZone newYork(QByteArrayLiteral("America/New_York"));
    EXPECT_EQ(label(QStringLiteral("2025-03-04T03:00:00.000Z"), en, utc), QStringLiteral("Today"));
    EXPECT_EQ(label(QStringLiteral("2025-03-04T03:00:00.000Z"), en, newYork), QStringLiteral("Yesterday"));
    // 03:00 UTC on the 15th is 22:00 on the 14th in New York, so the zone also shifts the printed
    // date.
    EXPECT_EQ(label(QStringLiteral("2025-01-15T03:00:00.000Z"), en, newYork), QStringLiteral("Jan 14"));
    EXPECT_EQ(label(QStringLiteral("2025-01-15T03:00:00.000Z"), en, utc), QStringLiteral("Jan 15"));
    // Server hits may carry whole seconds.
    EXPECT_EQ(label(formatISO8601(now, false), en, utc), QStringLiteral("Today"));
    EXPECT_EQ(label(QStringLiteral("2025-01-15T08:00:00Z"), de, utc), QStringLiteral("15. Jan."));
    // The offset is honoured: 08:00+02:00 is 06:00 UTC, still the 15th.
    EXPECT_EQ(label(QStringLiteral("2024-12-15T08:00:00+02:00"), en, utc), QStringLiteral("Dec 15, 2024"));
    // Text that is no full timestamp, a bare date included, gives no label. This differs from
    // JobUsage::relativeDate(), which falls back to the raw text.
    EXPECT_EQ(label(QStringLiteral("today"), en, utc), std::nullopt);
    EXPECT_EQ(label(QStringLiteral("2025-01-15"), en, utc), std::nullopt);
    EXPECT_EQ(label(std::nullopt, en, utc), std::nullopt);
}

} // namespace
