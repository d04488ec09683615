#include "scene/grid/TileCell.h"

#include <QMetaMethod>

namespace tarvik::scene::grid {

TileCell::TileCell(QObject* parent)
    : widgets::CellSource(parent) {}

void TileCell::setItem(QObject* item) {
    if (item == m_item)
        return;
    for (const QMetaObject::Connection& follow : std::as_const(m_follows))
        disconnect(follow);
    m_follows.clear();
    m_item = item;
    m_assetProperty = {};
    m_cellLookProperty = {};
    if (item) {
        const QMetaObject* meta = item->metaObject();
        const auto follow = [&](const char* name, QMetaProperty& property, const char* slot) {
            const int index = meta->indexOfProperty(name);
            if (index < 0)
                return;
            property = meta->property(index);
            if (property.hasNotifySignal())
                m_follows.append(connect(item, property.notifySignal(), this,
                                         metaObject()->method(metaObject()->indexOfSlot(slot))));
        };
        follow("asset", m_assetProperty, "readAsset()");
        follow("cellLook", m_cellLookProperty, "readCellLook()");
    }
    readAsset();
    readCellLook();
    Q_EMIT itemChanged();
}

void TileCell::readAsset() {
    const auto asset = m_item && m_assetProperty.isValid()
                           ? m_assetProperty.read(m_item).value<widgets::WidgetAsset>()
                           : widgets::WidgetAsset();
    takeAsset(asset);
    const bool shared = this->asset().linkShared();
    if (shared != m_linkShared) {
        m_linkShared = shared;
        Q_EMIT linkSharedChanged();
    }
}

void TileCell::readCellLook() {
    CellLook look = m_item && m_cellLookProperty.isValid() ? m_cellLookProperty.read(m_item).value<CellLook>()
                                                           : CellLook();
    if (look == m_cellLook)
        return;
    const QString countSummary = look.hasCountSummary() ? look.countSummary.toString() : QString();
    m_cellLook = std::move(look);
    Q_EMIT cellLookChanged();
    if (countSummary != m_countSummary) {
        m_countSummary = countSummary;
        Q_EMIT countSummaryChanged();
    }
}

} // namespace tarvik::scene::grid
