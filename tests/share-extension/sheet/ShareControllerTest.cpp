// One share from send to end: the sign-in check, the log lines, the recorded scene, the sheet closing
// before anything is sent, and a failure after that reported by a notification or the sheet itself.

#include "share-extension/ShareSheetWorld.h"

#include "sheet/ShareController.h"

#include "model/async/Launch.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

namespace tarvik::share::test {
namespace {

using tarvik::testing::Response;
using tarvik::testing::waitUntil;

QString q(const char* text) {
    return QString::fromUtf8(text);
}

class ShareControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(world.start());
        world.store->saveCache(
            {{q("w1"), q("Studio"), std::nullopt}},
            {{q("s1"), q("Launch"), q("flag"), std::nullopt, q("w1"), q("Studio"), std::nullopt}});
    }
    ShareController& controller(std::vector<ShareAttachment> attachments, bool notificationShown = true) {
        ShareController::Hooks hooks;
        hooks.closeSheet = [this] {
            ++closed;
            requestsWhenClosed = world.server.requestCount();
        };
        hooks.reopenSheet = [this] { ++reopened; };
        hooks.finished = [this] { ++finished; };
        hooks.notify = [this, notificationShown](QString title, QString body) -> QCoro::Task<bool> {
            notifications.append(title + q(": ") + body);
            co_return notificationShown;
        };
        host = std::make_unique<ShareController>(
            ShareController::Dependencies{world.store.get(), world.loader.get(), world.uploader.get(),
                                          world.logger.get()},
            std::move(attachments), std::move(hooks));
        return *host;
    }
    static void settle() {
        ASSERT_TRUE(waitUntil([] { return model::runningLaunches() == 0; }));
    }
    // The entries of the one log batch sent to the server, as "level message".
    QStringList uploadedLog() const {
        QStringList entries;
        const auto uploads = world.server.requestsTo("POST", q("/api/logs"));
        EXPECT_EQ(uploads.size(), 1);
        for (const auto& upload : uploads) {
            const auto body = boost::json::parse(upload.body.toStdString());
            for (const auto& e : body.at("logs").as_array())
                entries.append(QString::fromStdString(std::string(e.at("level").as_string())) + u' ' +
                               QString::fromStdString(std::string(e.at("message").as_string())));
        }
        return entries;
    }

    ShareSheetWorld world;
    std::unique_ptr<ShareController> host;
    int closed = 0;
    int reopened = 0;
    int finished = 0;
    int requestsWhenClosed = -1;
    QStringList notifications;
};

TEST_F(ShareControllerTest, WithoutASignInTheAlertShowsAndNothingIsSent) {
    auto& c = controller({ShareAttachment::ofText(q("hi"))});
    c.sheet()->loadInitialData();
    c.sheet()->send();
    EXPECT_EQ(c.sheet()->alertText(), q("Please sign in to Tarvik first"));
    EXPECT_EQ(world.lines, QStringList{q("[TarvikShare] [ERROR] No auth token found")});
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(finished, 0);
    c.sheet()->dismissAlert();
    EXPECT_EQ(finished, 1) << "the alert's close ends the share";
    settle();
    EXPECT_TRUE(world.server.requests().isEmpty()) << "no upload, no job, no log batch";
    EXPECT_FALSE(world.store->lastShareSceneId());
}

TEST_F(ShareControllerTest, AFollowUpIsLoggedSentAndFlushedAfterTheSheetClosed) {
    world.signIn();
    world.serveJobs({{q("s1"), {ShareSheetWorld::job("job_4", "Draft", "running")}}});
    auto& c = controller({ShareAttachment::ofFile("notes", q("notes.txt")),
                          ShareAttachment::ofURL(QUrl(q("https://a.example/x")))});
    c.sheet()->loadInitialData();
    settle();
    world.server.clearRequests();
    c.sheet()->selectJob(q("job_4"));
    c.sheet()->setMessage(q("See"));
    c.sheet()->send();

    EXPECT_EQ(closed, 1);
    EXPECT_EQ(requestsWhenClosed, 0) << "the sheet closes before anything is sent";
    EXPECT_EQ(world.store->lastShareSceneId(), q("s1"));
    EXPECT_TRUE(c.isSending());
    settle();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(c.isSending());
    EXPECT_FALSE(c.failed());
    EXPECT_TRUE(notifications.isEmpty());

    const QString server = world.server.baseUrl().toString();
    EXPECT_EQ(uploadedLog(), (QStringList{q("info [ShareExtension] Starting share: scene=s1, baseURL=") +
                                              server + q(", attachments=2, jobId=job_4"),
                                          q("info [ShareExtension] Appending to job job_4"),
                                          q("info [ShareExtension] Share completed successfully")}));
    const auto jobs = world.server.requestsTo("POST", q("/v1/responses"));
    ASSERT_EQ(jobs.size(), 1);
    const auto body = boost::json::parse(jobs[0].body.toStdString()).as_object();
    EXPECT_EQ(body.at("job_id"), "job_4");
    EXPECT_EQ(body.at("input"), "See\n\nhttps://a.example/x");
    EXPECT_EQ(body.at("files").as_array().size(), 1u);
}

TEST_F(ShareControllerTest, ANewJobGoesWithTheChosenAgent) {
    world.signIn();
    world.serveAgents(q("s1"), {ShareSheetWorld::agent("a1", "Writer", "pencil", "7C5CFF")}, std::nullopt);
    auto& c = controller({});
    c.sheet()->loadInitialData();
    settle();
    c.sheet()->setMessage(q("Plan it"));
    c.sheet()->send();
    settle();
    const auto log = uploadedLog();
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].endsWith(q(", attachments=0, jobId=new"))) << log[0].toStdString();
    EXPECT_EQ(log[1], q("info [ShareExtension] Creating new job in scene s1"));
    const auto jobs = world.server.requestsTo("POST", q("/v1/responses"));
    ASSERT_EQ(jobs.size(), 1);
    const auto body = boost::json::parse(jobs[0].body.toStdString()).as_object();
    EXPECT_EQ(body.at("scene_id"), "s1");
    EXPECT_EQ(body.at("model"), "a1");
    EXPECT_FALSE(body.contains("files"));
}

TEST_F(ShareControllerTest, AFailureAfterTheSheetClosedIsNeverLost) {
    for (bool notificationShown : {true, false}) {
        SCOPED_TRACE(notificationShown ? "notified" : "no notification service");
        world.signIn();
        world.server.clearRequests();
        world.server.respond("POST", q("/v1/responses"), Response::error(500, q("boom")));
        closed = reopened = finished = 0;
        notifications.clear();
        auto& c =
            controller({ShareAttachment::ofFile("a", q("a.txt")), ShareAttachment::ofFile("b", q("b.txt"))},
                       notificationShown);
        c.sheet()->loadInitialData();
        settle();
        world.server.clearRequests();
        c.sheet()->send();
        settle();

        EXPECT_EQ(world.server.requestsTo("POST", q("/api/uploads/presign")).size(), 2);
        const auto log = uploadedLog();
        ASSERT_EQ(log.size(), 3);
        EXPECT_EQ(log[2], q("error Failed to share content"));
        ASSERT_EQ(notifications.size(), 1);
        EXPECT_TRUE(notifications[0].startsWith(
            q("Sharing failed: Your share did not reach Tarvik: Request: Create job: 500")))
            << notifications[0].toStdString();
        if (notificationShown) {
            EXPECT_EQ(finished, 1);
            EXPECT_EQ(reopened, 0);
            EXPECT_TRUE(c.sheet()->failureText().isEmpty());
        } else {
            EXPECT_EQ(finished, 0) << "the program waits for the user";
            EXPECT_EQ(reopened, 1);
            EXPECT_TRUE(c.sheet()->failureText().contains(q("Create job: 500")));
            c.sheet()->cancel();
            EXPECT_EQ(finished, 1) << "closing the failure ends it";
        }
        EXPECT_TRUE(c.failed()) << "the program ends with a failure status";
    }
}

TEST_F(ShareControllerTest, CancelEndsWithoutSending) {
    world.signIn();
    auto& c = controller({ShareAttachment::ofText(q("hi"))});
    c.sheet()->loadInitialData();
    settle();
    world.server.clearRequests();
    c.sheet()->cancel();
    EXPECT_EQ(finished, 1);
    settle();
    EXPECT_TRUE(world.server.requests().isEmpty());
}

} // namespace
} // namespace tarvik::share::test
