/*
 * Holds the one set of provider services that C++ and QML share, and signals each time it is
 * replaced.
 */
#include "providers/ProviderPages.h"

#include <QQmlEngine>

namespace tarvik::providers {

ProviderPages::ProviderPages(Key) {}

ProviderPages& ProviderPages::instance() {
    static ProviderPages pages{Key{}};
    return pages;
}

ProviderPages* ProviderPages::create(QQmlEngine*, QJSEngine*) {
    // Keeps the QML engine from deleting a static object.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void ProviderPages::install(std::optional<ProviderServices> services) {
    m_services = std::move(services);
    Q_EMIT availableChanged();
}

} // namespace tarvik::providers
