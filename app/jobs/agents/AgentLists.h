#pragma once

#include "model/assets/Agent.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tarvik::jobs::agents {

// The sections of the agent picker, worked out afresh from its inputs.
struct RecommendedEntry {
    model::RecommendedAgent slot;
    model::Agent agent;
};
struct SectionGroup {
    QString title;
    std::vector<model::Agent> agents;
};

// Each recommended role with the first agent whose `agentId` it names; roles without one are dropped.
std::vector<RecommendedEntry> recommendedEntries(const std::vector<model::RecommendedAgent>& recommended,
                                                 const std::vector<model::Agent>& agents);
// Agents whose id starts with "ast_", whatever their section.
std::vector<model::Agent> customAgents(const std::vector<model::Agent>& agents);
// Agents that are not custom, not the "loading" placeholder and have no section.
std::vector<model::Agent> modelAgents(const std::vector<model::Agent>& agents);
// Every agent with a section (custom ones and the placeholder too), grouped by the exact text, in
// the order of each group's first agent.
std::vector<SectionGroup> sectionGroups(const std::vector<model::Agent>& agents);
bool isCustomAgent(const model::Agent& agent);

// The picker's height: 320 before anything is measured, else the content clamped to 160 … 460.
double pickerHeight(double scrollHeight, double footerHeight);

} // namespace tarvik::jobs::agents
