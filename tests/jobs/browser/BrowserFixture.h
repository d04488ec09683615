#pragma once

// The job browser's models over the fixture data store (real services against the fake server, a
// manual clock), with the job board's routes, a navigation coordinator, drafts, and recorders for
// links opened and text copied.

#include "store/DataStoreFixture.h"

#include "jobs/browser/JobPageServices.h"

#include "model/async/Launch.h"
#include "navigation/NavigationCoordinator.h"
#include "services/jobs/JobsService.h"
#include "store/drafts/ComposerDraftSaver.h"
#include "store/drafts/ComposerDraftStore.h"
#include "support/routes/JobBoardRoutes.h"

#include <QCoreApplication>

namespace tarvik::jobs::browser::testing {

using namespace Qt::Literals::StringLiterals;
using store::testing::q;
using tarvik::testing::Request;
using tarvik::testing::Response;
using tarvik::testing::waitUntil;
namespace json = boost::json;

inline json::object jobJSON(const char* id, const char* status = "active", const char* origin = nullptr,
                            bool archived = false, const char* updated = "2025-03-04T10:20:30.123Z") {
    json::object j{{"id", id},
                   {"title", std::string("Job ") + id},
                   {"status", status},
                   {"isDone", std::string_view(status) == "done"},
                   {"isArchived", archived},
                   {"createdAt", "2025-03-04T10:20:30.123Z"},
                   {"updatedAt", updated}};
    if (origin)
        j["origin"] = origin;
    return j;
}

inline model::Job heldJob(const char* id, double updated, model::JobStatus status = model::JobStatus::active,
                          std::optional<QString> origin = std::nullopt, bool archived = false,
                          const char* sceneId = "s1") {
    model::Job j;
    j.id = q(id);
    j.sceneId = q(sceneId);
    j.title = u"Job "_s + q(id);
    j.status = status;
    j.origin = std::move(origin);
    j.isArchived = archived;
    j.createdAt = model::TKDate::fromReference(100);
    j.updatedAt = model::TKDate::fromReference(updated);
    return j;
}

class BrowserTest : public store::testing::DataStoreTest {
  protected:
    tarvik::testing::JobBoardRoutes board;
    std::unique_ptr<services::JobsService> jobs;
    std::unique_ptr<store::ComposerDraftStore> drafts;
    std::unique_ptr<store::ComposerDraftSaver> saver;
    std::unique_ptr<navigation::NavigationCoordinator> navigation;
    std::vector<QUrl> opened;
    std::vector<QString> copied;
    bool online = true;
    bool serverAnswers = true;
    int probes = 0;

    void SetUp() override {
        DataStoreTest::SetUp();
        board.install(server);
    }
    void TearDown() override {
        QCoreApplication::processEvents();
        DataStoreTest::TearDown();
    }

    // Signed in as u1 in world w1 with scenes s1 and s2 held.
    store::DataStore& startStore() {
        store::DataStore& s =
            startInWorld({store::testing::sceneIn("s1", "w1"), store::testing::sceneIn("s2", "w1")});
        jobs = std::make_unique<services::JobsService>(*api);
        drafts = std::make_unique<store::ComposerDraftStore>(shared, clock,
                                                             [] { return std::optional<QString>(); });
        saver = std::make_unique<store::ComposerDraftSaver>(*drafts, clock);
        navigation = std::make_unique<navigation::NavigationCoordinator>(app, clock);
        return s;
    }

    JobPageServices services() {
        return JobPageServices{*store,
                               *api,
                               *jobs,
                               *auth,
                               *config,
                               *cache,
                               *drafts,
                               *saver,
                               *navigation,
                               clock,
                               app,
                               [this] { return online; },
                               [this]() -> QCoro::Task<bool> {
                                   ++probes;
                                   co_return serverAnswers;
                               },
                               [this](const QUrl& url) { opened.push_back(url); },
                               [this](const QString& text) { copied.push_back(text); }};
    }

    // Holds a scene state built from the held one, changed by `edit`.
    template <class Edit> void editScene(const char* sceneId, Edit edit) {
        store::SceneState state = *store->state(q(sceneId));
        edit(state);
        store->applySceneState(q(sceneId), std::move(state), u"test"_s);
    }

    void settle() { QCoreApplication::processEvents(); }
    // Lets the launched tasks run until every one left is asleep on the manual clock (the poll
    // loops), so that advancing the clock is what moves them on.
    bool quiet() {
        return waitUntil([this] { return model::runningLaunches() <= clock.sleeperCount(); });
    }
};

} // namespace tarvik::jobs::browser::testing
