#pragma once

#include "widgets/renderer/WidgetAsset.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// A cell that views follow from C++: the one a grid tile shows, handed another while the grid
// scrolls. A view given one reads the cell here and is told when it changes; a binding passing the
// cell from item to item would copy it in script at each step of the way and at every handover.
class CellSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the owner of the cell")
    Q_PROPERTY(tarvik::widgets::WidgetAsset asset READ asset NOTIFY assetChanged)

  public:
    explicit CellSource(QObject* parent = nullptr)
        : QObject(parent) {}

    const WidgetAsset& asset() const { return m_asset; }

  Q_SIGNALS:
    void assetChanged();

  protected:
    // Told only for another record: the same record is the same cell as drawn.
    void takeAsset(const WidgetAsset& asset) {
        if (asset.asset() == m_asset.asset())
            return;
        m_asset = asset;
        Q_EMIT assetChanged();
    }

  private:
    WidgetAsset m_asset;
};

} // namespace tarvik::widgets
