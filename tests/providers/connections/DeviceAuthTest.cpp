// The device-code sheet on a manual clock: phases, polling and its interval, paste mode, cancel.
#include "support/ProviderSheetStage.h"

#include "providers/connections/DeviceAuthModel.h"
#include "providers/connections/ProviderRecord.h"

#include "model/async/Launch.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace tarvik::providers::testing {
namespace {

using Phase = DeviceAuthModel::Phase;
using namespace std::chrono_literals;

// Drives the model with a fake server for the answers and a manual clock for the waits. A poll
// goes out only when a test advances the clock, so intervals can be checked to the millisecond
// without real waiting.
struct DeviceAuthTest : ::testing::Test {
    ProviderSheetStage stage;
    DeviceAuthModel model{stage.services(), nullptr};
    // Shared with the route handler, which keeps its own reference: this member is destroyed
    // before the stage whose server still holds the handler. Atomic because the handler counts
    // while the test reads.
    std::shared_ptr<std::atomic<int>> polls = std::make_shared<std::atomic<int>>(0);

    void start(json::object answer) {
        // The answer has to be registered before begin(), which sends the start request.
        stage.server.respond("POST", q("/api/providers/:id/auth/device/start"), Response::json(answer));
        model.begin(DeviceAuthModel::Inputs{{q("notion"), q("Notion"), q("doc"), q("000000"), {}}, q("w1")});
    }
    // The space in "da 1" forces the id to be encoded in the poll path, where the server must read
    // it back unchanged. The interval is in seconds.
    static json::object code(qint64 interval, bool paste = false) {
        json::object o{{"deviceAuthId", "da 1"},
                       {"userCode", "WXYZ-1234"},
                       {"verificationUrl", "https://notion.test/device"},
                       {"interval", interval}};
        // Outside paste mode the key is missing, not false, so the default is tested along the
        // way.
        if (paste)
            o["pasteMode"] = true;
        return o;
    }
    // Poll answers: "pending" until `after` polls, then `last`.
    void answerPolls(int after, json::object last) {
        // With after = 3 the answers run: poll 1 pending, poll 2 a 502, poll 3 pending, poll 4 the
        // last answer. With after = 0 the first poll already gets the last answer.
        stage.server.route(
            "GET", q("/api/providers/:id/auth/device/poll/:auth"),
            [polls = polls, after, last](const Request&) {
                const int n = ++*polls;
                // The second poll fails whatever `after` is, so each test that polls twice also
                // passes through a failed request.
                if (n == 2)
                    return Response::error(502, q("bad gateway")); // swallowed
                return n > after ? Response::json(last) : Response::json({{"status", "pending"}});
            });
    }
    // Moves the clock by `by` and waits until the sheet has taken `count` poll answers.
    void advanceTo(std::chrono::milliseconds by, int count) {
        stage.clock.advance(by);
        // pollsTaken() counts answers the sheet has handled, polls counts requests the server has
        // seen. Waiting on the first and comparing the second shows that no extra request was
        // sent. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(waitUntil([&] { return model.pollsTaken() >= count; }))
            << "polls: " << model.pollsTaken();
        EXPECT_EQ(polls->load(), count);
    }
};

TEST_F(DeviceAuthTest, OpenedForAProviderRecordItsHeaderShowsItAndTheStartGoesToIt) {
    stage.server.respond("POST", q("/api/providers/:id/auth/device/start"), Response::json(code(5)));
    QSignalSpy inputs(&model, &DeviceAuthModel::inputsChanged);
    // The same model is opened twice, with and without a logo. The second round shows that the
    // earlier logo is cleared and that a change in the logo alone still emits inputsChanged.
    for (const std::optional<QString>& logo :
         {std::optional<QString>(q("https://cdn.test/linear.png")), std::optional<QString>()}) {
        api::Provider record;
        record.id = q("linear");
        record.name = q("Linear");
        record.icon = q("checklist");
        record.color = q("5E6AD2");
        record.logoUrl = logo;
        model.openFor(providerToVariant(record), q("w2"));
        EXPECT_EQ(model.providerName(), q("Linear"));
        EXPECT_EQ(model.providerIcon(), q("checklist"));
        EXPECT_EQ(model.providerColor(), q("5E6AD2"));
        // A missing logo is an invalid QVariant, not an empty string, so QML can tell the two
        // apart.
        EXPECT_EQ(model.providerLogoUrl(), logo ? QVariant(*logo) : QVariant());
    }
    EXPECT_EQ(inputs.count(), 2);
    // Both openings send a start. They carry the same id and workspace, so it does not matter
    // which of the two arrived second.
    ASSERT_TRUE(waitUntil([&] {
        return stage.server.requestsTo("POST", q("/api/providers/:id/auth/device/start")).size() == 2;
    }));
    const auto sent = stage.server.requestsTo("POST", q("/api/providers/:id/auth/device/start"));
    EXPECT_EQ(sent[1].param(q("id")), q("linear"));
    EXPECT_EQ(bodyOf(sent[1]), (json::object{{"orgId", "w2"}}));
}

TEST_F(DeviceAuthTest, PollsEveryIntervalUntilComplete) {
    answerPolls(3, json::object{{"status", "complete"}});
    start(code(3));
    ASSERT_TRUE(waitUntil([&] { return model.phase() == Phase::showCode; }));
    EXPECT_EQ(model.userCode(), q("WXYZ-1234"));
    EXPECT_TRUE(model.isPolling());
    // 2900 ms falls just short of the 3 s interval; the 100 ms that follow complete it and release
    // exactly one poll.
    stage.clock.advance(2900ms);
    EXPECT_EQ(polls->load(), 0); // the first poll waits one interval
    advanceTo(100ms, 1);
    EXPECT_EQ(
        stage.server.requestsTo("GET", q("/api/providers/:id/auth/device/poll/:auth"))[0].param(q("auth")),
        q("da 1"));
    advanceTo(3s, 2); // a failed poll: nothing shown
    EXPECT_EQ(model.phase(), Phase::showCode);
    EXPECT_TRUE(model.error().isEmpty());
    advanceTo(3s, 3);
    advanceTo(3s, 4);
    // The fourth answer is "complete", as `after` is 3. The phase may change after the answer has
    // been counted, hence a separate wait.
    ASSERT_TRUE(waitUntil([&] { return model.phase() == Phase::success; }));
    QSignalSpy finished(&model, &DeviceAuthModel::finished);
    // finish() reports true once the authorization has succeeded. A second call emits nothing, so
    // a repeated press cannot close the sheet twice.
    model.finish();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished[0][0].toBool());
    model.finish();
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(DeviceAuthTest, IntervalsBelowASecondWaitASecond) {
    // Zero is raised to one second, while a negative value becomes five seconds. 7 passes
    // unchanged, and the largest 64-bit value is capped at 3600 s, which keeps the conversion to a
    // duration from overflowing.
    EXPECT_EQ(DeviceAuthModel::intervalFrom(0), 1s);
    EXPECT_EQ(DeviceAuthModel::intervalFrom(-3), 5s);
    EXPECT_EQ(DeviceAuthModel::intervalFrom(7), 7s);
    EXPECT_EQ(DeviceAuthModel::intervalFrom(std::numeric_limits<qint64>::max()), 3600s);

    // With `after` at 100 the last answer is never reached, so its empty object does not matter:
    // the polls stay pending apart from the failed second one.
    answerPolls(100, json::object{});
    start(code(0));
    ASSERT_TRUE(waitUntil([&] { return model.phase() == Phase::showCode; }));
    EXPECT_EQ(model.pollInterval(), 1s);
    EXPECT_EQ(polls->load(), 0); // no poll without the clock moving
    advanceTo(1s, 1);
    advanceTo(1s, 2);
    // Gives a poll that was wrongly sent at once the chance to show up before the count is
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(polls->load(), 2); // each answer is followed by a wait, not at once by the next poll
}

TEST_F(DeviceAuthTest, FailedOrExpiredEndsWithTheServersTextOrOurs) {
    // The answer has a status but no error text, so the sheet has to use its own wording.
    answerPolls(0, json::object{{"status", "expired"}});
    start(code(2));
    ASSERT_TRUE(waitUntil([&] { return model.phase() == Phase::showCode; }));
    advanceTo(2s, 1);
    ASSERT_TRUE(waitUntil([&] { return model.phase() == Phase::failed; }));
    EXPECT_EQ(model.error(), q("Authorization failed or expired"));
    EXPECT_FALSE(model.isPolling());

    // Try Again asks for a new code.
    stage.server.respond("POST", q("/api/providers/:id/auth/device/start"),
                         Response::error(500, q("No slots")));
    // The phase and the cleared error are checked without a wait: tryAgain() must reset them
    // itself, before the new start request is answered.
    model.tryAgain();
    EXPECT_EQ(model.phase(), Phase::loading);
    EXPECT_TRUE(model.error().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return model.phase() == Phase::failed; }));
    // A failed start shows the server's text behind a "Server error: " prefix, unlike the expired
    // poll above.
    EXPECT_EQ(model.error(), q("Server error: No slots"));
}

TEST_F(DeviceAuthTest, CancelStopsPolling) {
    // The count covers every launch in the process, so it is compared with a baseline taken before
    // the sheet starts, not with zero.
    const auto running = model::runningLaunches();
    answerPolls(100, json::object{});
    start(code(5));
    ASSERT_TRUE(waitUntil([&] { return model.phase() == Phase::showCode; }));
    // One finished poll puts the loop into its second wait, which is the state that cancel() has
    // to break off.
    advanceTo(5s, 1);
    QSignalSpy finished(&model, &DeviceAuthModel::finished);
    model.cancel();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished[0][0].toBool());
    EXPECT_FALSE(model.isPolling());
    // The loop ends with the sheet, not at its next interval.
    EXPECT_EQ(stage.clock.sleeperCount(), 0u);
    EXPECT_EQ(model::runningLaunches(), running);
    // Sixty seconds would be twelve intervals of 5 s, so a loop that survived would have plenty of
    // occasion to poll.
    stage.clock.advance(60s); // nothing wakes to ask again
    QCoreApplication::processEvents();
    EXPECT_EQ(model.pollsTaken(), 1);
    EXPECT_EQ(stage.server.requestsTo("GET", q("/api/providers/:id/auth/device/poll/:auth")).size(), 1);
}

TEST_F(DeviceAuthTest, ASheetThatGoesWhilePollingLeavesNothingWaiting) {
    const auto running = model::runningLaunches();
    answerPolls(100, json::object{});
    // The start() helper drives the fixture's own model. This test needs a sheet that it can
    // destroy halfway, so it repeats the steps on one of its own.
    stage.server.respond("POST", q("/api/providers/:id/auth/device/start"), Response::json(code(5)));
    auto sheet = std::make_unique<DeviceAuthModel>(stage.services(), nullptr);
    sheet->begin(DeviceAuthModel::Inputs{{q("notion"), q("Notion"), q("doc"), q("000000"), {}}, q("w1")});
    // Waiting for the sleeper makes sure that the destructor meets a loop suspended on the clock,
    // not one that has yet to reach its first wait.
    ASSERT_TRUE(waitUntil([&] { return sheet->isPolling() && stage.clock.sleeperCount() == 1; }));
    sheet.reset();
    EXPECT_EQ(stage.clock.sleeperCount(), 0u);
    EXPECT_EQ(model::runningLaunches(), running);
    stage.clock.advance(60s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(stage.server.requestsTo("GET", q("/api/providers/:id/auth/device/poll/:auth")).isEmpty());
}

TEST_F(DeviceAuthTest, PasteModeSubmitsTheTrimmedCode) {
    start(code(5, true));
    ASSERT_TRUE(waitUntil([&] { return model.phase() == Phase::showCode; }));
    EXPECT_TRUE(model.pasteMode());
    EXPECT_FALSE(model.isPolling());
    // Text made only of white space counts as no code, since it is trimmed before it is judged.
    model.setPastedCode(q(" \n "));
    EXPECT_FALSE(model.canSubmit());

    // The cases run on one sheet, in order. The first has no error text and gets the sheet's
    // wording, the second shows the server's, and the third is refused in spite of its 200 because
    // the status is not "complete". Success must stay last: only a failure is followed by
    // tryAgain().
    struct Case {
        json::object answer;
        int status;
        const char* shown; // "" for success
    } cases[] = {
        {{{"status", "failed"}}, 400, "Authorization failed"},
        {{{"status", "expired"}, {"error", "Code used"}}, 404, "Code used"},
        {{{"status", "pending"}}, 200, "Unexpected response: pending"},
        {{{"status", "complete"}}, 200, ""},
    };
    for (const auto& c : cases) {
        stage.server.respond("POST", q("/api/providers/:id/auth/device/complete"),
                             Response::json(c.status, c.answer));
        model.setPastedCode(q("  abc-123\n"));
        model.submitPastedCode();
        // Submitting is raised within the call, before any answer, which is what makes the second
        // press below a no-op.
        EXPECT_TRUE(model.isSubmitting());
        EXPECT_FALSE(model.canSubmit());
        model.submitPastedCode(); // a second press does nothing
        ASSERT_TRUE(waitUntil([&] { return !model.isSubmitting(); }));
        EXPECT_EQ(model.error(), q(c.shown));
        if (*c.shown) {
            EXPECT_EQ(model.phase(), Phase::failed);
            // Try Again fetches a new code from the start route, which still has its answer from
            // above. The next case may submit only when the sheet is back at showCode.
            model.tryAgain(); // the pasted text stays
            EXPECT_EQ(model.pastedCode(), q("  abc-123\n"));
            ASSERT_TRUE(waitUntil([&] { return model.phase() == Phase::showCode; }));
        } else {
            EXPECT_EQ(model.phase(), Phase::success);
        }
    }
    const auto sent = stage.server.requestsTo("POST", q("/api/providers/:id/auth/device/complete"));
    // Four cases with two presses each, yet four requests: the second press sent nothing.
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(bodyOf(sent[0]).at("code").as_string(), "abc-123");
    EXPECT_EQ(bodyOf(sent[0]).at("deviceAuthId").as_string(), "da 1");
}

TEST_F(DeviceAuthTest, OpeningThePageCopiesTheCodeOnlyOutsidePasteMode) {
    start(code(5));
    ASSERT_TRUE(waitUntil([&] { return model.phase() == Phase::showCode; }));
    model.openVerificationPage();
    // Opening the page also puts the user code on the clipboard, ready to be entered there.
    EXPECT_EQ(stage.copied, std::vector<QString>{q("WXYZ-1234")});
    ASSERT_EQ(stage.opened.size(), 1u);
    EXPECT_EQ(stage.opened[0], QUrl(q("https://notion.test/device")));
    model.copyCode();
    EXPECT_EQ(stage.copied.size(), 2u);
    // Closes the first showing before the same model is started again with a different answer.
    model.cancel();

    json::object paste = code(5, true);
    paste["verificationUrl"] = "javascript:alert(1)";
    start(paste);
    ASSERT_TRUE(waitUntil([&] { return model.phase() == Phase::showCode; }));
    model.openVerificationPage(); // not a web address: nothing at all
    // Both lists run on over the two showings, so unchanged sizes of 1 and 2 mean that the second
    // one neither opened nor copied anything.
    EXPECT_EQ(stage.opened.size(), 1u);
    EXPECT_EQ(stage.copied.size(), 2u);
}

} // namespace
} // namespace tarvik::providers::testing
