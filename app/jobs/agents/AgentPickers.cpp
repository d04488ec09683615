/*
 * Gathers what the agent picker needs from two service objects; the hooks borrow pointers and a
 * store reference, so those objects must outlive every use of the hooks.
 */
#include "jobs/agents/AgentPickers.h"

#include "services/AppServices.h"
#include "store/DataStore.h"
#include "store/StoreServices.h"

namespace tarvik::jobs::agents {

AgentPickerHooks agentPickerHooks(services::AppServices& app, store::StoreServices& storeServices) {
    AgentPickerHooks hooks;
    hooks.settings = &app.appSettings();
    store::DataStore& store = storeServices.store();
    hooks.holdsWorld = [&store](const QString& worldId) { return store.scene(worldId).has_value(); };
    hooks.api = &app.api();
    return hooks;
}

} // namespace tarvik::jobs::agents
