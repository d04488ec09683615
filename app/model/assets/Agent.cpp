/*
 * Looks up a starting agent by handle in a caller's list and builds the shared placeholder.
 */
#include "Agent.h"

namespace tarvik::model {

std::optional<Agent> Agent::resolve(const std::vector<Agent>& agents, const std::optional<QString>& handle) {
    if (handle)
        for (const auto& a : agents)
            if (a.agentId == *handle)
                return a;
    // Also reached when a given handle matches nothing, so only an empty list gives no agent.
    if (agents.empty())
        return std::nullopt;
    return agents.front();
}

const Agent& Agent::placeholder() {
    static const Agent agent = [] {
        Agent a;
        // isPlaceholder() compares id with this exact text; change both together.
        a.id = QStringLiteral("loading");
        a.agentId = QStringLiteral("loading");
        a.icon = QStringLiteral("cpu");
        a.color = QStringLiteral("888888");
        return a;
    }();
    return agent;
}

} // namespace tarvik::model
