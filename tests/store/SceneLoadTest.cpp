// Loading one scene against the fake server: snapshot and delta merges, 304, the load gate, the
// disk fallback, sign-out while a load runs, and the small queries and writes around it.
#include "DataStoreFixture.h"

#include "loomwork/SceneSync.h"
#include "services/device/DeviceHeartbeatService.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <atomic>
#include <future>
#include <mutex>

#include <sys/stat.h>

namespace tarvik::store::testing {
namespace {

namespace json = boost::json;
using tarvik::testing::waitUntil;

// The ":id" part matches scenes and worlds alike, so one handler on this route answers for s1, s2
// and w1. The same string looks up recorded requests, whose target then holds the concrete path
// and query.
const QString kFetch = QStringLiteral("/api/scenes/:id/fetch");

// The creation time is fixed, so two calls with the same arguments give equal cells. The tests
// that expect an unchanged answer depend on that.
json::object cellJSON(const char* id, const char* name, const char* type = "tarvik/note") {
    return {{"id", id}, {"name", name}, {"type", type}, {"createdAt", "2025-03-04T10:20:30.123Z"}};
}

// Both times are fixed, as in cellJSON, so a repeated job counts as the same job.
json::object jobJSON(const char* id, const char* title, const char* status = "active") {
    return {{"id", id},
            {"title", title},
            {"status", status},
            {"createdAt", "2025-03-04T10:20:30.123Z"},
            {"updatedAt", "2025-03-04T10:20:30.123Z"}};
}

// A fetch answer for scene s1 (in world w1) with head `head`; `extra` members are merged in.
json::object answer(const char* kind, json::array changed, json::array removed = {}, json::object extra = {},
                    const char* head = "h1") {
    // Answers built without a head all share "h1". A test that needs the second answer to differ
    // in its head must pass one, such as "h2".
    json::object p{{"v", 1},
                   {"kind", kind},
                   {"head", head},
                   {"assets", {{"changed", std::move(changed)}, {"removed", std::move(removed)}}},
                   {"scene", sceneJSON("s1", "Launch", "w1")}};
    // Assigning by key adds a member or replaces one set above. A list that is not in `extra` is
    // absent from the body, which the store treats differently from an empty list: absent keeps
    // what is held, empty clears it.
    for (auto& entry : extra)
        p[entry.key()] = entry.value();
    return p;
}

// Sorted, so that comparisons do not depend on the order in which the store returns its cells.
std::vector<QString> cellIds(const DataStore& s, const char* sceneId) {
    std::vector<QString> ids;
    for (const auto& cell : s.assets(q(sceneId)))
        ids.push_back(cell.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

class SceneLoadTest : public DataStoreTest {
  protected:
    // Answers the scene fetch with the queued bodies in turn (the last one again when they run
    // out), each with an ETag naming its head.
    void serveInTurn(std::vector<Response> answers) {
        // The handler outlives this call, so the queue, the position and the lock are shared
        // pointers that it captures. Each call makes a new queue that starts again at the first
        // answer.
        auto queue = std::make_shared<std::vector<Response>>(std::move(answers));
        auto next = std::make_shared<std::size_t>(0);
        auto lock = std::make_shared<std::mutex>();
        server.route("GET", kFetch, [queue, next, lock](const Request&) {
            std::lock_guard guard(*lock);
            // With two answers, requests 0, 1 and 2 get answers 0, 1 and 1. The list must hold at
            // least one answer: for an empty one, size() - 1 would wrap round to a huge index.
            const std::size_t at = std::min(*next, queue->size() - 1);
            ++*next;
            return (*queue)[at];
        });
    }
    // The tag is given with its own quotes, as in "\"e1\"", because the tests compare the
    // If-None-Match header of the next request byte for byte. serveInTurn passes its responses on
    // as they are, so the tag has to be put on here.
    static Response withETag(json::object body, const char* etag) {
        return Response::json(body).withHeader(QByteArrayLiteral("ETag"), QByteArray(etag));
    }
    // Makes the store and the cache with s1 inside world w1. Until a load brings "Launch", s1
    // carries its id as its name, so a first load of s1 changes at least the name.
    DataStore& startWithWorld() { return startInWorld({sceneIn("s1", "w1")}); }
    // A load ends before its disk copy is written: a read through the cache's queue, behind the
    // writes the loads queued, finds what they wrote.
    std::optional<CachedScene> diskCopyAfterWrites(const char* sceneId) {
        // This read waits its turn in the cache's queue. A test that must look at the disk while a
        // write is still held back reads through diskCache() instead.
        return runLoop(cache->loadSceneFull(q(sceneId)));
    }
};

TEST_F(SceneLoadTest, SnapshotThenNotModifiedSendsTheStoredHeadAndTag) {
    // The second answer has no body, so whatever the store shows after the second load must have
    // survived from the first.
    serveInTurn({withETag(answer("snapshot", {cellJSON("a1", "One"), cellJSON("a2", "Two")}, {},
                                 {{"members", json::array{memberJSON("m1", "s1")}},
                                  {"jobs", json::array{jobJSON("j1", "Plan")}},
                                  {"jobCounts", {{"open", 1}, {"done", 2}, {"archived", 3}, {"total", 6}}},
                                  {"myRole", "admin"}}),
                          "\"e1\""),
                 Response::empty(304)});
    DataStore& s = startWithWorld();
    // An old error is planted to show that a successful load clears it. The revision is read after
    // this line, so a change made here cannot pass for one made by the load.
    s.setSceneLoadError(q("earlier"));
    const QString before = s.revision();

    runLoop(s.loadScene(q("s1")));
    EXPECT_NE(s.revision(), before);
    EXPECT_FALSE(s.sceneLoadError());
    const SceneState* held = s.state(q("s1"));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->scene.name, q("Launch"));
    EXPECT_EQ(held->scene.accountId, accountOf("u1"));
    EXPECT_EQ(cellIds(s, "s1"), (std::vector<QString>{q("a1"), q("a2")}));
    EXPECT_TRUE(held->members.contains(q("m1")));
    EXPECT_TRUE(held->jobs.contains(q("j1")));
    ASSERT_TRUE(held->jobCounts);
    // The last three counts stay 0 although the answer also sends a total of 6, so the total ends
    // up in none of them.
    EXPECT_EQ(*held->jobCounts, (JobCounts{1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(held->myRole, model::MemberRole::admin);
    EXPECT_TRUE(logged(*log, q("Loaded scene Launch (snapshot +2 -0)")));
    // Waited for instead of checked at once, so the line may also arrive after the load has ended.
    EXPECT_TRUE(waitUntil([&] { return logged(*log, q("commitUpdate(loadScene(s1))")); }));
    EXPECT_EQ(s.sceneSync().head(q("s1")), q("h1"));
    // The disk copy holds what came.
    const auto cached = diskCopyAfterWrites("s1");
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->assets.size(), 2u);
    EXPECT_EQ(cached->stateHash, q("h1"));

    // A 304 must leave the revision as it is, which is why it is taken again here, after the first
    // load's commit.
    const QString loaded = s.revision();
    runLoop(s.loadScene(q("s1")));
    EXPECT_EQ(s.revision(), loaded);
    EXPECT_EQ(cellIds(s, "s1").size(), 2u);
    EXPECT_TRUE(logged(*log, q("Scene s1 not modified (304)")));
    const auto requests = server.requestsTo("GET", kFetch);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].target, QByteArray("/api/scenes/s1/fetch"));
    // The held head travels as `since` and the held tag as If-None-Match. The first request had
    // neither to send, so its target has no query.
    EXPECT_EQ(requests[1].target, QByteArray("/api/scenes/s1/fetch?since=h1"));
    EXPECT_EQ(requests[1].header("If-None-Match"), QByteArray("\"e1\""));
}

TEST_F(SceneLoadTest, ALoadEndsWithoutWaitingForItsDiskCopy) {
    serveInTurn({Response::json(answer("snapshot", {cellJSON("a1", "One")}))});
    // The cache writes nothing until the test lets it.
    auto release = std::make_shared<std::promise<void>>();
    // A shared future can be copied into the writer and waited on by every write. Once the promise
    // is set, later writes pass without blocking.
    std::shared_future<void> released = release->get_future().share();
    // Set before startWithWorld, since that call makes the cache. The result tells the cache
    // whether all bytes were written.
    cacheWriter = [released](QIODevice& device, const QByteArray& bytes) {
        released.wait();
        return device.write(bytes) == bytes.size();
    };
    DataStore& s = startWithWorld();
    bool ended = false;
    // A coroutine lambda keeps its captures in the lambda object and not in the coroutine's frame.
    // `loading` is therefore a named local that outlives the task; calling a temporary lambda
    // would leave the references dangling after the first suspension.
    const auto loading = [&]() -> QCoro::Task<void> {
        co_await s.loadScene(q("s1"));
        ended = true;
    };
    auto running = loading();
    // The writer is still blocked here, so a load that waited for its disk copy would never set
    // `ended` and this wait would time out.
    EXPECT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_EQ(cellIds(s, "s1"), (std::vector<QString>{q("a1")}));
    // Reads the folder directly. diskCopyAfterWrites would queue behind the blocked write and not
    // return before the release below.
    EXPECT_FALSE(diskCache().loadSceneFull(q("s1")));

    release->set_value();
    const auto cached = diskCopyAfterWrites("s1");
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->assets.size(), 1u);
    EXPECT_TRUE(waitUntil([&] { return ended; }));
}

TEST_F(SceneLoadTest, DeltaChangesAndRemovesCellsAndKeepsListsItLeavesOut) {
    serveInTurn({Response::json(answer("snapshot", {cellJSON("a1", "One"), cellJSON("a2", "Two")}, {},
                                       {{"members", json::array{memberJSON("m1", "s1")}},
                                        {"jobs", json::array{jobJSON("j1", "Plan")}}})),
                 // a1 both changed and removed ends up removed; members and jobs are left out.
                 Response::json(answer("delta", {cellJSON("a1", "One again"), cellJSON("a3", "Three")},
                                       {"a1"}, {}, "h2")),
                 // Sent empty, a list empties.
                 Response::json(answer("delta", {}, {}, {{"members", json::array{}}}, "h3"))});
    DataStore& s = startWithWorld();
    runLoop(s.loadScene(q("s1")));
    runLoop(s.loadScene(q("s1")));
    // The snapshot gives a1 and a2, the delta changes a1 and a3 and removes a1, which leaves a2
    // and a3.
    EXPECT_EQ(cellIds(s, "s1"), (std::vector<QString>{q("a2"), q("a3")}));
    EXPECT_EQ(s.state(q("s1"))->members.size(), 1);
    EXPECT_EQ(s.state(q("s1"))->jobs.size(), 1);
    // The numbers count the entries in the answer and not the net effect: a1 is counted once as
    // changed and once as removed.
    EXPECT_TRUE(logged(*log, q("Loaded scene Launch (delta +2 -1)")));
    // The disk copy keeps the lists the store still shows.
    const auto cached = diskCopyAfterWrites("s1");
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->members.size(), 1u);
    EXPECT_EQ(cached->jobs.size(), 1u);

    runLoop(s.loadScene(q("s1")));
    EXPECT_TRUE(s.state(q("s1"))->members.isEmpty());
    EXPECT_EQ(s.state(q("s1"))->jobs.size(), 1);
    // Only members is named as the reason for the commit, because the empty list cleared it while
    // the absent jobs list changed nothing.
    EXPECT_TRUE(logged(*log, q("Loaded scene Launch (delta +0 -0) — commit: members")));
}

TEST_F(SceneLoadTest, UnchangedAnswerIsStoredAndCachedWithoutACommit) {
    const auto body = answer("snapshot", {cellJSON("a1", "One")});
    // The two answers differ only in their head, h1 and then h2, so nothing visible changes.
    serveInTurn(
        {Response::json(body), Response::json(answer("snapshot", {cellJSON("a1", "One")}, {}, {}, "h2"))});
    DataStore& s = startWithWorld();
    runLoop(s.loadScene(q("s1")));
    const QString loaded = s.revision();
    const auto generation = s.listCacheGeneration();

    runLoop(s.loadScene(q("s1")));
    EXPECT_EQ(s.revision(), loaded);
    // The store still takes in the answer: the list cache generation rises while the revision,
    // checked above, stands still.
    EXPECT_GT(s.listCacheGeneration(), generation);
    EXPECT_TRUE(logged(*log, q("Loaded scene Launch (snapshot +1 -0) — unchanged, no re-render")));
    // The new head must reach the disk even without a commit; otherwise the copy would go on
    // naming h1.
    EXPECT_EQ(diskCopyAfterWrites("s1")->stateHash, q("h2"));
}

// A load writes the scene's disk copy again unless the copy on disk was made from the same whole
// answer and still holds what was written for it. Every write replaces the file, so a new file
// (another inode) means a write.
TEST_F(SceneLoadTest, TheDiskCopyIsWrittenAgainUnlessItWasMadeFromTheSameWholeAnswer) {
    const json::object lists{{"members", json::array{memberJSON("m1", "s1")}},
                             {"jobs", json::array{jobJSON("j1", "Plan")}}};
    const json::array cells{cellJSON("a1", "One"), cellJSON("a2", "Two")};
    const json::object first = answer("snapshot", cells, {}, lists);
    const json::object bare = answer("snapshot", cells);
    // A schedule cell with an external id gives the case about jobs made from a cell. That case
    // expects a second write although the answer repeats, whereas the plain repeated answers
    // expect none.
    json::object schedule = cellJSON("a3", "Nightly", "tarvik/schedule");
    schedule["externalId"] = "j9";
    const json::object scheduled = answer("snapshot", {cellJSON("a1", "One"), schedule});
    // What the test does to the files between the two loads: nothing, remove full.json, cut it to
    // half its size, or remove head.json.
    enum class Disk { asWritten, fullRemoved, fullCutShort, headRemoved };
    // `first` and `second` are the answers to the two loads, and `written` says whether the second
    // load must replace full.json.
    struct Case {
        const char* name;
        json::object first;
        json::object second;
        Disk disk;
        bool written;
    } cases[] = {
        {"the same answer without lists", bare, bare, Disk::asWritten, false},
        {"the same answer with jobs made from a cell", scheduled, scheduled, Disk::asWritten, true},
        {"the same answer", first, first, Disk::asWritten, false},
        {"a changed cell", first,
         answer("snapshot", {cellJSON("a1", "One"), cellJSON("a2", "Zwei")}, {}, lists), Disk::asWritten,
         true},
        {"a removed cell", first, answer("snapshot", {cellJSON("a1", "One")}, {}, lists), Disk::asWritten,
         true},
        {"another head", first, answer("snapshot", cells, {}, lists, "h2"), Disk::asWritten, true},
        {"a delta merged with the held state", first, answer("delta", {}, {}, lists), Disk::asWritten, true},
        {"a snapshot without its jobs", first,
         answer("snapshot", cells, {}, {{"members", lists.at("members")}}), Disk::asWritten, true},
        {"the copy removed", first, first, Disk::fullRemoved, true},
        {"the copy cut short", first, first, Disk::fullCutShort, true},
        {"the head file removed", first, first, Disk::headRemoved, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveInTurn({Response::json(c.first), Response::json(c.second)});
        DataStore& s = startWithWorld();
        runLoop(s.loadScene(q("s1")));
        // Waits until the first load's write is done. Without it the file might not exist yet when
        // it is damaged or when its inode is read.
        ASSERT_TRUE(diskCopyAfterWrites("s1"));
        const QString folder = cache->folder().sceneFolder(q("s1"));
        const QString full = folder + q("/full.json");
        // Gives 0 for a file that cannot be read by stat. A removed copy thus has 0 before the
        // second load, and any file written afterwards compares as different.
        const auto inode = [](const QString& path) {
            struct stat info {};
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t{0};
        };
        if (c.disk == Disk::fullRemoved)
            QFile::remove(full);
        if (c.disk == Disk::headRemoved)
            QFile::remove(folder + q("/head.json"));
        // Opening for reading and writing does not truncate, and resizing works in place, so the
        // damaged file keeps its inode. Only a real replacement by the second load can change it.
        if (c.disk == Disk::fullCutShort) {
            QFile file(full);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.resize(file.size() / 2));
        }
        // Read after the damage, so the damage itself is not taken for a write. With only
        // head.json removed, this is still the inode of the first load's copy.
        const ino_t before = inode(full);

        runLoop(s.loadScene(q("s1")));
        // Reading through the queue also settles the second load's writes, so the inode compared
        // next is final.
        const auto copy = diskCopyAfterWrites("s1");
        EXPECT_EQ(inode(full) != before, c.written);
        ASSERT_TRUE(copy);
        // Holds for every case, written or not: the copy on disk names the head that the store
        // would send next, and its cells are the ones shown.
        EXPECT_EQ(copy->stateHash, s.sceneSync().head(q("s1")));
        std::vector<QString> ids;
        for (const auto& cell : copy->assets)
            ids.push_back(cell.id);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, cellIds(s, "s1"));
        // Each case starts from nothing. The objects go first and the folder last, so the next
        // case finds no disk copy left by this one.
        store.reset();
        heartbeat.reset();
        cache.reset();
        QDir(cacheFolder()).removeRecursively();
    }
}

TEST_F(SceneLoadTest, AWorldAlwaysCommitsAndTakesItsChildren) {
    server.route("GET", kFetch, [](const Request&) {
        auto world = worldJSON("w1", "World");
        world["description"] = "";
        json::object p{{"v", 1},
                       {"kind", "snapshot"},
                       {"head", "hw"},
                       {"assets", {{"changed", json::array{}}, {"removed", json::array{}}}},
                       {"scene", world},
                       {"children", json::array{sceneJSON("s1", "s1", "w1"), sceneJSON("s9", "New", "w1")}}};
        return Response::json(p);
    });
    DataStore& s = startWithWorld();
    runLoop(s.loadScene(q("w1")));
    // Both loads get the same body. For s1 a repeat would leave the revision alone, but a world
    // commits again, with "root" as the reason in the log.
    const QString first = s.revision();
    runLoop(s.loadScene(q("w1")));
    EXPECT_NE(s.revision(), first);
    EXPECT_TRUE(logged(*log, q("Loaded scene World (snapshot +0 -0) — commit: root")));
    // s9 is known only from the children list of the answer, so finding it shows that children are
    // merged in, here under the world's account.
    ASSERT_TRUE(s.scene(q("s9")));
    EXPECT_EQ(s.scene(q("s9"))->accountId, accountOf("u1"));
    std::vector<QString> listed;
    for (const auto& child : s.listedScenes(q("w1")))
        listed.push_back(child.id);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<QString>{q("s1"), q("s9")}));
}

TEST_F(SceneLoadTest, LoadsAskedForDuringAFetchBecomeOneMoreLoadWithTheNewHead) {
    auto gate = server.gate();
    // Atomic because the handler runs while the test thread goes on. It is captured by reference,
    // so it has to live as long as requests can arrive.
    std::atomic<int> served{0};
    server.route("GET", kFetch, [gate, &served](const Request&) {
        // Only the first request is held back: served++ yields 0 for it and 1 or more for the
        // later ones.
        if (served++ == 0)
            gate->wait();
        return Response::json(answer("snapshot", {cellJSON("a1", "One")}))
            .withHeader(QByteArrayLiteral("ETag"), QByteArrayLiteral("\"e1\""));
    });
    DataStore& s = startWithWorld();
    auto first = s.loadScene(q("s1"));
    // The server now holds the first fetch, so the next two calls are certain to fall inside it.
    ASSERT_TRUE(gate->waitForWaiters(1));
    runLoop(s.loadScene(q("s1"))); // return at once
    runLoop(s.loadScene(q("s1")));
    EXPECT_EQ(server.requestsTo("GET", kFetch).size(), 1);

    gate->open();
    runLoop(std::move(first));
    const auto requests = server.waitForRequests("GET", kFetch, 2);
    ASSERT_EQ(requests.size(), 2);
    // The extra load was asked for before any head was known, yet it sends h1 and the tag. Its
    // request is therefore put together when it starts and not when it is asked for.
    EXPECT_EQ(requests[1].target, QByteArray("/api/scenes/s1/fetch?since=h1"));
    EXPECT_EQ(requests[1].header("If-None-Match"), QByteArray("\"e1\""));
    // The count below is final only once no load is in flight. Two calls made during the fetch
    // must add one request, two in all and not three.
    ASSERT_TRUE(waitUntil([&] { return !s.sceneSync().isInFlight(q("s1")); }));
    EXPECT_EQ(server.requestsTo("GET", kFetch).size(), 2);
}

TEST_F(SceneLoadTest, FailedFetchShowsTheDiskCopyOrReportsWhenThereIsNothing) {
    server.route("GET", kFetch, [](const Request&) { return Response::error(500, q("down")); });
    auto folder = diskCache();
    // Saved before the store starts, and for s2, which startWithWorld does not include, so the
    // state found later can only come from this copy.
    folder.saveSceneFull(sceneIn("s2", "w1"), std::vector{member("m1")}, {asset("c1"), asset("c2")},
                         std::vector{job("j1")}, q("hc"));
    DataStore& s = startWithWorld();

    // s2 is not held: the disk copy makes its state.
    runLoop(s.loadScene(q("s2")));
    const SceneState* fallback = s.state(q("s2"));
    ASSERT_TRUE(fallback);
    EXPECT_EQ(cellIds(s, "s2"), (std::vector<QString>{q("c1"), q("c2")}));
    EXPECT_EQ(fallback->jobs.size(), 1);
    EXPECT_TRUE(fallback->members.contains(q("m1")));
    EXPECT_FALSE(fallback->jobCounts);
    // Falling back to the disk copy counts as success for the user, so no error is shown. The log
    // still records the failed fetch at error level.
    EXPECT_FALSE(s.sceneLoadError());
    EXPECT_TRUE(waitUntil([&] { return logged(*log, q("commitUpdate(loadScene(cache fallback))")); }));
    const auto errors = log->matching(q("Failed to load scene: "));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().level, model::LogLevel::error);
    EXPECT_TRUE(errors.front().message.contains(q(" - Full error: ")));

    // s1 is held without jobs and has no disk copy: the error shows.
    const QString before = s.revision();
    runLoop(s.loadScene(q("s1")));
    ASSERT_TRUE(s.sceneLoadError());
    EXPECT_TRUE(s.sceneLoadError()->startsWith(q("Failed to load scene: ")));
    // Setting the load error does not move the revision.
    EXPECT_EQ(s.revision(), before);
    // The next load clears it before its fetch.
    auto gate = server.gate();
    // The gate holds the fetch open, which gives a moment to see that the old error is gone before
    // the new failure sets one again.
    server.route("GET", kFetch, [gate](const Request&) {
        gate->wait();
        return Response::dropConnection();
    });
    auto again = s.loadScene(q("s1"));
    ASSERT_TRUE(gate->waitForWaiters(1));
    EXPECT_FALSE(s.sceneLoadError());
    gate->open();
    runLoop(std::move(again));
    EXPECT_TRUE(s.sceneLoadError()); // a dropped connection is no cancel: it is reported
}

TEST_F(SceneLoadTest, FailedFetchOfAHeldSceneWithJobsKeepsWhatIsShown) {
    serveInTurn(
        {Response::json(answer("snapshot", {}, {}, {{"jobs", json::array{jobJSON("j1", "Plan")}}})),
         Response::json(json::object{{"v", 1},
                                     {"kind", "snapshot"},
                                     {"assets", {{"changed", json::array{}}, {"removed", json::array{}}}}})});
    DataStore& s = startWithWorld();
    runLoop(s.loadScene(q("s1")));
    // Waits for the first load's write. Were it still queued, it could create the folder again
    // after the removal below, and the failed load would find a copy.
    ASSERT_TRUE(diskCopyAfterWrites("s1"));
    QDir(cacheFolder()).removeRecursively(); // no disk copy to fall back on
    const QString before = s.revision();
    runLoop(s.loadScene(q("s1"))); // an answer without a scene is a failed load
    // Unlike a held scene without jobs, one that has jobs to show keeps them and sets no error;
    // the failure goes to the log alone.
    EXPECT_FALSE(s.sceneLoadError());
    EXPECT_EQ(s.revision(), before);
    EXPECT_EQ(s.state(q("s1"))->jobs.size(), 1);
    EXPECT_TRUE(logged(*log, q("Failed to load scene: ")));
}

TEST_F(SceneLoadTest, SignOutCancelsALoadInFlightSilentlyAndKeepsNoHead) {
    auto gate = server.gate();
    server.route("GET", kFetch, [gate](const Request&) {
        gate->wait();
        return Response::json(answer("snapshot", {cellJSON("a1", "One")}));
    });
    DataStore& s = startWithWorld();
    auto running = s.loadScene(q("s1"));
    ASSERT_TRUE(gate->waitForWaiters(1));
    s.clearData();
    // The load must end while the server still holds its answer, so it is the sign-out that ends
    // it. The gate is opened afterwards to let the handler finish.
    runLoop(std::move(running));
    gate->open();
    EXPECT_FALSE(s.state(q("s1")));
    EXPECT_FALSE(s.sceneLoadError());
    EXPECT_TRUE(log->matching(q("Failed to load scene")).empty());
    EXPECT_FALSE(diskCache().loadSceneFull(q("s1")));
    ASSERT_TRUE(waitUntil([&] { return !s.sceneSync().isInFlight(q("s1")); }));
    EXPECT_FALSE(s.sceneSync().head(q("s1")));

    // The next load starts afresh.
    server.route("GET", kFetch, [](const Request&) { return Response::json(answer("snapshot", {})); });
    runLoop(s.loadScene(q("s1")));
    const auto requests = server.requestsTo("GET", kFetch);
    // No `since` in the target: the head was dropped along with the data, so the server is asked
    // for everything.
    EXPECT_EQ(requests.back().target, QByteArray("/api/scenes/s1/fetch"));
}

// j1 has a change in flight, so it keeps its held status and archived flag but takes the new title
// "Plan v2". j2 is held as "Write" and is sent as "New Job", so it keeps "Write". j3 is the
// reverse, held as "New Job" and sent as "Named", so it takes the new title.
TEST_F(SceneLoadTest, JobsWithAChangeInFlightKeepTheirStatusAndNamedJobsTheirTitle) {
    serveInTurn(
        {Response::json(answer("snapshot", {}, {},
                               {{"jobs", json::array{jobJSON("j1", "Plan"), jobJSON("j2", "Write"),
                                                     jobJSON("j3", "New Job")}}})),
         Response::json(answer("snapshot", {}, {},
                               {{"jobs", json::array{jobJSON("j1", "Plan v2"), jobJSON("j2", "New Job"),
                                                     jobJSON("j3", "Named")}}},
                               "h2"))});
    DataStore& s = startWithWorld();
    runLoop(s.loadScene(q("s1")));
    // An optimistic change: j1 is done and archived until the server agrees.
    SceneState changed = *s.state(q("s1"));
    changed.jobs[q("j1")].status = model::JobStatus::done;
    changed.jobs[q("j1")].isArchived = true;
    s.applySceneState(q("s1"), changed, std::nullopt);
    // This entry is what protects j1. Without it, the "active" status in the next answer would
    // replace the one set above.
    s.pendingJobMutations().insert(q("j1"));

    runLoop(s.loadScene(q("s1")));
    const auto& jobs = s.state(q("s1"))->jobs;
    EXPECT_EQ(jobs.value(q("j1")).status, model::JobStatus::done);
    EXPECT_TRUE(jobs.value(q("j1")).isArchived);
    EXPECT_EQ(jobs.value(q("j1")).title, q("Plan v2"));
    EXPECT_EQ(jobs.value(q("j2")).title, q("Write"));
    EXPECT_EQ(jobs.value(q("j3")).title, q("Named"));
}

TEST_F(SceneLoadTest, ThisComputersCellStartsTheHeartbeat) {
    auto station = [](const char* id, const char* host) {
        auto c = cellJSON(id, "Computer", "macos/workstation");
        c["fields"] = {{"hostname", host}};
        return c;
    };
    // Between the answers only d2's host name changes, from "elsewhere" to "desk", which is the
    // name the store matches as this computer.
    serveInTurn(
        {Response::json(answer("snapshot", {station("d1", "other"), station("d2", "elsewhere")})),
         Response::json(answer("snapshot", {station("d1", "other"), station("d2", "desk")}, {}, {}, "h2"))});
    DataStore& s = startWithWorld();
    runLoop(s.loadScene(q("s1")));
    EXPECT_FALSE(s.localMacAssetId()); // two cells, neither of this computer
    EXPECT_FALSE(heartbeat->hasTimer());
    runLoop(s.loadScene(q("s1")));
    EXPECT_EQ(s.localMacAssetId(), q("d2"));
    EXPECT_TRUE(heartbeat->hasTimer());
    EXPECT_EQ(heartbeat->assetId(), q("d2"));
}

TEST_F(SceneLoadTest, ARenamedSceneRenamesItsCellInTheParentAndTheWorldsDiskCopy) {
    // answer() always names the scene "Launch", so the second body is built in a lambda called on
    // the spot, which changes the name before it is wrapped as a response.
    serveInTurn({Response::json(answer("snapshot", {})), [] {
                     auto body = answer("snapshot", {}, {}, {}, "h2");
                     body["scene"].as_object()["name"] = "Renamed";
                     return Response::json(body);
                 }()});
    DataStore& s = startWithWorld();
    // The parent's cell is tied to the scene by its id, "ast_scene_" followed by the scene's id.
    // The rename finds it that way, although the answer for s1 lists no cells.
    auto parentCell = asset("ast_scene_s1", "Launch");
    s.insertAsset(q("w1"), parentCell);
    runLoop(s.loadScene(q("s1")));
    runLoop(s.loadScene(q("s1")));
    EXPECT_TRUE(logged(*log, q("— commit: scene.name")));
    const auto cells = s.assets(q("w1"));
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells.front().name, q("Renamed"));
    // The world's disk copy follows the scene's, written behind the load.
    std::optional<CachedWorld> world;
    EXPECT_TRUE(waitUntil([&] {
        world = diskCache().loadOrganizationFull(q("w1"));
        return world && world->scenes.size() == 1 && world->scenes.front().name == q("Renamed");
    }));
}

// --- queries and small writes ----------------------------------------------------------------------

TEST_F(SceneLoadTest, QueriesAnswerForHeldScenesOnly) {
    DataStore& s = startWithWorld();
    auto archived = worldRecord("w2", accountOf("u1"));
    archived.isArchived = true;
    s.mergeScenes({archived}, accountOf("u1"), std::nullopt, false);
    // No load has run, so the name is still the id that startWithWorld gave it.
    EXPECT_EQ(s.scene(q("s1"))->name, q("s1"));
    EXPECT_FALSE(s.scene(q("nope")));
    EXPECT_TRUE(s.assets(q("nope")).empty());
    std::vector<QString> worlds;
    for (const auto& w : s.loadedWorlds())
        worlds.push_back(w.id);
    std::sort(worlds.begin(), worlds.end());
    // The archived world w2 is listed too: loadedWorlds does not filter by that flag.
    EXPECT_EQ(worlds, (std::vector<QString>{q("w1"), q("w2")}));

    // An insertion into a scene that is not held adds nothing but still announces a change.
    const QString before = s.revision();
    s.insertAsset(q("nope"), asset("c1"));
    EXPECT_NE(s.revision(), before);
    EXPECT_FALSE(s.state(q("nope")));
}

} // namespace
} // namespace tarvik::store::testing
