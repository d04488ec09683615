#pragma once
// The context menu of one cell, on a grid tile or on the cell's detail sheet, as a list of entries
// that QML builds a Menu from. Every entry either opens one of the cell's sheets, calls one of the
// presenter's callbacks (named by `action`) or is a link or layer entry; an entry whose callback
// the presenter does not offer is left out.
#include "cells/menu/CellAction.h"
#include "model/assets/Asset.h"
#include "model/assets/AssetTypeView.h"
#include "model/assets/SceneLayer.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::cells {

struct WidgetMenuEntry {
    enum class Kind { action, info, separator, section, submenu };
    Kind kind = Kind::action;
    // What choosing it does; None for an info row, a separator or a heading.
    CellAction action = CellAction::None;
    QString title;
    QString icon;
    bool destructive = false;
    bool checked = false;
    // The value handed along (a layer id, a size {cols, rows}, a Boolean, a link); null when none.
    QVariant value;
    std::vector<WidgetMenuEntry> children; // a section's or a submenu's entries
    QString detail;                        // a second line (a public layer destination)

    // An entry that runs `action`, and a separator.
    static WidgetMenuEntry item(CellAction action, const QString& title, const QString& icon,
                                QVariant value = {});
    static WidgetMenuEntry separator();

    // For QML: the action as its text.
    QVariantMap toMap() const;
    friend bool operator==(const WidgetMenuEntry&, const WidgetMenuEntry&) = default;
};

struct AssetLayerChoices {
    std::vector<model::SceneLayerDestination> destinations;
    std::vector<model::SceneLayerInfo> layers;
    friend bool operator==(const AssetLayerChoices&, const AssetLayerChoices&) = default;
};

// What a web cell's "Translate" submenu shows: the language in effect for the cell (none: the page
// as it is) and the languages offered, each {code, name}, in the translation store's order.
struct TranslateMenuState {
    std::optional<QString> current;
    QString currentName;
    std::vector<std::pair<QString, QString>> languages;
    friend bool operator==(const TranslateMenuState&, const TranslateMenuState&) = default;
};

struct WidgetMenuInput {
    enum class Surface { grid, sheet };
    model::Asset asset;
    Surface surface = Surface::grid;
    AssetLayerChoices layerChoices;
    // The presenter's callbacks: "editAsset", "deleteAsset", "removeAsset", "enterSelectMode",
    // "annotate", "addWidgetView", "setSize", "moveToEdge", "setHideTitle", "setInteractive",
    // "setAssetLayer", "share" (the presenter offers the share sheet), "transferAsset",
    // "transferAssetElsewhere", "newLayer" (the grid's "New Layer…" at the end of "Move to").
    QStringList offered;
    // The scenes a cell may be copied or moved to ({id, name}), in the order shown.
    std::vector<std::pair<QString, QString>> transferTargets;
    // A web cell's translate submenu; none for other cells or without a translation store.
    std::optional<TranslateMenuState> translation;
    bool isSelectMode = false;
    std::optional<QString> annotationLabel;
    bool canMoveToTop = false;
    bool canMoveToBottom = false;
    // The grid's regular width, where "Extra Large" is offered.
    bool regularWidth = false;
    // The registry's views of the cell's type.
    std::vector<model::AssetTypeView> registryViews;
    // Whether the cell has widget code ("Edit Code").
    bool hasWidgetCode = false;
    model::TKDate now;
};

// The whole menu, groups in order: the cell's entries, the grid's (grid only), the layer rows, the
// removal.
std::vector<WidgetMenuEntry> widgetMenuEntries(const WidgetMenuInput& input);

// The cell's views, then the registry's whose id the cell does not already offer.
std::vector<model::AssetTypeView> addableViews(const model::Asset& asset,
                                               const std::vector<model::AssetTypeView>& registryViews);
// The "Move to" group and the share-link entry; empty without a layer callback.
std::vector<WidgetMenuEntry> layerMoveRows(const model::Asset& asset, const AssetLayerChoices& choices);
// The translate submenu: "Original", a divider, then one entry per language; the current one checked.
WidgetMenuEntry translateMenu(const TranslateMenuState& state);
// A cell's link items: for a cell shared by link "Anyone with the link", then open, copy, reset and
// unshare; "Share by Link" for one that can be; "Open in Browser" and "Copy Link" for another cell
// with a web address; none otherwise.
std::vector<WidgetMenuEntry> cellLinkMenuItems(const model::Asset& asset);
// Whether the cell keeps widget code of its own ("Edit Code"): a non-empty "html" text in its fields.
bool hasWidgetCode(const model::Asset& asset);
// The six size presets ("Extra Large" only in a regular width), the current one checked.
std::vector<WidgetMenuEntry> sizePresets(qint64 cols, qint64 rows, bool regularWidth);

// The cells of a grid section in display order (id and view configuration), held once and shared by
// the keys of every tile of the section: keys built from the same layout compare it at once.
class WidgetMenuLayout {
  public:
    using Slot = std::pair<QString, std::optional<model::AssetViewConfig>>;
    WidgetMenuLayout() = default;
    WidgetMenuLayout(std::initializer_list<Slot> slots)
        : m_slots(std::make_shared<const std::vector<Slot>>(slots)) {}
    explicit WidgetMenuLayout(std::vector<Slot> slots)
        : m_slots(std::make_shared<const std::vector<Slot>>(std::move(slots))) {}

    const std::vector<Slot>& slots() const;
    bool sharesWith(const WidgetMenuLayout& other) const { return m_slots == other.m_slots; }

  private:
    std::shared_ptr<const std::vector<Slot>> m_slots;
};

// What decides when the menu is built again: an open menu stays as it was while this compares
// equal. Camera doubles compare NaN as equal to NaN, so a NaN camera does not rebuild it each frame.
struct WidgetMenuKey {
    model::Asset asset;
    AssetLayerChoices layers;
    std::vector<std::pair<QString, QString>> transferTargets;
    bool isSelectMode = false;
    std::optional<QString> annotationLabel;
    WidgetMenuLayout layout;
    // The translate submenu follows its store: a new language or list builds the menu again.
    std::optional<TranslateMenuState> translation;

    friend bool operator==(const WidgetMenuKey& a, const WidgetMenuKey& b);
};

} // namespace tarvik::cells
