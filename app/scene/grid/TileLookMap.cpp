#include "TileLookMap.h"

#include "GridGeometry.h"
#include "TileFacts.h"
#include "cells/badges/WidgetBadge.h"

#include <QVariantList>

namespace tarvik::scene::grid {

namespace {
QVariant optionalText(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}
} // namespace

QVariantMap tileLookMap(const model::Asset& asset, model::WidgetSize size) {
    const ContentTileLook l = contentTileLook(asset, size, kRowUnitHeight, kGridSpacing);
    const TileTitle t = tileTitle(asset);
    QVariantList badges;
    const auto badgeList = tileBadges(asset);
    const model::TKDate now = badgeList.empty() ? model::TKDate{} : model::TKDate::systemNow();
    for (const model::ListWidgetBadge& b : badgeList)
        badges.append(cells::widgetBadgeLook(b, size, now).toMap());
    const cells::ShareLinkBadgeLook shareLink = cells::shareLinkBadgeLook(asset);
    const LinkedSceneLook scene = linkedSceneLook(asset);
    QVariantList metrics;
    for (const LinkedSceneLook::Metric& m : scene.metrics)
        metrics.append(QVariantMap{{QStringLiteral("id"), m.id},
                                   {QStringLiteral("value"), m.value},
                                   {QStringLiteral("key"), m.key}});
    const bool counts = !asset.updatedAt && !asset.refreshedAt && l.cols >= 4;
    return {
        {QStringLiteral("cols"), l.cols},
        {QStringLiteral("rows"), l.rows},
        {QStringLiteral("tileHeight"), l.tileHeight},
        {QStringLiteral("compact"), l.compact},
        {QStringLiteral("experience"), l.experience},
        {QStringLiteral("headerHidden"), l.headerHidden},
        {QStringLiteral("floatingMenu"), l.floatingMenu},
        {QStringLiteral("tapPassThrough"), l.tapPassThrough},
        {QStringLiteral("webviewInteractive"), l.webviewInteractive},
        {QStringLiteral("headerDivider"), l.headerDivider},
        {QStringLiteral("rendererInset"), l.rendererInset},
        {QStringLiteral("rendererTrailing"), l.rendererTrailing},
        {QStringLiteral("showsHeaderMenu"), l.showsHeaderMenu},
        {QStringLiteral("maxVisibleListItems"), l.maxVisibleListItems},
        {QStringLiteral("maxVisibleTableRows"), l.maxVisibleTableRows},
        {QStringLiteral("maxVisiblePlanSteps"), l.maxVisiblePlanSteps},
        {QStringLiteral("maxVisibleDocumentBlocks"), l.maxVisibleDocumentBlocks},
        {QStringLiteral("title"), t.title},
        {QStringLiteral("tint"), t.tintHex},
        {QStringLiteral("showsIcon"), t.showsIcon},
        {QStringLiteral("personLike"), t.personLike},
        {QStringLiteral("avatarUrl"), t.avatarURL ? t.avatarURL->toString() : QString()},
        {QStringLiteral("symbol"), t.symbol},
        {QStringLiteral("subtitle"), l.showsSubtitle ? optionalText(tileSubtitle(asset)) : QVariant()},
        {QStringLiteral("countSummary"), counts ? optionalText(tileCountSummary(asset)) : QVariant()},
        {QStringLiteral("badges"), badges},
        {QStringLiteral("shareLinkInSharedLayer"), shareLink.inSharedLayer},
        {QStringLiteral("shareLinkLabel"), shareLink.label},
        {QStringLiteral("alwaysCapturesFrame"), alwaysCapturesFrame(asset)},
        {QStringLiteral("isWebView"), asset.isWebView()},
        {QStringLiteral("isTodo"), asset.type && *asset.type == u"tarvik/todolist"},
        {QStringLiteral("isNote"), asset.type && *asset.type == u"tarvik/note"},
        {QStringLiteral("sceneSymbol"), scene.symbol},
        {QStringLiteral("sceneDescription"), optionalText(scene.description)},
        {QStringLiteral("sceneMetrics"), metrics},
        {QStringLiteral("draggable"),
         !(asset.type && (*asset.type == u"tarvik/scene" || *asset.type == u"tarvik/schedule"))},
    };
}

} // namespace tarvik::scene::grid
