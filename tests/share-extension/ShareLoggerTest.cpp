// The share flow's log: lines, entries and the one upload of the queue, against the fake server.

#include "ShareServerFixture.h"

#include "share-extension/ShareError.h"
#include "share-extension/ShareLogger.h"

#include "services/auth/AuthKeys.h"

namespace tarvik::share::test {
namespace {

using services::LogLevel;
using tarvik::testing::Response;

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// Sets a logger over the fake server, with a fixed clock and its output lines collected in
// `lines`. Tests start signed out; one that expects an upload has to call `signIn()` before
// flushing.
class ShareLoggerTest : public ShareServerFixture {
  protected:
    void SetUp() override {
        ShareServerFixture::SetUp();
        // This many seconds after the Unix epoch is 2027-01-15T08:00:00Z, the timestamp expected
        // in the uploaded entries.
        accounts.clock.setNow(model::TKDate::fromUnix(1'800'000'000));
        // Made after the base set-up because it takes the plain pointer behind `api`, which must
        // exist by then.
        logger = std::make_unique<ShareLogger>(ShareLogger::Options{
            accounts.store.get(), api.get(), &accounts.clock,
            [this](const QString& line) { lines.append(line); }, q("1.2.0"), std::nullopt});
    }
    // The token key is derived from the server's address, so a token saved for one address does
    // not serve another.
    void signIn() {
        accounts.tokens->saveToken(token(), services::authkeys::tokenKey(server.baseUrl().toString()));
    }
    QList<tarvik::testing::Request> logUploads() const {
        return server.requestsTo("POST", QStringLiteral("/api/logs"));
    }
    // Expects exactly one upload whose body has `logs` as its single key. ASSERT cannot be used in
    // a function that returns a value, hence the early return, which keeps `front()` from being
    // called on an empty list.
    boost::json::array uploadedEntries() {
        const auto uploads = logUploads();
        EXPECT_EQ(uploads.size(), 1);
        if (uploads.isEmpty())
            return {};
        const auto body = bodyOf(uploads.front());
        EXPECT_EQ(body.size(), 1u);
        return body.contains("logs") ? body.at("logs").as_array() : boost::json::array();
    }

    QStringList lines;
    std::unique_ptr<ShareLogger> logger;
};

// `log()` writes its line at once and queues an entry; `flush()` then posts the three queued
// entries in one request, oldest first.
TEST_F(ShareLoggerTest, EntriesGoUpInOneBatchAndTheQueueEmpties) {
    signIn();
    server.respond("POST", q("/api/logs"), Response::json(201, boost::json::object{}));
    logger->log(LogLevel::info, q("[ShareExtension] Starting share"), {}, q("scene-1"));
    // The error's description shows up twice: after ` - ` in the written line and as `error` in
    // the uploaded entry.
    logger->log(LogLevel::error, q("Failed to share content"),
                std::make_exception_ptr(ShareError::uploadFailed(q("R2: 500"))), q("scene-1"));
    logger->log(LogLevel::info, q("no scene"));
    finish(logger->flush());

    EXPECT_EQ(lines, (QStringList{q("[TarvikShare] [INFO] [ShareExtension] Starting share"),
                                  q("[TarvikShare] [ERROR] Failed to share content - Upload: R2: 500"),
                                  q("[TarvikShare] [INFO] no scene")}));
    const auto entries = uploadedEntries();
    ASSERT_EQ(entries.size(), 3u);
    const auto uploads = logUploads();
    EXPECT_EQ(uploads.front().header("Authorization"), "Bearer " + auth.validToken());

    const auto& first = entries[0].as_object();
    EXPECT_EQ(first.at("level"), "info");
    // Both keys are missing altogether from an entry logged without an exception, not sent as
    // null.
    EXPECT_FALSE(first.contains("error"));
    EXPECT_FALSE(first.contains("stack"));
    EXPECT_EQ(first.at("timestamp"), "2027-01-15T08:00:00Z");
    const auto& context = first.at("context").as_object();
    EXPECT_EQ(context.at("sceneId"), "scene-1");
    EXPECT_EQ(context.at("view"), "ShareExtension");
    EXPECT_EQ(context.at("device"), "macOS");
    EXPECT_EQ(context.at("appVersion"), "1.2.0");
    EXPECT_TRUE(context.contains("osVersion"));
    // These keys must be absent; a null value would fail the check too.
    for (const char* never : {"userId", "orgId", "conversationId", "buildNumber"})
        EXPECT_FALSE(context.contains(never)) << never;

    const auto& second = entries[1].as_object();
    EXPECT_EQ(second.at("level"), "error");
    EXPECT_EQ(second.at("error"), "Upload: R2: 500");
    EXPECT_EQ(second.at("stack"), "[:]");
    EXPECT_FALSE(entries[2].as_object().at("context").as_object().contains("sceneId"));

    // The queue went with the batch: a second flush sends nothing.
    EXPECT_EQ(logger->pendingCount(), 0u);
    finish(logger->flush());
    EXPECT_EQ(logUploads().size(), 1);
    EXPECT_EQ(lines.size(), 3);
}

// Nobody is signed in here, yet no line about a missing token appears: an empty queue ends the
// flush before that is reported.
TEST_F(ShareLoggerTest, AnEmptyQueueSendsAndWritesNothing) {
    finish(logger->flush());
    EXPECT_TRUE(logUploads().isEmpty());
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(ShareLoggerTest, WithoutATokenTheBatchIsDropped) {
    logger->log(LogLevel::info, q("one"));
    logger->log(LogLevel::info, q("two"));
    // Drops the lines written by `log()`, so that what remains comes from the flush.
    lines.clear();
    finish(logger->flush());
    EXPECT_EQ(lines, QStringList{q("[TarvikShare] No token for log flush, discarding 2 logs")});
    EXPECT_TRUE(logUploads().isEmpty());
    EXPECT_EQ(logger->pendingCount(), 0u);
}

// 201 is the one status taken as delivered, so even a 200 is reported. The batch is gone either
// way: the second flush finds nothing to send and the upload count stays at one.
TEST_F(ShareLoggerTest, AnswersOtherThanCreatedAreReportedAndNotResent) {
    signIn();
    server.respond("POST", q("/api/logs"), Response::json(200, boost::json::object{}));
    logger->log(LogLevel::info, q("one"));
    lines.clear();
    finish(logger->flush());
    EXPECT_EQ(lines, QStringList{q("[TarvikShare] Log flush returned 200")});
    finish(logger->flush());
    EXPECT_EQ(logUploads().size(), 1);
}

TEST_F(ShareLoggerTest, ATransportFailureIsReported) {
    signIn();
    // Stopped only after `signIn()`, which asks the server for its address. With a token in place
    // the flush gets as far as the connection and fails there.
    server.stop();
    logger->log(LogLevel::info, q("one"));
    lines.clear();
    finish(logger->flush());
    // Must hold before `front()` is used below.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().startsWith(q("[TarvikShare] Log flush failed: ")))
        << lines.front().toStdString();
    EXPECT_FALSE(lines.front().contains(token())) << "no token in a log line";
}

TEST_F(ShareLoggerTest, AServerAddressThatIsNoURLDropsTheBatchSilently) {
    accounts.shared->setText(services::ServerConfig::activeServerKey, q("not a server"));
    // The token is saved under the bad address so that the flush gets past the token check.
    // Without it the line about discarded logs would be written and `lines` would not be empty.
    accounts.tokens->saveToken(token(), services::authkeys::tokenKey(q("not a server")));
    logger->log(LogLevel::info, q("one"));
    lines.clear();
    finish(logger->flush());
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(logUploads().isEmpty());
}

// No flush is needed: the token must already be masked when the line is handed to the writer.
TEST_F(ShareLoggerTest, SecretsInMessagesAreMasked) {
    logger->log(LogLevel::info, q("Authorization: Bearer abc.def.ghi"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_FALSE(lines.front().contains(q("abc.def.ghi"))) << lines.front().toStdString();
}

} // namespace
} // namespace tarvik::share::test
