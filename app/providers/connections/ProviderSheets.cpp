/*
 * Keeps the services that sheet models fall back on and passes on linked accounts as a signal.
 */
#include "ProviderSheets.h"

#include <QQmlEngine>

namespace tarvik::providers {

ProviderSheets::ProviderSheets(Key) {}

ProviderSheets& ProviderSheets::instance() {
    static ProviderSheets* sheets = new ProviderSheets(Key{}); // lives as long as the program
    return *sheets;
}

ProviderSheets* ProviderSheets::create(QQmlEngine*, QJSEngine*) {
    ProviderSheets* sheets = &instance();
    // Without this the QML engine could take ownership and delete an object that C++ code still
    // uses.
    QQmlEngine::setObjectOwnership(sheets, QQmlEngine::CppOwnership);
    return sheets;
}

void ProviderSheets::install(std::optional<ProviderSheetServices> services) {
    // Only presence is compared, so replacing one set of services with another emits nothing.
    const bool was = available();
    m_services = std::move(services);
    if (was != available())
        Q_EMIT availableChanged();
}

void ProviderSheets::announceProviderLinked(const QString& provider) {
    Q_EMIT providerLinked(provider);
}

bool isWebAddress(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

} // namespace tarvik::providers
