/*
 * Remembers which cell the detail view and each numbered sheet are open for, and packs that with
 * the cell itself into a variant map for whoever shows it. Opening draws a fresh UUID, so two
 * openings for the same cell can be told apart by id. No cell is looked up here: the caller finds
 * it and passes it to detailContext or sheetContext, which give an invalid variant when nothing is
 * open.
 */
#include "SectionSheets.h"

#include "widgets/renderer/WidgetAsset.h"

#include <QUuid>
#include <QVariantMap>

namespace tarvik::scene::grid {

namespace {

QString newId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QVariantMap contextFor(const model::Asset& asset, const QString& sceneId) {
    return {{QStringLiteral("assetId"), asset.id},
            {QStringLiteral("asset"), QVariant::fromValue(widgets::WidgetAsset(asset))},
            {QStringLiteral("sceneId"), sceneId}};
}

} // namespace

void SectionSheets::openDetail(const QString& assetId, const QString& itemId, bool autoFocus) {
    // Replaces a detail that is already open; no closeDetail is needed in between.
    m_detail = Detail{newId(), assetId, itemId, autoFocus};
}

bool SectionSheets::closeDetail() {
    if (!m_detail)
        return false;
    m_detail.reset();
    return true;
}

bool SectionSheets::open(int sheet, const QString& assetId) {
    if (!inRange(sheet))
        return false;
    m_sheetAssets[sheet] = assetId;
    m_sheetIds[sheet] = newId();
    return true;
}

bool SectionSheets::close(int sheet) {
    if (!inRange(sheet) || !m_sheetAssets[sheet])
        return false;
    // The old sheet id stays behind unread: sheetContext tests the asset first, and the next open
    // overwrites the id.
    m_sheetAssets[sheet].reset();
    return true;
}

std::optional<QString> SectionSheets::assetOf(int sheet) const {
    return inRange(sheet) ? m_sheetAssets[sheet] : std::nullopt;
}

QVariant SectionSheets::detailContext(const model::Asset& asset, const QString& sceneId) const {
    if (!m_detail)
        return {};
    QVariantMap context = contextFor(asset, sceneId);
    context.insert(QStringLiteral("id"), m_detail->id);
    // The absence of an item is passed on as an invalid variant, not as an empty string.
    context.insert(QStringLiteral("itemId"),
                   m_detail->itemId.isEmpty() ? QVariant() : QVariant(m_detail->itemId));
    context.insert(QStringLiteral("autoFocus"), m_detail->autoFocus);
    context.insert(QStringLiteral("focusAssetId"), asset.id); // the shown cell has the focus
    return context;
}

QVariant SectionSheets::sheetContext(int sheet, const model::Asset& asset, const QString& sceneId) const {
    if (!inRange(sheet) || !m_sheetAssets[sheet])
        return {};
    QVariantMap context = contextFor(asset, sceneId);
    context.insert(QStringLiteral("id"), m_sheetIds[sheet]);
    return context;
}

} // namespace tarvik::scene::grid
