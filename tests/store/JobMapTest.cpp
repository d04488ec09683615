#include "StoreFixture.h"

#include "store/state/JobMap.h"

#include <algorithm>
#include <functional>

namespace tarvik::store::testing {
namespace {

std::vector<QString> sorted(std::vector<QString> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

JobMap twoJobs() {
    JobMap jobs;
    jobs.insert(q("j1"), job("j1"));
    jobs.insert(q("j2"), job("j2"));
    return jobs;
}

// A reader marks a map, the map (or a copy of it, which the reader is then shown) is written, and
// the reader asks what was written since: the ids, or none where the history cannot tell.
TEST(JobMap, WrittenSinceAMarkNamesTheIdsOrNothingWhenItCannotTell) {
    struct Case {
        const char* what;
        std::function<JobMap(JobMap&)> write; // gives the map the reader looks at next
        std::optional<std::vector<const char*>> written;
    } cases[] = {
        {"nothing", [](JobMap& m) { return m; }, std::vector<const char*>{}},
        {"an insert and an edit",
         [](JobMap& m) {
             m.insert(q("j3"), job("j3"));
             m.edit(q("j1"))->title = q("Renamed");
             return m;
         },
         std::vector<const char*>{"j1", "j3"}},
        {"a removal, and one of an id not held",
         [](JobMap& m) {
             m.remove(q("j2"));
             m.remove(q("nope"));
             EXPECT_EQ(m.edit(q("nope")), nullptr);
             return m;
         },
         std::vector<const char*>{"j2"}},
        {"a copy written, shown in place of the map",
         [](JobMap& m) {
             JobMap copy = m;
             copy.insert(q("j4"), job("j4"));
             return copy;
         },
         std::vector<const char*>{"j4"}},
        {"a copy written after the map went on another way",
         [](JobMap& m) {
             JobMap copy = m;
             m.insert(q("j5"), job("j5"));
             copy.insert(q("j6"), job("j6"));
             return copy;
         },
         std::vector<const char*>{"j6"}},
        {"replaced whole with the same jobs",
         [](JobMap& m) {
             m = m.entries();
             return m;
         },
         std::nullopt},
        {"emptied",
         [](JobMap& m) {
             m.clear();
             return m;
         },
         std::nullopt},
        {"another map with the same jobs", [](JobMap&) { return twoJobs(); }, std::nullopt},
        {"more writes than are remembered",
         [](JobMap& m) {
             for (std::size_t k = 0; k <= JobMap::remembered; ++k)
                 m.edit(q("j1"))->messageCount = qint64(k);
             return m;
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobMap map = twoJobs();
        const JobMap::Mark mark = map.mark();
        const JobMap next = c.write(map);
        const auto written = next.writtenSince(mark);
        ASSERT_EQ(written.has_value(), c.written.has_value());
        if (!written)
            continue;
        std::vector<QString> want;
        for (const char* id : *c.written)
            want.push_back(q(id));
        EXPECT_EQ(sorted(*written), want);
    }
}

TEST(JobMap, AReaderFollowsWriteAfterWriteAndAnEmptyMarkKnowsNothing) {
    JobMap map = twoJobs();
    EXPECT_FALSE(map.writtenSince(JobMap::Mark()));
    JobMap::Mark mark = map.mark();
    // Within the records a map keeps (a reader further behind looks at every job).
    for (int round = 0; round < 200; ++round) {
        const QString id = q("r") + QString::number(round);
        map.insert(id, job("r"));
        const auto written = map.writtenSince(mark);
        ASSERT_TRUE(written) << round;
        EXPECT_EQ(*written, std::vector<QString>{id});
        mark = map.mark();
    }
    // A mark far behind: the oldest records are forgotten, and the reader is told so.
    const JobMap::Mark old = map.mark();
    for (int round = 0; round < 300; ++round) {
        const JobMap::Mark each = map.mark(); // a reader's look between writes
        map.insert(q("s") + QString::number(round), job("s"));
    }
    EXPECT_FALSE(map.writtenSince(old));
    EXPECT_EQ(map.size(), 502);
}

// A reader that followed the map is shown a copy that went another way after the copy was made.
TEST(JobMap, ACopyWhoseWritesWentAnotherWayThanWhatTheReaderSawIsNotFollowed) {
    JobMap map = twoJobs();
    JobMap copy = map;
    map.insert(q("j5"), job("j5"));
    const JobMap::Mark seen = map.mark();
    copy.insert(q("j6"), job("j6"));
    EXPECT_FALSE(copy.writtenSince(seen));
    EXPECT_TRUE(map.writtenSince(seen));
}

// A job inserted under its own id, moved in or not.
TEST(JobMap, AJobInsertedUnderItsOwnIdKeepsIt) {
    JobMap map;
    model::Job j = job("j7");
    map.insert(j.id, std::move(j));
    EXPECT_TRUE(map.contains(q("j7")));
}

TEST(JobMap, CopiesShareTheirJobsAndCompareByThem) {
    JobMap map = twoJobs();
    JobMap copy = map;
    EXPECT_TRUE(copy.isSharedWith(map));
    EXPECT_EQ(copy, map);
    copy.edit(q("j1"))->title = q("Other");
    EXPECT_FALSE(copy.isSharedWith(map));
    EXPECT_NE(copy, map);
    EXPECT_EQ(map.value(q("j1")).title, job("j1").title);
    EXPECT_EQ(map, twoJobs()); // histories take no part
}

} // namespace
} // namespace tarvik::store::testing
