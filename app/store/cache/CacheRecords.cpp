#include "CacheRecords.h"

namespace tarvik::store {

using model::KeyedReader;
using model::KeyedWriter;
using model::TKDate;

CachedOrganizations CachedOrganizations::decode(const KeyedReader& r) {
    return {r.decode<std::vector<model::TKScene>>("organizations"), r.decode<TKDate>("cachedAt")};
}

void CachedOrganizations::encode(KeyedWriter& w) const {
    w.encode("organizations", organizations);
    w.encode("cachedAt", cachedAt);
}

CachedOrganizationFull CachedOrganizationFull::decode(const KeyedReader& r) {
    return {r.decode<model::TKScene>("organization"), r.decode<std::vector<model::TKScene>>("scenes"),
            r.decode<std::vector<model::SceneMember>>("members"), r.decode<TKDate>("cachedAt")};
}

void CachedOrganizationFull::encode(KeyedWriter& w) const {
    w.encode("organization", organization);
    w.encode("scenes", scenes);
    w.encode("members", members);
    w.encode("cachedAt", cachedAt);
}

CachedSceneFull CachedSceneFull::decode(const KeyedReader& r) {
    return {r.decode<model::TKScene>("scene"),
            r.decode<std::vector<model::SceneMember>>("members"),
            r.decode<std::vector<model::Asset>>("assets"),
            r.decode<std::vector<model::Job>>("jobs"),
            r.optional<QString>("stateHash"),
            r.decode<TKDate>("cachedAt")};
}

void CachedSceneFull::encode(KeyedWriter& w) const {
    w.encode("scene", scene);
    w.encode("members", members);
    w.encode("assets", assets);
    w.encode("jobs", jobs);
    w.encode("stateHash", stateHash);
    w.encode("cachedAt", cachedAt);
}

CachedStateHead CachedStateHead::decode(const KeyedReader& r) {
    return {r.optional<QString>("stateHash"), r.decode<TKDate>("cachedAt")};
}

void CachedStateHead::encode(KeyedWriter& w) const {
    w.encode("stateHash", stateHash);
    w.encode("cachedAt", cachedAt);
}

CachedEnrichedAssets CachedEnrichedAssets::decode(const KeyedReader& r) {
    return {r.decode<std::vector<model::Asset>>("assets"), r.decode<TKDate>("cachedAt")};
}

void CachedEnrichedAssets::encode(KeyedWriter& w) const {
    w.encode("assets", assets);
    w.encode("cachedAt", cachedAt);
}

CachedAgents CachedAgents::decode(const KeyedReader& r) {
    return {r.decode<std::vector<model::Agent>>("agents"), r.optional<QString>("defaultAgentId"),
            r.optional<std::vector<model::RecommendedAgent>>("recommended"), r.decode<TKDate>("cachedAt")};
}

void CachedAgents::encode(KeyedWriter& w) const {
    w.encode("agents", agents);
    w.encode("defaultAgentId", defaultAgentId);
    w.encode("recommended", recommended);
    w.encode("cachedAt", cachedAt);
}

CachedConversation CachedConversation::decode(const KeyedReader& r) {
    return {r.decode<model::Conversation>("conversation"), r.decode<TKDate>("cachedAt")};
}

void CachedConversation::encode(KeyedWriter& w) const {
    w.encode("conversation", conversation);
    w.encode("cachedAt", cachedAt);
}

} // namespace tarvik::store
