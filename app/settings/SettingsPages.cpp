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

void SettingsPages::leaveSceneSettingsOpen(const QString& sceneId, const QString& section) {
    m_leftOpenScene = sceneId;
    m_leftOpenSection = section.isEmpty() ? u"general"_s : section;
    m_leftOpenSince.start();
    Q_EMIT sceneSettingsLeftOpen(sceneId);
}

QString SettingsPages::takeSceneSettingsOpen(const QString& sceneId) {
    const bool taken = !sceneId.isEmpty() && sceneId == m_leftOpenScene && m_leftOpenSince.isValid() &&
                       m_leftOpenSince.elapsed() < 1000;
    const QString section = taken ? m_leftOpenSection : QString();
    if (taken || (m_leftOpenSince.isValid() && m_leftOpenSince.elapsed() >= 1000)) {
        m_leftOpenScene.clear();
        m_leftOpenSection.clear();
        m_leftOpenSince.invalidate();
    }
    return section;
}

} // namespace tarvik::settings
