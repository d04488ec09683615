#include "Agent.h"

namespace tarvik::model {

std::optional<Agent> Agent::resolve(const std::vector<Agent>& agents, const std::optional<QString>& handle) {
    if (handle)
        for (const auto& a : agents)
            if (a.agentId == *handle)
                return a;
    if (agents.empty())
        return std::nullopt;
    return agents.front();
}

const Agent& Agent::placeholder() {
    static const Agent agent = [] {
        Agent a;
        a.id = QStringLiteral("loading");
        a.agentId = QStringLiteral("loading");
        a.icon = QStringLiteral("cpu");
        a.color = QStringLiteral("888888");
        return a;
    }();
    return agent;
}

ModelCatalogEntry ModelCatalogEntry::decode(const KeyedReader& r) {
    ModelCatalogEntry m;
    m.id = r.decode<QString>("id");
    m.name = r.decode<QString>("name");
    m.shortName = r.optional<QString>("shortName");
    m.provider = r.decode<QString>("provider");
    m.contextWindow = r.optional<qint64>("contextWindow");
    m.vision = r.optional<bool>("vision");
    m.tools = r.optional<bool>("tools");
    return m;
}

void ModelCatalogEntry::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("name", name);
    w.encode("shortName", shortName);
    w.encode("provider", provider);
    w.encode("contextWindow", contextWindow);
    w.encode("vision", vision);
    w.encode("tools", tools);
}

ModelProviderMeta ModelProviderMeta::decode(const KeyedReader& r) {
    return {r.decode<QString>("name"), r.decode<QString>("color"), r.decode<QString>("icon")};
}

void ModelProviderMeta::encode(KeyedWriter& w) const {
    w.encode("name", name);
    w.encode("color", color);
    w.encode("icon", icon);
}

RecommendedAgent RecommendedAgent::decode(const KeyedReader& r) {
    RecommendedAgent a;
    a.role = r.decode<QString>("role");
    a.label = r.decode<QString>("label");
    a.description = r.optional<QString>("description");
    a.agentId = r.decode<QString>("agentId");
    return a;
}

void RecommendedAgent::encode(KeyedWriter& w) const {
    w.encode("role", role);
    w.encode("label", label);
    w.encode("description", description);
    w.encode("agentId", agentId);
}

AgentsResponse AgentsResponse::decode(const KeyedReader& r) {
    return {r.decode<std::vector<Agent>>("agents"), r.optional<QString>("defaultAgentId"),
            r.optional<std::vector<RecommendedAgent>>("recommended")};
}

void AgentsResponse::encode(KeyedWriter& w) const {
    w.encode("agents", agents);
    w.encode("defaultAgentId", defaultAgentId);
    w.encode("recommended", recommended);
}

ModelCatalogResponse ModelCatalogResponse::decode(const KeyedReader& r) {
    return {r.decode<std::vector<ModelCatalogEntry>>("models"),
            r.decode<std::map<QString, ModelProviderMeta>>("providers"), r.decode<QString>("defaultModel")};
}

void ModelCatalogResponse::encode(KeyedWriter& w) const {
    w.encode("models", models);
    w.encode("providers", providers);
    w.encode("defaultModel", defaultModel);
}

} // namespace tarvik::model
