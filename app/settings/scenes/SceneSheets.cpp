/*
 * Gives C++ and QML one shared object holding the scene sheets' services, which `install` can
 * fill, replace or clear.
 */
#include "settings/scenes/SceneSheets.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace tarvik::settings::scenes {

SceneSheets::SceneSheets(Key) {}

SceneSheets& SceneSheets::instance() {
    static SceneSheets* sheets = new SceneSheets(Key{});
    return *sheets;
}

SceneSheets* SceneSheets::create(QQmlEngine*, QJSEngine*) {
    SceneSheets* sheets = &instance();
    // Without C++ ownership the QML engine could delete the shared instance.
    QJSEngine::setObjectOwnership(sheets, QJSEngine::CppOwnership);
    return sheets;
}

void SceneSheets::install(std::optional<SceneSheetServices> services) {
    const bool was = available();
    m_services = std::move(services);
    // Swapping one set of services for another signals nothing.
    if (was != available())
        Q_EMIT availableChanged();
}

} // namespace tarvik::settings::scenes
