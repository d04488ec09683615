#pragma once

#include "LiveCells.h"
#include "MadeRecords.h"
#include "SeedState.h"

#include "support/FakeServer.h"
#include "support/StorageBucket.h"
#include "support/TokenAuth.h"
#include "support/routes/ProviderRoutes.h"
#include "support/routes/ServiceRoutes.h"

#include <QMap>
#include <QSet>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

namespace tarvik::devserver {

// The one-time hand-offs minted by "/auth/handoff": each opens one browser page once. Thread-safe.
class Handoffs {
  public:
    QString mint();
    // True (and spent) when `token` was minted and not used yet.
    bool take(const QString& token);

  private:
    std::mutex m_mutex;
    QSet<QString> m_open;
};

// A fake workspace server that serves a seeded workspace: sign-in, the current user, the world list
// and full worlds, the scene fetch (snapshot, delta, 304), the account and scene event streams, log
// upload, the health probe, and the service routes the tests use (jobs, subscriptions and schedule
// preview, upload presign with its storage bucket, heartbeat, GitHub, icons, asset types) with the
// seed's data. Routes live in small files per area (DevRoutes.h), one route per method and path: a
// second registration while the server installs its own routes throws DuplicateRoute at start.
// Every change the program makes lasts for as long as the server runs. Tests can add or override
// routes through server() once it is made.
class DevServer {
  public:
    explicit DevServer(SeedState seed);

    bool start(quint16 port = 0);
    tarvik::testing::FakeServer& server() { return m_server; }
    tarvik::testing::TokenAuth& auth() { return m_auth; }
    tarvik::testing::StorageBucket& bucket() { return m_bucket; }
    tarvik::testing::ServiceRoutes& services() { return m_services; }
    tarvik::testing::ProviderRoutes& providers() { return m_providers; }
    const SeedState& seed() const { return m_seed; }
    // The cells and layers as the run changed them.
    LiveCells& cells() { return m_cells; }
    // The worlds and scenes this run created, changed or deleted, and the settings lists it changed.
    MadeRecords& made() { return m_made; }
    Handoffs& handoffs() { return m_handoffs; }

    // Accounts made during the run ("/auth/register") start with a workspace of their own, as a
    // real server gives a new account: none of the seed's worlds, scenes, jobs, cells or arrivals,
    // only what they create themselves. The seeded people share the seeded workspace.
    void addOwnWorkspace(const QString& accountId);
    // The account whose own workspace a request is in; empty for the seeded workspace.
    QString workspaceOf(const tarvik::testing::Request& request) const;
    // The e-mail address of the person a request is from.
    QString emailOf(const tarvik::testing::Request& request) const;
    // A world or scene of the seed, or one the run made and did not delete.
    bool knowsScene(const QString& sceneId) const;
    // False when `id` names a world, scene, cell or job of another workspace than `workspace` (a
    // seeded one, or a world made in the run and what it holds); true for every other text.
    bool reaches(const QString& workspace, const QString& id) const;

    // The account stream ("/api/me/stream"); every client gets a "hello" event first.
    std::shared_ptr<tarvik::testing::EventStream> accountStream() const { return m_accountStream; }
    // The stream of one scene ("/api/scenes/<id>/stream").
    std::shared_ptr<tarvik::testing::EventStream> sceneStream(const QString& sceneId);
    // A "pulse" event on a scene's stream: what the server sends when one of its cells changed, so
    // that an open scene page reloads it.
    void pulseScene(const QString& sceneId);
    // A comment on every open stream, so that idle connections stay up.
    void sendKeepAlive();

  private:
    SeedState m_seed;
    LiveCells m_cells{m_seed};
    MadeRecords m_made;
    Handoffs m_handoffs;
    tarvik::testing::TokenAuth m_auth;
    tarvik::testing::StorageBucket m_bucket;
    tarvik::testing::ServiceRoutes m_services{m_auth, m_bucket};
    tarvik::testing::ProviderRoutes m_providers{m_auth};
    std::shared_ptr<tarvik::testing::EventStream> m_accountStream;
    // Keeps a request of an account of its own away from the seeded workspace's ids.
    std::optional<tarvik::testing::Response> guard(const tarvik::testing::Request& request) const;
    mutable std::mutex m_accountsMutex;
    QSet<QString> m_ownWorkspaces; // account ids
    QSet<QString> m_seededIds;     // worlds, scenes, cells and jobs of the seed
    std::mutex m_streamsMutex;
    QMap<QString, std::shared_ptr<tarvik::testing::EventStream>> m_sceneStreams;
    // Last, so that it stops (and no handler runs) before the members above go.
    tarvik::testing::FakeServer m_server;
};

} // namespace tarvik::devserver
