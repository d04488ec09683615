// The composer under a job page: the page holds its text, chips and selection, and every message,
// stop and agent choice goes to the page.
#include "jobs/browser/BrowserFixture.h"

#include "jobs/browser/JobPageModel.h"
#include "jobs/composer/FollowUpComposer.h"

namespace tarvik::jobs::composer::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using browser::JobPageHost;
using browser::JobPageModel;
using store::testing::q;

// Builds a page model and a composer from makeFollowUpComposer over the same fixture services,
// changes one and reads the result back from the other. Text, anchors and the picked agent pass
// through the page, a send ends as the page's pendingMessage, and a stop as a new stopSignalId.
// SetUp signs in a user, sets that user's AI consent flag and stores job j1 before a page is made.
// The last test destroys the page first and checks that the composer outlives it.
class FollowUpComposerTest : public browser::testing::BrowserTest {
  protected:
    void SetUp() override {
        BrowserTest::SetUp();
        startStore();
        model::User user;
        user.id = u"u1"_s;
        auth->setCurrentUser(user);
        // AIConsent is built on auth, so the user has to be set before its cacheKey() is taken.
        app.setFlag(*settings::profile::AIConsent(*api, *auth, app).cacheKey(), true);
        store->upsertJob(browser::testing::heldJob("j1", 10));
    }

    JobComposerServices composerServices() {
        // The page from services() and this composer share the fixture's objects, so what one
        // stores the other can see. The slots given as {} stay empty; a test that needs one of
        // them has to fill it here.
        return JobComposerServices{*store, *api, *cache, *auth, *drafts, app,        clock,
                                   {},     {},   {},     {},    {},      jobs.get(), {}};
    }
};

TEST_F(FollowUpComposerTest, ThePageHoldsTheTextChipsAndSelectionAndGetsTheMessage) {
    JobPageModel page(services(), q("s1"), q("j1"), JobPageHost{});
    page.setInputText(u"Where were we"_s);
    // One anchor without a name and one with: in the message, c1 at position 0 becomes "A", while
    // c2 keeps "Budget".
    page.setAnchors({model::AnchorRef{u"c1"_s, std::nullopt, std::nullopt, std::nullopt},
                     model::AnchorRef{u"c2"_s, std::nullopt, std::nullopt, u"Budget"_s}});
    page.setSelectedAssetIds({u"c1"_s});
    std::unique_ptr<JobComposerModel> composer(makeFollowUpComposer(composerServices(), page, nullptr));

    // The page's draft and chips show in the composer, and typing reaches the page.
    EXPECT_EQ(composer->inputText(), u"Where were we"_s);
    EXPECT_EQ(composer->anchorCount(), 2);
    EXPECT_EQ(composer->placeholder(), u"Follow up..."_s);
    // The spaces at both ends must reach the page as typed, so nothing may trim while the user is
    // still writing.
    composer->setInputText(u"  Please continue  "_s);
    EXPECT_EQ(page.inputText(), u"  Please continue  "_s);
    page.setInputText(u"Please continue"_s);
    EXPECT_EQ(composer->inputText(), u"Please continue"_s);

    composer->sendButtonTapped();
    // ASSERT rather than EXPECT, because the checks below dereference the message and its anchors
    // and would crash on an empty optional.
    const auto& sent = page.pendingMessage();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->text, u"Please continue"_s);
    // The asset ids come from the page's selection, not from its anchors: c2 is an anchor but was
    // not selected, so c1 stands alone.
    EXPECT_EQ(sent->assetIds, std::vector<QString>{u"c1"_s});
    ASSERT_TRUE(sent->anchors);
    ASSERT_EQ(sent->anchors->size(), 2u);
    EXPECT_EQ((*sent->anchors)[0].name, u"A"_s);
    EXPECT_EQ((*sent->anchors)[1].name, u"Budget"_s);
    EXPECT_FALSE(sent->isPrivate);
    // Everything the message took is gone from the page as from the composer.
    EXPECT_TRUE(page.inputText().isEmpty());
    EXPECT_TRUE(page.anchors().empty());
    EXPECT_TRUE(page.selectedAssetIds().isEmpty());
    EXPECT_EQ(composer->anchorCount(), 0);
}

TEST_F(FollowUpComposerTest, TheComposerFollowsThePagesStreamLoadAndAgent) {
    JobPageModel page(services(), q("s1"), q("j1"), JobPageHost{});
    std::unique_ptr<JobComposerModel> composer(makeFollowUpComposer(composerServices(), page, nullptr));
    EXPECT_TRUE(composer->isFollowUp());
    // Job id j1 names an existing job; compare the id "new" further down, which turns createsJob
    // on.
    EXPECT_FALSE(composer->followUp()->createsJob);

    // While the answer streams the empty composer's button stops it.
    page.onStreamingChange(true);
    EXPECT_TRUE(composer->isStreaming());
    EXPECT_TRUE(composer->showsStopButton());
    // A stop shows up as a changed id rather than a flag, so the value from before the tap is
    // needed for comparison.
    const QString before = page.stopSignalId();
    composer->sendButtonTapped();
    EXPECT_NE(page.stopSignalId(), before);
    EXPECT_FALSE(page.pendingMessage()) << "a stop sends nothing";
    page.onStreamingChange(false);
    EXPECT_FALSE(composer->showsStopButton());

    // An agent the user picks in the composer is the page's follow-up agent.
    model::Agent writer;
    writer.id = u"a-writer"_s;
    writer.agentId = u"writer"_s;
    composer->selectAgent(writer);
    EXPECT_TRUE(page.userPickedAgent());
    EXPECT_EQ(page.followUpAgentId(), u"a-writer"_s);
    // followUp() has to reflect the pick as well, so the composer and the page name the same agent
    // for the next message.
    EXPECT_EQ(composer->followUp()->agentId, u"a-writer"_s);
}

TEST_F(FollowUpComposerTest, ANewJobsPageGetsItsFirstMessage) {
    JobPageHost host;
    host.isDocked = true;
    // The job id "new" is what makes this page one whose job does not exist yet.
    JobPageModel page(services(), q("s1"), u"new"_s, host);
    std::unique_ptr<JobComposerModel> composer(makeFollowUpComposer(composerServices(), page, nullptr));
    EXPECT_TRUE(composer->followUp()->createsJob);
    composer->setInputText(u"Start the plan"_s);
    composer->submit();
    ASSERT_TRUE(page.pendingMessage());
    EXPECT_EQ(page.pendingMessage()->text, u"Start the plan"_s);
    EXPECT_TRUE(opened.empty()) << "the page shows the job; nothing else opens";
}

TEST_F(FollowUpComposerTest, APageThatGoesFirstLeavesTheComposerInert) {
    auto page = std::make_unique<JobPageModel>(services(), q("s1"), q("j1"), JobPageHost{});
    std::unique_ptr<JobComposerModel> composer(makeFollowUpComposer(composerServices(), *page, nullptr));
    // The composer was given the page by reference. From here on its calls must notice that the
    // page is gone instead of reaching into it.
    page.reset();
    composer->setInputText(u"Still here"_s);
    composer->submit();
    // With no page left to hold it, the typed text is not kept, and reading text or anchors gives
    // empty values.
    EXPECT_TRUE(composer->inputText().isEmpty());
    EXPECT_EQ(composer->anchorCount(), 0);
}

} // namespace
} // namespace tarvik::jobs::composer::test
