// Transcription uploads with their retries on the manual clock, progress reports, and transcription
// from an address.
#include "ContentTestSupport.h"

#include "api/content/TranscriptionCalls.h"
#include "api/content/UploadProgressDelegate.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tarvik::api::test {
namespace {

// Drives transcription uploads through a scripted server and a manual clock, so retry waits pass
// when a test advances the clock and not in real time. A test writes a recording into a temporary
// directory, scripts the answers, and starts the call. Calls that have to wait are begun with
// start() and moved along by advancing the clock once a sleeper is registered; the others run
// through finish(). Request counts and log lines then show how many attempts were made.
// Transcription from an address is covered at the end and makes a single try.
class TranscriptionCallsTest : public ContentCallsTest {
  protected:
    // The base class sets up first, since the tests use its server, clock and service. The
    // directory check then stops a test early if no recordings could be written.
    void SetUp() override {
        ContentCallsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    // Writes the bytes and returns the path. The file is closed when the local QFile goes out of
    // scope, so the data is flushed before a caller reads it. Calls with the same name overwrite
    // the earlier recording. The open check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    QString recording(const QByteArray& bytes, const QString& name = QStringLiteral("memo.m4a")) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The prefix leaves the bracket open, so it matches lines tagged [Transcribe] as well as
    // [Transcribe/URL].
    std::vector<QString> transcribeLines() const {
        std::vector<QString> out;
        for (const QString& m : logs->messages())
            if (m.startsWith(QStringLiteral("[Transcribe")))
                out.push_back(m);
        return out;
    }
    // Answers the upload with each response in turn, the last from then on.
    void script(std::vector<Response> answers) {
        // The counter is shared through a pointer so that copies of the handler go on counting
        // together.
        auto calls = std::make_shared<std::atomic<int>>(0);
        server.route("POST", QStringLiteral("/api/transcribe"), [calls, answers](const Request&) {
            // The index is capped at the last answer: with two answers, requests one, two and
            // three get indexes 0, 1 and 1. The list must not be empty, or the index would become
            // -1.
            const int i = std::min<int>(calls->fetch_add(1), static_cast<int>(answers.size()) - 1);
            return answers[static_cast<std::size_t>(i)];
        });
    }
    int uploads() const { return server.requestsTo("POST", QStringLiteral("/api/transcribe")).size(); }
    // Lets the waiting upload sleep, then moves the clock on by `by`.
    void advanceWhenWaiting(std::chrono::milliseconds by) {
        // The wait has to come first. If the clock moved before the upload had begun to sleep,
        // that time would not count towards the sleep and the test would hang on it.
        ASSERT_TRUE(testing::waitUntil([this] { return clock.sleeperCount() > 0; }));
        clock.advance(by);
    }

    // Removes the directory and its recordings when the fixture is destroyed.
    QTemporaryDir dir;
};

Response transcript(const char* text) {
    return Response::json(200, {{"transcript", text}});
}

TEST_F(TranscriptionCallsTest, MultipartBodyAndHeadersAreExact) {
    script({transcript("hello there")});
    // The length is given because the data starts with a zero byte, which would otherwise end the
    // text at once. The bytes also include a line break followed by two dashes, which resembles a
    // boundary, and 0xff, which is not valid UTF-8, so any text conversion would show up in the
    // comparison.
    const QByteArray audio("\x00\x01\r\n--not-a-boundary\xff", 21);
    auto outcome = finish(transcribeAudio(*service, recording(audio), QStringLiteral("w1")));
    ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
    EXPECT_EQ(*outcome->value, QStringLiteral("hello there"));

    const Request r = lastRequest();
    const QByteArray contentType = r.header("Content-Type").value_or(QByteArray());
    // The boundary is read from the header because its value is not known beforehand. It must be
    // 36 characters of upper-case hex digits and dashes.
    const auto match = QRegularExpression(QStringLiteral("^multipart/form-data; boundary=([0-9A-F-]{36})$"))
                           .match(QString::fromLatin1(contentType));
    ASSERT_TRUE(match.hasMatch()) << contentType.toStdString();
    const QByteArray b = match.captured(1).toLatin1();
    // Line ends are CRLF throughout, the audio part comes before the organisation, and the last
    // boundary closes with two extra dashes.
    const QByteArray expected =
        "--" + b + "\r\nContent-Disposition: form-data; name=\"audio\"; filename=\"memo.m4a\"\r\n" +
        "Content-Type: audio/mp4\r\n\r\n" + audio + "\r\n--" + b +
        "\r\nContent-Disposition: form-data; name=\"orgId\"\r\n\r\nw1\r\n--" + b + "--\r\n";
    EXPECT_EQ(r.body, expected);
    EXPECT_EQ(r.bearerToken(), auth.validToken());
    EXPECT_FALSE(r.hasHeader("X-Tarvik-Client"));
    EXPECT_FALSE(r.hasHeader("X-Tarvik-Timezone"));
    // The 21 bytes round to 0.00MB, the duration is 0.0s because the manual clock did not move,
    // and "hello there" has 11 characters.
    EXPECT_EQ(transcribeLines(),
              (std::vector<QString>{QStringLiteral("[Transcribe] Starting upload: 0.00MB"),
                                    QStringLiteral("[Transcribe] Success in 0.0s, 11 chars")}));

    // Without an organisation: the opening and the closing boundary lines only. An empty one is sent.
    finish(transcribeAudio(*service, recording(audio), std::nullopt));
    // The prefix "multipart/form-data; boundary=" is 30 characters long, so mid(30) leaves the
    // boundary itself.
    EXPECT_EQ(lastRequest().body.count(QByteArray("--" + lastRequest().header("Content-Type")->mid(30))), 2);
    EXPECT_EQ(lastRequest().part("orgId"), nullptr);
    finish(transcribeAudio(*service, recording(audio), QString()));
    ASSERT_NE(lastRequest().part("orgId"), nullptr);
    EXPECT_TRUE(lastRequest().part("orgId")->body.isEmpty());
}

TEST_F(TranscriptionCallsTest, SizeLineAndTokenlessUpload) {
    script({transcript("")});
    // Without a token the upload still goes out, just without the Authorization header.
    env.token.reset();
    // 524288 bytes are half of 1024 * 1024, which gives the 0.50MB in the log line. The empty
    // transcript served here counts as success, not as a missing value.
    auto outcome = finish(transcribeAudio(*service, recording(QByteArray(524288, 'a')), std::nullopt));
    ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
    EXPECT_TRUE(outcome->value->isEmpty());
    EXPECT_FALSE(lastRequest().hasHeader("Authorization"));
    EXPECT_EQ(logs->matching(QStringLiteral("[Transcribe] Starting upload: 0.50MB")).size(), 1u);
}

TEST_F(TranscriptionCallsTest, RetriesWaitOneThenTwoSecondsOnTheClock) {
    script({Response::html(404, "<html>not here</html>")});
    // Started without waiting for the result: the call cannot end until the clock is moved further
    // down.
    auto outcome = start(transcribeAudio(*service, recording("abc"), std::nullopt));
    ASSERT_TRUE(server.waitForRequests("POST", QStringLiteral("/api/transcribe"), 1).size() == 1);
    // Stopping one millisecond short of the wait and then adding the last one pins the length to
    // exactly 1 s. The same is done with 1999 ms and 1 ms for the second wait.
    advanceWhenWaiting(999ms);
    EXPECT_EQ(uploads(), 1); // still waiting
    clock.advance(1ms);
    ASSERT_EQ(server.waitForRequests("POST", QStringLiteral("/api/transcribe"), 2).size(), 2);
    advanceWhenWaiting(1999ms);
    EXPECT_EQ(uploads(), 2);
    clock.advance(1ms);
    ASSERT_TRUE(waitFor(outcome));
    // The third failure ends the call with no further wait, so three uploads have two waits
    // between them.
    EXPECT_EQ(uploads(), 3);
    EXPECT_TRUE(Failure::of(outcome->error).is(APIError::Kind::invalidResponse));
    EXPECT_EQ(transcribeLines(), (std::vector<QString>{
                                     QStringLiteral("[Transcribe] Starting upload: 0.00MB"),
                                     QStringLiteral("[Transcribe] HTTP 404 after 0.0s"),
                                     QStringLiteral("[Transcribe] Retrying in 1s..."),
                                     QStringLiteral("[Transcribe] HTTP 404 after 0.0s"),
                                     QStringLiteral("[Transcribe] Retrying in 2s..."),
                                     QStringLiteral("[Transcribe] HTTP 404 after 0.0s"),
                                     QStringLiteral("[Transcribe] All 3 retries exhausted"),
                                 }));
}

// Which answers are tried again: the attempts made and the error thrown at the end.
TEST_F(TranscriptionCallsTest, WhichFailuresAreRetried) {
    struct Case {
        const char* name;
        Response answer;
        // Counts the first upload too, so 1 means that nothing was tried again.
        int attempts;
        std::function<bool(const Failure&)> expected;
    };
    // A 503 is retried and a 600 is not, though both give a "Server error" message with the
    // status. The 422 is retried where the 400 and 401 are not; what sets it apart is a message
    // that reads like a server error. An error body that also holds a number yields no message, so
    // it ends as an invalid response, which is retried. A 200 that cannot be decoded is final.
    const std::vector<Case> cases = {
        {"server error", Response::error(503, QStringLiteral("busy")), 3,
         [](const Failure& f) { return f.isServerError(QStringLiteral("Server error 503")); }},
        {"status 600", Response::empty(600), 1,
         [](const Failure& f) { return f.isServerError(QStringLiteral("Server error 600")); }},
        {"client error", Response::error(400, QStringLiteral("Too short")), 1,
         [](const Failure& f) { return f.isServerError(QStringLiteral("Too short")); }},
        {"client error quoting a server error",
         Response::error(422, QStringLiteral("Server error 502 upstream")), 3,
         [](const Failure& f) { return f.isServerError(QStringLiteral("Server error 502 upstream")); }},
        {"401 with a message, never renewed", Response::error(401, QStringLiteral("Expired")), 1,
         [](const Failure& f) { return f.isServerError(QStringLiteral("Expired")); }},
        {"201 without an error body", Response::empty(201), 3,
         [](const Failure& f) { return f.is(APIError::Kind::invalidResponse); }},
        {"error body with a number", Response::json(400, {{"error", "x"}, {"code", 1}}), 3,
         [](const Failure& f) { return f.is(APIError::Kind::invalidResponse); }},
        {"200 without a transcript", Response::json(200, {{"text", "hi"}}), 1,
         [](const Failure& f) { return f.kind == Failure::Kind::decoding; }},
        {"connection lost", Response::dropConnection(), 3,
         [](const Failure& f) { return f.kind == Failure::Kind::transfer; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests and log lines are counted per case, so both are cleared before the next one
        // begins.
        server.clearRequests();
        logs->clear();
        script({c.answer});
        auto outcome = start(transcribeAudio(*service, recording("abc"), std::nullopt));
        // Waits until the call has either finished or gone to sleep, then advances by 2 s, which
        // covers both the 1 s and the 2 s wait. If neither happens in time the loop ends, and the
        // assertion after it fails.
        while (!outcome->done &&
               testing::waitUntil([&] { return outcome->done || clock.sleeperCount() > 0; }))
            if (!outcome->done)
                clock.advance(2s);
        ASSERT_TRUE(outcome->done);
        // The attempts the call made, one more than its retry lines. (The network layer itself may
        // send a request again once when a kept-alive connection closes before any answer.)
        const auto retries = logs->matching(QStringLiteral("etrying in")).size();
        // The search text leaves out the first letter so that it finds both "Retrying in" and
        // "Network error, retrying in". Three attempts leave two such lines, hence the added one.
        EXPECT_EQ(static_cast<int>(retries) + 1, c.attempts);
        EXPECT_GE(uploads(), c.attempts);
        EXPECT_TRUE(c.expected(Failure::of(outcome->error))) << describeError(outcome->error).toStdString();
        // Applies to the 401 case in particular: a rejected upload does not refresh the token.
        EXPECT_EQ(auth.refreshCount(), 0);
    }
    // The last case lost its connection every time.
    EXPECT_EQ(logs->matching(QStringLiteral("[Transcribe] Network error, retrying in 1s...")).size(), 1u);
    EXPECT_EQ(logs->matching(QStringLiteral("[Transcribe] Network error, retrying in 2s...")).size(), 1u);
    EXPECT_EQ(logs->matching(QStringLiteral("[Transcribe] All 3 retries exhausted")).size(), 1u);
}

TEST_F(TranscriptionCallsTest, UnreachableServerIsNotRetried) {
    // Starting and stopping a server yields an address where nothing listens any more. The address
    // must be read while the server is still running.
    FakeServer closed;
    ASSERT_TRUE(closed.start());
    env.serverURL = closed.baseUrl().toString();
    closed.stop();
    auto outcome = finish(transcribeAudio(*service, recording("abc"), std::nullopt));
    EXPECT_EQ(Failure::of(outcome->error).kind, Failure::Kind::transfer);
    // A refused connection has the same failure kind as a dropped one, but it ends the call
    // without any wait.
    EXPECT_EQ(clock.sleeperCount(), 0u);
    EXPECT_TRUE(logs->matching(QStringLiteral("retrying")).empty());
}

TEST_F(TranscriptionCallsTest, CancelDuringTheWaitEndsWithoutAnotherUpload) {
    script({Response::error(500, QStringLiteral("down"))});
    model::CancellationToken cancel;
    auto outcome = start(transcribeAudio(*service, recording("abc"), std::nullopt, {}, cancel));
    // Ends the first wait of 1 s, which leads to the second upload. The cancellation below then
    // falls into the second wait of 2 s.
    advanceWhenWaiting(1s);
    ASSERT_EQ(server.waitForRequests("POST", QStringLiteral("/api/transcribe"), 2).size(), 2);
    ASSERT_TRUE(testing::waitUntil([this] { return clock.sleeperCount() > 0; }));
    // The clock moves by just 100 ms afterwards, far less than the 2 s left, so the call can end
    // only through the cancellation and not because the wait ran out.
    cancel.cancel();
    clock.advance(100ms); // one step of the 2 s wait
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_EQ(uploads(), 2);
    const Failure f = Failure::of(outcome->error);
    EXPECT_EQ(f.kind, Failure::Kind::transfer);
    // The failure kind is shared with network errors, so the transfer error itself has to be
    // checked to see that it was a cancellation.
    EXPECT_TRUE(outcome->errorAs<TransferError>() &&
                outcome->errorAs<TransferError>()->kind() == TransferError::Kind::cancelled);
}

TEST_F(TranscriptionCallsTest, UnreadableFileSendsNothing) {
    // An answer is scripted although none should be needed: an upload sent by mistake would
    // succeed and be counted.
    script({transcript("x")});
    auto outcome =
        finish(transcribeAudio(*service, dir.filePath(QStringLiteral("missing.m4a")), std::nullopt));
    EXPECT_TRUE(outcome->errorAs<RecordingReadError>().has_value());
    EXPECT_EQ(uploads(), 0);
    // The recording is readable this time, so the invalid server address is what makes the call
    // fail.
    env.serverURL = QStringLiteral("not a url");
    auto invalidServer = finish(transcribeAudio(*service, recording("abc"), std::nullopt));
    EXPECT_TRUE(Failure::of(invalidServer->error).is(APIError::Kind::invalidURL));
}

TEST_F(TranscriptionCallsTest, ProgressReportsArriveInOrderAndEndAtOne) {
    script({transcript("long")});
    // Declared before the call because the callback holds a reference to it and reports may still
    // arrive after the call has finished.
    std::vector<double> reports;
    auto outcome = finish(transcribeAudio(*service, recording(QByteArray(3 * 1024 * 1024, 'x')), std::nullopt,
                                          [&reports](double f) { reports.push_back(f); }));
    ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
    // Reports are posted to the event loop, so the last one can come later than the result.
    // Without this wait the checks below could see an incomplete list.
    ASSERT_TRUE(testing::waitUntil([&] { return !reports.empty() && reports.back() == 1.0; }));
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_GT(reports.front(), 0.0);
}

TEST(UploadProgressDelegateTest, EachNoticeBecomesOnePostedFraction) {
    std::vector<double> reports;
    {
        auto delegate =
            std::make_shared<UploadProgressDelegate>(1000, [&reports](double f) { reports.push_back(f); });
        // The callback is taken from the delegate and called directly, which tests the reporting
        // without any network.
        const auto notice = delegate->progressCallback();
        notice(400, 1000);
        notice(800, 1000);
        notice(0, -1); // an unknown total reports nothing
        notice(1000, 1000);
        EXPECT_TRUE(reports.empty()); // posted, not called
    }                                 // the reports still arrive after the upload let go of the delegate
    // Delivers the posted reports. 400, 800 and 1000 of 1000 become 0.4, 0.8 and 1.0, and the
    // notice with the unknown total leaves no entry.
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, (std::vector<double>{0.4, 0.8, 1.0}));
}

TEST_F(TranscriptionCallsTest, TranscriptionFromAnAddress) {
    struct Case {
        Response answer;
        // Receives the whole outcome and not just the error, since the first row expects a value.
        std::function<bool(const std::shared_ptr<Outcome<QString>>&)> expected;
        const char* line;
    };
    // The 503 passes on its own message "x" here, whereas the upload replaces the message of a 503
    // with "Server error 503". An HTML answer has no message to pass on, so the log shows the
    // status instead.
    const std::vector<Case> cases = {
        {transcript("from url"), [](const auto& o) { return o->value == QStringLiteral("from url"); },
         "[Transcribe/URL] Complete: 8 chars"},
        {Response::error(400, QStringLiteral("Unsupported")),
         [](const auto& o) { return Failure::of(o->error).isServerError(QStringLiteral("Unsupported")); },
         "[Transcribe/URL] Error: Unsupported"},
        {Response::error(503, QStringLiteral("x")).withHeader("X", "y"),
         [](const auto& o) { return Failure::of(o->error).isServerError(QStringLiteral("x")); },
         "[Transcribe/URL] Error: x"},
        {Response::html(502, "<html>"),
         [](const auto& o) { return Failure::of(o->error).is(APIError::Kind::invalidResponse); },
         "[Transcribe/URL] HTTP 502"},
    };
    for (const auto& c : cases) {
        logs->clear();
        server.respond("POST", QStringLiteral("/api/transcribe/url"), c.answer);
        auto outcome =
            finish(transcribeURL(*service, QStringLiteral("https://files.test/a.m4a"), QStringLiteral("w1")));
        EXPECT_TRUE(c.expected(outcome)) << c.line << ": " << describeError(outcome->error).toStdString();
        EXPECT_EQ(logs->matching(QString::fromUtf8(c.line)).size(), 1u) << c.line;
        // The requests are not cleared between rows, so the expected total is the position of the
        // row: the third row must bring it to 3. The position comes from the address of c, which
        // works only because the loop takes c by reference.
        EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/api/transcribe/url")).size(),
                  &c - cases.data() + 1); // one try each
    }
    EXPECT_EQ(lastBody(), json::parse(R"({"url":"https://files.test/a.m4a","orgId":"w1"})"));
    EXPECT_EQ(lastRequest().header("Content-Type"), QByteArray("application/json"));
    finish(transcribeURL(*service, QStringLiteral("u"), std::nullopt));
    // Without an organisation the member is left out instead of being sent as null.
    EXPECT_EQ(lastBody(), json::parse(R"({"url":"u"})"));
}

} // namespace
} // namespace tarvik::api::test
