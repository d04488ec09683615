/*
 * Builds the development server around one seed and answers the questions its route handlers
 * share. The constructor installs the routes, collects the seed's ids and then sets a guard that
 * checks a request's path parameters and query values against the caller's workspace. A workspace
 * is an account id, or empty for the seeded one. Accounts, scene streams and hand-offs each have
 * their own mutex, while the set of seeded ids is filled in the constructor and only read
 * afterwards.
 */
#include "DevServer.h"

#include "DevRoutes.h"

#include <QUuid>

#include <boost/json.hpp>

namespace tarvik::devserver {

// `seed` is moved from here, so whatever needs the seed reads `m_seed`, which is declared first
// and therefore ready before `m_cells` and `m_auth`.
DevServer::DevServer(SeedState seed)
    : m_seed(std::move(seed))
    , m_auth(m_seed.user())
    , m_accountStream(std::make_shared<tarvik::testing::EventStream>()) {
    m_accountStream->setGreeting("data: {\"type\":\"hello\"}\n\n");
    // The worlds and scenes the run makes take cells, layers and jobs as the seeded ones do.
    m_cells.setMadeScenes([this](const QString& sceneId) -> std::optional<SeedState::Fetch> {
        auto payload = m_made.fetch(sceneId);
        if (!payload)
            return std::nullopt;
        return SeedState::Fetch{std::move(*payload), QByteArrayLiteral("\"made-1\"")};
    });
    // One route per method and path among the server's own: a second one is a fault of the server,
    // found here at start rather than as an edit that silently goes to the wrong handler.
    m_server.setUniqueRoutes(true);
    installConnectionRoutes(*this);
    installAuthRoutes(*this);
    installWorldRoutes(*this);
    installSceneRoutes(*this);
    installStreamRoutes(*this);
    installServiceRoutes(*this);
    installScheduleRoutes(*this);
    installPeopleRoutes(*this);
    installProviderRoutes(*this);
    installContentRoutes(*this);
    installKitRoutes(*this);
    installEditRoutes(*this);
    installChatRoutes(*this);
    installPlaceRoutes(*this);
    installJobPageRoutes(*this);
    installWebRoutes(*this);
    installWorldCellRoutes(*this);
    installCellRoutes(*this);
    installCellSheetRoutes(*this);
    installSettingsRoutes(*this);
    installExperienceRoutes(*this);
    installSceneSheetRoutes(*this);
    installBrandRoutes(*this);
    installProfileRoutes(*this);
    installWorldSheetRoutes(*this);
    // Tests may override a route deliberately from here on.
    m_server.setUniqueRoutes(false);

    // What the seed holds, so that an account of its own is kept away from it.
    for (const boost::json::value& row : m_seed.worldSummaries(true)) {
        for (const QString& sceneId : m_seed.sceneIdsOfWorld(text(row.as_object(), "id"))) {
            m_seededIds.insert(sceneId);
            for (const char* list : {"assets", "jobs"}) {
                const boost::json::value* items = m_seed.sceneValue(sceneId, list);
                if (!items || !items->is_array())
                    continue;
                for (const boost::json::value& item : items->as_array()) {
                    if (item.is_object() && !text(item.as_object(), "id").isEmpty())
                        m_seededIds.insert(text(item.as_object(), "id"));
                }
            }
        }
    }
    for (const auto& [jobId, reply] : m_seed.jobReplies())
        m_seededIds.insert(jobId);
    m_server.setGuard([this](const tarvik::testing::Request& r) { return guard(r); });
}

void DevServer::addOwnWorkspace(const QString& accountId) {
    std::lock_guard lock(m_accountsMutex);
    m_ownWorkspaces.insert(accountId);
}

QString DevServer::workspaceOf(const tarvik::testing::Request& request) const {
    const QString account = m_auth.accountOf(request);
    std::lock_guard lock(m_accountsMutex);
    // An account without a workspace of its own gives the empty string, which callers read as the
    // seeded workspace.
    return m_ownWorkspaces.contains(account) ? account : QString();
}

QString DevServer::emailOf(const tarvik::testing::Request& request) const {
    const boost::json::value user = m_auth.userOf(request);
    const QString email = user.is_object() ? text(user.as_object(), "email") : QString();
    return email.isEmpty() ? m_seed.email() : email;
}

// A seeded scene stays known even after the run removed it; a caller that cares must ask isRemoved
// as well, as the member routes do.
bool DevServer::knowsScene(const QString& sceneId) const {
    return m_seed.hasScene(sceneId) || (!m_made.isRemoved(sceneId) && m_made.fetch(sceneId));
}

bool DevServer::reaches(const QString& workspace, const QString& id) const {
    QString at = id;
    // A made scene names its world, or the scene it was made in; a few steps find the world.
    for (int step = 0; step < 16 && !at.isEmpty(); ++step) {
        // Reached directly or as the parent of something made in the run, a seeded id belongs to
        // the seeded workspace alone. A made scene inside a seeded world is thus refused to an
        // account with its own workspace.
        if (m_seededIds.contains(at))
            return workspace.isEmpty();
        if (const auto owner = m_made.ownerOf(at))
            return *owner == workspace;
        const auto next = m_made.worldOf(at);
        // The walk ends where there is no parent or the parent is the id itself; the limit of 16
        // steps ends any longer loop.
        if (!next || *next == at)
            break;
        at = *next;
    }
    // Unknown ids pass, because the guard sends every parameter and query value through here,
    // including plain text such as a search term.
    return true;
}

std::optional<tarvik::testing::Response> DevServer::guard(const tarvik::testing::Request& request) const {
    const QString workspace = workspaceOf(request);
    bool refused = false;
    for (auto it = request.params.cbegin(); it != request.params.cend() && !refused; ++it)
        refused = !reaches(workspace, it.value());
    for (const auto& [name, value] : request.query) {
        if (refused)
            break;
        refused = !reaches(workspace, value);
    }
    if (!refused)
        return std::nullopt;
    return tarvik::testing::Response::error(404, QStringLiteral("Not found"));
}

bool DevServer::start(quint16 port) {
    return m_server.start(port);
}

std::shared_ptr<tarvik::testing::EventStream> DevServer::sceneStream(const QString& sceneId) {
    std::lock_guard lock(m_streamsMutex);
    // The first request for a scene inserts a null pointer, filled below, so later callers share
    // that same stream.
    auto& stream = m_sceneStreams[sceneId];
    if (!stream) {
        stream = std::make_shared<tarvik::testing::EventStream>();
    }
    return stream;
}

void DevServer::pulseScene(const QString& sceneId) {
    sceneStream(sceneId)->sendData(QByteArrayLiteral("{\"type\":\"pulse\"}"));
}

void DevServer::sendKeepAlive() {
    m_accountStream->sendComment("keep-alive");
    std::lock_guard lock(m_streamsMutex);
    // The const view keeps the loop from detaching the map, and the lock keeps sceneStream from
    // inserting meanwhile.
    for (const auto& stream : std::as_const(m_sceneStreams)) {
        stream->sendComment("keep-alive");
    }
}

} // namespace tarvik::devserver

namespace tarvik::devserver {

QString Handoffs::mint() {
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const std::lock_guard lock(m_mutex);
    m_open.insert(token);
    return token;
}

bool Handoffs::take(const QString& token) {
    const std::lock_guard lock(m_mutex);
    // Looking up and spending are one step under the lock, so of two simultaneous calls with one
    // token only one gets true.
    return m_open.remove(token);
}

} // namespace tarvik::devserver
