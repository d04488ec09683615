// A send with a pending schedule creates a scheduled job on the server instead of opening a page.
#include "ComposerFixture.h"

#include "model/async/Launch.h"

namespace tarvik::jobs::composer::test {
namespace {

using tarvik::testing::Response;

// Drives the composer against a fake server and checks what a schedule changes: creating a
// scheduled job, editing or deleting one, and scheduling a job that already exists. Each test
// builds the composer with make(), acts through its public calls, then compares its state with the
// requests and log lines that came out. Checks placed right after a call pin what has to change at
// once; checks that depend on a server answer sit behind waitUntil or waitForRequest. The cell and
// answer helpers give each source of a schedule different values, so an expectation also tells
// which source was used.
services::SchedulePayload weekdays() {
    services::SchedulePayload schedule;
    schedule.cron = u"0 9 * * 1-5"_s;
    return schedule;
}

TEST_F(ComposerTest, AScheduledJobSendsOnlySceneTextAndSchedule) {
    auto& c = make();
    consentGiven();
    // The handler blocks on this gate, which keeps the creation unanswered while the test looks at
    // the busy state. Without it the answer could arrive first and isCreatingJob() might already
    // be false.
    auto gate = server.gate();
    server.route("POST", u"/api/subscriptions"_s, [&](const auto&) {
        gate->wait();
        return Response::json(201,
                              boost::json::object{{"subscription", boost::json::object{{"id", "sub_1"}}}});
    });
    c.setInputText(u" Morning digest "_s);
    // A selection is made so that the missing "asset_ids" key below means something: the composer
    // had a cell to send and left it out.
    c.setSelectedAssetIds({u"c1"_s});
    c.setPendingSchedule(weekdays());
    c.submit();
    EXPECT_TRUE(c.isCreatingJob());
    EXPECT_TRUE(c.inputText().isEmpty());
    EXPECT_FALSE(c.pendingSchedule());
    // The first start already took the pending schedule, so this one would be an ordinary new job.
    // It must be refused while the first is unanswered, which the untouched text and the empty
    // list of opened pages both show.
    c.setInputText(u"Another"_s);
    c.startJob();
    EXPECT_EQ(c.inputText(), u"Another"_s) << "a second start waits for the first";

    // The request is recorded before its handler answers, so the body can be read while the gate
    // is still shut.
    const auto request = server.waitForRequest("POST", u"/api/subscriptions"_s);
    ASSERT_TRUE(request);
    const auto body = store::testing::bodyOf(*request).as_object();
    EXPECT_EQ(body.at("scene_id").as_string(), "s1");
    // The prompt is trimmed on the way out: " Morning digest " arrives without its outer spaces.
    EXPECT_EQ(body.at("run").as_object().at("prompt").as_string(), "Morning digest");
    EXPECT_FALSE(body.contains("asset_ids"));
    EXPECT_FALSE(body.contains("files"));
    gate->open();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !c.isCreatingJob(); }));
    EXPECT_TRUE(opened.empty()) << "a scheduled job opens no page";
    EXPECT_FALSE(firstMessage);
}

// Fills every part of the draft before the failure: text, selection, anchor, attachment and
// schedule. The start empties the input before the answer is known, so the composer has to keep a
// copy and restore all five from it.
TEST_F(ComposerTest, AFailedScheduledCreationPutsEverythingBackWithTheSchedule) {
    auto& c = make();
    consentGiven();
    server.respond("POST", u"/api/subscriptions"_s, Response::error(500, u"down"_s));
    model::AnchorRef anchor;
    anchor.assetId = u"c2"_s;
    c.setInputText(u"Morning digest"_s);
    c.setSelectedAssetIds({u"c1"_s});
    c.setAnchors({anchor});
    c.attachments()->setAttachments({attachmentWith(inputs::UploadStatus::uploaded())});
    c.setPendingSchedule(weekdays());
    c.startJob();
    // The busy flag goes up inside startJob(), so waiting for it to fall is waiting for the 500 to
    // be handled.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !c.isCreatingJob(); }));
    EXPECT_EQ(c.inputText(), u"Morning digest"_s);
    EXPECT_EQ(c.selectedAssetIds(), QSet<QString>{u"c1"_s});
    EXPECT_EQ(c.anchors().size(), 1u);
    EXPECT_EQ(c.attachments()->count(), 1);
    ASSERT_TRUE(c.pendingSchedule());
    EXPECT_EQ(c.pendingSchedule()->cron, u"0 9 * * 1-5"_s);
    EXPECT_EQ(c.toast()->message(), u"Failed to send — check your connection"_s);
    EXPECT_EQ(log->matching(u"Failed to create scheduled job: "_s).size(), 1u);
}

// The answer of a scheduled creation that comes after the composer went: a success would reload
// the scene and end the busy state, a failure would put the text back and show a toast.
class ScheduledCreationAfterTheComposer : public ComposerTest, public ::testing::WithParamInterface<int> {};

TEST_P(ScheduledCreationAfterTheComposer, TouchesNothingMore) {
    const int status = GetParam();
    auto& c = make();
    consentGiven();
    auto gate = server.gate();
    server.route("POST", u"/api/subscriptions"_s, [gate, status](const auto&) {
        gate->wait();
        if (status != 201)
            return Response::error(status, u"down"_s);
        return Response::json(201,
                              boost::json::object{{"subscription", boost::json::object{{"id", "sub_1"}}}});
    });
    c.setInputText(u"Morning digest"_s);
    c.setPendingSchedule(weekdays());
    c.startJob();
    // The request must have reached the handler before anything is counted, otherwise the composer
    // could be destroyed before the creation is really under way.
    ASSERT_TRUE(gate->waitForWaiters());
    // Both counts are taken while the composer still lives. The launch count must then drop below
    // its old value, which shows the pending work finished, and the fetch count must stay equal,
    // which shows no reload followed.
    const std::size_t running = model::runningLaunches();
    const auto fetches = server.requestsTo("GET", u"/api/scenes/:id/fetch"_s).size();
    // The reference c is not used after this line, as the composer it referred to is gone.
    composer.reset();
    gate->open();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return model::runningLaunches() < running; }));
    // Runs callbacks still queued on this thread, so that a late touch on the destroyed composer
    // would happen inside the test and not after it.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requestsTo("GET", u"/api/scenes/:id/fetch"_s).size(), fetches)
        << "no reload for a composer that went";
}

// With 201 the handler returns a subscription and the success path runs; with 500 it takes the
// status != 201 branch and the failure path runs.
INSTANTIATE_TEST_SUITE_P(Answers, ScheduledCreationAfterTheComposer, ::testing::Values(201, 500));

model::Asset scheduleCell(const char* id, const char* jobId, const char* name, const char* cron,
                          const char* prompt) {
    model::Asset a;
    a.id = QString::fromUtf8(id);
    a.name = QString::fromUtf8(name);
    a.type = u"tarvik/schedule"_s;
    // An empty jobId leaves externalId unset, so the cell can be matched by its own id alone, as
    // with "ast_schedule_j1" for job j1. The pointer is dereferenced, so pass "" and not null.
    if (*jobId)
        a.externalId = QString::fromUtf8(jobId);
    a.fields = model::AnyCodableMap{{u"cron"_s, model::AnyCodable(QString::fromUtf8(cron))},
                                    {u"prompt"_s, model::AnyCodable(QString::fromUtf8(prompt))}};
    return a;
}

// Builds the server's answer for one job. An assistant message "hi" comes before the user's, so
// code that took the first message of any role as the prompt would be caught. Without a title the
// key is absent, not null.
boost::json::object jobAnswer(const char* id, std::optional<const char*> title, const char* firstUserMessage,
                              bool withSchedule) {
    boost::json::object job{
        {"id", id}, {"user_id", "u1"}, {"status", "active"}, {"created_at", "2025-03-04T10:20:30Z"}};
    if (title)
        job["title"] = *title;
    // The schedule is disabled on purpose: an edit that ignored the server's value and used the
    // enabled default would show up.
    if (withSchedule)
        job["schedule"] = boost::json::object{{"cron", "0 7 * * *"}, {"enabled", false}};
    return {
        {"job", job},
        {"messages",
         boost::json::array{
             boost::json::object{{"id", "m0"}, {"role", "assistant"}, {"content", "hi"}, {"created_at", "t"}},
             boost::json::object{
                 {"id", "m1"}, {"role", "user"}, {"content", firstUserMessage}, {"created_at", "t"}}}}};
}

TEST_F(ComposerTest, EditingFindsTheScheduleInTheCellThenTheStoreThenTheServer) {
    auto& c = make();
    // The cell named only by its id wins over the held job and the server.
    c.setEnrichedAssets({scheduleCell("ast_schedule_j1", "", "Digest cell", "0 9 * * 1", "From the cell")});
    model::Job held;
    held.id = u"j1"_s;
    held.sceneId = u"s1"_s;
    held.title = u"Held"_s;
    held.prompt = u"Held prompt"_s;
    held.schedule = model::ScheduleConfig{};
    held.schedule->cron = u"0 8 * * *"_s;
    store->upsertJob(held);
    // The cell is at hand, so the edit starts inside the call and is checked without waiting.
    // Title, prompt and cron all differ from the held job's, so each one proves the cell was read.
    c.editScheduledJob(u"j1"_s);
    ASSERT_TRUE(c.scheduling().editingJob());
    EXPECT_EQ(c.editingTitle(), u"Digest cell"_s);
    EXPECT_EQ(c.inputText(), u"From the cell"_s);
    EXPECT_EQ(c.pendingSchedule()->cron, u"0 9 * * 1"_s);
    c.endEditing();

    // Without the cell the store's job serves, its own prompt standing in for the schedule's.
    c.setEnrichedAssets({});
    c.editScheduledJob(u"j1"_s);
    ASSERT_TRUE(c.scheduling().editingJob());
    EXPECT_EQ(c.editingTitle(), u"Held"_s);
    EXPECT_EQ(c.inputText(), u"Held prompt"_s);
    EXPECT_EQ(c.pendingSchedule()->cron, u"0 8 * * *"_s);
    // This edit has to end before the next begins. The wait below accepts any edited job, so a
    // leftover j1 would satisfy it before the answer for j2 came.
    c.endEditing();

    // Neither: the server. Quotes around the prompt go; a missing title reads "Scheduled Job"; a job
    // without schedule is edited as an enabled one without cron or interval.
    server.respond("GET", u"/api/jobs/j2"_s,
                   Response::json(jobAnswer("j2", std::nullopt, "\"Plan the week\"", false)));
    c.editScheduledJob(u"j2"_s);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.scheduling().editingJob().has_value(); }));
    EXPECT_EQ(c.editingTitle(), u"Scheduled Job"_s);
    EXPECT_EQ(c.inputText(), u"Plan the week"_s);
    EXPECT_FALSE(c.pendingSchedule()->cron);
    EXPECT_FALSE(c.pendingSchedule()->intervalSeconds);
    EXPECT_TRUE(c.pendingSchedule()->enabled);
    c.endEditing();

    // The prompt is a single character that is both the first and the last one. Stripping quotes
    // needs a pair, so a check of the two ends that ignored the length would leave an empty
    // prompt.
    server.respond("GET", u"/api/jobs/j3"_s, Response::json(jobAnswer("j3", "Quote", "\"", true)));
    c.editScheduledJob(u"j3"_s);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.scheduling().editingJob().has_value(); }));
    EXPECT_EQ(c.inputText(), u"\""_s) << "a lone quote stays";
    EXPECT_EQ(c.pendingSchedule()->cron, u"0 7 * * *"_s);
    EXPECT_FALSE(c.pendingSchedule()->enabled);
    c.endEditing();

    // A failed lookup changes nothing in the composer that could be waited for, so the log line
    // serves as the sign that the answer was handled.
    server.respond("GET", u"/api/jobs/j4"_s, Response::error(500, u"down"_s));
    c.editScheduledJob(u"j4"_s);
    ASSERT_TRUE(tarvik::testing::waitUntil(
        [&] { return !log->matching(u"[SceneDetail] Failed to edit scheduled job j4: "_s).empty(); }));
    EXPECT_FALSE(c.scheduling().editingJob());
}

TEST_F(ComposerTest, EndingAnEditBringsBackTheDraftFromBeforeTheFirstEdit) {
    auto& c = make();
    c.setEnrichedAssets({scheduleCell("cell1", "j1", "One", "0 9 * * 1", "First prompt"),
                         scheduleCell("cell2", "j2", "Two", "0 9 * * 2", "Second prompt")});
    model::AnchorRef anchor;
    anchor.assetId = u"c9"_s;
    c.setInputText(u"My own draft"_s);
    c.setAnchors({anchor});
    c.editScheduledJob(u"j1"_s);
    EXPECT_TRUE(c.isEditingSchedule());
    // Switches from one edit to another without ending the first. The saved draft must stay "My
    // own draft"; saving again here would replace it with "First prompt".
    c.editScheduledJob(u"j2"_s);
    EXPECT_EQ(c.inputText(), u"Second prompt"_s);
    c.endEditing();
    EXPECT_EQ(c.inputText(), u"My own draft"_s);
    EXPECT_EQ(c.anchors().size(), 1u);
    EXPECT_FALSE(c.pendingSchedule());

    // The edited schedule's cell leaving the scene ends the edit.
    c.editScheduledJob(u"j1"_s);
    // The new list still holds the cell of j2, so the edit ends because its own cell is missing
    // and not because the list is empty.
    c.setEnrichedAssets({scheduleCell("cell2", "j2", "Two", "0 9 * * 2", "Second prompt")});
    EXPECT_FALSE(c.isEditingSchedule());
    EXPECT_EQ(c.inputText(), u"My own draft"_s);
}

// Follows a save that fails: submit() ends the edit and shows the draft again, the PATCH goes out,
// and the 500 reopens the edit with the text the user had tried to save.
TEST_F(ComposerTest, SavingAnEditUpdatesTheSubscriptionAndAFailureResumesTheEdit) {
    auto& c = make();
    c.setEnrichedAssets({scheduleCell("cell1", "sub_1", "Digest", "0 9 * * 1", "Old prompt")});
    c.setInputText(u"Draft"_s);
    c.editScheduledJob(u"sub_1"_s);
    server.respond("PATCH", u"/api/subscriptions/sub_1"_s, Response::error(500, u"down"_s));
    c.setInputText(u"  New prompt  "_s);
    c.submit();
    EXPECT_FALSE(c.isEditingSchedule()) << "the edit ends at once";
    EXPECT_EQ(c.inputText(), u"Draft"_s);
    const auto request = server.waitForRequest("PATCH", u"/api/subscriptions/sub_1"_s);
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->body.contains("New prompt"));
    // Together with the line above this shows trimming: the new prompt is in the body, but not
    // with its outer spaces.
    EXPECT_FALSE(request->body.contains("  New prompt  "));
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.isEditingSchedule(); }));
    // The resumed edit holds the trimmed new prompt, not "Old prompt" from the cell, so the user's
    // change is not lost with the failed request.
    EXPECT_EQ(c.inputText(), u"New prompt"_s);
    EXPECT_EQ(c.pendingSchedule()->cron, u"0 9 * * 1"_s);
    EXPECT_EQ(c.toast()->message(), u"Failed to save — check your connection"_s);
    EXPECT_EQ(log->matching(u"[SceneDetail] Failed to save scheduled job: "_s).size(), 1u);
    // Cancelled now, the draft from before the first edit is back.
    c.endEditing();
    EXPECT_EQ(c.inputText(), u"Draft"_s);
}

TEST_F(ComposerTest, DeletesGoToTheSubscriptionOrTheJob) {
    server.respond("DELETE", u"/api/subscriptions/sub_7"_s, Response::json(boost::json::object{}));
    server.respond("DELETE", u"/api/jobs/j7"_s, Response::json(boost::json::object{}));
    auto& c = make();
    // A "sub_" id without a schedule still goes to the subscription.
    server.respond("GET", u"/api/jobs/sub_7"_s, Response::json(jobAnswer("sub_7", "Sub", "p", false)));
    // No cell or held job was set for this id, so the lookup goes to the server and the edit has
    // to be waited for. The j7 and j8 edits below come from cells and can be deleted on the next
    // line.
    c.editScheduledJob(u"sub_7"_s);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.isEditingSchedule(); }));
    c.deleteEditedJob();
    EXPECT_FALSE(c.isEditingSchedule());
    EXPECT_TRUE(server.waitForRequest("DELETE", u"/api/subscriptions/sub_7"_s));

    // A job with a schedule is deleted as a job id through the schedule call.
    c.setEnrichedAssets({scheduleCell("cell7", "j7", "Seven", "0 9 * * 1", "p")});
    c.editScheduledJob(u"j7"_s);
    c.deleteEditedJob();
    EXPECT_TRUE(server.waitForRequest("DELETE", u"/api/jobs/j7"_s));

    // A failed delete says so.
    server.respond("DELETE", u"/api/jobs/j8"_s, Response::error(500, u"down"_s));
    c.setEnrichedAssets({scheduleCell("cell8", "j8", "Eight", "0 9 * * 1", "p")});
    c.editScheduledJob(u"j8"_s);
    c.deleteEditedJob();
    ASSERT_TRUE(tarvik::testing::waitUntil(
        [&] { return !log->matching(u"[SceneDetail] Failed to delete scheduled job: "_s).empty(); }));
    EXPECT_EQ(c.toast()->message(), u"Failed to delete — check your connection"_s);
}

TEST_F(ComposerTest, SchedulingAnExistingJobFillsTheInputThenAsksForThePicker) {
    auto& c = make();
    int pickerRequests = 0;
    QObject::connect(&c, &JobComposerModel::schedulePickerRequested, [&] { ++pickerRequests; });
    server.respond("GET", u"/api/jobs/j5"_s,
                   Response::json(jobAnswer("j5", "Five", "Summarise the inbox", false)));
    c.setInputText(u"typed"_s);
    c.scheduleExistingJob(u"j5"_s);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.inputText() == u"Summarise the inbox"_s; }));
    // The prompt is in the input but the fake clock has not moved, so the picker has not been
    // asked for yet.
    EXPECT_EQ(pickerRequests, 0);
    // The delay must have been registered before the clock moves. Time advanced earlier would not
    // count towards it, and the picker request would never come.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return clock.sleeperCount() > 0; }));
    clock.advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return pickerRequests == 1; }));

    // An empty prompt changes nothing and opens nothing.
    server.respond("GET", u"/api/jobs/j6"_s, Response::json(jobAnswer("j6", "Six", "", false)));
    c.setInputText(u"kept"_s);
    c.scheduleExistingJob(u"j6"_s);
    ASSERT_TRUE(server.waitForRequest("GET", u"/api/jobs/j6"_s));
    QCoreApplication::processEvents();
    EXPECT_EQ(c.inputText(), u"kept"_s);
    EXPECT_EQ(pickerRequests, 1);
}

} // namespace
} // namespace tarvik::jobs::composer::test
