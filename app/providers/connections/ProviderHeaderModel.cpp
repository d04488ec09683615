/*
 * Copies a provider record into the smaller one that sheet headers draw, and turns the optional
 * logo address into a QVariant.
 */
#include "providers/connections/ProviderHeaderModel.h"

namespace tarvik::providers {

SheetProvider sheetProviderOf(const api::Provider& provider) {
    return SheetProvider{provider.id, provider.name, provider.icon, provider.color, provider.logoUrl};
}

QVariant ProviderHeaderModel::providerLogoUrl() const {
    const SheetProvider& shown = provider();
    return shown.logoUrl ? QVariant(*shown.logoUrl) : QVariant();
}

} // namespace tarvik::providers
