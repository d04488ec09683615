/*
 * Mirrors a grid item's cell and look: setItem follows both properties and reads each once itself,
 * and the readers signal the derived values only when they differ from those kept.
 */
#include "scene/grid/TileCell.h"

namespace tarvik::scene::grid {

TileCell::TileCell(QObject* parent)
    : widgets::CellSource(parent) {}

void TileCell::setItem(QObject* item) {
    if (item == m_item)
        return;
    m_item = item;
    m_assetProperty.follow(item, "asset", this, "readAsset()");
    m_cellLookProperty.follow(item, "cellLook", this, "readCellLook()");
    readAsset();
    readCellLook();
    Q_EMIT itemChanged();
}

void TileCell::readAsset() {
    takeAsset(m_assetProperty.read<widgets::WidgetAsset>());
    const bool shared = this->asset().linkShared();
    if (shared != m_linkShared) {
        m_linkShared = shared;
        Q_EMIT linkSharedChanged();
    }
}

void TileCell::readCellLook() {
    CellLook look = m_cellLookProperty.read<CellLook>();
    if (look == m_cellLook)
        return;
    const QString countSummary = look.hasCountSummary() ? look.countSummary.toString() : QString();
    m_cellLook = std::move(look);
    Q_EMIT cellLookChanged();
    // Compared apart from the look, since two different looks can carry one summary; a null
    // QString equals an empty one, so that step tells nothing.
    if (countSummary != m_countSummary) {
        m_countSummary = countSummary;
        Q_EMIT countSummaryChanged();
    }
}

} // namespace tarvik::scene::grid
