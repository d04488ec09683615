#pragma once

#include "jobs/agents/AgentPickerModel.h"

namespace tarvik::services {
class AppServices;
}
namespace tarvik::store {
class StoreServices;
}

namespace tarvik::jobs::agents {

// The picker's reach into the program: the application settings (the thinking-effort preference),
// the store (whether it holds the world), the API client (the agent editor) and the icon service's
// scene icons. The opener adds onSelect and onAgentsChanged.
AgentPickerHooks agentPickerHooks(services::AppServices& app, store::StoreServices& store);

} // namespace tarvik::jobs::agents
