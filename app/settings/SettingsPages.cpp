#include "settings/SettingsPages.h"

#include "settings/scene/SceneSettingsModel.h"

#include "store/DataStore.h"

#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings {

SettingsPages::SettingsPages(Key) {}

SettingsPages& SettingsPages::instance() {
    static SettingsPages pages{Key{}};
    return pages;
}

SettingsPages* SettingsPages::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void SettingsPages::install(std::optional<SettingsServices> services) {
    m_services = std::move(services);
    Q_EMIT availableChanged();
}

SceneSettingsModel* SettingsPages::makeSceneSettings(QObject* owner, const QString& sceneId) {
    if (!m_services || !m_services->store)
        return nullptr;
    const auto scene = m_services->store->scene(sceneId);
    if (!scene)
        return nullptr;
    auto* model = new SceneSettingsModel(*m_services, *scene, owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

design::DesignPageModel* SettingsPages::makeDesignPage(QObject* owner, const QString& sceneId, bool isWorld) {
    if (!m_services || sceneId.isEmpty())
        return nullptr;
    auto* model = new design::DesignPageModel(*m_services, sceneId, isWorld, owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

void SettingsPages::release(QObject* model) {
    if (model)
        model->deleteLater();
}

} // namespace tarvik::settings
