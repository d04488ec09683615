#pragma once
// What a widget tile's badge shows (compact on small tiles, a pill elsewhere) and the public-link
// mark of a shared cell. QML draws them (WidgetBadge, ShareLinkBadge).
#include "model/assets/Asset.h"
#include "model/assets/AssetViewConfig.h"
#include "model/coding/TKDate.h"
#include "model/widgets/ListWidgetBadge.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace tarvik::cells {

struct WidgetBadgeLook {
    QString icon; // empty: no symbol
    QString text; // empty: no text
    bool pill = false;
    // The badge's own colour text; none: the tertiary grey. A pill with a colour has a capsule.
    std::optional<QString> colorHex;

    QVariantMap toMap() const;
    friend bool operator==(const WidgetBadgeLook&, const WidgetBadgeLook&) = default;
};

WidgetBadgeLook widgetBadgeLook(const model::ListWidgetBadge& badge, model::WidgetSize size,
                                model::TKDate now);

struct ShareLinkBadgeLook {
    bool shown = false;
    // In the scene's "shared" layer: grey and faded; elsewhere orange (hidden in the app).
    bool inSharedLayer = false;
    QString label;

    friend bool operator==(const ShareLinkBadgeLook&, const ShareLinkBadgeLook&) = default;
};

ShareLinkBadgeLook shareLinkBadgeLook(const model::Asset& asset);

} // namespace tarvik::cells
