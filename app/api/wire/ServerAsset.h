#pragma once

#include "api/wire/ServerDate.h"

#include "model/assets/AnyCodable.h"
#include "model/assets/AssetViewConfig.h"
#include "model/assets/CellPayload.h"
#include "model/assets/PreviewData.h"
#include "model/coding/Coding.h"
#include "model/coding/OptionalText.h"
#include "model/coding/Record.h"
#include "model/coding/SharedOptional.h"
#include "model/widgets/CellToolbar.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// One cell as the server sends it. Its times are read with it (`ServerDate`); `assetFromServer` puts
// "now" where one is absent or no time.
//
// "widgetData" is read three times, each reading with its own failure rule: the toolbar actions
// (none when the list or any one action cannot be read), the self-titled flag (false unless a
// boolean), and the typed payload. A payload that does not decode leaves `widgetData` empty, keeps
// the cell and writes one error line; it never fails the cell.
struct ServerAsset {
    QString id;
    QString name;
    model::OptionalText type;
    model::OptionalText description;
    model::OptionalText externalId;
    model::OptionalText externalUrl;
    model::OptionalText accountId;
    model::OptionalText sceneOwnerId;
    std::optional<ServerDate> createdAt;
    model::OptionalText orgId;
    model::OptionalText userId;
    std::optional<model::AnyCodableMap> fields;
    std::optional<ServerDate> updatedAt;
    model::SharedOptional<model::PreviewData> previewData; // few cells have one
    model::CellPayload widgetData;
    std::optional<ServerDate> refreshedAt;
    model::OptionalText icon;
    model::OptionalText color;
    model::OptionalText group;
    std::optional<model::AssetViewConfig> viewConfig;
    model::OptionalText layerId;
    model::OptionalText layerSlug;
    model::OptionalText layerValue;
    std::vector<model::CellToolbarAction> toolbarActions; // read out of "widgetData"
    bool selfTitled = false;                              // read out of "widgetData"
    std::optional<bool> isManaged;                        // "is_managed", the record's one snake_case key

    // Copied, moved and destroyed in many files; made once, in ServerAsset.cpp.
    ServerAsset() noexcept;
    ServerAsset(const ServerAsset&);
    ServerAsset(ServerAsset&&) noexcept;
    ServerAsset& operator=(const ServerAsset&);
    ServerAsset& operator=(ServerAsset&&) noexcept;
    ~ServerAsset();

    static ServerAsset decode(const model::KeyedReader& r);
};

// A list of cells as the server sends them: a cell nested past the readers' bound (its free-form
// fields, say) is left out alone, with one error line; any other broken cell fails the list. The cells
// of a long list read from the bytes are read in two parts, the second on another thread (see
// ArrayReader::takeAllOnceDroppingInTwo).
std::vector<ServerAsset> decodeCells(const model::ArrayReader& cells);
// The same, handing each cell to `take` as it is read.
void takeCells(const model::ArrayReader& cells, model::FunctionRef<void(ServerAsset&&)> take);

// The self-titled flag of a widget payload: the boolean under "selfTitled", false for anything else.
// Only a payload that is not an object fails it.
struct ServerWidgetChromePeek {
    bool selfTitled = false;

    TK_RECORD(ServerWidgetChromePeek, TK_FIELD(selfTitled, lenient))
};

// One widget expansion of a full scene record: the cell's id and its payload, untouched.
struct WidgetExpansion {
    QString assetId;
    std::optional<model::AnyCodable> widgetData;

    TK_RECORD(WidgetExpansion, TK_FIELD(assetId, required), TK_FIELD(widgetData, optional))
};

// One cell named in a version's change list. Equal when both fields are (two absent names are equal).
struct ChangedAsset {
    QString assetId;
    std::optional<QString> name;

    TK_RECORD(ChangedAsset, TK_FIELD(assetId, required), TK_FIELD(name, optional))
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::ChangedAsset)
