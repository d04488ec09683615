/*
 * Each move computes a whole new id order, stores it as the local order and only then calls
 * applyOrder, which lays the grid out from it. A drag runs startDrag, any number of dragOver calls
 * and then drop or cancelDrag; dragOver and drop do nothing without a dragged tile. A committed
 * local order stays in force until a later move replaces it or releaseLocalOrder clears it.
 */
#include "SectionReorder.h"

#include "GridGeometry.h"
#include "WidgetDropDelegate.h"
#include "WidgetGridModel.h"

namespace tarvik::scene::grid {

void SectionReorder::setDragged(std::optional<QString> id) {
    if (m_dragged == id)
        return;
    m_dragged = std::move(id);
    m_host.reorderChanged();
}

bool SectionReorder::startDrag(const QString& id) {
    const model::Asset* asset = m_grid.asset(id);
    if (!asset || (asset->type && (*asset->type == u"tarvik/scene" || *asset->type == u"tarvik/schedule")))
        return false;
    if (!m_localOrder) {
        m_localOrder = m_grid.ids();
        m_baselineOrder = m_localOrder;
    }
    setDragged(id);
    m_host.reorderChanged(); // the local order may be new even when the id is not
    return true;
}

void SectionReorder::dragOver(const QString& targetId, double x) {
    if (!m_dragged)
        return;
    const int row = m_grid.rowOf(targetId);
    if (row < 0)
        return;
    const int cols = m_grid.data(m_grid.index(row), WidgetGridModel::ColsRole).toInt();
    const DropSide side = dropSide(m_grid.width(), m_grid.columns(), kGridSpacing, cols, x);
    if (auto order = movedOrder(m_dragged, targetId, m_localOrder, side)) {
        m_localOrder = std::move(order);
        m_host.applyOrder();
        m_host.reorderChanged();
    }
}

void SectionReorder::drop() {
    if (!m_dragged)
        return; // refused: no tile drag runs
    setDragged(std::nullopt);
    // Starting from a, b, c, dragging a past b and back leaves a, b, c, equal to the baseline, and
    // nothing is committed.
    if (!m_localOrder || (m_baselineOrder && *m_baselineOrder == *m_localOrder))
        return;
    // The committed order becomes the baseline, so a next drag that continues this local order is
    // compared with what was last handed over.
    m_baselineOrder = m_localOrder;
    m_host.commitOrder(*m_localOrder);
}

void SectionReorder::cancelDrag() {
    setDragged(std::nullopt);
}

bool SectionReorder::canMoveToTop(const QString& id) const {
    const QStringList ids = m_grid.ids();
    return ids.isEmpty() || ids.first() != id;
}

bool SectionReorder::canMoveToBottom(const QString& id) const {
    const QStringList ids = m_grid.ids();
    return ids.isEmpty() || ids.last() != id;
}

void SectionReorder::moveToEdge(const QString& id, bool toTop) {
    auto order = movedToEdge(m_grid.ids(), id, toTop);
    if (!order)
        return;
    m_localOrder = *order;
    m_host.applyOrder();
    m_host.reorderChanged();
    m_host.commitOrder(*order);
}

void SectionReorder::releaseLocalOrder() {
    if (!m_localOrder)
        return;
    // Cleared before applyOrder, which falls back to the cells' own order only when there is no
    // local one.
    m_localOrder.reset();
    m_host.applyOrder();
    m_host.reorderChanged();
}

} // namespace tarvik::scene::grid
