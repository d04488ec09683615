/*
 * Checks how jobs and file references are read, compared and written. The job tests build their
 * input with one helper that supplies the required fields and lets a test add or override a few,
 * then decode it and look at fields, error kinds or a round trip. Separate tests cover the
 * predicates drawn from a job's two status fields and the fallback used when a date text cannot be
 * read.
 */
#include "model/workspace/Job.h"
#include "model/workspace/FileRef.h"
#include "model/workspace/ISODateFormatter.h"

#include "TestJSON.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::testing;

namespace {

// Builds a job with its required fields filled in. The extra text is pasted in after a comma, so
// it must be bare "key": value pairs with no comma at either end; an empty text adds nothing. The
// status is pasted unescaped between quotes.
std::string jobJSON(std::string_view extra, std::string_view status = "active") {
    std::string s = R"({"id": "j1", "sceneId": "s1", "title": "Weekly report", "status": ")";
    s += status;
    s += R"(", "messageCount": 3, "autoApprove": false, "isArchived": false,
              "createdAt": "2025-01-31T09:15:00.250Z", "updatedAt": "2025-01-31T10:00:00Z")";
    if (!extra.empty()) {
        s += ", ";
        s += extra;
    }
    s += "}";
    return s;
}

TEST(Job, ReadsTheServerForm) {
    // The input mixes spellings, run_status beside sceneId, and both must reach their fields.
    const auto j = decodeShared<Job>(jobJSON(R"("run_status": "waiting", "asset_ids": ["c1", "c2"])"));
    EXPECT_EQ(j.id, QStringLiteral("j1"));
    EXPECT_EQ(j.status, JobStatus::active);
    EXPECT_EQ(j.runStatus, QStringLiteral("waiting"));
    EXPECT_EQ(j.assetIds, (std::vector<QString>{QStringLiteral("c1"), QStringLiteral("c2")}));
    // The expected time is parsed with its fraction, so losing the quarter second on the way in
    // would fail here.
    EXPECT_EQ(j.createdAt, *parseISO8601(u"2025-01-31T09:15:00.250Z", true));
    EXPECT_FALSE(j.parentJobId);
    EXPECT_FALSE(j.schedule);
}

TEST(Job, RequiredFieldsAndWrongTypesFailTheRead) {
    // A status outside the known set, or in other letter case, is corrupt data. Each object
    // written out in full leaves out one required key, in turn messageCount, autoApprove,
    // isArchived, createdAt and updatedAt. In the last row messageCount stands twice, as 3 and
    // then null, and the later one has to win for valueNotFound to come out.
    const std::pair<std::string, DecodingError::Kind> cases[] = {
        {jobJSON("", "paused"), DecodingError::Kind::dataCorrupted},
        {jobJSON("", "Done"), DecodingError::Kind::dataCorrupted},
        {R"({"id": "j1", "sceneId": "s1", "title": "t", "status": "done", "autoApprove": false, "isArchived": false,
             "createdAt": 0, "updatedAt": 0})",
         DecodingError::Kind::keyNotFound},
        {R"({"id": "j1", "sceneId": "s1", "title": "t", "status": "done", "messageCount": 1, "isArchived": false,
             "createdAt": 0, "updatedAt": 0})",
         DecodingError::Kind::keyNotFound},
        {R"({"id": "j1", "sceneId": "s1", "title": "t", "status": "done", "messageCount": 1, "autoApprove": true,
             "createdAt": 0, "updatedAt": 0})",
         DecodingError::Kind::keyNotFound},
        {R"({"id": "j1", "sceneId": "s1", "title": "t", "status": "done", "messageCount": 1, "autoApprove": true,
             "isArchived": false, "updatedAt": 0})",
         DecodingError::Kind::keyNotFound},
        {R"({"id": "j1", "sceneId": "s1", "title": "t", "status": "done", "messageCount": 1, "autoApprove": true,
             "isArchived": false, "createdAt": 0})",
         DecodingError::Kind::keyNotFound},
        {jobJSON(R"("parentJobId": 7)"), DecodingError::Kind::typeMismatch},
        {jobJSON(R"("assetIds": "c1")"), DecodingError::Kind::typeMismatch},
        {jobJSON(R"("nextRunAt": "tomorrow")"), DecodingError::Kind::dataCorrupted},
        {jobJSON(R"("messageCount": null)"), DecodingError::Kind::valueNotFound},
    };
    for (const auto& [json, kind] : cases) {
        SCOPED_TRACE(json);
        try {
            decodeShared<Job>(json);
            // Reached only when the read did not throw. The failure is recorded without ending the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), kind) << e.what();
        }
    }
}

// An unreadable schedule never fails the job. It becomes a default configuration, not an absent
// one, so the job still counts as having a schedule; only null leaves it unset.
TEST(Job, ScheduleIsReadLeniently) {
    for (const char* value :
         {R"("schedule": "daily")", R"("schedule": 5)", R"("schedule": {"enabled": "no"})"}) {
        const auto j = decodeShared<Job>(jobJSON(value));
        ASSERT_TRUE(j.schedule) << value;
        EXPECT_EQ(*j.schedule, ScheduleConfig{}) << value;
    }
    EXPECT_FALSE(decodeShared<Job>(jobJSON(R"("schedule": null)")).schedule);
}

TEST(Job, RoundTripsEveryField) {
    // Uses camel case keys, an empty list, a numeric date (promotedAt) and a text date
    // (nextRunAt), so the round trip also covers the forms that are rewritten on output.
    auto j = decodeShared<Job>(jobJSON(R"(
        "runStatus": "running", "parentJobId": "j0", "agentId": "ag", "schedule": {"cron": "0 9 * * *"},
        "prompt": "p", "assetIds": [], "affectedAssetIds": ["c9"], "lastMessage": "hi", "userId": "u1",
        "userName": "Ada", "userAvatarUrl": "https://a.example/u.png", "agentIcon": "bolt", "agentColor": "#ff0000",
        "agentName": "Agent", "origin": "composer", "nextRunAt": "2025-02-01T09:00:00Z", "layerId": "l1",
        "promotedAt": 12.5, "promotedBy": "u2")",
                                       "done"));
    const Job back = roundTrip(j);
    EXPECT_EQ(back, j);
    EXPECT_EQ(hashOf(back), hashOf(j));
    EXPECT_EQ(encodeShared(j).at("status"), "done");
    // Keys are written in snake case even though this one was read as affectedAssetIds.
    EXPECT_TRUE(encodeShared(j).contains("affected_asset_ids"));

    Job other = j;
    // An absent list must differ from a list holding "c9", and below a single second in updatedAt
    // must be enough to make two jobs unequal.
    other.affectedAssetIds.reset();
    EXPECT_NE(other, j);
    other = j;
    other.updatedAt = other.updatedAt.addingSeconds(1);
    EXPECT_NE(other, j);
}

// A failed run is finished but not done, even when the job's status is done. A streaming run on a
// done job is done, finished and running at once, so the predicates do not exclude each other. Run
// states are matched by exact case: "Running" on an active job gives false for all three, and
// "Waiting" is done only through the job's status. With no run status, the job's status alone
// decides.
TEST(Job, RunStatePredicates) {
    struct Case {
        std::optional<QString> runStatus;
        JobStatus status;
        bool done, finished, running;
    };
    const Case cases[] = {
        {QStringLiteral("waiting"), JobStatus::active, true, true, false},
        {QStringLiteral("completed"), JobStatus::active, true, true, false},
        {QStringLiteral("failed"), JobStatus::done, false, true, false},
        {QStringLiteral("failed"), JobStatus::active, false, true, false},
        {QStringLiteral("running"), JobStatus::active, false, false, true},
        {QStringLiteral("streaming"), JobStatus::done, true, true, true},
        {{}, JobStatus::done, true, true, false},
        {{}, JobStatus::active, false, false, false},
        {QStringLiteral("Running"), JobStatus::active, false, false, false},
        {QStringLiteral("Waiting"), JobStatus::done, true, true, false},
        {QStringLiteral("queued"), JobStatus::active, false, false, false},
    };
    for (const auto& c : cases) {
        Job j;
        j.runStatus = c.runStatus;
        j.status = c.status;
        SCOPED_TRACE(c.runStatus.value_or(QStringLiteral("(none)")).toStdString());
        EXPECT_EQ(j.isDone(), c.done);
        EXPECT_EQ(j.isFinished(), c.finished);
        EXPECT_EQ(j.isRunning(), c.running);
    }
}

TEST(Job, ParseDate) {
    // An arbitrary time far from the parsed ones, so a result taken from the fallback cannot be
    // mistaken for a real reading.
    const TKDate now = TKDate::fromReference(1000);
    const TKDate withFraction = *parseISO8601(u"2025-01-31T09:15:00.250Z", true);
    EXPECT_EQ(Job::parseDate(QStringLiteral("2025-01-31T09:15:00.250Z"), now), withFraction);
    // Whole-second server times are real times, not "now".
    EXPECT_EQ(Job::parseDate(QStringLiteral("2025-01-31T09:15:00Z"), now), withFraction.addingSeconds(-0.25));
    // 11:15 at two hours ahead of UTC is 09:15 UTC, the same moment as above once the quarter
    // second is taken off.
    EXPECT_EQ(Job::parseDate(QStringLiteral("2025-01-31T11:15:00+02:00"), now),
              withFraction.addingSeconds(-0.25));
    EXPECT_EQ(Job::parseDate(QStringLiteral("last week"), now), now);
    // A date without a time is not accepted and gives the fallback, just like free text or no
    // text.
    EXPECT_EQ(Job::parseDate(QStringLiteral("2025-01-31"), now), now);
    EXPECT_EQ(Job::parseDate(std::nullopt, now), now);
    // The shared formatter itself is the fractional form only.
    EXPECT_FALSE(sharedISOFormatter().date(u"2025-01-31T09:15:00Z"));
    EXPECT_EQ(sharedISOFormatter().string(withFraction), QStringLiteral("2025-01-31T09:15:00.250Z"));
}

// Unset optional fields stay out of the dictionary. A size of 0 is set and must be kept, so
// presence is what counts and not the number.
TEST(FileRef, DictionaryAndEquality) {
    const FileRef bare{QStringLiteral("a.pdf"), QStringLiteral("https://f.example/a"), {}, {}, {}};
    EXPECT_EQ(keysOf(bare.asDictionary()), (std::vector<std::string>{"name", "url"}));

    FileRef sized = bare;
    sized.size = 0;
    sized.mimeType = QStringLiteral("application/pdf");
    const auto d = sized.asDictionary();
    EXPECT_EQ(d.at("size"), 0);
    EXPECT_EQ(d.at("mimeType"), "application/pdf");

    FileRef digest = bare;
    digest.sha256 = QStringLiteral("ab12");
    // Two references with the same name and url differ once one carries a digest.
    EXPECT_NE(digest, bare);
    EXPECT_EQ(roundTrip(digest), digest);
    EXPECT_THROW(decodeShared<FileRef>(R"({"name": "a"})"), DecodingError);
    EXPECT_THROW(decodeShared<FileRef>(R"({"name": "a", "url": "u", "size": 1.5})"), DecodingError);
}

} // namespace
