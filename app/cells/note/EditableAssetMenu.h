#pragma once
// The "more" menu of a sheet that edits a cell in place (the note editor): when the cell last
// changed, its link items, its tile's size, title and touch, the share link's visibility, and
// delete or remove. It changes nothing itself: every entry names the host's callback it calls, and
// an entry whose callback the host does not offer is left out.
#include "cells/menu/WidgetMenu.h"
#include "model/assets/Asset.h"
#include "model/coding/TKDate.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tarvik::cells {

struct EditableAssetMenuInput {
    model::Asset asset;
    // "updateViewConfig", "setAssetLayer", "deleteAsset", "removeAsset".
    QStringList offered;
    model::TKDate now;
    // A wide window (regular horizontal size class): the size presets include Extra Large.
    bool regularWidth = false;
};

// Whether the menu shows at all: link items, or one of the callbacks.
bool editableAssetMenuShown(const model::Asset& asset, const QStringList& offered);
// Entries top to bottom; actions "setSize" {cols, rows}, "setHideTitle" and "setInteractive" (a
// Boolean), "setAssetLayer" (a layer id or null), "openLink" and "copyLink" (the address),
// the share-link entries of cellLinkMenuItems, "deleteAsset", "removeAsset".
std::vector<WidgetMenuEntry> editableAssetMenuEntries(const EditableAssetMenuInput& input);
// The whole view configuration a size, title or touch entry sends: the cell's own (1 × 1 without
// one) with the entry's fields replaced.
model::AssetViewConfig editableAssetMenuConfig(const model::Asset& asset, CellAction action,
                                               const QVariant& value);

class EditableAssetMenuModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvik::widgets::WidgetAsset asset READ asset WRITE setAsset NOTIFY changed)
    Q_PROPERTY(QStringList offeredCallbacks READ offered WRITE setOffered NOTIFY changed)
    Q_PROPERTY(bool regularWidth READ regularWidth WRITE setRegularWidth NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
  public:
    using QObject::QObject;
    widgets::WidgetAsset asset() const { return m_asset; }
    void setAsset(const widgets::WidgetAsset& asset);
    QStringList offered() const { return m_offered; }
    void setOffered(const QStringList& offered);
    bool regularWidth() const { return m_regularWidth; }
    void setRegularWidth(bool regular);
    bool shown() const;
    QVariantList entries() const;
    // The configuration map an entry's callback gets.
    Q_INVOKABLE QVariantMap viewConfig(const QString& action, const QVariant& value) const;

  Q_SIGNALS:
    void changed();

  private:
    widgets::WidgetAsset m_asset;
    QStringList m_offered;
    bool m_regularWidth = false;
};

} // namespace tarvik::cells
