#pragma once

#include "jobs/agents/AgentEditorModel.h"
#include "jobs/agents/AgentPickerModel.h"
#include "model/core/Clock.h"

#include <memory>

namespace tarvik::testing {

// Agents, recommendations and a model catalogue for the agent screens and QML tests; no server.
struct AgentFixture {
    std::vector<model::Agent> agents;
    std::vector<model::RecommendedAgent> recommended;
    model::ModelCatalogResponse catalogue;
    std::map<QString, std::vector<jobs::agents::AccountOption>> accounts;
    // Checked when the models are fetched, so it must be set before the editor asks for them.
    bool modelsNeverLoad = false;
    bool saveFails = false;
    std::shared_ptr<model::ManualClock> clock = std::make_shared<model::ManualClock>();

    AgentFixture();
    jobs::agents::AgentPickerInputs inputs() const;
    // The result points back at this object: do not move or destroy the fixture while the calls
    // are in use.
    jobs::agents::AgentEditorCalls calls();
};

model::Agent fixtureAgent(const QString& id, const QString& handle, const QString& name, const QString& icon,
                          const QString& color, std::optional<QString> costTier = {},
                          std::optional<QString> section = {});

} // namespace tarvik::testing
