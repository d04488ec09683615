#pragma once

#include "ConversationRecords.h"
#include "ServerAsset.h"
#include "ServerSceneMember.h"

#include "model/assets/AnyCodable.h"
#include "model/coding/Coding.h"
#include "model/coding/Record.h"
#include "model/workspace/FeatureFlags.h"
#include "model/workspace/SceneHookConfig.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// The settings of a world or scene as read. Other keys (the approval rules among them) are ignored.
struct ServerSceneSettings {
    std::optional<bool> requireApproval;
    std::optional<QString> theme;
    std::optional<model::SceneHookConfig> hooks;

    TK_RECORD(ServerSceneSettings, TK_FIELD(requireApproval, optional), TK_FIELD(theme, optional),
              TK_FIELD(hooks, optional))
};

// The job counters of a scene.
struct ServerJobCounts {
    qint64 open = 0;
    qint64 done = 0;
    qint64 archived = 0;
    qint64 total = 0;
    std::optional<qint64> blocked;
    std::optional<qint64> activity;
    std::optional<qint64> runs;
    std::optional<qint64> privateHidden;

    TK_RECORD(ServerJobCounts, TK_FIELD(open, required), TK_FIELD(done, required),
              TK_FIELD(archived, required), TK_FIELD(total, required), TK_FIELD(blocked, optional),
              TK_FIELD(activity, optional), TK_FIELD(runs, optional), TK_FIELD(privateHidden, optional))
};

// The fields that every scene record shares; the one scene conversion reads only these. Times stay
// the server's text.
struct ServerSceneRow {
    QString id;
    std::optional<QString> parentId;
    std::optional<QString> rootSceneId;
    QString name;
    QString description;
    std::optional<QString> iconName;
    std::optional<QString> tint;
    std::optional<QString> slug;
    bool isArchived = false;
    std::optional<bool> isVisibleToOrg;
    std::optional<bool> notifyOnComplete;
    std::optional<ServerSceneSettings> settings;
    std::optional<model::AnyCodableMap> metadata;
    std::optional<QString> lastAgentId;
    std::optional<qint64> sortOrder;
    QString createdAt;
    QString updatedAt;
    std::optional<QString> lastActivityAt;
    std::optional<qint64> guestCount;
    std::optional<bool> guest;
    std::optional<bool> mine;

  protected:
    static ServerSceneRow decodeRow(const model::KeyedReader& r);
};

// A scene as the scene calls return it.
struct ServerScene : ServerSceneRow {
    static ServerScene decode(const model::KeyedReader& r);
};

// A scene in a list of scenes (a world's scenes, a scene's children).
struct ServerSceneSummary : ServerSceneRow {
    static ServerSceneSummary decode(const model::KeyedReader& r);
};

// A scene with everything that hangs off it: the scene of a scene fetch.
struct ServerSceneFull : ServerSceneRow {
    std::optional<QString> stateHash;
    std::optional<std::vector<ServerSceneMember>> members;
    std::optional<std::vector<ServerAsset>> assets;
    std::optional<std::vector<QString>> assetGroupOrder;
    std::optional<std::vector<ServerConversation>> jobs;
    std::optional<ServerJobCounts> jobCounts;
    std::optional<std::vector<ServerSceneSummary>> scenes;
    std::optional<std::vector<WidgetExpansion>> expansions;

    static ServerSceneFull decode(const model::KeyedReader& r);
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::ServerSceneSettings)
TK_STD_HASH(tarvik::api::ServerJobCounts)
