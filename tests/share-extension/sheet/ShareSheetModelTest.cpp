// The sheet's state and rules against the fake server: start-up from the share cache, the server
// load, jobs and agents of the chosen scene, the choices, the transcription and the send action.

#include "share-extension/ShareSheetWorld.h"

#include "sheet/ShareSheetModel.h"

#include "model/async/Launch.h"

#include "support/Gate.h"
#include "support/WaitUntil.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace tarvik::share::test {
namespace {

using tarvik::testing::Response;
using tarvik::testing::waitUntil;
using CachedOrg = SharedDataService::CachedOrg;
using CachedScene = SharedDataService::CachedScene;

QString q(const char* text) {
    return QString::fromUtf8(text);
}

CachedScene scene(const char* id, const char* org, std::optional<QString> tint = std::nullopt) {
    return {q(id), q(id).toUpper(), q("folder"), std::move(tint), q(org), q(org).toUpper(), std::nullopt};
}

class ShareSheetModelTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(world.start()); }

    ShareSheetModel& sheet(std::vector<ShareAttachment> attachments = {}) {
        ShareSheetModel::Callbacks callbacks;
        callbacks.onShare = [this](ShareChoice choice) { shared.push_back(std::move(choice)); };
        model = std::make_unique<ShareSheetModel>(
            ShareSheetModel::Dependencies{world.store.get(), world.loader.get(), world.uploader.get()},
            std::move(attachments), std::move(callbacks));
        for (ShareListModel* list :
             {model->orgs(), model->visibleScenes(), model->jobs(), model->agents(), model->attachments()})
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                list, QAbstractItemModelTester::FailureReportingMode::Fatal));
        return *model;
    }
    void cache(std::vector<CachedOrg> orgs, std::vector<CachedScene> scenes) {
        world.store->saveCache(orgs, scenes);
    }
    // Every load has answered and been applied (or dropped).
    static void settle() {
        ASSERT_TRUE(waitUntil([] { return model::runningLaunches() == 0; }));
    }
    QStringList sceneIds() const {
        QStringList ids;
        for (const auto& row : model->visibleScenes()->rows())
            ids.append(row.value(q("itemId")).toString());
        return ids;
    }
    void serveStudio() {
        world.serveWorlds({{{"id", "w1"}, {"name", "Studio"}}, {{"id", "w2"}, {"name", "Home"}}});
        world.serveScenes(q("w1"),
                          {{{"id", "s1"}, {"name", "Launch"}, {"icon_name", "flag"}, {"tint", "E5484D"}},
                           {{"id", "s2"}, {"name", "Research"}}});
        world.serveScenes(q("w2"), {{{"id", "s3"}, {"name", "Garden"}}});
    }

    ShareSheetWorld world;
    std::unique_ptr<ShareSheetModel> model;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    std::vector<ShareChoice> shared;
};

TEST_F(ShareSheetModelTest, SignedOutWithNothingCachedAsksForASignInAndLoadsNothing) {
    sheet().loadInitialData();
    QCoreApplication::processEvents();
    EXPECT_EQ(model->error(), q("Please sign in to Tarvik first"));
    EXPECT_FALSE(model->isLoadingFromAPI());
    EXPECT_TRUE(world.server.requests().isEmpty());
}

TEST_F(ShareSheetModelTest, SignedOutTheCachedListsShowWithoutAnError) {
    cache({{q("w1"), q("Studio"), std::nullopt}, {q("w2"), q("Home"), std::nullopt}},
          {scene("s1", "w1"), scene("s2", "w1"), scene("s3", "w2")});
    world.shared->setText(SharedDataService::lastOrgKey, q("gone"));
    sheet().loadInitialData();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->error());
    EXPECT_EQ(model->selectedOrgId(), q("w1")) << "an unknown last world falls back to the first";
    EXPECT_EQ(model->selectedSceneId(), q("s1"));
    EXPECT_EQ(sceneIds(), (QStringList{q("s1"), q("s2")}));
    EXPECT_TRUE(model->showsOrgMenu());
    EXPECT_EQ(model->orgMenuTitle(), q("Studio"));
    EXPECT_TRUE(world.server.requests().isEmpty());
}

TEST_F(ShareSheetModelTest, ThePreferredSceneBringsItsWorld) {
    cache({{q("w1"), q("Studio"), std::nullopt}, {q("w2"), q("Home"), std::nullopt}},
          {scene("s1", "w1"), scene("s3", "w2")});
    world.shared->setText(SharedDataService::lastOrgKey, q("w1"));
    world.store->setLastShareSceneId(q("s3"));
    sheet().loadInitialData();
    EXPECT_EQ(model->selectedOrgId(), q("w2"));
    EXPECT_EQ(model->selectedSceneId(), q("s3"));
    EXPECT_EQ(sceneIds(), QStringList{q("s3")});
}

TEST_F(ShareSheetModelTest, TheServerLoadReplacesTheListsAndIsCached) {
    world.signIn();
    serveStudio();
    world.store->setLastShareSceneId(q("s2")); // not cached: the first scene wins
    sheet().loadInitialData();
    EXPECT_TRUE(model->isLoadingFromAPI());
    settle();

    EXPECT_EQ(model->selectedOrgId(), q("w1"));
    EXPECT_EQ(model->selectedSceneId(), q("s1"));
    EXPECT_EQ(sceneIds(), (QStringList{q("s1"), q("s2")}));
    ASSERT_EQ(model->sceneList().size(), 3u);
    EXPECT_EQ(model->sceneList()[0].icon, q("flag"));
    EXPECT_EQ(model->sceneList()[1].icon, q("folder")) << "no icon_name: a folder";
    EXPECT_EQ(model->sceneList()[2].orgName, q("Home"));
    EXPECT_FALSE(model->sceneList()[0].serverURL) << "a world new to the cache has no server";
    EXPECT_EQ(model->visibleScenes()->rows()[1].value(q("tint")).value<QColor>(), QColor(0x42, 0x85, 0xF4));

    const auto cachedScenes = world.store->cachedScenes();
    ASSERT_EQ(cachedScenes.size(), 3u);
    EXPECT_EQ(cachedScenes[2].id, q("s3"));
    EXPECT_EQ(world.store->cachedOrgs().size(), 2u);
}

TEST_F(ShareSheetModelTest, AWorldWhoseScenesCannotBeReadKeepsThoseItHad) {
    world.signIn();
    cache({{q("w1"), q("Studio"), q("https://old.example")}, {q("w2"), q("Home"), std::nullopt}},
          {scene("s1", "w1"), scene("old", "w2")});
    world.serveWorlds({{{"id", "w1"}, {"name", "Studio 2"}}, {{"id", "w2"}, {"name", "Home"}}});
    world.serveScenes(q("w1"), boost::json::array{});
    world.server.respond("GET", q("/api/scenes/w2/children"), Response::error(500, q("down")));
    sheet().loadInitialData();
    settle();
    ASSERT_EQ(model->sceneList().size(), 1u) << "an empty answer empties a world";
    EXPECT_EQ(model->sceneList()[0].id, q("old"));
    EXPECT_EQ(model->orgList()[0].name, q("Studio 2"));
    EXPECT_EQ(model->orgList()[0].serverURL, q("https://old.example")) << "the stored server stays";
    EXPECT_EQ(model->selectedSceneId(), q("s1")) << "a chosen scene stays chosen";
}

TEST_F(ShareSheetModelTest, ARefusedSummaryIsSilentWhileWorldsAreListed) {
    world.signIn();
    world.server.respond("GET", q("/api/orgs/summary"), Response::error(401, q("no")));
    cache({{q("w1"), q("Studio"), std::nullopt}}, {scene("s1", "w1")});
    sheet().loadInitialData();
    settle();
    EXPECT_FALSE(model->error());
    EXPECT_EQ(sceneIds(), QStringList{q("s1")});
    EXPECT_FALSE(model->showsOrgMenu());

    // With nothing listed, the refusal asks for a sign-in.
    cache({}, {});
    sheet().loadInitialData();
    settle();
    EXPECT_EQ(model->error(), q("Please sign in to Tarvik first"));
}

TEST_F(ShareSheetModelTest, AnEmptySummaryEmptiesTheListsAndTheCache) {
    world.signIn();
    world.serveWorlds({});
    cache({{q("w1"), q("Studio"), std::nullopt}}, {scene("s1", "w1")});
    sheet().loadInitialData();
    settle();
    EXPECT_TRUE(model->orgList().empty());
    EXPECT_TRUE(model->sceneList().empty());
    EXPECT_TRUE(world.store->cachedScenes().empty());
    EXPECT_TRUE(world.server.requestsTo("GET", q("/api/scenes/:id/children")).isEmpty());
}

TEST_F(ShareSheetModelTest, JobsOfAnotherSceneThatArriveLateAreDropped) {
    world.signIn();
    cache({{q("w1"), q("Studio"), std::nullopt}}, {scene("s1", "w1"), scene("s2", "w1")});
    world.serveWorlds({{{"id", "w1"}, {"name", "Studio"}}});
    world.server.respond("GET", q("/api/scenes/w1/children"), Response::error(500, q("keep the cache")));
    auto gate = world.server.gate();
    world.server.route("GET", q("/api/jobs"), world.auth.protect([gate](const tarvik::testing::Request& r) {
        const QString id = r.queryValue(q("scene_id")).value_or(QString());
        if (id == u"s1")
            gate->wait();
        return Response::json(boost::json::object{
            {"jobs",
             boost::json::array{ShareSheetWorld::job(id == u"s1" ? "old" : "j2", "A job", "running")}}});
    }));
    sheet().loadInitialData();
    ASSERT_TRUE(gate->waitForWaiters(1));
    model->selectScene(q("s2"));
    ASSERT_TRUE(waitUntil([this] { return !model->jobList().empty(); }));
    EXPECT_EQ(model->jobList()[0].id, q("j2"));
    gate->open();
    settle();
    ASSERT_EQ(model->jobList().size(), 1u);
    EXPECT_EQ(model->jobList()[0].id, q("j2"));
    EXPECT_FALSE(model->isLoadingJobs());
}

TEST_F(ShareSheetModelTest, TheJobChoice) {
    world.signIn();
    cache({{q("w1"), q("Studio"), std::nullopt}}, {scene("s1", "w1"), scene("s2", "w1")});
    world.serveJobs(
        {{q("s1"),
          {ShareSheetWorld::job("j1", "Draft", "running"), ShareSheetWorld::job("j2", nullptr, "failed")}}});
    sheet().loadInitialData();
    settle();
    EXPECT_EQ(model->jobMenuTitle(), q("New Job"));
    EXPECT_EQ(model->messagePlaceholder(), q("New job..."));
    ASSERT_EQ(model->jobs()->rowCount(), 2);
    EXPECT_EQ(model->jobs()->rows()[1].value(q("title")), q("Untitled"));
    EXPECT_EQ(model->jobs()->rows()[1].value(q("statusSymbol")), q("exclamationmark.circle"));

    model->selectJob(q("j1"));
    EXPECT_EQ(model->jobMenuTitle(), q("Draft"));
    EXPECT_EQ(model->messagePlaceholder(), q("Follow up..."));
    model->selectJob(q("j2"));
    EXPECT_EQ(model->jobMenuTitle(), q("Untitled"));
    model->selectJob(q("unlisted"));
    EXPECT_EQ(model->jobMenuTitle(), q("Untitled"));
    model->selectJob(QString());
    EXPECT_FALSE(model->selectedJobId());

    // A new scene goes back to a new job.
    model->selectJob(q("j1"));
    model->selectScene(q("s2"));
    EXPECT_FALSE(model->selectedJobId());
}

TEST_F(ShareSheetModelTest, TheDefaultAgentAndTheUsersChoice) {
    world.signIn();
    cache({{q("w1"), q("Studio"), std::nullopt}}, {scene("s1", "w1"), scene("s2", "w1")});
    const boost::json::array agents{ShareSheetWorld::agent("a1", "Writer", "pencil", "#7C5CFF"),
                                    ShareSheetWorld::agent("a2", "Researcher", "magnifyingglass", "2D9CDB")};
    world.serveAgents(q("s1"), agents, "a2");
    world.serveAgents(q("s2"), agents, "nobody");
    sheet().loadInitialData();
    ASSERT_TRUE(waitUntil([this] { return model->hasAgent(); }));
    EXPECT_EQ(model->selectedAgent()->id, q("a2"));
    EXPECT_EQ(model->agentName(), q("Researcher"));

    model->setShowingAgentPicker(true);
    model->selectAgent(q("a1"));
    EXPECT_FALSE(model->showingAgentPicker());
    // Reloaded for another scene of the same agents: the choice stays.
    model->selectScene(q("s2"));
    settle();
    EXPECT_EQ(world.server.requestsTo("GET", q("/api/scenes/s2/agents")).size(), 1);
    EXPECT_EQ(model->selectedAgent()->id, q("a1"));

    // An unknown default: the first agent.
    model = nullptr;
    testers.clear();
    sheet().loadInitialData();
    model->selectScene(q("s2"));
    ASSERT_TRUE(waitUntil([this] { return model->hasAgent(); }));
    EXPECT_EQ(model->selectedAgent()->id, q("a1"));
}

TEST_F(ShareSheetModelTest, WhatIsVisibleAndWhatAWorldChoiceSelects) {
    cache({{q("w1"), q("Studio"), std::nullopt},
           {q("w2"), q("Home"), std::nullopt},
           {q("w3"), q("Empty"), std::nullopt}},
          {scene("s1", "w1"), scene("s2", "w2"), scene("s3", "w1")});
    sheet().loadInitialData();
    model->selectOrg(q("w2"));
    EXPECT_EQ(model->selectedSceneId(), q("s2"));
    EXPECT_EQ(sceneIds(), QStringList{q("s2")});
    model->selectOrg(q("w3"));
    EXPECT_EQ(model->selectedSceneId(), q("s2")) << "a world without scenes keeps the scene";
    EXPECT_TRUE(sceneIds().isEmpty());
    model->selectOrg(q("w1"));
    EXPECT_EQ(sceneIds(), (QStringList{q("s1"), q("s3")}));
    model->selectOrg(q("unknown"));
    EXPECT_EQ(model->orgMenuTitle(), q("Select"));
}

TEST_F(ShareSheetModelTest, WhenSendingIsPossibleAndWhatItHandsOver) {
    cache({{q("w1"), q("Studio"), std::nullopt}}, {scene("s1", "w1")});
    struct Case {
        bool scene;
        const char* message;
        bool attachment;
        bool canSend;
    };
    const Case cases[] = {
        {false, "typed", true, false}, {true, "", false, false},  {true, "", true, true},
        {true, "   ", false, true},    {true, "\n", false, true},
    };
    for (const Case& c : cases) {
        std::vector<ShareAttachment> attachments;
        if (c.attachment)
            attachments.push_back(ShareAttachment::ofText(q("t")));
        sheet(std::move(attachments));
        if (c.scene)
            model->loadInitialData();
        model->setMessage(q(c.message));
        EXPECT_EQ(model->canSend(), c.canSend) << c.scene << " '" << c.message << "' " << c.attachment;
    }

    shared.clear();
    sheet({ShareAttachment::ofText(q("t"))}).loadInitialData();
    model->send();
    model->send();
    ASSERT_EQ(shared.size(), 1u) << "a second press sends nothing";
    EXPECT_TRUE(model->isSharing());
    EXPECT_EQ(shared[0].sceneId, q("s1"));
    EXPECT_FALSE(shared[0].message) << "an empty message is none";
    EXPECT_FALSE(shared[0].jobId);
    EXPECT_FALSE(shared[0].agentId);

    shared.clear();
    sheet().loadInitialData();
    model->setMessage(q("   "));
    model->send();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].message, q("   ")) << "nothing is trimmed";
}

class ShareTranscriptionTest : public ShareSheetModelTest {
  protected:
    ShareSheetModel& audioSheet() {
        world.signIn();
        cache({{q("w1"), q("Studio"), std::nullopt}}, {scene("s1", "w1")});
        auto& s = sheet({ShareAttachment::ofFile("sound", q("Memo.M4A")), ShareAttachment::ofText(q("t"))});
        s.loadInitialData();
        settle();
        return s;
    }
};

TEST_F(ShareTranscriptionTest, TheTranscriptJoinsTheMessage) {
    world.server.route("POST", q("/api/transcribe/url"),
                       world.auth.protect([](const tarvik::testing::Request&) {
                           return Response::json(boost::json::object{{"transcript", "hello"}});
                       }));
    auto& s = audioSheet();
    EXPECT_TRUE(s.attachments()->rows()[0].value(q("isAudio")).toBool());
    EXPECT_FALSE(s.attachments()->rows()[1].value(q("isAudio")).toBool());
    s.setMessage(q("notes"));
    s.startTranscription(0);
    EXPECT_TRUE(s.isTranscribing());
    s.startTranscription(0); // one at a time
    ASSERT_TRUE(waitUntil([&s] { return !s.isTranscribing(); }));
    EXPECT_EQ(s.message(), q("notes\n\nhello"));

    const auto presign = world.server.requestsTo("POST", q("/api/uploads/presign"));
    ASSERT_EQ(presign.size(), 1);
    EXPECT_NE(presign[0].body.indexOf("\"audio/mp4\""), -1) << presign[0].body.toStdString();
    const auto transcribe = world.server.requestsTo("POST", q("/api/transcribe/url"));
    ASSERT_EQ(transcribe.size(), 1);
    EXPECT_NE(transcribe[0].body.indexOf("\"url\""), -1);

    // The text attachment has nothing to transcribe.
    s.startTranscription(1);
    EXPECT_FALSE(s.isTranscribing());
}

TEST_F(ShareTranscriptionTest, AFailureLeavesTheMessageAsItWas) {
    struct Case {
        const char* what;
        int presign;
        int transcribe;
    };
    for (const Case& c : {Case{"presign 201", 201, 200}, Case{"transcription 500", 200, 500}}) {
        world.server.respond(
            "POST", q("/api/uploads/presign"),
            Response::json(c.presign,
                           boost::json::object{{"fileUrl", "https://files.example/x"}, {"exists", true}}));
        world.server.respond("POST", q("/api/transcribe/url"),
                             Response::json(c.transcribe, boost::json::object{{"transcript", "hello"}}));
        auto& s = audioSheet();
        s.setMessage(q("notes"));
        s.startTranscription(0);
        ASSERT_TRUE(waitUntil([&s] { return !s.isTranscribing(); })) << c.what;
        EXPECT_EQ(s.message(), q("notes")) << c.what;
    }
}

TEST_F(ShareTranscriptionTest, AnEmptyMessageBecomesTheTranscriptAndAnEmptyTranscriptStillJoins) {
    auto& s = sheet();
    s.applyTranscript(q("hello"));
    EXPECT_EQ(s.message(), q("hello"));
    s.setMessage(q("notes"));
    s.applyTranscript(QString());
    EXPECT_EQ(s.message(), q("notes\n\n"));
}

} // namespace
} // namespace tarvik::share::test
