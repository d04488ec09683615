#pragma once

#include "AnyCodable.h"
#include "AssetTypeView.h"
#include "AssetViewConfig.h"
#include "CellPayload.h"
#include "PreviewData.h"

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
#include "model/coding/OptionalText.h"
#include "model/coding/SharedOptional.h"
#include "model/widgets/CellToolbar.h"

#include <memory>
#include <optional>
#include <vector>

namespace tarvik::model {

struct ScheduleConfig;
// One cell of a scene. Identified by `id`. Three fields have no key of their own and are read out of
// the widget payload's object: `availableViews`, `toolbarActions` and `selfTitled`. They are written
// back into that object beside the payload's own members (never as keys of the cell), so they survive
// the disk cache while the cell has a payload.
//
// A bad "description", "widgetData", "linkShared" or peeked member never fails the cell; each falls
// back (empty description, no payload, false, no views / no actions / not self-titled).
struct Asset {
    QString id;
    QString name;
    QString description;
    OptionalText type; // "<provider id>/<type id>", such as "tarvik/note"
    OptionalText externalId;
    OptionalText externalUrl;
    std::optional<AnyCodableMap> fields;
    OptionalText accountId;
    OptionalText orgId;
    OptionalText userId;
    SharedOptional<PreviewData> previewData; // few cells have one
    CellPayload widgetData;
    std::optional<std::vector<AssetTypeView>> availableViews;
    std::vector<CellToolbarAction> toolbarActions;
    std::optional<TKDate> refreshedAt;
    std::optional<TKDate> updatedAt;
    OptionalText icon;
    OptionalText color;
    OptionalText sceneOwnerId;
    OptionalText group;
    std::optional<AssetViewConfig> viewConfig;
    OptionalText layerId;
    OptionalText layerSlug;
    OptionalText layerValue;
    TKDate createdAt;
    bool selfTitled = false;
    bool linkShared = false;
    std::optional<bool> isInfrastructure;

    // Copied, moved and destroyed in many files; made once, in Asset.cpp.
    Asset() noexcept;
    Asset(const Asset&);
    Asset(Asset&&) noexcept;
    Asset& operator=(const Asset&);
    Asset& operator=(Asset&&) noexcept;
    ~Asset();

    TK_RECORD_FIELDS(Asset, id, name, description, type, externalId, externalUrl, fields, accountId, orgId,
                     userId, previewData, widgetData, availableViews, toolbarActions, selfTitled, refreshedAt,
                     updatedAt, icon, color, sceneOwnerId, group, isInfrastructure, viewConfig, layerId,
                     layerSlug, layerValue, linkShared, createdAt)

    static Asset decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;

    // The schedule of a "tarvik/schedule" cell, read from its free-form fields.
    std::optional<ScheduleConfig> scheduleConfig() const;
    bool isWebView() const;
    bool supportsShareLink() const;
    // The address that opens the cell: the preview's page, the external URL, the web payload's share
    // URL, else the payload's own link unless it is a server render address.
    std::optional<QString> openURL() const;
    // A note cell whose document payload holds its text (not one that only links elsewhere).
    bool isNote() const;
    // The cell the server returned after creating one of `requestedTypeId`, prepared for the scene.
    Asset withNoteContent(const QString& requestedTypeId, TKDate now) const;
    static AnyCodableMap newNoteFields(TKDate now);
    // A server render address ("/view/<id>" at the end, or "/api/views|widgets/<id>/render"); a query
    // string takes no part.
    static bool isRenderURL(const QString& text);
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::Asset)
