#include "ServerAsset.h"

#include "model/assets/WidgetData.h"

#include "model/core/Log.h"

namespace tarvik::api {

namespace {

void logRejectedPayload(const ServerAsset& asset, const model::DecodingError& error) {
    const QString text = QString::fromUtf8(error.what());
    model::log({model::LogLevel::error,
                QStringLiteral("[ServerAsset] widgetData decode failed for ") +
                    asset.type.value_or(QStringLiteral("?")) + u' ' + asset.id + QStringLiteral(": ") + text,
                QStringLiteral("APIService"),
                text,
                {}});
}

} // namespace

ServerAsset ServerAsset::decode(const model::KeyedReader& r) {
    ServerAsset a;
    a.id = r.decode<QString>("id");
    a.name = r.decode<QString>("name");
    a.type = r.optional<QString>("type");
    a.description = r.optional<QString>("description");
    a.externalId = r.optional<QString>("externalId");
    a.externalUrl = r.optional<QString>("externalUrl");
    a.accountId = r.optional<QString>("accountId");
    a.sceneOwnerId = r.optional<QString>("sceneOwnerId");
    a.createdAt = r.optional<ServerDate>("createdAt");
    a.orgId = r.optional<QString>("orgId");
    a.userId = r.optional<QString>("userId");
    a.fields = r.optional<model::AnyCodableMap>("fields");
    a.updatedAt = r.optional<ServerDate>("updatedAt");
    a.previewData = r.optional<model::PreviewData>("previewData");
    a.refreshedAt = r.optional<ServerDate>("refreshedAt");
    a.icon = r.optional<QString>("icon");
    a.color = r.optional<QString>("color");
    a.group = r.optional<QString>("group");
    a.viewConfig = r.optional<model::AssetViewConfig>("viewConfig");
    a.isManaged = r.optional<bool>("is_managed");
    a.layerId = r.optional<QString>("layerId");
    a.layerSlug = r.optional<QString>("layerSlug");
    a.layerValue = r.optional<QString>("layerValue");

    // The payload's object is looked over once for its three reads.
    const auto payload = r.find("widgetData");
    if (!payload || payload->isNull())
        return a;
    if (!payload->isObject()) {
        // Neither peek reads anything but an object; the payload's read fails and is logged.
        try {
            a.widgetData = payload->decode<model::WidgetData>();
        } catch (const model::DecodingError& error) {
            logRejectedPayload(a, error);
        }
        return a;
    }
    const model::KeyedReader widgetData = payload->object();
    try {
        a.toolbarActions = model::CellToolbarPeek::decode(widgetData).actions;
    } catch (const model::DecodingError&) {
    }
    try {
        a.selfTitled = ServerWidgetChromePeek::decode(widgetData).selfTitled;
    } catch (const model::DecodingError&) {
    }
    try {
        a.widgetData = model::WidgetData::decode(widgetData);
    } catch (const model::DecodingError& error) {
        logRejectedPayload(a, error);
    }
    return a;
}

namespace {

// A cell nested past the readers' bound is left out alone, with one error line.
bool leavesOut(const model::DecodingError& error) {
    if (!error.isNestedTooDeeply())
        return false;
    const QString text = QString::fromUtf8(error.what());
    model::log({model::LogLevel::error,
                QStringLiteral("[ServerAsset] cell left out: ") + text,
                QStringLiteral("APIService"),
                text,
                {}});
    return true;
}

} // namespace

std::vector<ServerAsset> decodeCells(const model::ArrayReader& cells) {
    return cells.decodeAllOnceDropping<ServerAsset>(leavesOut);
}

void takeCells(const model::ArrayReader& cells, model::FunctionRef<void(ServerAsset&&)> take) {
    cells.takeAllOnceDropping<ServerAsset>(leavesOut, [&](ServerAsset&& cell) { take(std::move(cell)); });
}

ServerAsset::ServerAsset() noexcept = default;
ServerAsset::ServerAsset(const ServerAsset&) = default;
ServerAsset::ServerAsset(ServerAsset&&) noexcept = default;
ServerAsset& ServerAsset::operator=(const ServerAsset&) = default;
ServerAsset& ServerAsset::operator=(ServerAsset&&) noexcept = default;
ServerAsset::~ServerAsset() = default;

} // namespace tarvik::api
