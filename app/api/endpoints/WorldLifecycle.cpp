/*
 * Creates, updates, deletes and moves organizations and scenes, and reads and prunes a scene's
 * welcome suggestions. Both kinds of record end up as model::TKScene, organizations through
 * sceneFromOrganization and scenes through sceneFromServer, so path, wire type and converter
 * belong together. The two create calls accept only 201 and the others only 200. Most failures are
 * a plain invalidResponse; deleting an organization, moving a scene and fetching the welcome can
 * tell the caller more.
 */
#include "WorldLifecycle.h"

#include "EndpointSupport.h"

#include "model/coding/Record.h"

#include "api/fetch/ServerConversion.h"
#include "api/wire/WorldRequests.h"

namespace tarvik::api {

using namespace endpoint;

namespace {

// The body of a 409 move answer, read with the exact key.
struct MoveConflict {
    // Optional, so that a 409 body without this key decodes to nullopt and is not an error in
    // itself.
    std::optional<std::vector<StrandedUser>> wouldLoseAccess;

    TK_RECORD(MoveConflict, TK_FIELD_AS(wouldLoseAccess, "would_lose_access", optional))
};

struct BlacklistBody {
    QString prompt;

    TK_RECORD(BlacklistBody, TK_FIELD(prompt, required))
};

} // namespace

// One person takes the singular and any other count the plural: three users give "3 people would
// lose access to this scene." moveScene throws this error only with at least one user in it.
QString SceneMoveWouldStrandError::errorDescription() const {
    return m_users.size() == 1
               ? QStringLiteral("1 person would lose access to this scene.")
               : QStringLiteral("%1 people would lose access to this scene.").arg(m_users.size());
}

QCoro::Task<model::TKScene> createOrganization(APIService& api, QString name, QString slug,
                                               std::optional<QString> iconName, std::optional<QString> tint) {
    // The fields are filled by position. Name and slug share one type, as do icon and tint, so a
    // swapped pair would still compile and send the wrong values.
    const CreateOrgRequest request{std::move(name), std::move(slug), std::move(iconName), std::move(tint)};
    const HTTPReply reply = co_await api.perform(
        jsonRequest(api, QByteArrayLiteral("POST"), QStringLiteral("/api/orgs"), body(request)));
    if (reply.status != 201)
        throw APIError::invalidResponse();
    co_return sceneFromOrganization(decodeShared<ServerOrganization>(reply.body));
}

QCoro::Task<model::TKScene> updateOrganization(APIService& api, QString worldId, UpdateOrgRequest request) {
    const QString path = QStringLiteral("/api/orgs/") + segment(worldId);
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("PUT"), path, body(request)));
    if (reply.status != 200)
        throw APIError::invalidResponse();
    co_return sceneFromOrganization(decodeShared<ServerOrganization>(reply.body));
}

QCoro::Task<model::TKScene> updateScene(APIService& api, QString sceneId, UpdateSceneRequest request) {
    const QString path = QStringLiteral("/api/scenes/") + segment(sceneId);
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("PUT"), path, body(request)));
    if (reply.status != 200)
        throw APIError::invalidResponse();
    co_return sceneFromServer(decodeShared<ServerScene>(reply.body));
}

QCoro::Task<model::TKScene> createScene(APIService& api, CreateSceneRequest request) {
    const HTTPReply reply = co_await api.perform(
        jsonRequest(api, QByteArrayLiteral("POST"), QStringLiteral("/api/scenes"), body(request)));
    // A created scene is answered with 201; a 200 counts as a failure here, unlike in updateScene.
    if (reply.status != 201)
        throw APIError::invalidResponse();
    co_return sceneFromServer(decodeShared<ServerScene>(reply.body));
}

QCoro::Task<std::optional<model::TKScene>> deleteOrganization(APIService& api, QString worldId) {
    const QString path = QStringLiteral("/api/orgs/") + segment(worldId);
    const HTTPReply reply = co_await api.perform(jsonRequest(api, QByteArrayLiteral("DELETE"), path));
    if (reply.status != 200)
        refuse(reply);
    // The organization is gone by now, so a body that holds no record is not an error. A nullopt
    // means "deleted, no record returned"; a failed delete has already thrown above.
    const auto org = decodeIfPresent<ServerOrganization>(reply.body);
    co_return org ? std::optional<model::TKScene>(sceneFromOrganization(*org)) : std::nullopt;
}

QCoro::Task<std::optional<model::TKScene>> deleteScene(APIService& api, QString sceneId) {
    const QString path = QStringLiteral("/api/scenes/") + segment(sceneId);
    const HTTPReply reply = co_await api.perform(jsonRequest(api, QByteArrayLiteral("DELETE"), path));
    // Unlike deleteOrganization, this drops the server's error text: any status but 200 is the
    // same invalidResponse.
    if (reply.status != 200)
        throw APIError::invalidResponse();
    const auto scene = decodeIfPresent<ServerScene>(reply.body);
    co_return scene ? std::optional<model::TKScene>(sceneFromServer(*scene)) : std::nullopt;
}

QCoro::Task<model::TKScene> moveScene(APIService& api, QString sceneId, QString targetParentId,
                                      SceneAccountAssetPolicy accountAssetPolicy, bool grantAccess) {
    const QString path = QStringLiteral("/api/scenes/") + segment(sceneId) + QStringLiteral("/move");
    const MoveSceneRequest request{std::move(targetParentId), accountAssetPolicy, grantAccess};
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("POST"), path, body(request)));
    // The conflict must be looked at before the general status test, which would turn the 409 into
    // invalidResponse and lose the names of the people affected.
    if (reply.status == 409) {
        std::optional<std::vector<StrandedUser>> users;
        try {
            users = decodePlain<MoveConflict>(reply.body).wouldLoseAccess;
        } catch (const model::DecodingError&) {
            // Not a conflict that names people: an ordinary failure below.
        }
        // Only a list with someone in it becomes the special error. A 409 with an empty list,
        // without the key or with an unreadable body falls through to invalidResponse below.
        if (users && !users->empty())
            throw SceneMoveWouldStrandError(std::move(*users));
    }
    if (reply.status != 200)
        throw APIError::invalidResponse();
    co_return sceneFromServer(decodeShared<ServerScene>(reply.body));
}

QCoro::Task<std::vector<SceneWelcomeSuggestion>> fetchWelcome(APIService& api, QString sceneId) {
    const QString path = QStringLiteral("/api/scenes/") + segment(sceneId) + QStringLiteral("/welcome");
    const HTTPReply reply = co_await api.perform(api.makeRequest(api.serverURL(path)));
    if (reply.status != 200)
        throw APIError::invalidResponse();
    auto answer = decodeShared<ServerSceneWelcomeResponse>(reply.body);
    // A 200 can still carry an error, and it is tested first, so an answer with both an error and
    // a welcome fails with the error's text.
    if (answer.error)
        throw APIError::serverError(*answer.error);
    // No welcome gives an empty list, which the caller can't tell from a welcome without
    // suggestions.
    if (!answer.welcome)
        co_return {};
    // The list is a member of a local and not a local itself, so without std::move it would be
    // copied.
    co_return std::move(answer.welcome->suggestions);
}

QCoro::Task<void> blacklistWelcomePrompt(APIService& api, QString sceneId, QString prompt) {
    const QString path =
        QStringLiteral("/api/scenes/") + segment(sceneId) + QStringLiteral("/welcome/blacklist");
    // The prompt is identified by its text, as the body has no id for it, so the caller should
    // pass it on unchanged.
    const BlacklistBody request{std::move(prompt)};
    APIRequest call = jsonRequest(api, QByteArrayLiteral("POST"), path, body(request));
    const HTTPReply reply = co_await api.perform(std::move(call));
    if (reply.status != 200)
        throw APIError::invalidResponse();
}

} // namespace tarvik::api
