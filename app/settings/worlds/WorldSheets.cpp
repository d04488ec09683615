/*
 * Keeps the one object that QML and C++ share, and makes settings pages from the services
 * installed in it. Until install has supplied services with a store, makeWorldSettings returns
 * null. A page is given back through release, which may delay its deletion.
 */
#include "settings/worlds/WorldSheets.h"

#include "settings/worlds/OrganizationSettingsModel.h"
#include "store/DataStore.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace tarvik::settings::worlds {

WorldSheets::WorldSheets(Key) {}

WorldSheets& WorldSheets::instance() {
    static WorldSheets* sheets = new WorldSheets(Key{});
    return *sheets;
}

WorldSheets* WorldSheets::create(QQmlEngine*, QJSEngine*) {
    WorldSheets* sheets = &instance();
    // The QML engine would otherwise take ownership of the singleton and could delete an instance
    // that C++ still uses.
    QJSEngine::setObjectOwnership(sheets, QJSEngine::CppOwnership);
    return sheets;
}

void WorldSheets::install(std::optional<WorldSheetServices> services) {
    const bool was = available();
    m_services = std::move(services);
    // Replacing one set of services with another sends no signal, as availability stays the same.
    if (was != available())
        Q_EMIT availableChanged();
}

QObject* WorldSheets::makeWorldSettings(QObject* owner, const QString& worldId) {
    if (!m_services || !m_services->settings.store)
        return nullptr;
    const auto world = m_services->settings.store->scene(worldId);
    if (!world || !world->isWorld())
        return nullptr;
    auto* model = new OrganizationSettingsModel(*m_services, *world, owner);
    // Without this, a model made with a null owner could be garbage-collected by the QML engine
    // while in use.
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

void WorldSheets::release(QObject* model) {
    if (!model)
        return;
    // A page's saves finish after it has gone: the model stays until its queue has run dry.
    auto* page = qobject_cast<OrganizationSettingsModel*>(model);
    if (page && page->hasPendingSaves()) {
        // Taken from its owner first, since the owner's destruction would delete the page before
        // its saves ended.
        page->setParent(this);
        connect(page, &OrganizationSettingsModel::savesEnded, page, &QObject::deleteLater);
        return;
    }
    model->deleteLater();
}

} // namespace tarvik::settings::worlds
