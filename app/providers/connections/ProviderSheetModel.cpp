#include "providers/connections/ProviderSheetModel.h"

namespace tarvik::providers {

ProviderSheetModel::ProviderSheetModel(QObject* parent)
    : QObject(parent) {}

ProviderSheetModel::ProviderSheetModel(std::optional<ProviderSheetServices> services, QObject* parent)
    : QObject(parent)
    , m_ownServices(std::move(services)) {}

const std::optional<ProviderSheetServices>& ProviderSheetModel::services() const {
    return m_ownServices ? m_ownServices : ProviderSheets::instance().services();
}

} // namespace tarvik::providers
