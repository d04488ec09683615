#pragma once

#include "scene/grid/ItemProperty.h"
#include "scene/grid/TileLookMap.h"
#include "widgets/renderer/CellSource.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvik::scene::grid {

// What a grid tile's parts read of the cell it shows, taken in C++ from the grid cell item's own
// `asset` and `cellLook` (which the grid's model sets on it) and told only when they change. The
// tile's title, renderer and header follow it instead of binding the cell from item to item: a
// tile is handed other cells many times a second, and each script read of a cell or its look
// copies it onto the script heap.
//
// Beside the cell and its look, the few parts of them a tile binds to on every handover come as
// plain values: whether the cell is shared by public link and its count summary ("" for none).
class TileCell : public widgets::CellSource {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(tarvik::scene::grid::CellLook cellLook READ cellLook NOTIFY cellLookChanged)
    Q_PROPERTY(bool linkShared READ linkShared NOTIFY linkSharedChanged)
    Q_PROPERTY(QString countSummary READ countSummary NOTIFY countSummaryChanged)

  public:
    explicit TileCell(QObject* parent = nullptr);

    // The grid cell item whose `asset` and `cellLook` are followed.
    QObject* item() const { return m_item; }
    void setItem(QObject* item);
    const CellLook& cellLook() const { return m_cellLook; }
    bool linkShared() const { return m_linkShared; }
    const QString& countSummary() const { return m_countSummary; }

  Q_SIGNALS:
    void itemChanged();
    void cellLookChanged();
    void linkSharedChanged();
    void countSummaryChanged();

  private Q_SLOTS:
    void readAsset();
    void readCellLook();

  private:
    QPointer<QObject> m_item;
    ItemProperty m_assetProperty;
    ItemProperty m_cellLookProperty;
    CellLook m_cellLook;
    bool m_linkShared = false;
    QString m_countSummary;
};

} // namespace tarvik::scene::grid
