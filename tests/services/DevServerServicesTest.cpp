// The service clients against the seeded development server: what it serves for a person clicking
// through the application must read as the clients read a real server.
#include "api/APIService.h"
#include "api/AssetTypesEndpoint.h"
#include "api/DevServerFixture.h"
#include "api/content/AgentCalls.h"
#include "api/endpoints/History.h"
#include "services/github/GitHubService.h"
#include "services/icons/IconService.h"
#include "services/jobs/JobsService.h"
#include "services/upload/UploadService.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

namespace tarvik::services::test {
namespace {

using api::test::finish;

// Drives the service clients against a development server set up by the base fixture and compares
// what they decode with the contents of its seed. Each test builds a client on the shared
// `service`, hands its calls to `finish`, and reads the outcome from `value` or `error`, with the
// described error as the usual failure text. Job and upload calls take the token as an argument;
// the calls for GitHub users, icons and asset types do not. Expected ids, counts and texts are
// literals, so a change to the seed has to be matched here.
class DevServerServicesTest : public api::test::DevServerFixture {
  protected:
    // Dereferences the token without a check, so the environment must hold one before a test calls
    // this.
    QString token() const { return *env.token; }
};

TEST_F(DevServerServicesTest, SeededJobsAndSchedules) {
    JobsService jobs(*service);
    // A seeded job of a scene, messages included; one without a user is the signed-in user's.
    auto job = finish(jobs.fetchJob(QStringLiteral("j-launch-metrics"), token()));
    // An assertion, not an expectation: it ends the test on failure, because the next lines read
    // through `value`.
    ASSERT_TRUE(job->value) << api::describeError(job->error).toStdString();
    EXPECT_EQ(job->value->job.userId, QStringLiteral("u-ada"));
    EXPECT_EQ(job->value->messages.size(), 2u);
    // A job the chat page starts reads the same way: its page shows its title and both messages.
    QNetworkAccessManager nam;
    // This request goes out without `JobsService`, so address, content type and bearer token are
    // put together by hand.
    QNetworkRequest start(QUrl(env.serverURL + QStringLiteral("/_dev/scenes/s-launch/jobs")));
    start.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    start.setRawHeader("Authorization", "Bearer " + token().toUtf8());
    QNetworkReply* reply = nam.post(start, R"({"message":"Check the launch date"})");
    QEventLoop wait;
    // Connecting before `exec()` is enough: the reply reports `finished` from the event loop,
    // which first runs on the next line, so the signal cannot be missed.
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    wait.exec();
    ASSERT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    reply->deleteLater();
    // The id is written out here and not taken from the reply, so this lookup relies on the server
    // giving exactly this id to the job just started. Starting another job earlier in the test
    // could break it.
    auto started = finish(jobs.fetchJob(QStringLiteral("job-live-1"), token()));
    ASSERT_TRUE(started->value) << api::describeError(started->error).toStdString();
    EXPECT_EQ(started->value->job.title, QStringLiteral("Check the launch date"));
    // The size is asserted because `messages[0]` is indexed next. The posted text has to come back
    // twice, as the title and as the first message.
    ASSERT_EQ(started->value->messages.size(), 2u);
    EXPECT_EQ(started->value->messages[0].content, QStringLiteral("Check the launch date"));

    auto prompt = finish(jobs.fetchJobPrompt(QStringLiteral("j-launch-metrics"), token()));
    ASSERT_TRUE(prompt->value);
    EXPECT_EQ(*prompt->value, QStringLiteral("How many sign-ups this week?"));

    // A schedule: created, previewed, run now and deleted.
    SchedulePayload schedule;
    schedule.intervalSeconds = 3600;
    // The value returned is the schedule's id, which the run and the deletion below both take. The
    // deletion therefore comes last.
    auto created = finish(jobs.createSubscription(QStringLiteral("s-launch"),
                                                  QStringLiteral("Check the build"), schedule, token()));
    ASSERT_TRUE(created->value) << api::describeError(created->error).toStdString();
    // The preview gets the interval itself, not the id of the new schedule: 3600 seconds and a
    // count of 3 must give three run times.
    auto runs = finish(jobs.previewSchedule(std::nullopt, 3600, 3, token()));
    ASSERT_TRUE(runs->value) << api::describeError(runs->error).toStdString();
    EXPECT_EQ(runs->value->size(), 3u);
    const auto trigger = finish(jobs.triggerSchedule(*created->value, token()));
    // Running and deleting are judged by `error` alone; no value is read from either.
    EXPECT_FALSE(trigger->error) << api::describeError(trigger->error).toStdString();
    const auto removed = finish(jobs.deleteSchedule(*created->value, token()));
    EXPECT_FALSE(removed->error) << api::describeError(removed->error).toStdString();
}

// The seeded schedule cell of the research scene is a subscription the server knows: its tile's
// resume and pause go through, and its runs and the feature flags read.
TEST_F(DevServerServicesTest, TheSeededScheduleResumesAndPauses) {
    JobsService jobs(*service);
    const QString id = QStringLiteral("sub_research_digest");
    // Resumes first and pauses second, so the loop covers both changes and leaves the schedule
    // paused.
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        SchedulePayload payload;
        // Only `enabled` is set in the payload. The unchanged cron text checked below, 09:00 on
        // Mondays, shows in both passes that an update leaves out what it was not given instead of
        // clearing it.
        payload.enabled = enabled;
        auto changed = finish(jobs.updateSchedule(id, std::nullopt, payload, token()));
        ASSERT_TRUE(changed->value) << api::describeError(changed->error).toStdString();
        EXPECT_EQ(changed->value->enabled, enabled);
        EXPECT_EQ(changed->value->cron, QStringLiteral("0 9 * * 1"));
    }
    // A subscription without runs must read as a value holding an empty list, not as an error, so
    // both are checked in turn.
    auto runs = finish(api::fetchSubscriptionRuns(*service, id, QStringLiteral("s-research")));
    ASSERT_TRUE(runs->value) << api::describeError(runs->error).toStdString();
    EXPECT_TRUE(runs->value->empty());

    auto flags = finish(api::fetchFeatureFlags(*service));
    ASSERT_TRUE(flags->value) << api::describeError(flags->error).toStdString();
    // Asserted because `front()` on an empty list is undefined.
    ASSERT_EQ(flags->value->size(), 2u);
    EXPECT_EQ(flags->value->front().key, QStringLiteral("grid_v2"));
}

TEST_F(DevServerServicesTest, UploadsLandInTheBucket) {
    UploadService uploads(*service);
    auto first =
        finish(uploads.uploadData("picture bytes", QStringLiteral("photo.jpg"), QStringLiteral("image/jpeg"),
                                  QStringLiteral("s-launch"), std::nullopt, token()));
    ASSERT_TRUE(first->value) << api::describeError(first->error).toStdString();
    // Guards the `front()` below and sets the count that the second upload must leave as it is.
    ASSERT_EQ(dev->bucket().uploads().size(), 1);
    EXPECT_EQ(dev->bucket().uploads().front().body, QByteArray("picture bytes"));
    // The same file again: the server has it, nothing is sent.
    auto again =
        finish(uploads.uploadData("picture bytes", QStringLiteral("photo.jpg"), QStringLiteral("image/jpeg"),
                                  QStringLiteral("s-launch"), std::nullopt, token()));
    ASSERT_TRUE(again->value);
    EXPECT_EQ(*again->value, *first->value);
    // Equal links alone would not tell a repeated transfer from a recognised file; the bucket's
    // count staying at 1 does.
    EXPECT_EQ(dev->bucket().uploads().size(), 1);
}

TEST_F(DevServerServicesTest, AFileLinkKeepsTheFileName) {
    UploadService uploads(*service);
    const QString name = QStringLiteral("my notes \u00e9 #1 100%.txt");
    auto link = finish(uploads.uploadData("note bytes", name, QStringLiteral("text/plain"), std::nullopt,
                                          std::nullopt, token()));
    ASSERT_TRUE(link->value) << api::describeError(link->error).toStdString();
    const QUrl url(*link->value, QUrl::StrictMode);
    ASSERT_TRUE(url.isValid()) << link->value->toStdString();
    // Full decoding turns an escaped "100%25.txt" back into "100%.txt", so the comparison is with
    // the plain name. The segment before it is the SHA-256 of the content, not of the name.
    EXPECT_EQ(url.path(QUrl::FullyDecoded),
              QStringLiteral("/files/") + sha256Hex("note bytes") + u'/' + name);
    // Fetches the link exactly as returned, which shows that the server undoes the same escaping.
    auto fetched = finish(service->downloadData(*link->value));
    ASSERT_TRUE(fetched->value) << api::describeError(fetched->error).toStdString();
    EXPECT_EQ(*fetched->value, QByteArray("note bytes"));
}

TEST_F(DevServerServicesTest, GitHubIconsAndAssetTypesComeFromTheSeed) {
    GitHubService github(*service);
    // Upper-case "GRAC" has to find the login "grace", so the search must ignore case and accept a
    // part of the name. The check of `[0]` also depends on the order of the hits.
    auto hits = finish(github.searchUsers(QStringLiteral("GRAC"), 10));
    ASSERT_TRUE(hits->value) << api::describeError(hits->error).toStdString();
    ASSERT_EQ(hits->value->size(), 2u);
    EXPECT_EQ((*hits->value)[0].login, QStringLiteral("grace"));
    auto grace = finish(github.fetchUser(QStringLiteral("grace")));
    ASSERT_TRUE(grace->value) << api::describeError(grace->error).toStdString();
    EXPECT_EQ(grace->value->name, QStringLiteral("Grace Hopper"));
    EXPECT_EQ(grace->value->publicRepos, 12);

    auto icons = finish(fetchIcons(*service));
    ASSERT_TRUE(icons->value) << api::describeError(icons->error).toStdString();
    // `sceneIcons` can be missing even when the call succeeded, so it needs a check of its own
    // before it is dereferenced.
    ASSERT_TRUE(icons->value->sceneIcons);
    EXPECT_EQ(icons->value->sceneIcons->size(), 2u);
    EXPECT_EQ(icons->value->tintColors.size(), 4u);

    auto providers = finish(api::fetchAssetTypes(*service));
    ASSERT_TRUE(providers->value) << api::describeError(providers->error).toStdString();
    // Asserted before the first provider is indexed; its two asset types are counted separately
    // from the two providers.
    ASSERT_EQ(providers->value->size(), 2u);
    EXPECT_EQ((*providers->value)[0].assetTypes.size(), 2u);
}

} // namespace
} // namespace tarvik::services::test
