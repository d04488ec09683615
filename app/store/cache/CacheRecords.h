#pragma once

#include "model/coding/Record.h"

// The records of the disk cache files, one per file kind. Each is one JSON object written through the
// shared encoder (snake_case keys, dates as seconds since 2001) and read through the shared decoder,
// which accepts both spellings of every key and ISO 8601 dates as well. `cachedAt` is the moment of
// the save; it decides the age limits and is never handed to callers.

#include "model/assets/Agent.h"
#include "model/assets/Asset.h"
#include "model/coding/Coding.h"
#include "model/conversation/Conversation.h"
#include "model/workspace/Job.h"
#include "model/workspace/SceneMember.h"
#include "model/workspace/TKScene.h"
#include "store/state/SharedValue.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::store {

// "orgs.json": the list of worlds.
struct CachedOrganizations {
    std::vector<model::TKScene> organizations;
    model::TKDate cachedAt;

    TK_RECORD(CachedOrganizations, TK_FIELD(organizations, required), TK_FIELD(cachedAt, required))
};

// "org_<id>/full.json": a world with its scenes and members.
struct CachedOrganizationFull {
    model::TKScene organization;
    std::vector<model::TKScene> scenes;
    std::vector<model::SceneMember> members;
    model::TKDate cachedAt;

    TK_RECORD(CachedOrganizationFull, TK_FIELD(organization, required), TK_FIELD(scenes, required),
              TK_FIELD(members, required), TK_FIELD(cachedAt, required))
};

// "scene_<id>/full.json": a scene with its members, cells and jobs, and the state head it came with.
struct CachedSceneFull {
    model::TKScene scene;
    std::vector<model::SceneMember> members;
    std::vector<model::Asset> assets;
    std::vector<model::Job> jobs;
    std::optional<QString> stateHash;
    model::TKDate cachedAt;

    TK_RECORD(CachedSceneFull, TK_FIELD(scene, required), TK_FIELD(members, required),
              TK_FIELD(assets, required), TK_FIELD(jobs, required), TK_FIELD(stateHash, optional),
              TK_FIELD(cachedAt, required))
};

// What "full.json" is written from when its cells are shared with the store's state: the keys and
// order of CachedSceneFull, which reads it back, with the cells written where they stand instead of
// copied first.
struct CachedSceneFullWrite {
    model::TKScene scene;
    std::vector<model::SceneMember> members;
    std::vector<SharedValue<model::Asset>> assets;
    std::vector<model::Job> jobs;
    std::optional<QString> stateHash;
    model::TKDate cachedAt;

    TK_RECORD_CODING(CachedSceneFullWrite, TK_FIELD_WRITE(scene, "scene"), TK_FIELD_WRITE(members, "members"),
                     TK_FIELD_WRITE(assets, "assets"), TK_FIELD_WRITE(jobs, "jobs"),
                     TK_FIELD_WRITE(stateHash, "stateHash"), TK_FIELD_WRITE(cachedAt, "cachedAt"))
};

// "scene_<id>/head.json": the scene's state head alone, cheap to read on the main thread. With a
// `source` (what "full.json" was made from, when that alone decides its content) it also holds `copy`,
// the SHA-1 (hex) of the bytes written to "full.json".
struct CachedStateHead {
    std::optional<QString> stateHash;
    model::TKDate cachedAt;
    std::optional<QString> source;
    std::optional<QString> copy;

    TK_RECORD(CachedStateHead, TK_FIELD(stateHash, optional), TK_FIELD(cachedAt, required),
              TK_FIELD(source, optional), TK_FIELD(copy, optional))
};

// "scene_<id>/enriched.json": the cells the scene page last showed.
struct CachedEnrichedAssets {
    std::vector<model::Asset> assets;
    model::TKDate cachedAt;

    TK_RECORD(CachedEnrichedAssets, TK_FIELD(assets, required), TK_FIELD(cachedAt, required))
};

// What "enriched.json" is written from when the list of cells is shared with the scene page: the keys
// and order of CachedEnrichedAssets, which reads it back, with the cells written where they stand.
struct CachedEnrichedAssetsWrite {
    SharedValue<std::vector<model::Asset>> assets;
    model::TKDate cachedAt;

    TK_RECORD_CODING(CachedEnrichedAssetsWrite, TK_FIELD_WRITE(assets, "assets"),
                     TK_FIELD_WRITE(cachedAt, "cachedAt"))
};

// "scene_<id>/agents.json": the agent catalogue of a scene.
struct CachedAgents {
    std::vector<model::Agent> agents;
    std::optional<QString> defaultAgentId;
    std::optional<std::vector<model::RecommendedAgent>> recommended;
    model::TKDate cachedAt;

    TK_RECORD(CachedAgents, TK_FIELD(agents, required), TK_FIELD(defaultAgentId, optional),
              TK_FIELD(recommended, optional), TK_FIELD(cachedAt, required))
};

// "conversations/<id>.json": a job's conversation.
struct CachedConversation {
    model::Conversation conversation;
    model::TKDate cachedAt;

    TK_RECORD(CachedConversation, TK_FIELD(conversation, required), TK_FIELD(cachedAt, required))
};

} // namespace tarvik::store

namespace tarvik::model {

// A shared value is written as the value it holds.
template <class T> struct Codec<store::SharedValue<T>> {
    static void encode(const store::SharedValue<T>& value, ValueWriter& w) { Codec<T>::encode(*value, w); }
};

} // namespace tarvik::model
