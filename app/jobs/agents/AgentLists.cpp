/*
 * Splits one list of agents into the sections of a picker and bounds the picker's height. The
 * functions return copies and leave their inputs alone. The sections may overlap: a custom agent
 * with a section comes out of both customAgents and sectionGroups, so callers can't expect an
 * agent to appear once.
 */
#include "jobs/agents/AgentLists.h"

#include <algorithm>

namespace tarvik::jobs::agents {

using namespace Qt::Literals::StringLiterals;

bool isCustomAgent(const model::Agent& agent) {
    return agent.id.startsWith(u"ast_"_s);
}

std::vector<RecommendedEntry> recommendedEntries(const std::vector<model::RecommendedAgent>& recommended,
                                                 const std::vector<model::Agent>& agents) {
    std::vector<RecommendedEntry> entries;
    for (const auto& slot : recommended) {
        // Matches on `agentId`, not on `id`. Two slots may name the same agent, and each then gets
        // its own copy.
        const auto it = std::find_if(agents.begin(), agents.end(),
                                     [&](const model::Agent& a) { return a.agentId == slot.agentId; });
        if (it != agents.end())
            entries.push_back({slot, *it});
    }
    return entries;
}

std::vector<model::Agent> customAgents(const std::vector<model::Agent>& agents) {
    std::vector<model::Agent> out;
    std::copy_if(agents.begin(), agents.end(), std::back_inserter(out), isCustomAgent);
    return out;
}

std::vector<model::Agent> modelAgents(const std::vector<model::Agent>& agents) {
    std::vector<model::Agent> out;
    std::copy_if(agents.begin(), agents.end(), std::back_inserter(out), [](const model::Agent& a) {
        return !isCustomAgent(a) && a.id != u"loading"_s && !a.section;
    });
    return out;
}

std::vector<SectionGroup> sectionGroups(const std::vector<model::Agent>& agents) {
    std::vector<SectionGroup> groups;
    for (const auto& agent : agents) {
        if (!agent.section)
            continue;
        // Agents with sections x, y, x give two groups: x with the first and third agent, y with
        // the second. Titles differing only in case stay apart.
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const SectionGroup& g) { return g.title == *agent.section; });
        if (it == groups.end())
            groups.push_back({*agent.section, {agent}});
        else
            it->agents.push_back(agent);
    }
    return groups;
}

double pickerHeight(double scrollHeight, double footerHeight) {
    const double measured = scrollHeight + footerHeight;
    if (measured <= 0)
        return 320;
    // 300 of content plus a footer of 44 stays 344, while 600 plus 44 is cut to 460.
    return std::clamp(measured, 160.0, 460.0);
}

} // namespace tarvik::jobs::agents
