/*
 * Gives sheet models their services and a way to open addresses.
 */
#include "providers/connections/ProviderSheetModel.h"

namespace tarvik::providers {

ProviderSheetModel::ProviderSheetModel(QObject* parent)
    : QObject(parent) {}

ProviderSheetModel::ProviderSheetModel(std::optional<ProviderSheetServices> services, QObject* parent)
    : QObject(parent)
    , m_ownServices(std::move(services)) {}

const std::optional<ProviderSheetServices>& ProviderSheetModel::services() const {
    // The result refers into this model or the singleton, so a later install changes what an
    // already held reference shows.
    return m_ownServices ? m_ownServices : ProviderSheets::instance().services();
}

void ProviderSheetModel::openURL(const QUrl& url) const {
    if (const auto& s = services(); s && s->openURL)
        s->openURL(url);
}

} // namespace tarvik::providers
