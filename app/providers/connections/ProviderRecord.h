#pragma once

#include "api/wire/ProviderRecords.h"
#include "model/assets/ConfigFieldDefinition.h"

#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace tarvik::providers {

// A provider record as QML holds it (a JS object with the server's keys, or its JSON text), and
// back. Nothing when the value is not a provider.
std::optional<api::Provider> providerFromVariant(const QVariant& value);
QVariantMap providerToVariant(const api::Provider& provider);

// The same for an asset type of a provider.
std::optional<api::ProviderAssetType> assetTypeFromVariant(const QVariant& value);
QVariantMap assetTypeToVariant(const api::ProviderAssetType& type);

// A list of configuration field definitions (a JS array with the server's keys, or its JSON text).
std::optional<std::vector<model::ConfigFieldDefinition>> fieldsFromVariant(const QVariant& value);

} // namespace tarvik::providers
