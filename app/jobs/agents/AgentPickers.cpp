#include "jobs/agents/AgentPickers.h"

#include "services/AppServices.h"
#include "services/icons/IconService.h"
#include "store/DataStore.h"
#include "store/StoreServices.h"

#include <QVariantMap>

namespace tarvik::jobs::agents {

using namespace Qt::Literals::StringLiterals;

AgentPickerHooks agentPickerHooks(services::AppServices& app, store::StoreServices& storeServices) {
    AgentPickerHooks hooks;
    hooks.settings = &app.appSettings();
    store::DataStore& store = storeServices.store();
    hooks.holdsWorld = [&store](const QString& worldId) { return store.scene(worldId).has_value(); };
    hooks.api = &app.api();
    services::IconService& icons = storeServices.icons();
    hooks.iconCategories = [&icons] {
        QVariantList categories;
        for (const auto& category : icons.sceneIcons()) {
            QStringList names;
            for (const auto& name : category.icons)
                names << name;
            categories.push_back(QVariantMap{{u"name"_s, category.name}, {u"icons"_s, names}});
        }
        return categories;
    };
    return hooks;
}

} // namespace tarvik::jobs::agents
