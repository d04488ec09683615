/*
 * Hands the icon service's categories to QML, converting them afresh on each read and keeping no
 * copy here. The service's two change signals are passed straight on as the property
 * notifications, so bindings read the lists again when the service reports a change.
 */
#include "kit/pickers/IconCatalogue.h"

#include "kit/KitServices.h"
#include "model/async/Launch.h"
#include "services/icons/IconService.h"

#include <QJSEngine>
#include <QStringList>
#include <QVariantMap>

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

namespace {

QVariantList toQml(const std::vector<services::IconCategory>& categories) {
    QVariantList out;
    out.reserve(static_cast<qsizetype>(categories.size()));
    for (const auto& category : categories) {
        QStringList names;
        for (const auto& name : category.icons)
            names << name;
        out.push_back(QVariantMap{{u"name"_s, category.name}, {u"icons"_s, names}});
    }
    return out;
}

} // namespace

IconCatalogue::IconCatalogue(services::IconService* service, QObject* parent)
    : QObject(parent)
    , m_service(service) {
    if (!m_service)
        return;
    connect(m_service, &services::IconService::organizationIconsChanged, this,
            &IconCatalogue::organizationIconsChanged);
    connect(m_service, &services::IconService::sceneIconsChanged, this, &IconCatalogue::sceneIconsChanged);
}

IconCatalogue* IconCatalogue::create(QQmlEngine*, QJSEngine*) {
    auto* c = &KitServices::installed().icons();
    // The object comes from KitServices by reference and is not made for this engine. Without this
    // call the engine would take ownership of what the factory returns and delete it on its own
    // teardown.
    QJSEngine::setObjectOwnership(c, QJSEngine::CppOwnership);
    return c;
}

QVariantList IconCatalogue::organizationIcons() const {
    // The QPointer turns null when the service is destroyed, so this also covers a service that
    // went away later.
    return m_service ? toQml(m_service->organizationIcons()) : QVariantList();
}

QVariantList IconCatalogue::sceneIcons() const {
    return m_service ? toQml(m_service->sceneIcons()) : QVariantList();
}

void IconCatalogue::load() {
    if (m_service)
        model::launch(this, m_service->loadIcons(), u"Loading the icon catalogue"_s);
}

} // namespace tarvik::kit
