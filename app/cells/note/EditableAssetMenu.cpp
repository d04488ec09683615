/*
 * Builds the entries of a cell's menu from the cell, the names of the callbacks its host offers
 * and the current time, and works out the view configuration a chosen entry stands for. The free
 * functions hold the rules and keep no state. The model holds the inputs for QML, and its single
 * change signal makes bindings read the results again. Nothing is stored when an entry is chosen:
 * viewConfig turns its action and value into a map and leaves the cell untouched.
 */
#include "cells/note/EditableAssetMenu.h"

#include "model/coding/Formatting.h"
#include "model/core/Clock.h"
#include "widgets/links/WidgetLinks.h"
#include "widgets/renderer/AssetRendering.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::cells {

namespace {

using Entry = WidgetMenuEntry;

using A = CellAction;

bool hasLinkItems(const model::Asset& asset) {
    const QString type = asset.type.value_or(QString());
    if (type == u"tarvik/webview"_s || type == u"webview"_s || type == u"tarvik/note"_s)
        return true;
    const auto url = asset.openURL();
    // A relative address such as "page/1" passes strict parsing, so the scheme is checked as well:
    // without one the address counts as no link.
    return url && QUrl(*url, QUrl::StrictMode).isValid() && !QUrl(*url).scheme().isEmpty();
}

// An explicit hideTitle wins, even when it is false. Without one, a cell that titles itself or is
// a web view counts as hidden, so its menu offers to show the title.
bool titleHidden(const model::Asset& asset) {
    if (asset.viewConfig && asset.viewConfig->hideTitle)
        return *asset.viewConfig->hideTitle;
    return asset.selfTitled || asset.isWebView();
}

bool interactive(const model::Asset& asset) {
    return asset.viewConfig && asset.viewConfig->interactive.value_or(false);
}

} // namespace

bool editableAssetMenuShown(const model::Asset& asset, const QStringList& offered) {
    return hasLinkItems(asset) || !offered.isEmpty();
}

std::vector<WidgetMenuEntry> editableAssetMenuEntries(const EditableAssetMenuInput& in) {
    const model::Asset& asset = in.asset;
    std::vector<Entry> entries;
    if (!editableAssetMenuShown(asset, in.offered))
        return entries;
    const auto offers = [&](const char* name) { return in.offered.contains(QString::fromLatin1(name)); };
    // The update time wins over the refresh time; with neither, the info entry is left out.
    const std::optional<model::TKDate> changed = asset.updatedAt ? asset.updatedAt : asset.refreshedAt;
    if (changed) {
        Entry info;
        info.kind = Entry::Kind::info;
        info.title = u"Updated "_s + model::relativeTimeAgo(*changed, in.now);
        info.icon = u"clock"_s;
        entries.push_back(std::move(info));
    }
    // A cell may have no link items, so the growth of the list, not the call, decides whether
    // links were drawn and need a separator after them.
    const std::size_t before = entries.size();
    for (auto& entry : cellLinkMenuItems(asset))
        entries.push_back(std::move(entry));
    const bool linksDrawn = entries.size() > before;
    // Later groups put a separator before themselves only when something stands above, so the menu
    // never begins with one.
    const bool itemsAbove = changed || linksDrawn || offers("updateViewConfig");
    if (offers("updateViewConfig")) {
        if (changed || linksDrawn)
            entries.push_back(Entry::separator());
        qint64 cols = 1;
        qint64 rows = 1;
        if (asset.viewConfig) {
            // A stored size below 2, zero and negative included, reads as 1: 0 × 3 reaches the
            // presets as 1 × 3.
            cols = asset.viewConfig->widgetSize < 2 ? 1 : asset.viewConfig->widgetSize;
            rows = asset.viewConfig->widgetRows < 2 ? 1 : asset.viewConfig->widgetRows;
        }
        // The presets follow on their own, with no heading of their own.
        for (auto& preset : sizePresets(cols, rows, in.regularWidth))
            entries.push_back(std::move(preset));
        if (!asset.isNote() && asset.type != u"tarvik/note"_s) {
            const bool hidden = titleHidden(asset);
            // The last argument is the new hideTitle, the opposite of the present state: a web
            // view with no setting counts as hidden and gets "Show Title" with false.
            entries.push_back(hidden ? Entry::item(A::SetHideTitle, u"Show Title"_s, u"text.append"_s, false)
                                     : Entry::item(A::SetHideTitle, u"Hide Title"_s,
                                                   u"rectangle.bottomthird.inset.filled"_s, true));
        }
        if (asset.isWebView()) {
            const bool on = interactive(asset);
            entries.push_back(
                on ? Entry::item(A::SetInteractive, u"Disable Touch"_s, u"hand.tap.fill"_s, false)
                   : Entry::item(A::SetInteractive, u"Make Interactive"_s, u"hand.tap"_s, true));
        }
    }
    if (offers("setAssetLayer")) {
        if (itemsAbove)
            entries.push_back(Entry::separator());
        const bool isPrivate = asset.layerSlug == u"private"_s;
        // A cell on the "private" layer gets an entry that carries a null value; a cell on another
        // layer, or on none, gets one that carries "private".
        entries.push_back(
            isPrivate
                ? Entry::item(A::SetAssetLayer, u"Show on Share Link"_s, u"eye"_s, QVariant())
                : Entry::item(A::SetAssetLayer, u"Hide from Share Link"_s, u"eye.slash"_s, u"private"_s));
    }
    const QString type = asset.type.value_or(QString());
    const bool deletable =
        type == u"tarvik/note"_s || type == u"tarvik/todolist"_s || type == u"tarvik/file"_s;
    // Delete and Remove exclude each other: when both callbacks are offered, a note gets Delete
    // and a web view gets Remove.
    const bool showsDelete = deletable && offers("deleteAsset");
    const bool showsRemove = !showsDelete && offers("removeAsset");
    if (showsDelete || showsRemove) {
        if (offers("setAssetLayer") || itemsAbove)
            entries.push_back(Entry::separator());
        Entry e = showsDelete ? Entry::item(A::DeleteAsset, u"Delete"_s, u"trash"_s)
                              : Entry::item(A::RemoveAsset, u"Remove"_s, u"minus.circle"_s);
        e.destructive = true;
        entries.push_back(std::move(e));
    }
    return entries;
}

// Starts from the whole stored configuration, so fields the action does not name survive: resizing
// a tile whose title is hidden keeps it hidden. Other actions return the starting configuration as
// it is.
model::AssetViewConfig editableAssetMenuConfig(const model::Asset& asset, CellAction action,
                                               const QVariant& value) {
    model::AssetViewConfig config;
    if (asset.viewConfig) {
        config = *asset.viewConfig;
    } else {
        config.widgetSize = 1;
        config.widgetRows = 1;
    }
    if (action == A::SetSize) {
        // The map must carry both keys, as a missing one reads as 0.
        const QVariantMap size = value.toMap();
        config.widgetSize = size.value(u"cols"_s).toLongLong();
        config.widgetRows = size.value(u"rows"_s).toLongLong();
    } else if (action == A::SetHideTitle) {
        config.hideTitle = value.toBool();
    } else if (action == A::SetInteractive) {
        config.interactive = value.toBool();
    }
    return config;
}

// Signals on every call, even for an equal cell, while the two setters below stay silent when
// nothing changes.
void EditableAssetMenuModel::setAsset(const widgets::WidgetAsset& asset) {
    m_asset = asset;
    Q_EMIT changed();
}

void EditableAssetMenuModel::setRegularWidth(bool regular) {
    if (regular == m_regularWidth)
        return;
    m_regularWidth = regular;
    Q_EMIT changed();
}

void EditableAssetMenuModel::setOffered(const QStringList& offered) {
    if (offered == m_offered)
        return;
    m_offered = offered;
    Q_EMIT changed();
}

bool EditableAssetMenuModel::shown() const {
    return m_asset.asset() && editableAssetMenuShown(*m_asset.asset(), m_offered);
}

QVariantList EditableAssetMenuModel::entries() const {
    QVariantList list;
    if (!m_asset.asset())
        return list;
    // The clock is read at each call, so the "Updated" text is as old as the last read of this
    // property.
    for (const auto& entry : editableAssetMenuEntries(
             {*m_asset.asset(), m_offered, model::Clock::system().now(), m_regularWidth}))
        list.append(entry.toMap());
    return list;
}

QVariantMap EditableAssetMenuModel::viewConfig(const QString& action, const QVariant& value) const {
    if (!m_asset.asset())
        return {};
    // Text that names no action becomes None, which gives back the cell's configuration without a
    // change.
    const auto chosen = cellActionFromText(action);
    return widgets::viewConfigMap(
        editableAssetMenuConfig(*m_asset.asset(), chosen.value_or(CellAction::None), value));
}

} // namespace tarvik::cells
