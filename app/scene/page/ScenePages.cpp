#include "scene/page/ScenePages.h"

#include "scene/page/ScenePageModel.h"

#include <QJSEngine>

namespace tarvik::scene {

ScenePages::ScenePages(Key) {}

ScenePages& ScenePages::instance() {
    static ScenePages pages{Key{}};
    return pages;
}

ScenePages* ScenePages::create(QQmlEngine*, QJSEngine*) {
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void ScenePages::install(std::optional<ScenePageServices> services) {
    const bool was = available();
    m_services.reset();
    if (services)
        m_services.emplace(std::move(*services));
    if (was != available())
        Q_EMIT availableChanged();
}

ScenePageModel* ScenePages::makePage(QObject* owner) {
    if (!m_services)
        return nullptr;
    return new ScenePageModel(*m_services, ScenePageHost{true, {}, {}, {}, {}, {}}, owner);
}

} // namespace tarvik::scene
