/*
 * Tests the search over locally held scenes, cells and jobs against an in-memory store. A fixture
 * fills that store with a small workspace, including a scene whose world is absent, and the tests
 * check hits, order, limits and navigation targets. Two further tests work on bulk data: one
 * compares the search with a simple scan ranked by rankByTitle, the other places a late winner
 * behind many titles that do not match. The locale is passed in explicitly throughout.
 */
#include "model/workspace/LocalSearch.h"
#include "model/workspace/ISODateFormatter.h"

#include "TestJSON.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace tarvik::model;

namespace {

using Kind = WorkspaceSearchResult::Kind;
using Navigate = WorkspaceSearchResult::Navigate;

// A store holding a few worlds, scenes, cells and jobs, as the data store hands them out.
class FixtureStore : public WorkspaceStoreReader {
  public:
    std::vector<TKScene> scenes;
    std::map<QString, std::vector<Asset>> cells;
    std::map<QString, std::vector<Job>> jobsByScene;
    // Counts the calls for scenes, cells and jobs, so a test can tell whether a search touched the
    // store; mutable because the readers are const.
    mutable int reads = 0;

    std::vector<TKScene> sceneStateScenes() const override {
        ++reads;
        return scenes;
    }
    std::vector<Asset> assets(const QString& sceneId) const override {
        ++reads;
        auto it = cells.find(sceneId);
        // A scene id with no entry yields an empty list, and looking it up this way adds nothing
        // to the map.
        return it == cells.end() ? std::vector<Asset>{} : it->second;
    }
    std::vector<Job> jobs(const QString& sceneId) const override {
        ++reads;
        auto it = jobsByScene.find(sceneId);
        if (it == jobsByScene.end())
            return {};
        // Sorts a copy, newest update first. The sort is stable, so jobs with equal times keep the
        // order in which they were added, and the stored list itself stays in that order.
        auto sorted = it->second;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Job& a, const Job& b) { return a.updatedAt > b.updatedAt; });
        return sorted;
    }
    std::vector<MCPServer> mcpServers() const override { return {}; }

    // The returned reference points into the vector and can dangle after the next addScene, so
    // finish changing one scene before adding another.
    TKScene& addScene(QString id, QString name, std::optional<QString> parent = {},
                      std::optional<QString> root = {}) {
        TKScene s;
        s.id = std::move(id);
        s.name = std::move(name);
        s.parentId = std::move(parent);
        s.rootSceneId = std::move(root);
        scenes.push_back(std::move(s));
        return scenes.back();
    }
    // The reference holds until another cell is added to the same scene. Cells of other scenes,
    // and jobs, do not disturb it.
    Asset& addCell(const QString& sceneId, QString id, QString name, std::optional<QString> type = {}) {
        Asset a;
        a.id = std::move(id);
        a.name = std::move(name);
        a.type = std::move(type);
        cells[sceneId].push_back(std::move(a));
        return cells[sceneId].back();
    }
    Job& addJob(const QString& sceneId, QString id, QString title, double updated = 0) {
        Job j;
        j.id = std::move(id);
        j.sceneId = sceneId;
        j.title = std::move(title);
        // Creation and update times are set far apart, so a test that reads one cannot pass by
        // getting the other.
        j.createdAt = TKDate::fromReference(760000000 + updated);
        j.updatedAt = TKDate::fromReference(updated);
        jobsByScene[sceneId].push_back(std::move(j));
        return jobsByScene[sceneId].back();
    }
};

// Gives the first result with that id, of whatever kind, or null. The pointer reaches into the
// given list, so that list must be a named variable that outlives it, not a temporary.
const WorkspaceSearchResult* byId(const std::vector<WorkspaceSearchResult>& rs, const QString& id) {
    for (const auto& r : rs)
        if (r.id == id)
            return &r;
    return nullptr;
}

// Keeps the order of the results, which is what most tests compare. Without a kind it returns the
// ids of every kind, so a stray hit of another kind shows up too.
std::vector<QString> idsOf(const std::vector<WorkspaceSearchResult>& rs, std::optional<Kind> kind = {}) {
    std::vector<QString> ids;
    for (const auto& r : rs)
        if (!kind || r.kind == *kind)
            ids.push_back(r.id);
    return ids;
}

// Fixed so that lower-casing and day labels do not depend on the machine's settings.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

class LocalSearchTest : public ::testing::Test {
  protected:
    // Runs anew before each test of this fixture, so scenes or jobs added by one test are not seen
    // by the next.
    void SetUp() override {
        auto& home = store.addScene(QStringLiteral("w1"), QStringLiteral("Planet Home"));
        home.iconName = QStringLiteral("globe");
        home.tint = QStringLiteral("#336699");
        store.addScene(QStringLiteral("w2"), QStringLiteral("Second world"), {}, QStringLiteral("w2-root"));
        auto& q3 = store.addScene(QStringLiteral("s1"), QStringLiteral("Q3 plan"), QStringLiteral("w1"),
                                  QStringLiteral("w1"));
        q3.iconName = QStringLiteral("chart");
        auto& budget = store.addScene(QStringLiteral("s2"), QStringLiteral("Budget"), QStringLiteral("w1"),
                                      QStringLiteral("w1"));
        // The word is in capitals and only in the description, so this scene is found for "plan"
        // through neither its name nor exact case.
        budget.description = QStringLiteral("How we PLAN to spend");
        // Its parent w9 is not in the store; the cell and the job added to it below show how hits
        // are named when the world is absent.
        store.addScene(QStringLiteral("s3"), QStringLiteral("Lost"), QStringLiteral("w9"),
                       QStringLiteral("w9"));

        store.addCell(QStringLiteral("s1"), QStringLiteral("c1"), QStringLiteral("Plan"),
                      QStringLiteral("tarvik/doc"));
        store.addCell(QStringLiteral("s1"), QStringLiteral("c2"), QStringLiteral("Groceries"),
                      QStringLiteral("tarvik/note"));
        store.addCell(QStringLiteral("s1"), QStringLiteral("c3"), QStringLiteral("Weekly notes"),
                      QStringLiteral("tarvik/note"));
        store.addCell(QStringLiteral("s3"), QStringLiteral("c4"), QStringLiteral("Orphan plan"));
        store.addCell(QStringLiteral("w1"), QStringLiteral("c5"), QStringLiteral("Plan in a world"));

        // Both jobs keep the default update time of 0; they sit in different scenes, so their
        // order comes from the scenes and the ranking, not from their age.
        store.addJob(QStringLiteral("w1"), QStringLiteral("j-world"), QStringLiteral("Plan the world"));
        store.addJob(QStringLiteral("s3"), QStringLiteral("j-orphan"), QStringLiteral("Orphan plan run"));
    }
    FixtureStore store;
};

TEST_F(LocalSearchTest, BlankQueryReadsNothing) {
    for (const char* q : {"", "   ", " \n\t "})
        EXPECT_TRUE(localSearch(QString::fromUtf8(q), store, 5, kEnglish).empty()) << q;
    // The early return has to come before any read of the store, not just give an empty result.
    EXPECT_EQ(store.reads, 0);
}

TEST_F(LocalSearchTest, ScenesWorldsAndTheirNames) {
    const auto results = localSearch(QStringLiteral("  plan \n"), store, 5, kEnglish);
    // Scenes first, ranked on the trimmed query: exact word, later word, contains, description only.
    EXPECT_EQ(idsOf(results, Kind::scene),
              (std::vector<QString>{QStringLiteral("w1"), QStringLiteral("s1"), QStringLiteral("s2")}));

    const auto* world = byId(results, QStringLiteral("w1"));
    ASSERT_TRUE(world);
    EXPECT_EQ(world->title, QStringLiteral("Planet Home"));
    EXPECT_EQ(world->subtitle, QStringLiteral("World"));
    EXPECT_EQ(world->iconName, QStringLiteral("globe"));
    EXPECT_EQ(world->tint, QStringLiteral("#336699"));
    // A world hit has no world name of its own to show and says "World" as its subtitle instead;
    // its target names the world and no scene.
    EXPECT_FALSE(world->worldName);
    EXPECT_EQ(world->navigate, (Navigate{QStringLiteral("w1"), {}, {}}));

    const auto* scene = byId(results, QStringLiteral("s1"));
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->subtitle);
    EXPECT_EQ(scene->iconName, QStringLiteral("chart"));
    EXPECT_EQ(scene->worldName, QStringLiteral("Planet Home"));
    // A scene hit fills both places of the target, world and scene, but has no parameter, since
    // nothing inside the scene is to be opened.
    EXPECT_EQ(scene->navigate, (Navigate{QStringLiteral("w1"), QStringLiteral("s1"), {}}));
    EXPECT_FALSE(scene->createdAt);

    // A world whose root id is set navigates to that id.
    const auto second = localSearch(QStringLiteral("second"), store, 5, kEnglish);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].navigate, (Navigate{QStringLiteral("w2-root"), {}, {}}));
}

TEST_F(LocalSearchTest, CellsAndJobs) {
    const auto results = localSearch(QStringLiteral("plan"), store, 5, kEnglish);
    // A cell sitting directly in a world is never a hit; one in a scene of a missing world is.
    EXPECT_EQ(idsOf(results, Kind::asset),
              (std::vector<QString>{QStringLiteral("c1"), QStringLiteral("c4")}));
    const auto* cell = byId(results, QStringLiteral("c1"));
    EXPECT_EQ(cell->subtitle, QStringLiteral("tarvik/doc"));
    EXPECT_EQ(cell->worldName, QStringLiteral("Planet Home"));
    // The target leads to the scene and carries the kind of thing and its id as a parameter, so
    // the cell can be picked out there.
    EXPECT_EQ(cell->navigate, (Navigate{QStringLiteral("w1"), QStringLiteral("s1"),
                                        Navigate::Param{QStringLiteral("asset"), QStringLiteral("c1")}}));
    EXPECT_FALSE(cell->iconName || cell->tint || cell->createdAt);
    // With its world not held, the scene's own name stands in.
    EXPECT_EQ(byId(results, QStringLiteral("c4"))->worldName, QStringLiteral("Lost"));
    // The scene "Lost" does not match itself; hits among its contents must not bring it into the
    // list.
    EXPECT_FALSE(byId(results, QStringLiteral("s3")));

    // Jobs of worlds are searched, with the world's own name.
    EXPECT_EQ(idsOf(results, Kind::job),
              (std::vector<QString>{QStringLiteral("j-world"), QStringLiteral("j-orphan")}));
    const auto* worldJob = byId(results, QStringLiteral("j-world"));
    EXPECT_EQ(worldJob->worldName, QStringLiteral("Planet Home"));
    EXPECT_EQ(worldJob->subtitle, QStringLiteral("active"));
    // A job held directly by a world names that world twice, as world and as scene, unlike the hit
    // for the world itself, which leaves the scene empty.
    EXPECT_EQ(worldJob->navigate,
              (Navigate{QStringLiteral("w1"), QStringLiteral("w1"),
                        Navigate::Param{QStringLiteral("job"), QStringLiteral("j-world")}}));
    EXPECT_EQ(worldJob->createdAt, searchDateFormatter().string(TKDate::fromReference(760000000)));
    // Asked one minute after the job was created, and in UTC, so the machine's time zone cannot
    // move the two moments onto different days.
    EXPECT_EQ(worldJob->dayLabel(TKDate::fromReference(760000000 + 60), kEnglish, QTimeZone::utc()),
              QStringLiteral("Today"));
    EXPECT_EQ(byId(results, QStringLiteral("j-orphan"))->worldName, QStringLiteral("Lost"));

    // The order is scenes, then cells, then jobs.
    std::vector<Kind> kinds;
    for (const auto& r : results)
        kinds.push_back(r.kind);
    // Compares by the order of the enumerators in Kind, so this check relies on them being
    // declared as scene, asset, job.
    EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
}

// Two scenes share the id w1. The lookup from id to world must keep the first, so "Garden" is
// placed in "Home"; letting later entries overwrite earlier ones would give "Shadow".
TEST(LocalSearch, FirstSceneOfAnIdNamesTheWorld) {
    FixtureStore store;
    store.addScene(QStringLiteral("w1"), QStringLiteral("Home"));
    store.addScene(QStringLiteral("s1"), QStringLiteral("Garden"), QStringLiteral("w1"),
                   QStringLiteral("w1"));
    store.addScene(QStringLiteral("w1"), QStringLiteral("Shadow"));
    const auto results = localSearch(QStringLiteral("garden"), store, 5, kEnglish);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].worldName, QStringLiteral("Home"));
}

TEST_F(LocalSearchTest, CellMatchedByTypeOnlyRanksLast) {
    // The store holds "Groceries" before "Weekly notes", so the expected order can only come from
    // the ranking and not from the order of reading.
    const auto results = localSearch(QStringLiteral("note"), store, 5, kEnglish);
    // "Weekly notes" matches in its name (level 2), "Groceries" only by its type (level 4).
    EXPECT_EQ(idsOf(results, Kind::asset),
              (std::vector<QString>{QStringLiteral("c3"), QStringLiteral("c2")}));
    EXPECT_EQ(matchLevel(QStringLiteral("Groceries"), QStringLiteral("note")), 4);
}

TEST_F(LocalSearchTest, EachKindIsLimitedOnItsOwn) {
    // Seven jobs that all contain the query, more than the limit of 5, on top of the two from the
    // fixture.
    const char* titles[] = {"Deploy plan", "Plan",    "Planning review", "Replan",
                            "Plans",       "Plan B2", "Big plan day"};
    double updated = 0;
    // Each job's id is its title, which makes the expected lists readable. The update time rises
    // from 1 to 7, so the store hands them out in reverse.
    for (const char* t : titles)
        store.addJob(QStringLiteral("s2"), QString::fromUtf8(t), QString::fromUtf8(t), ++updated);
    // The last one added, "Big plan day"; the stored list is not sorted by time, so back() is the
    // newest here.
    store.jobsByScene[QStringLiteral("s2")].back().status = JobStatus::done;

    const auto results = localSearch(QStringLiteral("plan"), store, 5, kEnglish);
    // The exact title comes first, then those that begin with the query, shorter ones ahead:
    // "Plans" (5 characters), "Plan B2" (7), "Plan the world" (14), "Planning review" (15). The
    // limit then cuts off "Deploy plan", "Replan", "Big plan day" and "Orphan plan run".
    EXPECT_EQ(
        idsOf(results, Kind::job),
        (std::vector<QString>{QStringLiteral("Plan"), QStringLiteral("Plans"), QStringLiteral("Plan B2"),
                              QStringLiteral("j-world"), QStringLiteral("Planning review")}));
    // The jobs fill their own five places without taking any from the three scenes or the two
    // cells.
    EXPECT_EQ(idsOf(results, Kind::scene).size(), 3u);
    EXPECT_EQ(idsOf(results, Kind::asset).size(), 2u);

    // With a limit of 20 the jobs cut off above come back, so their subtitles can be checked.
    const auto all = localSearch(QStringLiteral("plan"), store, 20, kEnglish);
    EXPECT_EQ(byId(all, QStringLiteral("Big plan day"))->subtitle, QStringLiteral("done"));
    EXPECT_EQ(byId(all, QStringLiteral("Replan"))->subtitle, QStringLiteral("active"));
    // A limit of 0 shows nothing, even though there are matches.
    EXPECT_TRUE(localSearch(QStringLiteral("plan"), store, 0, kEnglish).empty());
}

TEST(LocalSearch, HitsAndTheirRankAgreeWithAPlainReading) {
    // Long texts with near-misses (the query's first units again and again, a query split between
    // a cell's name and its description, hits at a text's very end), in scenes of many cells: the
    // shown hits of each kind are the ones a plain reading finds and ranks, ties going to the
    // earliest; and with room for all, every hit.
    FixtureStore store;
    store.addScene(QStringLiteral("w"), QStringLiteral("World of roads"));
    const char* names[] = {"Road",
                           "road trip",
                           "Broad plans",
                           "Intro",
                           "rorororoad",
                           "Roadmap",
                           "r",
                           "ro",
                           "Crossroad",
                           "Notes on a road",
                           "ROAD",
                           "roa",
                           "Radio",
                           "Orders",
                           "",
                           "Road to nowhere and back again, slowly"};
    const char* descriptions[] = {"", "ad campaign", "the long road home", "", "Road", "r"};
    const char* types[] = {"tarvik/note", "tarvik/doc", "road/map"};
    // Runs on across the scenes, so ids stay unique over all 160 cells and 160 jobs.
    int n = 0;
    for (int sceneIndex = 0; sceneIndex < 4; ++sceneIndex) {
        const QString scene = QStringLiteral("s") + QString::number(sceneIndex);
        store.addScene(scene, QStringLiteral("Scene %1 road").arg(sceneIndex), QStringLiteral("w"),
                       QStringLiteral("w"));
        for (int c = 0; c < 40; ++c, ++n) {
            // The steps 7 and 3 share no factor with the 16 names, nor 5 with the 6 descriptions,
            // so each entry comes up and the combinations vary. Cell c1, for example, is named
            // "ro" (7 % 16 = 7), has the type "tarvik/doc" and the description "r" (5 % 6 = 5).
            Asset& cell = store.addCell(scene, QStringLiteral("c%1").arg(n),
                                        QString::fromUtf8(names[(n * 7) % std::size(names)]),
                                        QString::fromUtf8(types[n % std::size(types)]));
            cell.description = QString::fromUtf8(descriptions[(n * 5) % std::size(descriptions)]);
            // With n as the update time, a scene's jobs come back in the reverse of the order they
            // are added, so ties among jobs go to the newer one.
            store.addJob(scene, QStringLiteral("j%1").arg(n),
                         QString::fromUtf8(names[(n * 3) % std::size(names)]), n);
        }
    }
    store.addCell(QStringLiteral("w"), QStringLiteral("in-world"), QStringLiteral("Road")); // not searched

    // Covers single letters, a match across a space, capitals, the end of a long text, a word
    // found only in a type, and "x", which occurs nowhere.
    for (const char* typed : {"r", "ro", "road", "roadm", "oad", "d", "a r", "ROAD T", "trip", "roa",
                              "rorororoad", "again, slowly", "road/map", "x"}) {
        const QString query = QString::fromUtf8(typed);
        SCOPED_TRACE(typed);
        // Plain lower-casing is enough for the comparison here because all texts and queries are
        // ASCII.
        const QString folded = query.toLower();
        std::vector<WorkspaceSearchResult> cells;
        std::vector<WorkspaceSearchResult> jobs;
        for (const TKScene& scene : store.scenes) {
            // Cells of worlds are not searched. The skip also matters for the loop below, which
            // reads each cell's type without checking it: the cell put in the world has none.
            if (scene.isWorld())
                continue;
            for (const Asset& cell : store.assets(scene.id))
                if (cell.name.toLower().contains(folded) || cell.description.toLower().contains(folded) ||
                    cell.type->toLower().contains(folded)) {
                    // Only id and title are filled in. A cell found by its description or type
                    // still carries its name as title, so rankByTitle places it by a title that
                    // may not match.
                    WorkspaceSearchResult r;
                    r.id = cell.id;
                    r.title = cell.name;
                    cells.push_back(r);
                }
        }
        // Jobs are gathered from worlds as well, unlike the cells above, and in the order the
        // store returns them, since ties depend on it.
        for (const TKScene& scene : store.scenes)
            for (const Job& job : store.jobs(scene.id))
                if (job.title.toLower().contains(folded)) {
                    WorkspaceSearchResult r;
                    r.id = job.id;
                    r.title = job.title;
                    jobs.push_back(r);
                }
        // A limit of 1 tests the choice of the best hit, 5 the order and the cut, and 1000 is more
        // than the 160 cells or jobs, so no hit may be missing.
        for (const qint64 limit : {1, 5, 1000}) {
            const auto results = localSearch(query, store, limit, kEnglish);
            EXPECT_EQ(idsOf(results, Kind::asset), idsOf(rankByTitle(cells, query, limit))) << limit;
            EXPECT_EQ(idsOf(results, Kind::job), idsOf(rankByTitle(jobs, query, limit))) << limit;
        }
    }
}

TEST(LocalSearch, AWinningHitAfterAStretchOfNearMissesIsFound) {
    // Once a kind holds as many hits as it shows, the items after them are read only where their
    // titles could still win a place: a stretch of short titles that never match, of every length
    // from a few to many, then one title that beats every kept hit, in a cell and in a job.
    for (int stretch = 1; stretch <= 80; ++stretch) {
        SCOPED_TRACE(stretch);
        FixtureStore store;
        store.addScene(QStringLiteral("w"), QStringLiteral("World"));
        store.addScene(QStringLiteral("s"), QStringLiteral("Scene"), QStringLiteral("w"),
                       QStringLiteral("w"));
        int n = 0;
        // Adds a cell and a job under the same id. By the time -n is read, n has already been
        // raised, so the update times run -1, -2, -3 and so on; each job is older than the one
        // before, and sorting newest first leaves them as added.
        const auto add = [&](const char* title) {
            const QString id = QString::number(n++);
            store.addCell(QStringLiteral("s"), id, QString::fromUtf8(title));
            store.addJob(QStringLiteral("s"), id, QString::fromUtf8(title), -n); // jobs keep this order
        };
        // As many hits as the limit of 3, so the places are full before the stretch begins.
        for (int i = 0; i < 3; ++i)
            add("A long road ahead");
        for (int i = 0; i < stretch; ++i)
            add("Memo");
        add("Road");
        // One more title that does not match, so the winner is not the very last item.
        add("Memo");
        const auto results = localSearch(QStringLiteral("road"), store, 3, kEnglish);
        // The long titles have ids 0 to 2 and the stretch follows, so "Road" has the id 3 +
        // stretch, which is 4 for a stretch of 1. It takes first place, ids 0 and 1 keep theirs as
        // the earlier of equals, and id 2 drops out.
        const std::vector<QString> best{QString::number(3 + stretch), QStringLiteral("0"),
                                        QStringLiteral("1")};
        EXPECT_EQ(idsOf(results, Kind::asset), best);
        EXPECT_EQ(idsOf(results, Kind::job), best);
    }
}

TEST_F(LocalSearchTest, MatchingIsCaseInsensitiveAndCanonical) {
    store.addScene(QStringLiteral("s4"), QStringLiteral("Caf\u00E9 ideas"), QStringLiteral("w1"),
                   QStringLiteral("w1"));
    store.addScene(QStringLiteral("s5"), QStringLiteral("\u0130stanbul trip"), QStringLiteral("w1"),
                   QStringLiteral("w1"));
    // A decomposed query finds the precomposed name.
    EXPECT_EQ(idsOf(localSearch(QStringLiteral("CAFE\u0301"), store, 5, kEnglish)),
              std::vector<QString>{QStringLiteral("s4")});
    // Under a Turkish locale the dotted capital I lower-cases to a plain i.
    EXPECT_EQ(
        idsOf(localSearch(QStringLiteral("istanbul"), store, 5, QLocale(QLocale::Turkish, QLocale::Turkey))),
        std::vector<QString>{QStringLiteral("s5")});
    EXPECT_TRUE(localSearch(QStringLiteral("nothing like it"), store, 5, kEnglish).empty());
}

} // namespace
