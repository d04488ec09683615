// Sending from the composer: new jobs through the store, follow-ups to the job page, the consent gate.
#include "ComposerFixture.h"

#include "settings/profile/AIConsentSheetModel.h"

#include <atomic>

namespace tarvik::jobs::composer::test {
namespace {

// Checks where a send goes and what it carries: a new job shows up in opened and firstMessage, a
// follow-up in its onSend callback. submit() passes the consent gate first, which runs the send at
// once or parks it until the user agrees. Tests of refusals call startJob() or sendFollowUp()
// directly and so need no agreement. With consent already given a send completes inside the call,
// and its results are checked without waiting; otherwise the server is asked first and the test
// has to wait.
model::AnchorRef anchor(const char* assetId, std::optional<QString> name = std::nullopt) {
    model::AnchorRef a;
    a.assetId = QString::fromUtf8(assetId);
    a.name = std::move(name);
    return a;
}

// Sets every kind of input at once, so one message shows what is carried, what is changed and what
// is dropped on the way to a new job.
TEST_F(ComposerTest, ANewJobGoesThroughTheStoreAndOpensTheNewJobPage) {
    auto& c = make();
    consentGiven();
    c.setInputText(u"  Plan the launch \n"_s);
    c.setAnchors({anchor("c1"), anchor("c2", u"Budget"_s)});
    c.setSelectedAssetIds({u"c9"_s});
    c.attachments()->setAttachments({attachmentWith(inputs::UploadStatus::uploaded())});
    c.attachments()->addLocation(model::LocationAttachment{});

    c.submit();

    ASSERT_EQ(opened, std::vector<QString>{u"new"_s});
    const auto& message = firstMessage;
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, u"Plan the launch"_s);
    EXPECT_EQ(message->sceneId, u"s1"_s);
    EXPECT_EQ(message->agentId, std::nullopt) << "the placeholder agent is never sent";
    EXPECT_EQ(message->assetIds, std::vector<QString>{u"c9"_s});
    ASSERT_EQ(message->files.size(), 1u);
    // The same file is listed twice, once as a file and once by its URL, and the two must agree.
    EXPECT_EQ(message->fileUrls, std::vector<QString>{message->files[0].url});
    EXPECT_TRUE(message->locations.empty()) << "places never reach a new job";
    ASSERT_TRUE(message->anchors);
    // The first anchor was given no name and is sent as "A"; the second keeps its own name
    // "Budget".
    EXPECT_EQ((*message->anchors)[0].name, u"A"_s);
    EXPECT_EQ((*message->anchors)[1].name, u"Budget"_s);
    // A UUID without braces has 32 hex digits and 4 hyphens, 36 characters in all; with braces it
    // would be 38. The letters must be upper case.
    EXPECT_EQ(message->id.size(), 36);
    EXPECT_EQ(message->id, message->id.toUpper());
    EXPECT_FALSE(message->isPrivate);

    // The input is emptied by the send, but the text stays stored as the unsent job of this scene.
    EXPECT_EQ(drafts->load(store::ComposerDraftStore::Context::unsentJob(u"s1"_s)), u"Plan the launch"_s);
    EXPECT_EQ(app.flag(u"hasCreatedFirstJob"_s), true);
    EXPECT_TRUE(c.inputText().isEmpty());
    EXPECT_EQ(c.attachments()->count(), 0);
    EXPECT_TRUE(c.anchors().empty());
    EXPECT_TRUE(c.selectedAssetIds().isEmpty());
    EXPECT_FALSE(c.isCreatingJob());
}

TEST_F(ComposerTest, ANewJobWaitsForItsUploadsAndKeepsEverything) {
    auto& c = make();
    consentGiven();
    c.setInputText(u"Look at this"_s);
    c.attachments()->setAttachments({attachmentWith(inputs::UploadStatus::uploaded()),
                                     attachmentWith(inputs::UploadStatus::uploading(0.5))});
    c.startJob();
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(firstMessage);
    // One of the two attachments is still at 0.5, so the count is 1 and the singular wording is
    // used.
    EXPECT_EQ(c.toast()->message(), u"1 attachment didn't upload — retry or remove it"_s);
    EXPECT_EQ(c.inputText(), u"Look at this"_s);
    EXPECT_EQ(c.attachments()->count(), 2);
}

// make(false) gives a composer without a token. The start has to stop before it takes the input,
// so the text is still there for another try.
TEST_F(ComposerTest, ANewJobWithoutATokenLogsAndKeepsTheInput) {
    auto& c = make(false);
    c.setInputText(u"Hello"_s);
    c.startJob();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(c.inputText(), u"Hello"_s);
    const auto lines = log->matching(u"Failed to create job: No auth token"_s);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].source, u"JobComposerView"_s);
    EXPECT_EQ(lines[0].level, model::LogLevel::error);
}

TEST_F(ComposerTest, FollowUpsRefuseAttachmentsThatDidNotUpload) {
    auto& c = make();
    int sent = 0;
    ComposerFollowUp followUp;
    followUp.onSend = [&](const model::WebViewMessage&) { ++sent; };
    c.setInputText(u"More"_s);
    // Uploading and failed both count as not uploaded, the finished one does not: 2 of 3, hence
    // the plural wording.
    c.attachments()->setAttachments({attachmentWith(inputs::UploadStatus::uploaded()),
                                     attachmentWith(inputs::UploadStatus::uploading(0.1)),
                                     attachmentWith(inputs::UploadStatus::failed(u"x"_s))});
    c.sendFollowUp(followUp);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(c.toast()->message(), u"2 attachments didn't upload — retry or remove them"_s);
    EXPECT_EQ(c.inputText(), u"More"_s);
}

TEST_F(ComposerTest, AFollowUpGoesToThePageAndIsNeverPrivateForAnExistingJob) {
    auto& c = make();
    consentGiven();
    std::vector<model::WebViewMessage> sent;
    ComposerFollowUp followUp;
    followUp.onSend = [&](const model::WebViewMessage& m) { sent.push_back(m); };
    c.setFollowUp(followUp);
    // Private is switched on to show that a follow-up ignores it; the message below still has
    // isPrivate false.
    c.setPrivateRun(true);
    c.setInputText(u"And then?"_s);
    c.attachments()->addLocation(model::LocationAttachment{});
    c.submit();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, u"And then?"_s);
    EXPECT_EQ(sent[0].sceneId, std::nullopt);
    EXPECT_FALSE(sent[0].isPrivate);
    EXPECT_EQ(sent[0].locations.size(), 1u) << "a follow-up carries its places";
    EXPECT_EQ(sent[0].anchors, std::nullopt);
    EXPECT_TRUE(opened.empty()) << "a follow-up opens no page";
    EXPECT_TRUE(c.inputText().isEmpty());
    EXPECT_EQ(c.attachments()->count(), 0);
}

// The send button pressed while the field still holds typing it has not handed over (the press left
// the focus in the field): the message is what the field shows, and the late hand-over brings
// nothing back.
TEST_F(ComposerTest, TheSendButtonSendsTypingNotYetHandedOver) {
    auto& c = make();
    consentGiven();
    std::vector<model::WebViewMessage> sent;
    ComposerFollowUp followUp;
    followUp.onSend = [&](const model::WebViewMessage& m) { sent.push_back(m); };
    c.setFollowUp(followUp);
    c.textInput()->textEdited(u"Ship the notes"_s);
    // Confirms the starting point: the typing is in the field only. canSend() must already count
    // it, or the button would refuse the tap.
    ASSERT_TRUE(c.inputText().isEmpty()) << "the typing was handed over at once";
    ASSERT_TRUE(c.canSend());
    c.sendButtonTapped();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, u"Ship the notes"_s);
    // Gives a delayed hand-over its turn on the fake clock before the fields are checked.
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(c.inputText().isEmpty());
    EXPECT_TRUE(c.textInput()->editorText().isEmpty());
}

TEST_F(ComposerTest, PrivateRunIsStoredPerSceneAndReadOnLoad) {
    auto& c = make();
    c.setPrivateRun(true);
    EXPECT_EQ(app.flag(JobComposerModel::privateRunKey(u"s1"_s)), true);
    app.setFlag(JobComposerModel::privateRunKey(u"s2"_s), false);
    // The composer was private in s1, so false after loading s2 shows that the value did not carry
    // over from one scene to the next.
    c.setSceneId(u"s2"_s);
    store::testing::runLoop(c.loadComposerContext());
    EXPECT_FALSE(c.isPrivateRun());
}

// --- the consent gate ---------------------------------------------------------------------------

// The server has no agreement until one is posted.
void serveConsent(tarvik::testing::FakeServer& server) {
    // The two handlers share this flag and run after this function has returned, so it is held by
    // a shared pointer. It is atomic because handlers can run on another thread than the test.
    auto agreed = std::make_shared<std::atomic_bool>(false);
    server.route("GET", u"/api/me/ai-consent"_s, [agreed](const auto&) {
        return tarvik::testing::Response::json(boost::json::object{{"current", agreed->load()}});
    });
    server.route("POST", u"/api/me/ai-consent"_s, [agreed](const auto&) {
        agreed->store(true);
        return tarvik::testing::Response::json(boost::json::object{{"current", true}});
    });
}

TEST_F(ComposerTest, ConsentIsAskedOnceAndTheParkedSendRunsOnlyAfterAgreeing) {
    serveConsent(server);
    auto& c = make();
    c.setInputText(u"First"_s);
    c.submit();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.askingAIConsent(); }));
    EXPECT_TRUE(opened.empty());

    // The user goes on typing: the parked send reads the state when it runs. The sheet records
    // the agreement, tells the composer, then closes.
    c.setInputText(u"First, edited"_s);
    settings::profile::AIConsentSheetModel sheet;
    sheet.setGate(c.aiConsent());
    bool agreed = false;
    // The agreement has to reach the composer before finishConsent() is called. Finishing without
    // it counts as declining and drops the parked send.
    QObject::connect(&sheet, &settings::profile::AIConsentSheetModel::agreed, [&] { c.agreeToAI(); });
    QObject::connect(&sheet, &settings::profile::AIConsentSheetModel::closeRequested, [&] {
        agreed = true;
        c.finishConsent();
    });
    sheet.agree();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return agreed; }));
    EXPECT_FALSE(c.askingAIConsent());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(firstMessage->text, u"First, edited"_s);
    c.finishConsent();
    EXPECT_EQ(opened.size(), 1u) << "the parked send runs once";

    // Counts the consent lookups so far. The second send must add none and must open its page
    // inside submit().
    const auto asked = server.requestsTo("GET", u"/api/me/ai-consent"_s).size();
    c.setInputText(u"Second"_s);
    c.submit();
    EXPECT_EQ(opened.size(), 2u) << "the consent is remembered for the user";
    EXPECT_EQ(server.requestsTo("GET", u"/api/me/ai-consent"_s).size(), asked);
}

TEST_F(ComposerTest, DecliningConsentDropsTheSend) {
    auto& c = make();
    c.setInputText(u"Nope"_s);
    c.submit();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.askingAIConsent(); }));
    // Closing without agreeToAI() is the refusal. The parked action must be cleared too, or a
    // later agreement would send a message the user had given up.
    c.finishConsent();
    EXPECT_FALSE(c.askingAIConsent());
    EXPECT_FALSE(c.consent().hasParkedAction());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(c.inputText(), u"Nope"_s);
}

TEST_F(ComposerTest, AConsentOnRecordAtTheServerSendsWithoutTheSheet) {
    server.respond("GET", u"/api/me/ai-consent"_s,
                   tarvik::testing::Response::json(boost::json::object{{"current", true}}));
    auto& c = make();
    c.setInputText(u"Go"_s);
    c.submit();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return opened.size() == 1; }));
    EXPECT_FALSE(c.askingAIConsent());
}

TEST_F(ComposerTest, AWorldThatSwitchesConsentOffSendsAtOnce) {
    auto& c = make();
    AIConsentGate& gate = c.consent();
    int runs = 0;
    gate.pass(false, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    gate.pass(true, [&] { ++runs; });
    EXPECT_EQ(runs, 1) << "a flag set to true asks like a missing one";
    consentGiven();
    // The total must be exactly 2: false ran one action and this call runs another. The action
    // from the call with true stays unrun even though consent has since been given, otherwise the
    // count would be 3.
    gate.pass(std::nullopt, [&] { ++runs; });
    EXPECT_EQ(runs, 2) << "stored consent runs without waiting";
}

} // namespace
} // namespace tarvik::jobs::composer::test
