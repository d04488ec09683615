/*
 * Gives QML one shared object for the web engine's state, its profiles and the cells' page data.
 * Asking for a profile or calling enginePage() may enter the engine's code, whereas available()
 * only asks for its state. A failure of the engine comes back through whenWebEngineFails() and
 * raises availableChanged.
 */
#include "widgets/web/widget/WebWidgets.h"

#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/experience/ExperienceScheme.h"
#include "widgets/web/stores/TranslationStore.h"
#include "widgets/web/widget/WebWidgetModel.h"

#include <QQmlEngine>

namespace tarvik::widgets::web {

WebWidgets::WebWidgets(QObject* parent)
    : QObject(parent) {
    whenWebEngineFails(this, [this] { Q_EMIT availableChanged(); });
}

WebWidgets* WebWidgets::instance() {
    static auto* self = new WebWidgets();
    return self;
}

WebWidgets* WebWidgets::create(QQmlEngine*, QJSEngine*) {
    // QML must not delete the object: instance() hands out the same pointer for as long as the
    // process runs.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

bool WebWidgets::available() const {
    return webEngineAvailable();
}

QObject* WebWidgets::profile() const {
    WebEngine* engine = webEngineAvailable() ? loadWebEngine() : nullptr;
    return engine ? engine->widgetProfile() : nullptr;
}

QObject* WebWidgets::experienceProfile() const {
    WebEngine* engine = webEngineAvailable() ? loadWebEngine() : nullptr;
    return engine ? engine->experienceProfile(experienceRoot()) : nullptr;
}

QUrl WebWidgets::enginePage(const QUrl& page) const {
    return webEngineAvailable() && loadWebEngine() ? page : QUrl();
}

QVariant WebWidgets::translationLanguage(const QString& assetId) const {
    auto* store = TranslationStore::shared();
    if (!store || assetId.isEmpty())
        return {};
    const auto language = store->language(assetId);
    return language ? QVariant(*language) : QVariant();
}

QVariantMap WebWidgets::resolvePage(const QString& urlString, const QString& assetId,
                                    bool hostsChrome) const {
    return WebWidgetModel::resolvePage(urlString, assetId, hostsChrome);
}

void WebWidgets::bump() {
    // Only the change counts: a binding that reads revision is evaluated again and so asks the
    // stores anew.
    ++m_revision;
    Q_EMIT revisionChanged();
}

} // namespace tarvik::widgets::web
