#pragma once

#include "SectionCells.h"
#include "cells/menu/StableMenu.h"
#include "model/assets/Asset.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::scene::grid {

class WidgetGridModel;

// The widget menus of a section's tiles: each built from its cell, the section's grid and state,
// and the entries the page's callbacks make possible; built again only when its key changes, and
// dropped when its cell goes. What a chosen entry does is the section's.
class SectionMenus {
  public:
    // What the menus need of their section.
    class Host : public SectionCells {
      public:
        // The entries the section presents and the page's callbacks run ("share", "editAsset", ...).
        virtual QStringList offeredEntries() const = 0;
        // The further views the type of the cell offers.
        virtual std::vector<model::AssetTypeView> typeViews(const model::Asset& asset) const = 0;

      protected:
        ~Host() = default;
    };

    // The menus are QObject children of `owner`, so that QML never takes one over.
    SectionMenus(QObject* owner, const WidgetGridModel& grid, Host& host)
        : m_owner(owner)
        , m_grid(grid)
        , m_host(host) {}

    // The menu of a cell, brought up to date; null for a cell the section does not hold.
    cells::StableMenu* menu(const QString& id);
    // Brings every built menu up to date (an equal key keeps it) and drops those of gone cells.
    void refresh();
    // Builds every menu again, keys equal or not: what the page offers changed.
    void rebuild();
    // The grid's order or a tile's size changed: the layout each key holds is read again.
    void layoutChanged() { m_layout.reset(); }

    // The scene's layer destinations and layers; false when they are the same.
    bool setLayerChoices(cells::AssetLayerChoices choices);
    const cells::AssetLayerChoices& layerChoices() const { return m_layerChoices; }
    // [{id, name}]: the scenes a cell may be copied or moved to.
    void setTransferTargets(const QVariantList& scenes);

  private:
    cells::WidgetMenuKey keyOf(const model::Asset& asset) const;
    std::vector<cells::WidgetMenuEntry> entriesOf(const model::Asset& asset) const;
    void update(cells::StableMenu& menu, const model::Asset& asset);

    QObject* m_owner;
    const WidgetGridModel& m_grid;
    Host& m_host;
    cells::AssetLayerChoices m_layerChoices;
    std::vector<std::pair<QString, QString>> m_transferTargets;
    // The menus built so far, by cell id; kept up to date while their cells stay.
    std::map<QString, std::unique_ptr<cells::StableMenu>> m_menus;
    // The section's cells as every menu key holds them; made again after each new grid order.
    mutable std::optional<cells::WidgetMenuLayout> m_layout;
};

} // namespace tarvik::scene::grid
