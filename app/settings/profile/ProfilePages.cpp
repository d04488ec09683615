/*
 * Holds the one ProfilePages object that C++ and QML share.
 */
#include "settings/profile/ProfilePages.h"

#include "settings/profile/AIConsent.h"

#include <QQmlEngine>

namespace tarvik::settings::profile {

ProfilePages::ProfilePages(Key) {}

ProfilePages& ProfilePages::instance() {
    static ProfilePages pages{Key{}};
    return pages;
}

ProfilePages* ProfilePages::create(QQmlEngine*, QJSEngine*) {
    // The object is a function-local static, so the QML engine must never delete it.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void ProfilePages::install(std::optional<ProfileServices> services) {
    m_services = std::move(services);
    Q_EMIT availableChanged();
}

} // namespace tarvik::settings::profile
