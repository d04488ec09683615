/*
 * Turns an asset and its widget size into the two values a tile draws from. One depends on kind,
 * size and settings, so cells with equal results can share an object; the other carries the cell's
 * own texts, badges and scene card. The second takes the first's content part as input, so that
 * must be computed beforehand.
 */
#include "TileLookMap.h"

#include "GridGeometry.h"
#include "TileFacts.h"
#include "cells/badges/WidgetBadge.h"

#include <QVariantList>

namespace tarvik::scene::grid {

namespace {
// An absent text becomes an invalid QVariant, which QML reads as undefined and hasCountSummary()
// reports as false.
QVariant optionalText(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}
} // namespace

TileFrameLook tileFrameLook(const model::Asset& asset, model::WidgetSize size) {
    return {
        .content = contentTileLook(asset, size, kRowUnitHeight, kGridSpacing),
        .alwaysCapturesFrame = alwaysCapturesFrame(asset),
        .isWebView = asset.isWebView(),
        .isTodo = asset.type && *asset.type == u"tarvik/todolist",
        .isNote = asset.type && *asset.type == u"tarvik/note",
        .draggable = !(asset.type && (*asset.type == u"tarvik/scene" || *asset.type == u"tarvik/schedule")),
    };
}

CellLook cellLook(const model::Asset& asset, model::WidgetSize size, const ContentTileLook& l) {
    const TileTitle t = tileTitle(asset);
    CellLook look;
    look.title = t.title;
    look.tint = t.tintHex;
    look.showsIcon = t.showsIcon;
    look.personLike = t.personLike;
    look.avatarUrl = t.avatarURL ? t.avatarURL->toString() : QString();
    look.symbol = t.symbol;
    if (l.showsSubtitle)
        look.subtitle = optionalText(tileSubtitle(asset));
    // Either date suppresses the count, as does a narrow tile: at 3 columns it stays undefined
    // even with no dates.
    if (!asset.updatedAt && !asset.refreshedAt && l.cols >= 4)
        look.countSummary = optionalText(tileCountSummary(asset));
    const auto badgeList = tileBadges(asset);
    // The clock is read once, so a cell's badges share one instant, and not at all without badges.
    const model::TKDate now = badgeList.empty() ? model::TKDate{} : model::TKDate::systemNow();
    for (const model::ListWidgetBadge& b : badgeList)
        look.badges.append(cells::widgetBadgeLook(b, size, now).toMap());
    const cells::ShareLinkBadgeLook shareLink = cells::shareLinkBadgeLook(asset);
    look.shareLinkInSharedLayer = shareLink.inSharedLayer;
    look.shareLinkLabel = shareLink.label;
    const LinkedSceneLook scene = linkedSceneLook(asset);
    look.sceneSymbol = scene.symbol;
    look.sceneDescription = optionalText(scene.description);
    for (const LinkedSceneLook::Metric& m : scene.metrics)
        look.sceneMetrics.append(QVariantMap{{QStringLiteral("id"), m.id},
                                             {QStringLiteral("value"), m.value},
                                             {QStringLiteral("key"), m.key}});
    return look;
}

} // namespace tarvik::scene::grid
