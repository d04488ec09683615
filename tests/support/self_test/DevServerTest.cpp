/*
 * Checks the development server's answers over HTTP: most tests talk to a DevServer running in the
 * test's own process, and one starts the built program. The fixture loads the default seed into a
 * new server before each test and takes a bearer token for the seeded user. A typical test writes
 * through one route and reads the record back through others, because the lists, the scene fetch
 * and the world have to agree. Expected ids, names and counts are those of the default seed, so a
 * change to the seed has to be matched here.
 */
#include "TestClient.h"

#include "DevServer.h"

#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <boost/json.hpp>

using namespace tarvik::testing;
using namespace tarvik::devserver;
using namespace Qt::Literals::StringLiterals;
namespace json = boost::json;

namespace {

// Throws on text that is not JSON, as at() does on an absent key; GoogleTest reports either as a
// failure of the running test. The value is returned by value, so tests that loop over a part of
// it name it first: a range-for straight over parse(...).at("jobs").as_array() would walk an array
// whose owner is already destroyed.
json::value parse(const QByteArray& body) {
    return json::parse(body.toStdString());
}

// Members are destroyed in reverse order, so the network manager goes before the server it talks
// to. A test that fails in SetUp skips its body, which is why the tests use dev and token without
// checking them.
class DevServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dev = std::make_unique<DevServer>(SeedState::load(QString::fromUtf8(TARVIK_DEVSERVER_DEFAULT_SEED)));
        ASSERT_TRUE(dev->start());
        token = dev->auth().issue();
    }
    // Adds the seeded user's token to whatever headers are passed. Requests that must go out
    // without a token, or with another account's, are built by hand with makeRequest in the tests.
    TestReply get(const QString& path, QList<std::pair<QByteArray, QByteArray>> headers = {}) {
        headers.append(std::make_pair(QByteArray("Authorization"), "Bearer " + token));
        return finishReply(nam.get(makeRequest(dev->server().url(path), headers)));
    }
    // PATCH /api/jobs/<job> with `body`; its status.
    int patchJob(const QString& job, const QByteArray& body) {
        return finishReply(nam.sendCustomRequest(makeRequest(dev->server().url(u"/api/jobs/"_s + job),
                                                             {{"Content-Type", "application/json"},
                                                              {"Authorization", "Bearer " + token}}),
                                                 "PATCH", body))
            .status;
    }
    // The launch scene's jobs under one filter of the job list ("open", "done", …).
    json::array launchJobs(const char* filter) {
        // The limit of 200 is far above the handful of jobs the tests expect, so the length of the
        // returned list can stand for the number of jobs under the filter.
        return parse(
                   get(u"/api/jobs?scene_id=s-launch&limit=200&filter="_s + QString::fromLatin1(filter)).body)
            .at("jobs")
            .as_array();
    }
    // Sends no Authorization header, which suits the sign-in routes and also serves to check that
    // a protected route answers 401.
    TestReply postJson(const QString& path, const QByteArray& body) {
        return finishReply(
            nam.post(makeRequest(dev->server().url(path), {{"Content-Type", "application/json"}}), body));
    }

    std::unique_ptr<DevServer> dev;
    QByteArray token;
    QNetworkAccessManager nam;
};

TEST_F(DevServerTest, SignInHandsOutATokenForTheSeededUser) {
    const TestReply wrong = postJson(u"/auth/login"_s, R"({"email":"ada@tarvik.test","password":"nope"})");
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(parse(wrong.body).at("error"), "Invalid email or password");
    EXPECT_EQ(postJson(u"/auth/login"_s, "not json").status, 400);

    const TestReply login =
        postJson(u"/auth/login"_s, R"({"email":"Ada@Tarvik.test","password":"tarvik-dev"})");
    ASSERT_EQ(login.status, 200);
    const json::value answer = parse(login.body);
    EXPECT_EQ(answer.at("user").at("id"), "u-ada");
    const QByteArray issued = QByteArray::fromStdString(std::string(answer.at("token").as_string()));

    const TestReply me = finishReply(
        nam.get(makeRequest(dev->server().url(u"/auth/me"_s), {{"Authorization", "Bearer " + issued}})));
    EXPECT_EQ(me.status, 200);
    EXPECT_EQ(parse(me.body).at("username"), "ada");
    EXPECT_EQ(finishReply(nam.get(makeRequest(dev->server().url(u"/auth/me"_s)))).status, 401);

    // The second person of the profile's second account.
    const TestReply second =
        postJson(u"/auth/login"_s, R"({"email":"grace@tarvik.test","password":"tarvik-dev"})");
    ASSERT_EQ(second.status, 200);
    EXPECT_EQ(parse(second.body).at("user").at("id"), "u-grace");

    // The web form sends the browser on to the application's callback link.
    const TestReply form = finishReply(nam.post(
        makeRequest(dev->server().url(u"/login"_s), {{"Content-Type", "application/x-www-form-urlencoded"}}),
        QByteArray("email=ada%40tarvik.test&password=tarvik-dev")));
    // The form's body is URL-encoded, so "%40" has to be decoded to "@" before the address can
    // match. Only the start of the link is compared, up to the "tok-" that opens the token,
    // because the rest of the token is not known here.
    EXPECT_EQ(form.status, 302);
    EXPECT_TRUE(form.header("Location").startsWith("tarvik://auth/callback?token=tok-"));

    const TestReply config = finishReply(nam.get(makeRequest(dev->server().url(u"/api/config"_s))));
    EXPECT_EQ(parse(config.body).at("passwordSignIn"), true);
}

TEST_F(DevServerTest, WorldsCarryTheRecordsTheClientRequires) {
    const TestReply summary = get(u"/api/orgs/summary?includeArchived=true"_s);
    ASSERT_EQ(summary.status, 200);
    const json::array rows = parse(summary.body).as_array();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("userRole"), "owner");

    for (const json::value& row : rows) {
        const QString id = QString::fromStdString(std::string(row.at("id").as_string()));
        for (const char* key : {"id", "name", "slug", "isArchived", "createdAt", "updatedAt"}) {
            EXPECT_TRUE(row.as_object().contains(key)) << key;
        }
        const TestReply full = get(u"/api/orgs/"_s + id + u"/full?includeArchived=true"_s);
        ASSERT_EQ(full.status, 200) << id.toStdString();
        const json::object world = parse(full.body).as_object();
        ASSERT_TRUE(world.at("members").is_array());
        for (const json::value& scene : world.at("scenes").as_array()) {
            for (const char* key : {"id", "name", "description", "isArchived", "createdAt", "updatedAt"}) {
                EXPECT_TRUE(scene.as_object().contains(key)) << key << " in " << scene.at("id");
            }
            // The state hash belongs to the scene fetch, where AnswersByStateHashAndTag checks it;
            // the scenes in a world's list must not carry one.
            EXPECT_FALSE(scene.as_object().contains("stateHash"));
        }
    }

    // Archived scenes are left out unless asked for.
    const auto sceneIds = [&](const QString& path) {
        QStringList ids;
        const json::value world = parse(get(path).body);
        for (const json::value& s : world.at("scenes").as_array()) {
            ids.append(QString::fromStdString(std::string(s.at("id").as_string())));
        }
        return ids;
    };
    EXPECT_EQ(sceneIds(u"/api/orgs/w-home/full"_s), QStringList{u"s-groceries"_s});
    // The outer parentheses keep the comma inside the braces from being read as a separator of the
    // macro's arguments. The comparison also fixes the order, with the archived scene last.
    EXPECT_EQ(sceneIds(u"/api/orgs/w-home/full?includeArchived=true"_s),
              (QStringList{u"s-groceries"_s, u"s-home-old"_s}));
    EXPECT_EQ(get(u"/api/orgs/w-none/full"_s).status, 404);
    EXPECT_EQ(finishReply(nam.get(makeRequest(dev->server().url(u"/api/orgs/summary"_s)))).status, 401);
}

// One request and its expected answer. The query is appended to the path as it stands, and an
// empty ifNoneMatch sends no such header. kind, changed and removed are read only when the status
// is 200, so the 304 case leaves them empty.
struct FetchCase {
    const char* name;
    const char* query;
    const char* ifNoneMatch;
    int status;
    const char* kind;
    size_t changed;
    size_t removed;
};

class DevServerFetch : public DevServerTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(DevServerFetch, AnswersByStateHashAndTag) {
    const FetchCase& c = GetParam();
    QList<std::pair<QByteArray, QByteArray>> headers;
    if (*c.ifNoneMatch) {
        headers.append(std::make_pair(QByteArray("If-None-Match"), QByteArray(c.ifNoneMatch)));
    }
    const TestReply reply = get(u"/api/scenes/s-launch/fetch"_s + QString::fromUtf8(c.query), headers);
    ASSERT_EQ(reply.status, c.status) << c.name;
    // Checked before the status is looked at, since a 304 must carry the tag too. The tag is the
    // scene's head in double quotes.
    EXPECT_EQ(reply.header("ETag"), "\"h-launch-3\"");
    if (c.status != 200) {
        EXPECT_TRUE(reply.body.isEmpty());
        return;
    }
    const json::object payload = parse(reply.body).as_object();
    EXPECT_EQ(payload.at("v"), 1);
    EXPECT_EQ(payload.at("kind"), c.kind) << c.name;
    EXPECT_EQ(payload.at("head"), "h-launch-3");
    EXPECT_EQ(payload.at("assets").at("changed").as_array().size(), c.changed) << c.name;
    EXPECT_EQ(payload.at("assets").at("removed").as_array().size(), c.removed) << c.name;
    EXPECT_EQ(payload.at("scene").at("stateHash"), "h-launch-3");
    EXPECT_EQ(payload.at("myRole"), "owner");
}

// The head is h-launch-3. A "since" the server knows gives a delta: from h-launch-1 two cells
// changed and one was removed, from h-launch-2 one changed, from the head itself none. With no
// "since", an empty one or an unknown one, the answer is a snapshot of all 6 cells. A matching tag
// wins over "since": h-launch-2 is behind the head, yet with the current tag the answer is 304,
// and with a stale tag the delta is sent.
INSTANTIATE_TEST_SUITE_P(
    Cases, DevServerFetch,
    ::testing::Values(FetchCase{"no since", "", "", 200, "snapshot", 6, 0},
                      FetchCase{"empty since", "?since=", "", 200, "snapshot", 6, 0},
                      FetchCase{"current head", "?since=h-launch-3", "", 200, "delta", 0, 0},
                      FetchCase{"older head", "?since=h-launch-1", "", 200, "delta", 2, 1},
                      FetchCase{"unknown head", "?since=h-zzz", "", 200, "snapshot", 6, 0},
                      FetchCase{"same tag", "?since=h-launch-2", "\"h-launch-3\"", 304, "", 0, 0},
                      FetchCase{"stale tag", "?since=h-launch-2", "\"h-launch-2\"", 200, "delta", 1, 0}));

// The world ids w-studio and w-home are fetched like scenes here, because a world answers under
// its own id as the root scene and owes the client the same keys.
TEST_F(DevServerTest, EveryScenePayloadHasTheRequiredKeys) {
    for (const char* id :
         {"w-studio", "s-launch", "s-research", "s-research-papers", "w-home", "s-groceries"}) {
        const TestReply reply = get(u"/api/scenes/"_s + QString::fromUtf8(id) + u"/fetch"_s);
        ASSERT_EQ(reply.status, 200) << id;
        const json::object payload = parse(reply.body).as_object();
        const json::object& scene = payload.at("scene").as_object();
        for (const char* key : {"id", "name", "description", "isArchived", "createdAt", "updatedAt"}) {
            EXPECT_TRUE(scene.contains(key)) << key << " in " << id;
        }
        for (const json::value& asset : payload.at("assets").at("changed").as_array()) {
            EXPECT_TRUE(asset.at("id").is_string() && asset.at("name").is_string()) << id;
        }
        // "jobs" may be absent from a payload, so it is looked up with if_contains, which gives
        // null where at() would throw. When it is there, each job needs both times.
        if (const json::value* jobs = payload.if_contains("jobs")) {
            for (const json::value& job : jobs->as_array()) {
                EXPECT_TRUE(job.as_object().contains("createdAt") && job.as_object().contains("updatedAt"))
                    << id;
            }
        }
    }
    // Children are the scenes directly below.
    const json::object research = parse(get(u"/api/scenes/s-research/fetch"_s).body).as_object();
    ASSERT_EQ(research.at("children").as_array().size(), 1u);
    EXPECT_EQ(research.at("children").as_array()[0].at("id"), "s-research-papers");
    EXPECT_EQ(get(u"/api/scenes/s-none/fetch"_s).status, 404);
}

TEST_F(DevServerTest, StreamsNeedATokenAndAKnownScene) {
    QNetworkRequest request =
        makeRequest(dev->server().url(u"/api/me/stream"_s), {{"Authorization", "Bearer " + token}});
    std::unique_ptr<QNetworkReply> account(nam.get(request));
    QByteArray received;
    // A stream's reply stays open, so finishReply cannot be used on it and the bytes are gathered
    // as they arrive. An event may come in pieces; the blank line that ends it, "\n\n", is what
    // the wait below looks for.
    QObject::connect(account.get(), &QNetworkReply::readyRead, [&] { received += account->readAll(); });
    ASSERT_TRUE(waitUntil([&] { return received.contains("\n\n"); }));
    EXPECT_EQ(received, "data: {\"type\":\"hello\"}\n\n");
    dev->accountStream()->send({{"type", "memberships"}});
    EXPECT_TRUE(waitUntil([&] { return received.contains("memberships"); }));

    EXPECT_EQ(finishReply(nam.get(makeRequest(dev->server().url(u"/api/me/stream"_s)))).status, 401);
    EXPECT_EQ(get(u"/api/scenes/s-none/stream"_s).status, 404);

    // The reply is held to the end of the test, since destroying it would close the connection.
    // What is checked is the server's side: the scene's stream has to gain a client.
    std::unique_ptr<QNetworkReply> scene(
        nam.get(makeRequest(dev->server().url(u"/api/scenes/s-launch/stream?head=h-launch-3"_s),
                            {{"Authorization", "Bearer " + token}})));
    EXPECT_TRUE(dev->sceneStream(u"s-launch"_s)->waitForClient());
}

TEST_F(DevServerTest, LogUploadAndHealth) {
    QNetworkRequest logs =
        makeRequest(dev->server().url(u"/api/logs"_s),
                    {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}});
    const TestReply uploaded = finishReply(nam.post(logs, QByteArray(R"({"logs":[{"level":"error"}]})")));
    EXPECT_EQ(uploaded.status, 201);
    EXPECT_EQ(finishReply(nam.post(logs, QByteArray("[]"))).status, 400);

    const TestReply head = finishReply(nam.head(makeRequest(dev->server().url(u"/health"_s))));
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty());
}

TEST_F(DevServerTest, ADictatedRecordingIsTranscribed) {
    QNetworkRequest upload = makeRequest(
        dev->server().url(u"/api/transcribe"_s),
        {{"Content-Type", "multipart/form-data; boundary=b0"}, {"Authorization", "Bearer " + token}});
    // The "b0" lines have to agree with the boundary named in the Content-Type header. The audio
    // part is 2048 bytes, and 2048 / 1024 gives the "2.0 KB" of the expected sentence. The second
    // upload holds the closing boundary alone, so there is no audio and the answer is 400.
    const QByteArray body = "--b0\r\nContent-Disposition: form-data; name=\"audio\"; filename=\"d.m4a\"\r\n"
                            "Content-Type: audio/mp4\r\n\r\n" +
                            QByteArray(2048, 'a') + "\r\n--b0--\r\n";
    const TestReply answered = finishReply(nam.post(upload, body));
    ASSERT_EQ(answered.status, 200);
    EXPECT_EQ(parse(answered.body).at("transcript").as_string(),
              "This is the dictated text of a 2.0 KB recording.");
    EXPECT_EQ(finishReply(nam.post(upload, QByteArray("--b0--\r\n"))).status, 400);
}

TEST(SeedStateTest, RejectsSeedsWithoutTheUser) {
    // The literals have to stay valid JSON: json::parse reports bad text with
    // boost::system::system_error, which is itself a std::runtime_error, so a typing error here
    // would satisfy the check without SeedState refusing anything.
    EXPECT_THROW(SeedState::fromJson(json::parse(R"({"config":{}})")), std::runtime_error);
    EXPECT_THROW(SeedState::fromJson(json::parse(R"({"user":{"email":"a@b"},"password":"p","config":{},
                                                   "worlds":[{"record":{"name":"no id"}}]})")),
                 std::runtime_error);
    EXPECT_THROW(SeedState::load(u"/nonexistent/seed.json"_s), std::runtime_error);
}

TEST(DevServerProgram, PrintsItsAddressAndServes) {
    QProcess process;
    // Port 0 lets the system choose a free port, so the test cannot collide with a server already
    // running. The program prints the address it got, and the test learns the port from that line.
    process.start(QString::fromUtf8(TARVIK_DEVSERVER_BINARY), {u"--port"_s, u"0"_s});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return process.canReadLine(); }));
    const QByteArray line = process.readLine().trimmed();
    ASSERT_TRUE(line.startsWith("listening on http://127.0.0.1:")) << line.toStdString();
    const QUrl base(QString::fromLatin1(line.mid(int(sizeof("listening on ") - 1))));

    QNetworkAccessManager nam;
    QUrl health = base;
    health.setPath(u"/health"_s);
    EXPECT_EQ(finishReply(nam.get(QNetworkRequest(health))).status, 200);
    // Waiting here lets the program end by itself; the QProcess destructor would kill one that is
    // still running.
    process.terminate();
    process.waitForFinished();

    // A seed that cannot be read ends the program with an error.
    QTemporaryDir dir;
    QProcess failing;
    failing.start(QString::fromUtf8(TARVIK_DEVSERVER_BINARY), {u"--seed"_s, dir.filePath(u"missing.json"_s)});
    ASSERT_TRUE(failing.waitForFinished());
    EXPECT_EQ(failing.exitCode(), 1);
    EXPECT_TRUE(failing.readAllStandardError().contains("cannot read"));
}

} // namespace

namespace {

TEST_F(DevServerTest, EditsAreAcceptedWithTheChangedRecord) {
    // Sends any verb with the seeded user's token and a JSON content type; PATCH has no method of
    // its own in QNetworkAccessManager, hence sendCustomRequest. The tests below define the same
    // helper for themselves.
    auto send = [&](const char* verb, const QString& path, const QByteArray& body) {
        return finishReply(nam.sendCustomRequest(
            makeRequest(dev->server().url(path),
                        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
            verb, body));
    };
    const TestReply renamed = send("PUT", u"/api/scenes/s-launch"_s, R"({"name":"Renamed"})");
    ASSERT_EQ(renamed.status, 200);
    EXPECT_EQ(parse(renamed.body).at("name"), "Renamed");
    EXPECT_EQ(parse(renamed.body).at("id"), "s-launch");
    EXPECT_EQ(send("PUT", u"/api/scenes/s-none"_s, "{}").status, 404);

    const TestReply created =
        send("POST", u"/api/scenes"_s, R"({"parentId":"w-studio","name":"N","description":""})");
    ASSERT_EQ(created.status, 201);
    EXPECT_EQ(parse(created.body).at("parentId"), "w-studio");

    // Edits that change nothing are accepted too: a bulk update of no jobs and, further down, a
    // PATCH with an empty object both answer 200.
    EXPECT_EQ(send("POST", u"/api/jobs/bulk"_s, R"({"job_ids":[],"updates":{}})").status, 200);
    EXPECT_EQ(send("PATCH", u"/api/jobs/j-1"_s, R"({"is_done":true})").status, 200);
    const TestReply link = send("GET", u"/api/views/c-7/share"_s, {});
    EXPECT_FALSE(parse(link.body).at("url").as_string().empty());
    EXPECT_EQ(send("PATCH", u"/api/jobs/j-1"_s, "{}").status, 200);
    EXPECT_EQ(
        finishReply(nam.sendCustomRequest(makeRequest(dev->server().url(u"/api/jobs/bulk"_s)), "POST", "{}"))
            .status,
        401);
}

// A scene's job counters are those of the jobs it lists: each counter is the length of its
// filter's job list, before and after the run changes the jobs.
TEST_F(DevServerTest, JobCountsAreTheScenesListedJobs) {
    // Takes the expected counters and checks them against two sources: the numbers given by the
    // test and the lengths of the lists. The counters appear twice in a fetch, at the top and
    // inside the scene, and both copies have to be equal. "total" is the length of the fetch's own
    // job list.
    const auto expectCountsMatchLists = [&](std::int64_t open, std::int64_t done, std::int64_t archived) {
        const json::value fetched = parse(get(u"/api/scenes/s-launch/fetch"_s).body);
        const json::object& counts = fetched.at("jobCounts").as_object();
        EXPECT_EQ(counts.at("open"), open);
        EXPECT_EQ(counts.at("done"), done);
        EXPECT_EQ(counts.at("archived"), archived);
        EXPECT_EQ(counts.at("total").as_int64(), std::int64_t(fetched.at("jobs").as_array().size()));
        EXPECT_EQ(fetched.at("scene").at("jobCounts"), counts);
        // Three counters share their name with the filter that lists their jobs; "activity" is the
        // one that differs, its filter being "sessions".
        for (const auto& [key, filter] :
             {std::pair{"open", "open"}, std::pair{"done", "done"}, std::pair{"archived", "archived"},
              std::pair{"activity", "sessions"}}) {
            EXPECT_EQ(counts.at(key).as_int64(), std::int64_t(launchJobs(filter).size())) << filter;
        }
    };
    {
        SCOPED_TRACE("as seeded");
        expectCountsMatchLists(6, 3, 1);
    }
    // Both jobs start out open. Archiving one and finishing the other takes the open count from 6
    // to 4, the done count from 3 to 4 and the archived count from 1 to 2.
    ASSERT_EQ(patchJob(u"j-launch-1"_s, R"({"is_archived":true})"), 200);
    ASSERT_EQ(patchJob(u"j-launch-2"_s, R"({"is_done":true})"), 200);
    {
        SCOPED_TRACE("one archived, one done");
        expectCountsMatchLists(4, 4, 2);
    }
}

// The scene's jobs cell sums up the jobs the scene lists (its strip reads "1 running · 5 to review
// · 3 done" from these), in the scene fetch and in the cell list, as seeded and after the run
// changes the jobs.
TEST_F(DevServerTest, TheJobsCellsSummaryCountsTheScenesJobs) {
    // Returns a copy of the cell's summary. When the cell is not found the failure is recorded and
    // an empty object returned, so the caller goes on to its own checks instead of throwing.
    const auto jobsCell = [](const json::array& assets) {
        for (const json::value& asset : assets) {
            if (asset.at("id") == "a-launch-jobs")
                return asset.at("widgetData").as_object();
        }
        ADD_FAILURE() << "no jobs cell";
        return json::object();
    };
    // The first assertions establish that the job lists hold the expected numbers, and only then
    // are the cell's totals compared, so a failure tells whether the lists or the summary is off.
    // ASSERT leaves just this lambda, and the test goes on after it.
    const auto expectSummaryOfJobs = [&](std::int64_t open, std::int64_t running, std::int64_t done) {
        const json::array openJobs = launchJobs("open");
        const auto runningJobs = std::count_if(openJobs.begin(), openJobs.end(), [](const json::value& job) {
            return job.as_object().if_contains("runStatus") && job.at("runStatus") == "running";
        });
        ASSERT_EQ(std::int64_t(openJobs.size()), open);
        ASSERT_EQ(runningJobs, running);
        ASSERT_EQ(std::int64_t(launchJobs("done").size()), done);
        const json::value fetched = parse(get(u"/api/scenes/s-launch/fetch"_s).body);
        const json::value cells = parse(get(u"/api/scenes/s-launch/assets"_s).body);
        for (const json::object& summary : {jobsCell(fetched.at("assets").at("changed").as_array()),
                                            jobsCell(cells.at("assets").as_array())}) {
            // An absent total becomes a JSON null, which fails the comparison with a readable
            // message, where at() would throw and end the test.
            EXPECT_EQ(summary.if_contains("totalOpen") ? summary.at("totalOpen") : nullptr, open);
            EXPECT_EQ(summary.if_contains("totalRunning") ? summary.at("totalRunning") : nullptr, running);
            EXPECT_EQ(summary.if_contains("totalDone") ? summary.at("totalDone") : nullptr, done);
            // Archived jobs are outside this total: as seeded it is 6 + 3 = 9, and after the
            // changes below 4 + 4 = 8.
            EXPECT_EQ(summary.if_contains("totalItems") ? summary.at("totalItems") : nullptr,
                      fetched.at("jobCounts").at("open").as_int64() +
                          fetched.at("jobCounts").at("done").as_int64());
            EXPECT_FALSE(summary.contains("totalBlocked"));
        }
    };
    {
        SCOPED_TRACE("as seeded");
        expectSummaryOfJobs(6, 1, 3);
    }
    // j-launch-notes is the running job, so finishing it lowers the open and the running count
    // together. Archiving j-launch-1 then lowers the open count once more: 6 becomes 4 open, 1
    // becomes 0 running and 3 becomes 4 done.
    ASSERT_EQ(patchJob(u"j-launch-notes"_s, R"({"is_done":true})"), 200);
    ASSERT_EQ(patchJob(u"j-launch-1"_s, R"({"is_archived":true})"), 200);
    {
        SCOPED_TRACE("the running job done, one archived");
        expectSummaryOfJobs(4, 0, 4);
    }
}

} // namespace

namespace {

// The stand-in chat page starts a job on its first message: the job lists in its scene (the jobs
// page and the scene fetch, newest first) and its own page shows the message.
TEST_F(DevServerTest, AJobTheChatPageStartsListsInItsSceneWithItsMessage) {
    auto post = [&](const QString& path, const QByteArray& body) {
        return finishReply(
            nam.post(makeRequest(dev->server().url(path), {{"Content-Type", "application/json"},
                                                           {"Authorization", "Bearer " + token}}),
                     body));
    };
    // The "\n" in the raw string is JSON's escape, so the message has two lines. The first alone
    // becomes the title; the detail page further down has to give back both.
    const TestReply started =
        post(u"/_dev/scenes/s-launch/jobs"_s, R"({"message":"Plan the launch party\nwith cake"})");
    ASSERT_EQ(started.status, 201);
    const json::object job = parse(started.body).at("job").as_object();
    const std::string id(job.at("id").as_string());
    EXPECT_EQ(job.at("title"), "Plan the launch party");
    EXPECT_EQ(job.at("sceneId"), "s-launch");
    EXPECT_EQ(job.at("userId"), "u-ada");

    const json::array listed = parse(get(u"/api/jobs?scene_id=s-launch"_s).body).at("jobs").as_array();
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed.front().at("id"), id.c_str());
    const json::value scene = parse(get(u"/api/scenes/s-launch/fetch"_s).body);
    const json::array& fetched = scene.at("jobs").as_array();
    ASSERT_FALSE(fetched.empty());
    EXPECT_EQ(fetched.front().at("id"), id.c_str());
    // The scene's jobs cell shows it first.
    bool shown = false;
    // The flag makes the test fail when the cell is absent from the fetch, since the checks inside
    // the loop would then not run at all.
    for (const json::value& cell : scene.at("assets").at("changed").as_array()) {
        if (cell.at("id") == "a-launch-jobs") {
            const json::value& summary = cell.at("widgetData");
            EXPECT_EQ(summary.at("items").at(0).at("id"), id.c_str());
            EXPECT_EQ(summary.at("items").at(0).at("title"), "Plan the launch party");
            EXPECT_EQ(summary.at("totalItems"), std::int64_t(listed.size()));
            shown = true;
        }
    }
    EXPECT_TRUE(shown);

    const json::value detail = parse(get(u"/api/jobs/"_s + QString::fromStdString(id)).body);
    EXPECT_EQ(detail.at("messages").at(0).at("content"), "Plan the launch party\nwith cake");

    // A scene without jobs has no jobs cell: its first job brings one, holding it.
    const TestReply first = post(u"/_dev/scenes/s-research/jobs"_s, R"({"message":"Sort the ideas"})");
    ASSERT_EQ(first.status, 201);
    const std::string firstId(parse(first.body).at("job").at("id").as_string());
    const json::value research = parse(get(u"/api/scenes/s-research/fetch"_s).body);
    int jobsCells = 0;
    for (const json::value& cell : research.at("assets").at("changed").as_array()) {
        const json::value* data = cell.as_object().if_contains("widgetData");
        // Cells need not have widget data, nor the data a type, so each is looked for before it is
        // read. What is left is counted, because the first job must bring exactly one jobs cell.
        if (!data || !data->as_object().if_contains("type") || data->at("type") != "jobs") {
            continue;
        }
        ++jobsCells;
        EXPECT_EQ(cell.at("type"), "tarvik/runner");
        ASSERT_EQ(data->at("items").as_array().size(), 1u);
        EXPECT_EQ(data->at("items").at(0).at("id"), firstId.c_str());
        EXPECT_EQ(data->at("totalItems"), 1);
    }
    EXPECT_EQ(jobsCells, 1);

    // The refusals in turn: an unknown scene is 404, an empty message 400, and a request without a
    // token 401.
    EXPECT_EQ(post(u"/_dev/scenes/s-none/jobs"_s, R"({"message":"x"})").status, 404);
    EXPECT_EQ(post(u"/_dev/scenes/s-launch/jobs"_s, R"({"message":""})").status, 400);
    EXPECT_EQ(postJson(u"/_dev/scenes/s-launch/jobs"_s, R"({"message":"x"})").status, 401);
}

} // namespace

namespace {

// A cell added from a provider is drawn from its fields (a key and value each), following a change
// of its fields; a cell of no provider keeps none; a saved note is drawn with its new text.
TEST_F(DevServerTest, ACellAddedFromAProviderShowsItsFields) {
    auto send = [&](const char* verb, const QString& path, const QByteArray& body) {
        return finishReply(nam.sendCustomRequest(
            makeRequest(dev->server().url(path),
                        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
            verb, body));
    };
    const TestReply market = send("POST", u"/api/scenes/s-launch/assets"_s,
                                  R"({"name":"Launch ships","type":"markets/market","externalId":"mkt-1",
                                      "metadata":{"status":"open","volume":41.5,"history":[1,2]}})");
    ASSERT_EQ(market.status, 201) << market.body.toStdString();
    const json::value made = parse(market.body);
    const json::value& summary = made.at("widgetData");
    EXPECT_EQ(summary.at("type"), "key_value");
    EXPECT_EQ(summary.at("title"), "Launch ships");
    // Each plain field of the metadata becomes a pair: the key "status" is shown as "Status", and
    // the number 41.5 as the text "41.5". The list under "history" gives no pair. The order of the
    // pairs counts as well, since arrays are compared item by item.
    EXPECT_EQ(summary.at("pairs"), json::parse(R"([{"key":"Status","value":"open"},
                                                   {"key":"Volume","value":"41.5"}])"));
    const QString id = QString::fromStdString(std::string(made.at("id").as_string()));
    // The PATCH names just the field that changes, and the cell's drawn pairs have to follow in
    // the answer itself, without another fetch.
    const TestReply changed =
        send("PATCH", u"/api/scenes/s-launch/assets/"_s + id, R"({"fields":{"status":"closed"}})");
    ASSERT_EQ(changed.status, 200) << changed.body.toStdString();
    EXPECT_EQ(parse(changed.body).at("widgetData").at("pairs").at(0).at("value"), "closed");

    // A seeded cell without fields takes a new name.
    const TestReply renamed =
        send("PATCH", u"/api/scenes/s-launch/assets/a-launch-facts"_s, R"({"name":"Release dates"})");
    ASSERT_EQ(renamed.status, 200) << renamed.body.toStdString();
    EXPECT_EQ(parse(renamed.body).at("name"), "Release dates");

    // A note saved is drawn with its new text.
    const TestReply saved = send("PATCH", u"/api/scenes/s-launch/assets/a-launch-notes"_s,
                                 R"({"fields":{"content":"# Winter release\n\nShipped."}})");
    ASSERT_EQ(saved.status, 200) << saved.body.toStdString();
    EXPECT_EQ(parse(saved.body).at("widgetData").at("content"), "# Winter release\n\nShipped.");
    // The count is of pieces between white space: "#", "Winter", "release" and "Shipped." make 4,
    // so the heading mark counts as a word.
    EXPECT_EQ(parse(saved.body).at("widgetData").at("wordCount"), 4);

    // "tarvik/note" is not a provider's type, so the new cell answers without widgetData although
    // metadata was sent with it.
    const TestReply note = send("POST", u"/api/scenes/s-launch/assets"_s,
                                R"({"name":"Scratch","type":"tarvik/note","metadata":{"content":"hi"}})");
    ASSERT_EQ(note.status, 201);
    EXPECT_FALSE(parse(note.body).as_object().contains("widgetData"));
}

} // namespace

namespace {

// A provider item's edit changes the item in place (the listing keeps its length and shows the new
// name), a create adds one; a seeded account of the world takes a rename and lists renamed.
TEST_F(DevServerTest, ProviderItemAndAccountEditsChangeTheRecordInPlace) {
    auto send = [&](const char* verb, const QString& path, const QByteArray& body) {
        return finishReply(nam.sendCustomRequest(
            makeRequest(dev->server().url(path),
                        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
            verb, body));
    };
    const auto repositories = [&] {
        return parse(get(u"/api/providers/github/browse?orgId=w-studio&type=repository"_s).body)
            .at("items")
            .as_array();
    };
    const std::size_t before = repositories().size();
    const TestReply edited = send("POST", u"/api/providers/github/crud"_s,
                                  R"({"orgId":"w-studio","type":"repository","operation":"edit",
                                      "itemId":"repo-site","fields":{"name":"tarvik/website"}})");
    ASSERT_EQ(edited.status, 200) << edited.body.toStdString();
    EXPECT_EQ(parse(edited.body).at("item").at("id"), "repo-site");
    // The edited item has to keep its place, hence the fixed index 1. Its owner was not among the
    // fields sent, so finding it unchanged shows that an edit is laid over the record and does not
    // replace it.
    json::array listed = repositories();
    ASSERT_EQ(listed.size(), before);
    EXPECT_EQ(listed.at(1).at("name"), "tarvik/website");
    EXPECT_EQ(listed.at(1).at("metadata").at("owner"), "tarvik");
    // An edit has to say which item it means; without an itemId it is refused with 400. The create
    // below has no such need and makes the listing one longer.
    EXPECT_EQ(send("POST", u"/api/providers/github/crud"_s,
                   R"({"orgId":"w-studio","type":"repository","operation":"edit","fields":{}})")
                  .status,
              400);
    ASSERT_EQ(
        send("POST", u"/api/providers/github/crud"_s,
             R"({"orgId":"w-studio","type":"repository","operation":"create","fields":{"name":"ada/x"}})")
            .status,
        200);
    EXPECT_EQ(repositories().size(), before + 1);

    const QString accounts = u"/api/orgs/w-studio/assets?type=google-calendar/account"_s;
    ASSERT_EQ(parse(get(accounts).body).as_array().size(), 1u);
    const TestReply renamed =
        send("PATCH", u"/api/orgs/w-studio/assets/acc-google-ada"_s, R"({"name":"Ada at work"})");
    ASSERT_EQ(renamed.status, 200) << renamed.body.toStdString();
    EXPECT_EQ(parse(get(accounts).body).at(0).at("name"), "Ada at work");
    EXPECT_EQ(send("PATCH", u"/api/orgs/w-studio/assets/acc-none"_s, R"({"name":"x"})").status, 404);
}

} // namespace

namespace {

// Custom agents are cells of the world's root scene: a created one keeps its fields and lists among
// every scene's agents of that world, the seeded one takes an edit and a delete.
TEST_F(DevServerTest, CustomAgentsAreCellsOfTheirWorldAndListBack) {
    auto send = [&](const char* verb, const QString& path, const QByteArray& body) {
        return finishReply(nam.sendCustomRequest(
            makeRequest(dev->server().url(path),
                        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
            verb, body));
    };
    // Looks an agent up by the id of its cell, which is not the same as its "agentId". The list is
    // asked for through s-launch while the tests below write to w-studio, so every find also shows
    // that the world's agents reach its other scenes.
    const auto agent = [&](const char* id) -> std::optional<json::object> {
        const json::value listed = parse(get(u"/api/scenes/s-launch/agents"_s).body);
        for (const json::value& a : listed.at("agents").as_array())
            if (a.at("id") == id)
                return a.as_object();
        return std::nullopt;
    };
    const auto seeded = agent("ast_planner");
    ASSERT_TRUE(seeded);
    EXPECT_EQ(seeded->at("displayName"), "Launch planner");
    EXPECT_EQ(seeded->at("section"), "Custom");
    EXPECT_EQ(seeded->at("executor").at("params").at("model"), "tarvik-large");
    EXPECT_TRUE(agent("agent-writer"));

    // The fields are sent and stored in snake case, and the agent list gives them in camel case:
    // "agent_id" is read back as "agentId", "cost_tier" as "costTier" and "system_prompt" as
    // "systemPrompt".
    const TestReply created = send("POST", u"/api/scenes/w-studio/assets"_s, R"({
        "type":"tarvik/agent","name":"Critic","description":"Finds holes",
        "fields":{"agent_id":"critic","display_name":"Critic","description":"Finds holes","icon":"eye",
                  "color":"#E5484D","cost_tier":"premium","system_prompt":"Be blunt.",
                  "executor":{"tool":"llm_generate","params":{"model":"tarvik-large"}}}})");
    ASSERT_EQ(created.status, 201) << created.body.toStdString();
    const json::value made = parse(created.body);
    EXPECT_EQ(made.at("fields").at("agent_id"), "critic");
    const auto listed = agent(made.at("id").as_string().c_str());
    ASSERT_TRUE(listed) << "the created agent is not listed";
    EXPECT_EQ(listed->at("agentId"), "critic");
    EXPECT_EQ(listed->at("costTier"), "premium");
    EXPECT_EQ(listed->at("systemPrompt"), "Be blunt.");

    // The cell's name and the "display_name" field are sent together. The agent list is checked
    // for the display name, and the delete after it has to remove the agent from that same list.
    const TestReply edited = send("PATCH", u"/api/scenes/w-studio/assets/ast_planner"_s,
                                  R"({"name":"Planner","fields":{"display_name":"Planner"}})");
    ASSERT_EQ(edited.status, 200) << edited.body.toStdString();
    EXPECT_EQ(agent("ast_planner")->at("displayName"), "Planner");
    ASSERT_EQ(send("DELETE", u"/api/scenes/w-studio/assets/ast_planner"_s, {}).status, 200);
    EXPECT_FALSE(agent("ast_planner"));
}

} // namespace

namespace {

// What the stand-in chat page keeps: every message of a job, seeded jobs with their conversation,
// and a deleted job leaves its scene's list.
TEST_F(DevServerTest, AJobKeepsEveryMessageAndADeleteTakesItOffItsScene) {
    auto send = [&](const char* verb, const QString& path, const QByteArray& body) {
        return finishReply(nam.sendCustomRequest(
            makeRequest(dev->server().url(path),
                        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
            verb, body));
    };
    const auto messages = [&](const QString& job) {
        return parse(get(u"/api/jobs/"_s + job).body).at("messages").as_array();
    };
    // A job seeded with no conversation opens with its ask.
    ASSERT_FALSE(messages(u"j-launch-2"_s).empty());
    // The seeded conversation's length is taken first, so the two posts can be found at the
    // indexes before and before + 1 whatever the seed holds.
    const std::size_t before = messages(u"j-launch-1"_s).size();
    ASSERT_EQ(send("POST", u"/_dev/jobs/j-launch-1/messages"_s, R"({"role":"user","content":"And the FAQ?"})")
                  .status,
              201);
    ASSERT_EQ(
        send("POST", u"/_dev/jobs/j-launch-1/messages"_s, R"({"role":"tool","content":"Tool call-1: {}"})")
            .status,
        201);
    const json::array after = messages(u"j-launch-1"_s);
    ASSERT_EQ(after.size(), before + 2);
    EXPECT_EQ(after.at(before).at("content"), "And the FAQ?");
    EXPECT_EQ(after.at(before + 1).at("role"), "tool");
    EXPECT_NE(after.at(before).at("id"), after.at(before + 1).at("id"));
    // An unknown job is 404; a known job with a message that has no content is 400.
    EXPECT_EQ(send("POST", u"/_dev/jobs/j-none/messages"_s, R"({"role":"user","content":"x"})").status, 404);
    EXPECT_EQ(send("POST", u"/_dev/jobs/j-launch-1/messages"_s, R"({"role":"user"})").status, 400);

    ASSERT_EQ(send("DELETE", u"/api/jobs/j-launch-1"_s, {}).status, 200);
    EXPECT_EQ(get(u"/api/jobs/j-launch-1"_s).status, 404);
    const json::value listed = parse(get(u"/api/jobs?scene_id=s-launch"_s).body);
    for (const json::value& job : listed.at("jobs").as_array())
        EXPECT_NE(job.at("id"), "j-launch-1");
}

// A scheduled job made in the run is listed back as its scene's schedule cell, follows a pause and
// goes with its delete.
TEST_F(DevServerTest, ACreatedScheduleListsAsItsScenesScheduleCell) {
    auto send = [&](const char* verb, const QString& path, const QByteArray& body) {
        return finishReply(nam.sendCustomRequest(
            makeRequest(dev->server().url(path),
                        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
            verb, body));
    };
    // The cell is tied to its subscription by "externalId", not by its own id. That key is not on
    // every cell, so it is looked for before it is read; at() would throw on the first schedule
    // without one.
    const auto scheduleCell = [&](const std::string& id) -> std::optional<json::object> {
        const json::value listed = parse(get(u"/api/scenes/s-launch/assets"_s).body);
        for (const json::value& cell : listed.at("assets").as_array())
            if (cell.at("type") == "tarvik/schedule" && cell.as_object().contains("externalId") &&
                cell.at("externalId") == id.c_str())
                return cell.as_object();
        return std::nullopt;
    };
    // The cron text is sent twice, in the stream's name after "timer:" and in the run's schedule.
    // The prompt has two lines: the first names the cell, and the field keeps both.
    const TestReply made = send("POST", u"/api/subscriptions"_s,
                                R"({"scene_id":"s-launch","stream":"timer:0 9 * * 1","enabled":true,
                                    "run":{"prompt":"Sum up the week\nbriefly","schedule":{"cron":"0 9 * * 1"}}})");
    ASSERT_EQ(made.status, 201) << made.body.toStdString();
    const std::string id(parse(made.body).at("subscription").at("id").as_string());
    auto cell = scheduleCell(id);
    ASSERT_TRUE(cell) << "the new schedule is not listed";
    EXPECT_EQ(cell->at("name"), "Sum up the week");
    EXPECT_EQ(cell->at("fields").at("cron"), "0 9 * * 1");
    EXPECT_EQ(cell->at("fields").at("prompt"), "Sum up the week\nbriefly");

    ASSERT_EQ(
        send("PATCH", u"/api/subscriptions/"_s + QString::fromStdString(id), R"({"enabled":false})").status,
        200);
    // A paused schedule stays listed with "enabled" false; only the delete below takes the cell
    // away.
    EXPECT_EQ(scheduleCell(id)->at("fields").at("enabled"), false);
    ASSERT_EQ(send("DELETE", u"/api/subscriptions/"_s + QString::fromStdString(id), {}).status, 200);
    EXPECT_FALSE(scheduleCell(id));
}

// The preview answers from the schedule it is sent: the cron text's next times in its zone, or the
// interval's from now; a text that does not read is refused.
TEST_F(DevServerTest, TheSchedulePreviewFollowsTheCronTextItIsSent) {
    // One schedule and what its runs must satisfy. A check is switched off by the value noted at
    // each field, so a row turns on just those that hold for its schedule.
    struct Case {
        const char* body;
        const char* zone; // the zone the times are checked in
        int hour;         // -1: any
        int minute;
        int daysApart;       // between consecutive runs; -1: not checked
        qint64 secondsApart; // when no day step is checked; 0: not checked
        bool weekdaysOnly;
    };
    const auto preview = [&](const char* body) {
        return finishReply(nam.post(
            makeRequest(dev->server().url(u"/api/schedule/preview"_s),
                        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
            QByteArray(body)));
    };
    // The first two rows run daily at 9:00 in their own zone. The Tokyo row checks time and
    // weekday but no step, since a Friday run is followed by one on Monday, three days on. The
    // last two rows run at any hour, so only the gap is checked: 15 * 60 = 900 seconds, and 3600
    // seconds.
    const Case cases[] = {
        {R"({"cron":"0 9 * * *","count":3})", "UTC", 9, 0, 1, 0, false},
        {R"({"cron":"TZ=Europe/Berlin 0 9 * * *","count":3})", "Europe/Berlin", 9, 0, 1, 0, false},
        {R"({"cron":"TZ=Asia/Tokyo 30 7 * * 1-5","count":3})", "Asia/Tokyo", 7, 30, -1, 0, true},
        {R"({"cron":"*/15 * * * *","count":3})", "UTC", -1, -1, -1, 15 * 60, false},
        {R"({"interval_seconds":3600,"count":3})", "UTC", -1, -1, -1, 3600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const TestReply reply = preview(c.body);
        ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
        const json::array runs = parse(reply.body).at("runs").as_array();
        ASSERT_EQ(runs.size(), 3u);
        const QTimeZone zone(c.zone);
        QList<QDateTime> times;
        for (const json::value& run : runs) {
            const QDateTime at =
                QDateTime::fromString(QString::fromUtf8(run.as_string().c_str()), Qt::ISODateWithMs);
            ASSERT_TRUE(at.isValid()) << run;
            // The clock is read here, after the server has worked out the runs, so a run due at
            // that very moment may already lie slightly in the past. One second is allowed for it.
            EXPECT_GT(at, QDateTime::currentDateTimeUtc().addSecs(-1));
            const QDateTime local = at.toTimeZone(zone);
            if (c.hour >= 0) {
                EXPECT_EQ(local.time(), QTime(c.hour, c.minute)) << run;
            }
            if (c.weekdaysOnly) {
                // Qt numbers the days from Monday as 1 to Sunday as 7, so 5 is Friday.
                EXPECT_LE(local.date().dayOfWeek(), 5) << run;
            }
            times.append(at);
        }
        for (qsizetype i = 1; i < times.size(); ++i) {
            EXPECT_LT(times[i - 1], times[i]);
            if (c.daysApart > 0) {
                // The step is counted in dates of the schedule's zone, not in seconds: when
                // Berlin's clocks go forward, two runs at 9:00 are 23 hours apart and still one
                // day.
                EXPECT_EQ(times[i - 1].toTimeZone(zone).date().daysTo(times[i].toTimeZone(zone).date()),
                          c.daysApart);
            }
            if (c.secondsApart > 0) {
                EXPECT_EQ(times[i - 1].secsTo(times[i]), c.secondsApart);
            }
        }
    }
    // Refused in turn: a minute past 59, words in place of a cron text, a zone that does not
    // exist, and a body with neither a cron text nor an interval.
    for (const char* refused : {R"({"cron":"61 * * * *","count":3})", R"({"cron":"every day","count":3})",
                                R"({"cron":"TZ=Nowhere/City 0 9 * * *","count":3})", R"({"count":3})"}) {
        EXPECT_EQ(preview(refused).status, 400) << refused;
    }
}

} // namespace

namespace {

// World and scene edits last for the run: a rename shows in the world list, the world and the scene
// fetch; a copy lands in its target world; a delete leaves it out; a seeded refused name fails.
TEST_F(DevServerTest, WorldAndSceneEditsLastForTheRun) {
    auto send = [&](const char* verb, const QString& path, const QByteArray& body) {
        return finishReply(nam.sendCustomRequest(
            makeRequest(dev->server().url(path),
                        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
            verb, body));
    };
    // Searches one world's scene list by name and returns a copy, so the result outlives the
    // parsed answer. Names are used because a copied scene's id is not known beforehand.
    const auto sceneNamed = [&](const QString& world, const char* name) -> std::optional<json::object> {
        const json::value full = parse(get(u"/api/orgs/"_s + world + u"/full"_s).body);
        for (const json::value& scene : full.at("scenes").as_array())
            if (scene.at("name") == name)
                return scene.as_object();
        return std::nullopt;
    };
    ASSERT_EQ(send("PUT", u"/api/scenes/s-launch"_s, R"({"name":"Winter launch"})").status, 200);
    EXPECT_TRUE(sceneNamed(u"w-studio"_s, "Winter launch"));
    EXPECT_EQ(parse(get(u"/api/scenes/s-launch/fetch"_s).body).at("scene").at("name"), "Winter launch");
    ASSERT_EQ(send("PUT", u"/api/orgs/w-home"_s, R"({"name":"Our home"})").status, 200);
    bool renamed = false;
    const json::value rows = parse(get(u"/api/orgs/summary"_s).body);
    for (const json::value& row : rows.as_array())
        renamed = renamed || (row.at("id") == "w-home" && row.at("name") == "Our home");
    EXPECT_TRUE(renamed);

    // The copy's "rootSceneId" is the target world's own id, as a world is the root scene of its
    // tree. A target world that does not exist is a 400 here, while an unknown scene elsewhere is
    // a 404.
    const TestReply copied =
        send("POST", u"/api/scenes/s-launch/copy"_s, R"({"target_world_id":"w-home","name":"Launch copy"})");
    ASSERT_EQ(copied.status, 200) << copied.body.toStdString();
    EXPECT_EQ(parse(copied.body).at("rootSceneId"), "w-home");
    const auto copy = sceneNamed(u"w-home"_s, "Launch copy");
    ASSERT_TRUE(copy) << "the copy is not in its target world";
    EXPECT_EQ(send("POST", u"/api/scenes/s-launch/copy"_s, R"({"target_world_id":"w-none"})").status, 400);

    // Deleting the original has to remove it from the world's list and make its fetch answer 404.
    // The name searched for is the one given by the rename above.
    ASSERT_EQ(send("DELETE", u"/api/scenes/s-launch"_s, {}).status, 200);
    EXPECT_FALSE(sceneNamed(u"w-studio"_s, "Winter launch"));
    EXPECT_EQ(get(u"/api/scenes/s-launch/fetch"_s).status, 404);

    // The name "Fail" makes the create answer 500, for scenes and for worlds. The answer carries a
    // text, and the last check makes sure that no scene was left behind by the refused request.
    const TestReply refused = send("POST", u"/api/scenes"_s, R"({"parentId":"w-studio","name":"Fail"})");
    EXPECT_EQ(refused.status, 500);
    EXPECT_FALSE(parse(refused.body).at("error").as_string().empty());
    EXPECT_EQ(send("POST", u"/api/orgs"_s, R"({"name":"Fail"})").status, 500);
    EXPECT_FALSE(sceneNamed(u"w-studio"_s, "Fail"));
}

} // namespace

namespace {

// The settings' lists keep their changes: a link's approval switch, a new and a deleted link, and a
// person let in leaving the waiting list; a cell moved to a layer answers the layer's id, as the
// scene's destinations carry it.
TEST_F(DevServerTest, InviteLinksJoinRequestsAndLayersKeepTheirChanges) {
    auto send = [&](const char* verb, const QString& path, const QByteArray& body) {
        return finishReply(nam.sendCustomRequest(
            makeRequest(dev->server().url(path),
                        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
            verb, body));
    };
    const auto links = [&] {
        return parse(get(u"/api/scenes/s-launch/invite-links"_s).body).at("links").as_array();
    };
    // The seed has one link, which asks for approval. The change is sent as "requires_approval"
    // and read back as "requiresApproval" from a new request, so it is the stored link that is
    // checked and not the answer to the edit.
    ASSERT_EQ(links().at(0).at("requiresApproval"), true);
    ASSERT_EQ(
        send("PATCH", u"/api/scenes/s-launch/invite-links/il-launch-team"_s, R"({"requires_approval":false})")
            .status,
        200);
    EXPECT_EQ(links().at(0).at("requiresApproval"), false);
    const TestReply made = send("POST", u"/api/scenes/s-launch/invite-links"_s, "{}");
    ASSERT_EQ(made.status, 201);
    const std::string id(parse(made.body).at("link").at("id").as_string());
    // The seeded link and the new one make two. Once the seeded one is deleted, the id of the
    // remaining link shows that the right one went.
    ASSERT_EQ(links().size(), 2u);
    ASSERT_EQ(send("DELETE", u"/api/scenes/s-launch/invite-links/il-launch-team"_s, {}).status, 200);
    ASSERT_EQ(links().size(), 1u);
    EXPECT_EQ(links().at(0).at("id"), id.c_str());
    EXPECT_EQ(send("DELETE", u"/api/scenes/s-launch/invite-links/il-none"_s, {}).status, 404);

    // The approval has two effects that must come together: the request leaves the waiting list,
    // and the person is listed as a member with the role "member". Either one alone fails the
    // test.
    ASSERT_EQ(send("POST", u"/api/scenes/s-launch/join-requests/jr-launch-alan/approve"_s, {}).status, 200);
    EXPECT_TRUE(parse(get(u"/api/scenes/s-launch/join-requests"_s).body).at("waiting").as_array().empty());
    bool letIn = false;
    const json::value members = parse(get(u"/api/scenes/s-launch/members"_s).body);
    for (const json::value& m : members.as_array())
        letIn = letIn ||
                (m.at("userId") == "u-alan" && m.at("role") == "member" && m.at("name") == "Alan Turing");
    EXPECT_TRUE(letIn) << "the person let in is not a member";

    const TestReply placed =
        send("POST", u"/api/scenes/s-launch/assets/a-launch-notes/layer"_s, R"({"layer":"public"})");
    ASSERT_EQ(placed.status, 200) << placed.body.toStdString();
    EXPECT_EQ(parse(placed.body).at("layerValue"), "l-public");

    // A job moved to a layer carries that layer's id in its scene's list, and leaves it with null.
    const auto jobLayer = [&]() -> std::optional<json::value> {
        const json::value listed = parse(get(u"/api/jobs?scene_id=s-launch&filter=all"_s).body);
        for (const json::value& job : listed.at("jobs").as_array()) {
            if (job.at("id") == "j-launch-2")
                return job.as_object().contains("layerId") ? std::optional(job.at("layerId")) : std::nullopt;
        }
        return std::nullopt;
    };
    ASSERT_EQ(send("POST", u"/api/jobs/j-launch-2/layer"_s, R"({"layer":"personal"})").status, 200);
    EXPECT_EQ(jobLayer(), json::value("l-personal"));
    ASSERT_EQ(send("POST", u"/api/jobs/j-launch-2/layer"_s, R"({"layer":null})").status, 200);
    EXPECT_FALSE(jobLayer());
    // An unknown layer and an unknown job are both 404.
    EXPECT_EQ(send("POST", u"/api/jobs/j-launch-2/layer"_s, R"({"layer":"l-none"})").status, 404);
    EXPECT_EQ(send("POST", u"/api/jobs/j-none/layer"_s, R"({"layer":"personal"})").status, 404);
}

} // namespace

namespace {

// A job marked done stays done in its scene's list, and a job moved lists in its new scene only.
TEST_F(DevServerTest, AJobsFlagsAndMovesStayInTheScenesLists) {
    auto send = [&](const char* verb, const QString& path, const QByteArray& body) {
        return finishReply(nam.sendCustomRequest(
            makeRequest(dev->server().url(path),
                        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
            verb, body));
    };
    // The filter "all" takes in open and done jobs but not archived ones, which is why a finished
    // job must still be found through this helper and an archived one must not.
    const auto job = [&](const QString& scene, const char* id) -> std::optional<json::object> {
        const json::value listed = parse(get(u"/api/jobs?scene_id="_s + scene + u"&filter=all"_s).body);
        for (const json::value& j : listed.at("jobs").as_array())
            if (j.at("id") == id)
                return j.as_object();
        return std::nullopt;
    };
    ASSERT_EQ(send("PATCH", u"/api/jobs/j-launch-2"_s, R"({"is_done":true})").status, 200);
    ASSERT_TRUE(job(u"s-launch"_s, "j-launch-2"));
    EXPECT_EQ(job(u"s-launch"_s, "j-launch-2")->at("isDone"), true);
    ASSERT_EQ(
        send("POST", u"/api/jobs/bulk"_s, R"({"job_ids":["j-launch-3"],"updates":{"is_archived":true}})")
            .status,
        200);
    EXPECT_FALSE(job(u"s-launch"_s, "j-launch-3")) << "an archived job is still listed";
    // A move is a PATCH of the job's scene. Three things are checked: the old scene no longer
    // lists the job, the new one does, and the record names its new scene.
    ASSERT_EQ(send("PATCH", u"/api/jobs/j-launch-4"_s, R"({"scene_id":"s-research"})").status, 200);
    EXPECT_FALSE(job(u"s-launch"_s, "j-launch-4"));
    ASSERT_TRUE(job(u"s-research"_s, "j-launch-4"));
    EXPECT_EQ(job(u"s-research"_s, "j-launch-4")->at("sceneId"), "s-research");
}

} // namespace

namespace {

// Members keep their changes for the run, in the members list, the scene's fetch and the world's
// own list: one added, a role changed, one removed and one blocked.
TEST_F(DevServerTest, MemberEditsLastForTheRun) {
    auto send = [&](const char* verb, const QString& path, const QByteArray& body) {
        return finishReply(nam.sendCustomRequest(
            makeRequest(dev->server().url(path),
                        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
            verb, body));
    };
    // Works on the members of a scene, of a fetch or of a world alike, since each is an array of
    // records with a name. The record is copied out, so passing it an array from a temporary is
    // fine.
    const auto member = [&](const json::array& list, const char* name) -> std::optional<json::object> {
        for (const json::value& m : list)
            if (m.at("name") == name)
                return m.as_object();
        return std::nullopt;
    };
    const auto members = [&] { return parse(get(u"/api/scenes/s-launch/members"_s).body).as_array(); };
    const TestReply added = send("POST", u"/api/scenes/s-launch/members"_s,
                                 R"({"name":"Linus","email":"linus@tarvik.test","role":"viewer",
                                     "github_username":"linus"})");
    ASSERT_EQ(added.status, 201) << added.body.toStdString();
    const auto listed = member(members(), "Linus");
    ASSERT_TRUE(listed) << "the added member is not listed";
    EXPECT_EQ(listed->at("role"), "viewer");
    EXPECT_EQ(listed->at("githubUsername"), "linus");
    EXPECT_EQ(listed->at("sceneId"), "s-launch");
    // The id in the answer to the add must be the one the list gives, because later requests
    // address the member by it.
    EXPECT_EQ(listed->at("id"), parse(added.body).at("id"));

    const TestReply promoted =
        send("PUT", u"/api/scenes/s-launch/members/m-launch-grace"_s, R"({"role":"admin"})");
    ASSERT_EQ(promoted.status, 200);
    EXPECT_EQ(parse(promoted.body).at("role"), "admin");
    EXPECT_EQ(member(members(), "Grace Hopper")->at("role"), "admin");
    const json::value fetched = parse(get(u"/api/scenes/s-launch/fetch"_s).body);
    EXPECT_EQ(member(fetched.at("members").as_array(), "Grace Hopper")->at("role"), "admin");
    EXPECT_TRUE(member(fetched.at("members").as_array(), "Linus"));

    // The new member's id was made by the server, so the path for blocking is built from the
    // listed record. Blocking takes the person off the list.
    const std::string linus(listed->at("id").as_string());
    ASSERT_EQ(
        send("POST", QString::fromStdString("/api/scenes/s-launch/members/" + linus + "/block"), {}).status,
        200);
    EXPECT_FALSE(member(members(), "Linus"));
    // Grace has two membership records, m-studio-grace in the world and m-launch-grace in the
    // scene. Removing the first must empty her place in the world's list and leave the scene's own
    // record standing.
    ASSERT_EQ(send("DELETE", u"/api/scenes/w-studio/members/m-studio-grace"_s, {}).status, 200);
    EXPECT_FALSE(
        member(parse(get(u"/api/orgs/w-studio/full"_s).body).at("members").as_array(), "Grace Hopper"));
    EXPECT_TRUE(member(members(), "Grace Hopper")) << "a world's removal took a scene's own member";

    EXPECT_EQ(send("PUT", u"/api/scenes/s-launch/members/m-none"_s, R"({"role":"admin"})").status, 404);
    EXPECT_EQ(send("DELETE", u"/api/scenes/s-launch/members/m-none"_s, {}).status, 404);
    EXPECT_EQ(send("POST", u"/api/scenes/s-none/members"_s, R"({"name":"x","role":"member"})").status, 404);
}

// A cell moved to another scene leaves its own and lists in the other under its id; a copy lists
// there under a new id and leaves the original.
TEST_F(DevServerTest, ACellMovedOrCopiedToAnotherSceneListsThere) {
    auto send = [&](const char* verb, const QString& path, const QByteArray& body) {
        return finishReply(nam.sendCustomRequest(
            makeRequest(dev->server().url(path),
                        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
            verb, body));
    };
    // Lists the ids of a scene's cells. The fetch is made without "since", so it is a snapshot and
    // its "changed" list holds all of them.
    const auto ids = [&](const QString& scene) {
        std::vector<std::string> out;
        const json::value fetched = parse(get(u"/api/scenes/"_s + scene + u"/fetch"_s).body);
        for (const json::value& cell : fetched.at("assets").at("changed").as_array())
            out.emplace_back(cell.at("id").as_string());
        return out;
    };
    const auto has = [](const std::vector<std::string>& list, const std::string& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    const TestReply moved =
        send("POST", u"/api/scenes/s-launch/assets/a-launch-notes/transfer"_s,
             R"({"target_scene_id":"s-research","mode":"move","include_view_config":true})");
    ASSERT_EQ(moved.status, 200) << moved.body.toStdString();
    EXPECT_EQ(parse(moved.body).at("asset_id"), "a-launch-notes");
    EXPECT_FALSE(has(ids(u"s-launch"_s), "a-launch-notes"));
    EXPECT_TRUE(has(ids(u"s-research"_s), "a-launch-notes"));

    // The copy gets an id of its own, read from the answer since it cannot be known beforehand.
    // Both scenes are checked: the original stays, and the new id lists in the target.
    const TestReply copied =
        send("POST", u"/api/scenes/s-launch/assets/a-launch-tasks/transfer"_s,
             R"({"target_scene_id":"s-research","mode":"copy","include_view_config":true})");
    ASSERT_EQ(copied.status, 200) << copied.body.toStdString();
    const std::string copy(parse(copied.body).at("asset_id").as_string());
    EXPECT_NE(copy, "a-launch-tasks");
    EXPECT_TRUE(has(ids(u"s-launch"_s), "a-launch-tasks"));
    EXPECT_TRUE(has(ids(u"s-research"_s), copy));

    // A cell that is not in the scene is 404, and a mode other than the "move" and "copy" used
    // above is 400.
    EXPECT_EQ(send("POST", u"/api/scenes/s-launch/assets/a-none/transfer"_s,
                   R"({"target_scene_id":"s-research","mode":"move"})")
                  .status,
              404);
    EXPECT_EQ(send("POST", u"/api/scenes/s-launch/assets/a-launch-tasks/transfer"_s,
                   R"({"target_scene_id":"s-research","mode":"swap"})")
                  .status,
              400);
}

} // namespace

namespace {

// A scene's settings keep their changes for the run, each laid over the others: the approval
// switch, a rule removed, and a key the body spells in snake case.
TEST_F(DevServerTest, ASceneSettingsChangeLastsAndKeepsTheOtherSettings) {
    auto put = [&](const QByteArray& body) {
        return finishReply(nam.sendCustomRequest(
            makeRequest(dev->server().url(u"/api/scenes/s-launch"_s),
                        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
            "PUT", body));
    };
    const auto settings = [&] {
        return parse(get(u"/api/scenes/s-launch/fetch"_s).body).at("scene").at("settings").as_object();
    };
    ASSERT_EQ(settings().at("approvalRules").as_array().size(), 2u);
    ASSERT_EQ(put(R"({"settings":{"require_approval":false}})").status, 200);
    // Sent after the approval switch and without repeating it, so the checks below show that
    // settings are merged key by key: the switch stays false and "hooks" is still there. The list
    // of rules, on the other hand, is replaced as a whole, two rules becoming the one sent.
    // "icon_name" sits beside the settings and is read back as "iconName".
    const TestReply removed = put(R"({"settings":{"approval_rules":[{"tool":"get_device_info",
                                      "added_at":"2026-12-12T14:30:00.000Z","added_by":"Grace Hopper"}]},
                                      "icon_name":"star"})");
    ASSERT_EQ(removed.status, 200);
    EXPECT_EQ(parse(removed.body).at("iconName"), "star");
    const json::object now = settings();
    EXPECT_EQ(now.at("requireApproval"), false);
    ASSERT_EQ(now.at("approvalRules").as_array().size(), 1u);
    EXPECT_EQ(now.at("approvalRules").at(0).at("tool"), "get_device_info");
    EXPECT_TRUE(now.contains("hooks"));
    // The icon has to reach the world's scene list as well as the answer to the PUT.
    const json::value full = parse(get(u"/api/orgs/w-studio/full"_s).body);
    for (const json::value& scene : full.at("scenes").as_array()) {
        if (scene.at("id") == "s-launch") {
            EXPECT_EQ(scene.at("iconName"), "star");
        }
    }
}

} // namespace

namespace {

// A provider signed in to lists as connected in that world for the run, and its listings stop
// asking for a connection: by an account made with a key, by a finished device code and by the
// browser's sign-in page, which also adds the account. The other world is not connected.
TEST_F(DevServerTest, AProviderSignedInToListsAsConnectedInThatWorld) {
    auto send = [&](const char* verb, const QString& path, const QByteArray& body) {
        return finishReply(nam.sendCustomRequest(
            makeRequest(dev->server().url(path),
                        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
            verb, body));
    };
    // Asks for one world's provider list and reads the flag from it. A provider that is not listed
    // is recorded as a failure, so a misspelt id cannot pass where false is expected.
    const auto connected = [&](const char* world, const char* provider) {
        const json::value listed = parse(get(u"/api/providers?orgId="_s + QString::fromLatin1(world)).body);
        for (const json::value& p : listed.as_array()) {
            if (p.at("id") == provider)
                return p.at("connected").as_bool();
        }
        ADD_FAILURE() << provider << " is not listed";
        return false;
    };
    const auto asksToConnect = [&](const char* provider) {
        const json::value answer = parse(get(u"/api/providers/"_s + QString::fromLatin1(provider) +
                                             u"/browse?orgId=w-studio&type=account"_s)
                                             .body);
        return answer.as_object().contains("needsConnection");
    };
    // google-calendar starts out as not connected although the seed has an account of it in
    // w-studio, the one the account edits above rename. Having an account record is therefore not
    // what the flag shows at the start.
    for (const char* provider : {"anthropic", "relay", "google-calendar"}) {
        ASSERT_FALSE(connected("w-studio", provider)) << provider;
    }
    ASSERT_TRUE(asksToConnect("anthropic"));

    ASSERT_EQ(send("POST", u"/api/orgs/w-studio/assets"_s,
                   R"({"type":"anthropic/account","name":"Team key","fields":{"api_key":"sk-team"}})")
                  .status,
              201);
    // The account's type, "anthropic/account", is what ties it to its provider: adding it turns
    // the flag on and takes "needsConnection" out of the listing.
    EXPECT_TRUE(connected("w-studio", "anthropic"));
    EXPECT_FALSE(asksToConnect("anthropic"));
    // The account is what the provider's page lists then.
    const json::value listing =
        parse(get(u"/api/providers/anthropic/browse?orgId=w-studio&type=account"_s).body);
    ASSERT_EQ(listing.at("items").as_array().size(), 1u);
    EXPECT_EQ(listing.at("items").at(0).at("name"), "Team key");
    // An account sent without a name (the computer's) takes its provider's.
    const TestReply computer =
        send("POST", u"/api/orgs/w-studio/assets"_s, R"({"type":"local/account","fields":{"files":"true"}})");
    ASSERT_EQ(computer.status, 201);
    EXPECT_EQ(parse(computer.body).at("name"), "This Computer");
    EXPECT_FALSE(connected("w-home", "anthropic")) << "another world was connected too";

    const TestReply started =
        send("POST", u"/api/providers/relay/auth/device/start"_s, R"({"orgId":"w-studio"})");
    ASSERT_EQ(started.status, 200);
    // The device sign-in finishes on the third poll. The first answers "pending" and must not
    // connect the provider, the second is sent only to move things on, and the third answers
    // "complete". The id in the path comes from the start request.
    const QString poll = u"/api/providers/relay/auth/device/poll/"_s +
                         QString::fromUtf8(parse(started.body).at("deviceAuthId").as_string().c_str());
    EXPECT_EQ(parse(get(poll).body).at("status"), "pending");
    EXPECT_FALSE(connected("w-studio", "relay")) << "connected before the sign-in finished";
    get(poll);
    EXPECT_EQ(parse(get(poll).body).at("status"), "complete");
    EXPECT_TRUE(connected("w-studio", "relay"));
    EXPECT_FALSE(asksToConnect("relay"));
    // The account signed in with lists on the provider's page and among the world's accounts, once
    // however often the finished sign-in is polled.
    get(poll);
    // Four polls have been made by now, two of them after or at completion, and there must still
    // be one account, on the provider's page and in the world's list.
    const json::value relay = parse(get(u"/api/providers/relay/browse?orgId=w-studio&type=account"_s).body);
    ASSERT_EQ(relay.at("items").as_array().size(), 1u);
    EXPECT_EQ(relay.at("items").at(0).at("name"), "ada@tarvik.test");
    EXPECT_EQ(parse(get(u"/api/orgs/w-studio/assets?type=relay/account"_s).body).as_array().size(), 1u);

    // The sign-in page takes a handoff token in its query, which is asked for first. It answers
    // with a redirect, and the provider has to be connected by the time that answer arrives.
    const TestReply handoff = send("POST", u"/auth/handoff"_s, "{}");
    ASSERT_EQ(handoff.status, 200);
    const TestReply linked = get(u"/auth/google-calendar?orgId=w-studio&audience=mine&handoff="_s +
                                 QString::fromUtf8(parse(handoff.body).at("token").as_string().c_str()));
    ASSERT_EQ(linked.status, 302);
    EXPECT_TRUE(connected("w-studio", "google-calendar"));
    const json::value accounts = parse(get(u"/api/orgs/w-studio/assets?type=google-calendar/account"_s).body);
    // The seeded account and the new one make two, the new one last. It was linked with
    // "audience=mine", so it sits in the user's private layer, "private-ada".
    ASSERT_EQ(accounts.as_array().size(), 2u);
    EXPECT_EQ(accounts.at(1).at("name"), "ada@tarvik.test");
    EXPECT_EQ(accounts.at(1).at("layer_slug"), "private-ada");
    const json::value calendars =
        parse(get(u"/api/providers/google-calendar/browse?orgId=w-studio&type=account"_s).body);
    EXPECT_EQ(calendars.at("items").as_array().size(), 2u) << "the linked account is not listed";
}

// A new account is in a workspace of its own, as a real server makes one: no world, scene, job or
// arrival of the seed's reaches it, before or after its token is renewed; the world it creates is
// its own, and the seeded people do not see it.
TEST_F(DevServerTest, ANewAccountStartsWithAWorkspaceOfItsOwn) {
    const TestReply registered =
        postJson(u"/auth/register"_s, R"({"email":"lin@tarvik.test","password":"long enough","name":"Lin"})");
    ASSERT_EQ(registered.status, 201) << registered.body.toStdString();
    // Not const: the renewal below gives the account another token, and everything after it must
    // be asked with that one.
    QByteArray mine = QByteArray::fromStdString(std::string(parse(registered.body).at("token").as_string()));
    // Takes the token as an argument so the same path can be asked for both accounts. The
    // fixture's get would send the seeded user's token.
    const auto as = [&](const QByteArray& who, const QString& path) {
        return finishReply(
            nam.get(makeRequest(dev->server().url(path), {{"Authorization", "Bearer " + who}})));
    };
    const auto worldIds = [&](const QByteArray& who) {
        QStringList ids;
        const json::value rows = parse(as(who, u"/api/orgs/summary?includeArchived=true"_s).body);
        for (const json::value& row : rows.as_array())
            ids.append(QString::fromUtf8(row.at("id").as_string().c_str()));
        return ids;
    };
    const QStringList seeded = worldIds(token);
    ASSERT_EQ(seeded.size(), 2);

    EXPECT_TRUE(worldIds(mine).isEmpty());
    EXPECT_TRUE(parse(as(mine, u"/api/me/arrivals"_s).body).at("arrivals").as_array().empty());
    EXPECT_TRUE(parse(as(mine, u"/api/search?q=a"_s).body).as_array().empty());
    // The new account gets 404 and not 403, so the answer does not tell that the record exists.
    // The same paths must answer 200 for the seeded user, which shows that the 404 comes from the
    // account and not from a misspelt path.
    for (const char* path :
         {"/api/orgs/w-studio/full", "/api/scenes/s-launch/fetch", "/api/jobs?scene_id=s-launch",
          "/api/jobs/j-launch-1", "/api/scenes/s-launch/members", "/api/scenes/s-launch/assets",
          "/api/orgs/w-studio/assets?type=google-calendar/account"}) {
        EXPECT_EQ(as(mine, QString::fromLatin1(path)).status, 404) << path;
        EXPECT_EQ(as(token, QString::fromLatin1(path)).status, 200) << path << " for the seeded user";
    }

    // A renewed token is still the new account's.
    const TestReply renewed = finishReply(
        nam.post(makeRequest(dev->server().url(u"/auth/refresh"_s), {{"Authorization", "Bearer " + mine}}),
                 QByteArray()));
    ASSERT_EQ(renewed.status, 200);
    EXPECT_EQ(parse(renewed.body).at("user").at("email"), "lin@tarvik.test");
    mine = QByteArray::fromStdString(std::string(parse(renewed.body).at("token").as_string()));
    // Asked with the renewed token: it must still mean the new account, and must not open the
    // seeded worlds.
    EXPECT_EQ(parse(as(mine, u"/auth/me"_s).body).at("email"), "lin@tarvik.test");
    EXPECT_TRUE(worldIds(mine).isEmpty());

    const TestReply created = finishReply(
        nam.post(makeRequest(dev->server().url(u"/api/orgs"_s),
                             {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + mine}}),
                 QByteArray(R"({"name":"First world"})")));
    ASSERT_EQ(created.status, 201);
    const QString world = QString::fromUtf8(parse(created.body).at("id").as_string().c_str());
    // Checked from both sides: the new account sees exactly its own world, the seeded user's list
    // is as it was before, and opening the new world as the seeded user is a 404.
    EXPECT_EQ(worldIds(mine), QStringList{world});
    EXPECT_EQ(as(mine, u"/api/orgs/"_s + world + u"/full"_s).status, 200);
    EXPECT_EQ(worldIds(token), seeded) << "the seeded user sees the new account's world";
    EXPECT_EQ(as(token, u"/api/orgs/"_s + world + u"/full"_s).status, 404);

    // Its first scene takes cells and lists jobs as a seeded one does.
    const auto post = [&](const QString& path, const QByteArray& body) {
        return finishReply(
            nam.post(makeRequest(dev->server().url(path),
                                 {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + mine}}),
                     body));
    };
    // The body is put together around the new world's id: the first raw string ends inside the
    // open quote of "parentId", and the last one closes the quote and the object.
    const TestReply scene =
        post(u"/api/scenes"_s, QByteArray(R"({"name":"Seed swaps","parentId":")") + world.toUtf8() + R"("})");
    ASSERT_EQ(scene.status, 201);
    const QString sceneId = QString::fromUtf8(parse(scene.body).at("id").as_string().c_str());
    EXPECT_TRUE(parse(as(mine, u"/api/jobs?scene_id="_s + sceneId).body).at("jobs").as_array().empty());
    // These routes are asked for records made during the run, which the seed knows nothing about;
    // each must answer 200. The last one uses the world's id as a scene's, as a world is its own
    // root scene.
    for (const QString& path :
         QStringList{u"/api/providers?orgId="_s + world, u"/api/scenes/"_s + sceneId + u"/agents"_s,
                     u"/api/scenes/"_s + sceneId + u"/welcome"_s, u"/api/scenes/"_s + sceneId + u"/members"_s,
                     u"/api/scenes/"_s + world + u"/invite-links"_s}) {
        EXPECT_EQ(as(mine, path).status, 200) << path.toStdString();
    }
    ASSERT_EQ(post(u"/api/scenes/"_s + sceneId + u"/assets"_s, R"({"name":"Swap list","type":"tarvik/list"})")
                  .status,
              201);
    const json::value fetched = parse(as(mine, u"/api/scenes/"_s + sceneId + u"/fetch"_s).body);
    // The new scene starts with no cells, so the one just added is the only one in the snapshot.
    ASSERT_EQ(fetched.at("assets").at("changed").as_array().size(), 1u);
    EXPECT_EQ(fetched.at("assets").at("changed").at(0).at("name"), "Swap list");
    EXPECT_EQ(fetched.at("scene").at("name"), "Seed swaps");
    EXPECT_EQ(as(token, u"/api/scenes/"_s + sceneId + u"/fetch"_s).status, 404);

    // A job started there is the account's, and takes its flags.
    const TestReply job = post(u"/_dev/scenes/"_s + sceneId + u"/jobs"_s, R"({"message":"Plan the swap"})");
    ASSERT_LT(job.status, 300) << job.body.toStdString();
    const std::string jobId(parse(job.body).at("job").at("id").as_string());
    const TestReply done = finishReply(nam.sendCustomRequest(
        makeRequest(dev->server().url(u"/api/jobs/"_s + QString::fromStdString(jobId)),
                    {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + mine}}),
        "PATCH", QByteArray(R"({"is_done":true})")));
    ASSERT_EQ(done.status, 200);
    // Without a filter the list still holds the finished job, so its flag can be read there. Its
    // user must be the registered account, not the seeded user who owns the other jobs.
    const json::value jobs = parse(as(mine, u"/api/jobs?scene_id="_s + sceneId).body);
    ASSERT_EQ(jobs.at("jobs").as_array().size(), 1u);
    EXPECT_EQ(jobs.at("jobs").at(0).at("userId"), parse(registered.body).at("user").at("id"));
    EXPECT_EQ(jobs.at("jobs").at(0).at("isDone"), true);
}

// A seen arrival is not listed again: "seen" names the world, and every notice of it goes.
TEST_F(DevServerTest, ASeenArrivalStaysSeen) {
    const auto worldsArrived = [&] {
        QStringList worlds;
        const json::value listed = parse(get(u"/api/me/arrivals"_s).body);
        for (const json::value& a : listed.at("arrivals").as_array())
            worlds.append(QString::fromUtf8(a.at("worldId").as_string().c_str()));
        return worlds;
    };
    // The order is part of the check. Both seeded worlds have to be there first, or their absence
    // later would prove nothing.
    ASSERT_EQ(worldsArrived(), (QStringList{u"w-studio"_s, u"w-home"_s}));
    const TestReply seen = finishReply(
        nam.post(makeRequest(dev->server().url(u"/api/me/arrivals/w-studio/seen"_s),
                             {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
                 QByteArray("{}")));
    ASSERT_EQ(seen.status, 200);
    // Only the world named in the path goes; the other arrival stays. The list is read twice to
    // show that reading does not undo the change.
    EXPECT_EQ(worldsArrived(), QStringList{u"w-home"_s});
    EXPECT_EQ(worldsArrived(), QStringList{u"w-home"_s}) << "a reload brought it back";
}

// A scene moved to another world takes the scenes nested in it along, under the same parents.
TEST_F(DevServerTest, AMovedSceneTakesItsNestedScenes) {
    const TestReply moved = finishReply(
        nam.post(makeRequest(dev->server().url(u"/api/scenes/s-research/move"_s),
                             {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
                 QByteArray(R"({"target_parent_id":"w-home","grant_access":true})")));
    ASSERT_EQ(moved.status, 200) << moved.body.toStdString();
    // Maps each scene of a world to its parent. Archived scenes are asked for too, so a nested
    // scene left behind would be seen even if it were archived.
    const auto parents = [&](const QString& world) {
        QMap<QString, QString> parentOf;
        const json::value full = parse(get(u"/api/orgs/"_s + world + u"/full?includeArchived=true"_s).body);
        for (const json::value& scene : full.at("scenes").as_array())
            parentOf.insert(QString::fromUtf8(scene.at("id").as_string().c_str()),
                            QString::fromUtf8(scene.at("parentId").as_string().c_str()));
        return parentOf;
    };
    const auto home = parents(u"w-home"_s);
    // Only the moved scene gets a new parent, the target world. The nested one keeps s-research as
    // its parent and changes worlds with it, while s-launch, which was not under it, stays where
    // it was.
    EXPECT_EQ(home.value(u"s-research"_s), u"w-home"_s);
    EXPECT_EQ(home.value(u"s-research-papers"_s), u"s-research"_s);
    const auto studio = parents(u"w-studio"_s);
    EXPECT_FALSE(studio.contains(u"s-research"_s));
    EXPECT_FALSE(studio.contains(u"s-research-papers"_s)) << "the nested scene stayed behind";
    EXPECT_TRUE(studio.contains(u"s-launch"_s));
}

// A provider item keeps the fields it was created with, a form's default among them, so that it
// lists with the subtitle they give it.
TEST_F(DevServerTest, AProviderItemKeepsTheFieldsItWasCreatedWith) {
    // The create names the board as the item's parent and no world, and the item still has to
    // appear among the tickets of w-studio. The title sent is what the listing gives as the item's
    // name.
    const TestReply created = finishReply(
        nam.post(makeRequest(dev->server().url(u"/api/providers/tracker/crud"_s),
                             {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}),
                 QByteArray(R"({"operation":"create","type":"ticket","parentId":"board-launch",
                       "fields":{"title":"Ship the notes","state":"open"}})")));
    ASSERT_EQ(created.status, 200) << created.body.toStdString();
    const json::value listed = parse(get(u"/api/providers/tracker/browse?orgId=w-studio&type=ticket"_s).body);
    const json::array& items = listed.at("items").as_array();
    const auto it = std::find_if(items.begin(), items.end(),
                                 [](const json::value& item) { return item.at("name") == "Ship the notes"; });
    // Asserted before the iterator is used, since the end of the array cannot be read. The
    // reference to the items stays valid because the parsed answer is kept in a variable.
    ASSERT_NE(it, items.end());
    EXPECT_EQ(it->at("metadata").at("state"), "open");
}

} // namespace
