#pragma once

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

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::store {

// "orgs.json": the list of worlds.
struct CachedOrganizations {
    std::vector<model::TKScene> organizations;
    model::TKDate cachedAt;

    static CachedOrganizations decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// "org_<id>/full.json": a world with its scenes and members.
struct CachedOrganizationFull {
    model::TKScene organization;
    std::vector<model::TKScene> scenes;
    std::vector<model::SceneMember> members;
    model::TKDate cachedAt;

    static CachedOrganizationFull decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// "scene_<id>/full.json": a scene with its members, cells and jobs, and the state head it came with.
struct CachedSceneFull {
    model::TKScene scene;
    std::vector<model::SceneMember> members;
    std::vector<model::Asset> assets;
    std::vector<model::Job> jobs;
    std::optional<QString> stateHash;
    model::TKDate cachedAt;

    static CachedSceneFull decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// "scene_<id>/head.json": the scene's state head alone, cheap to read on the main thread.
struct CachedStateHead {
    std::optional<QString> stateHash;
    model::TKDate cachedAt;

    static CachedStateHead decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// "scene_<id>/enriched.json": the cells the scene page last showed.
struct CachedEnrichedAssets {
    std::vector<model::Asset> assets;
    model::TKDate cachedAt;

    static CachedEnrichedAssets decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// "scene_<id>/agents.json": the agent catalogue of a scene.
struct CachedAgents {
    std::vector<model::Agent> agents;
    std::optional<QString> defaultAgentId;
    std::optional<std::vector<model::RecommendedAgent>> recommended;
    model::TKDate cachedAt;

    static CachedAgents decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// "conversations/<id>.json": a job's conversation.
struct CachedConversation {
    model::Conversation conversation;
    model::TKDate cachedAt;

    static CachedConversation decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

} // namespace tarvik::store
