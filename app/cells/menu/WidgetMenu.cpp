/*
 * Turns the state of one cell into the ordered entries of its menu, and decides when two sets of
 * menu inputs count as the same. `widgetMenuEntries` goes through the groups from top to bottom,
 * asks the presenter's list of offered callbacks where an entry depends on one, and leaves the
 * larger groups to the helpers above it. `toMap` then turns each entry and its children into
 * nested maps for QML. Apart from this, the comparison of `WidgetMenuKey` tells `StableMenu`
 * whether a build can be skipped; it goes through the `same...` helpers, which treat NaN camera
 * values as equal.
 */
#include "cells/menu/WidgetMenu.h"

#include "model/coding/Formatting.h"
#include "widgets/links/WidgetLinks.h"

#include <QSet>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::cells {

namespace {

using Entry = WidgetMenuEntry;
using Kind = WidgetMenuEntry::Kind;

using A = CellAction;

// Any other kind, an unknown one included, falls through to the stack symbol.
QString kindSymbol(const QString& kind) {
    if (kind == u"personal"_s)
        return u"lock"_s;
    if (kind == u"shared"_s)
        return u"person.2"_s;
    if (kind == u"public"_s)
        return u"globe"_s;
    return u"square.stack.3d.up"_s;
}

// An absent text becomes a null QVariant, not an empty string, so the receiver can tell "no layer
// value" from a value.
QVariant optionalValue(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}

// NaN never equals itself under `==`, so two cameras that both hold NaN would differ on every
// comparison. NaN against a number still counts as different.
bool sameDouble(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool sameCamera(const model::SharedOptional<model::Camera3DConfig>& a,
                const model::SharedOptional<model::Camera3DConfig>& b) {
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    return sameDouble(a->azimuth, b->azimuth) && sameDouble(a->elevation, b->elevation) &&
           sameDouble(a->distance, b->distance) && sameDouble(a->targetX, b->targetX) &&
           sameDouble(a->targetY, b->targetY) && sameDouble(a->targetZ, b->targetZ);
}

// Plain equality settles the common case. When it fails, the configurations can still match if the
// cameras agree under the NaN rule and everything else is equal; an absent configuration never
// matches a present one.
bool sameConfig(const std::optional<model::AssetViewConfig>& a,
                const std::optional<model::AssetViewConfig>& b) {
    if (a == b)
        return true;
    if (!a || !b || !sameCamera(a->camera3D, b->camera3D))
        return false;
    // The cameras already matched above, so they are taken out of the copies; left in, their NaNs
    // would make `==` fail again.
    auto x = *a;
    auto y = *b;
    x.camera3D.reset();
    y.camera3D.reset();
    return x == y;
}

// The same two steps as `sameConfig`, one level up. Without a view configuration on both sides no
// camera can explain the difference, so the assets do differ. The copies are made only after plain
// equality has failed.
bool sameAsset(const model::Asset& a, const model::Asset& b) {
    if (a == b)
        return true;
    if (!a.viewConfig || !b.viewConfig || !sameConfig(a.viewConfig, b.viewConfig))
        return false;
    // Equal but for a camera whose NaNs compare unequal.
    auto x = a;
    auto y = b;
    x.viewConfig.reset();
    y.viewConfig.reset();
    return x == y;
}

} // namespace

// The kind stays `action`; callers that need an info row change it on the returned entry.
WidgetMenuEntry WidgetMenuEntry::item(CellAction action, const QString& title, const QString& icon,
                                      QVariant value) {
    WidgetMenuEntry e;
    e.action = action;
    e.title = title;
    e.icon = icon;
    e.value = std::move(value);
    return e;
}

WidgetMenuEntry WidgetMenuEntry::separator() {
    WidgetMenuEntry e;
    e.kind = Kind::separator;
    return e;
}

QVariantMap WidgetMenuEntry::toMap() const {
    // Indexed by the numeric value of `Kind`, so the texts must stay in the order of the enum, and
    // a new kind needs its text at the same position.
    static const char* const kinds[] = {"action", "info", "separator", "section", "submenu"};
    QVariantList list;
    for (const auto& child : children)
        list.append(child.toMap());
    return {{u"kind"_s, QString::fromLatin1(kinds[int(kind)])},
            {u"action"_s, cellActionText(action)},
            {u"title"_s, title},
            {u"icon"_s, icon},
            {u"destructive"_s, destructive},
            {u"checked"_s, checked},
            {u"value"_s, value},
            {u"detail"_s, detail},
            {u"children"_s, list}};
}

std::vector<model::AssetTypeView> addableViews(const model::Asset& asset,
                                               const std::vector<model::AssetTypeView>& registryViews) {
    std::vector<model::AssetTypeView> views =
        asset.availableViews.value_or(std::vector<model::AssetTypeView>{});
    // Only the cell's own ids go into the set. With views a and b on the cell and b and c in the
    // registry the result is a, b, c; the cell's version of b is the one kept.
    QSet<QString> ids;
    for (const auto& view : views)
        ids.insert(view.id);
    for (const auto& view : registryViews)
        if (!ids.contains(view.id))
            views.push_back(view);
    return views;
}

std::vector<WidgetMenuEntry> sizePresets(qint64 cols, qint64 rows, bool regularWidth) {
    struct Preset {
        QString title;
        qint64 cols;
        qint64 rows;
        QString icon;
    };
    const Preset presets[] = {
        {u"Icon"_s, 1, 1, u"app"_s},          {u"Row"_s, 4, 1, u"rectangle.compress.vertical"_s},
        {u"Small"_s, 2, 2, u"square"_s},      {u"Medium"_s, 4, 2, u"rectangle"_s},
        {u"Large"_s, 4, 4, u"square.fill"_s}, {u"Extra Large"_s, 8, 4, u"rectangle.split.3x1"_s},
    };
    std::vector<Entry> entries;
    for (const auto& p : presets) {
        // The eight-column preset is left out in a narrow width, so an 8 by 4 cell has no checked
        // preset there.
        if (p.cols == 8 && !regularWidth)
            continue;
        // Both dimensions must match: 4 by 2 checks "Medium", while 3 by 2 checks nothing.
        const bool current = p.cols == cols && p.rows == rows;
        Entry e = Entry::item(A::SetSize, p.title, current ? u"checkmark"_s : p.icon,
                              QVariantMap{{u"cols"_s, p.cols}, {u"rows"_s, p.rows}});
        e.checked = current;
        entries.push_back(std::move(e));
    }
    return entries;
}

// The "Move to" group is always the first entry returned, even with no rows in it;
// `widgetMenuEntries` relies on that when it appends "New Layer…" to the front entry.
std::vector<WidgetMenuEntry> layerMoveRows(const model::Asset& asset, const AssetLayerChoices& choices) {
    std::vector<Entry> entries;
    std::vector<Entry> rows;
    for (const auto& d : choices.destinations) {
        if (d.value == asset.layerValue)
            continue; // two absent values are equal; an absent one never equals a present one
        Entry row = Entry::item(A::SetAssetLayer, d.label, kindSymbol(d.kind), optionalValue(d.value));
        if (d.kind == u"public"_s)
            row.detail = d.detail;
        rows.push_back(std::move(row));
    }
    Entry group;
    // Up to four destinations are listed inline as a section, five or more fold into a submenu.
    // The row count is read here and for the icon before the rows are moved into the group.
    group.kind = rows.size() > 4 ? Kind::submenu : Kind::section;
    group.title = u"Move to"_s;
    group.icon = rows.size() > 4 ? u"square.stack.3d.up"_s : QString();
    group.children = std::move(rows);
    entries.push_back(std::move(group));

    // A cell in a personal layer gets neither share-link entry. The layer's kind is looked up by
    // id in `choices.layers`, so a layer id not found there counts as not personal.
    const bool inPersonalLayer =
        asset.layerId && std::any_of(choices.layers.begin(), choices.layers.end(), [&](const auto& layer) {
            return layer.kind == model::SceneLayerInfo::Kind::personal && layer.id == *asset.layerId;
        });
    if (!inPersonalLayer) {
        // Both entries use the same action as the destinations above: a null value takes the cell
        // out of the "private" layer, the text "private" puts it in. A cell without a slug is
        // offered "Hide from Share Link".
        if (asset.layerSlug == u"private"_s)
            entries.push_back(Entry::item(A::SetAssetLayer, u"Show on Share Link"_s, u"eye"_s, QVariant()));
        else
            entries.push_back(
                Entry::item(A::SetAssetLayer, u"Hide from Share Link"_s, u"eye.slash"_s, u"private"_s));
    }
    return entries;
}

// Three cases exclude each other: the cell's own address when it does not support a share link,
// the managing entries when it is already shared, and "Share by Link" otherwise. A cell that
// supports a share link is therefore not offered its own address here.
std::vector<WidgetMenuEntry> cellLinkMenuItems(const model::Asset& asset) {
    std::vector<WidgetMenuEntry> entries;
    if (!asset.supportsShareLink()) {
        // The cell's own address; only web pages and mail addresses are opened.
        if (const auto link = asset.openURL()) {
            if (widgets::WidgetLinks::openable(*link)) {
                entries.push_back(Entry::item(A::OpenLink, u"Open in Browser"_s, u"safari"_s, *link));
                entries.push_back(Entry::item(A::CopyLink, u"Copy Link"_s, u"doc.on.doc"_s, *link));
            }
        }
    } else if (asset.linkShared) {
        Entry publicLink = Entry::item(A::None, u"Anyone with the link"_s, u"globe"_s);
        publicLink.kind = WidgetMenuEntry::Kind::info;
        entries.push_back(std::move(publicLink));
        // These entries carry no value, unlike the address entries above, which hand the link
        // along.
        entries.push_back(Entry::item(A::OpenShareLink, u"Open in Browser"_s, u"safari"_s));
        entries.push_back(Entry::item(A::CopyShareLink, u"Copy Link"_s, u"doc.on.doc"_s));
        entries.push_back(Entry::item(A::ResetShareLink, u"Reset Link"_s, u"arrow.counterclockwise"_s));
        entries.push_back(Entry::item(A::Unshare, u"Unshare"_s, u"link.badge.minus"_s));
    } else {
        entries.push_back(Entry::item(A::ShareByLink, u"Share by Link"_s, u"link"_s));
    }
    return entries;
}

WidgetMenuEntry translateMenu(const TranslateMenuState& state) {
    Entry menu;
    menu.kind = Kind::submenu;
    menu.action = A::Translate;
    menu.title = state.current ? u"Translate \u2014 "_s + state.currentName : u"Translate"_s;
    menu.icon = u"character.bubble"_s;
    // "Original" carries a null value where a language carries its code, and it is checked exactly
    // when no language is in effect.
    menu.children.push_back(Entry::item(A::Translate, u"Original"_s,
                                        state.current ? u"textformat"_s : u"checkmark"_s, QVariant()));
    menu.children.back().checked = !state.current;
    menu.children.push_back(Entry::separator());
    for (const auto& [code, name] : state.languages) {
        // An absent `current` equals no code. A current language missing from the list still shows
        // in the title, but then no row is checked.
        const bool current = state.current == code;
        Entry e = Entry::item(A::Translate, name, current ? u"checkmark"_s : u"character.bubble"_s, code);
        e.checked = current;
        menu.children.push_back(std::move(e));
    }
    return menu;
}

// Missing fields, a missing "html" entry, a value without text and an empty text all give false.
bool hasWidgetCode(const model::Asset& asset) {
    if (!asset.fields)
        return false;
    const model::AnyCodable* html = asset.fields->find(u"html"_s);
    const auto text = html ? html->textValue() : std::nullopt;
    return text && !text->isEmpty();
}

std::vector<WidgetMenuEntry> widgetMenuEntries(const WidgetMenuInput& in) {
    // Names are matched exactly against the presenter's list, so a misspelt name silently drops
    // its entry.
    const auto offers = [&](const char* name) { return in.offered.contains(QLatin1String(name)); };
    const bool grid = in.surface == WidgetMenuInput::Surface::grid;
    const model::Asset& asset = in.asset;
    std::vector<Entry> entries;

    // The cell's entries.
    if (const auto changed = asset.updatedAt ? asset.updatedAt : asset.refreshedAt) {
        // The time is that of the last update, or of the last refresh when there is no update;
        // with neither, the row is left out.
        Entry info;
        info.kind = Kind::info;
        info.title = u"Updated "_s + model::relativeTimeAgo(*changed, in.now);
        info.icon = u"clock"_s;
        entries.push_back(std::move(info));
    }
    entries.push_back(Entry::item(A::Facts, u"About this cell"_s, u"info.circle"_s));
    entries.push_back(Entry::item(A::History, u"Version History"_s, u"clock.arrow.circlepath"_s));
    if (offers("share"))
        entries.push_back(Entry::item(A::Share, u"Share\u2026"_s, u"person.2"_s));
    for (auto& entry : cellLinkMenuItems(asset))
        entries.push_back(std::move(entry));
    if (in.translation && asset.isWebView())
        entries.push_back(translateMenu(*in.translation));
    if (grid) {
        // Select mode replaces "Select" with the focus entry. Only the presence of an annotation
        // label matters here; its text is not shown.
        if (in.isSelectMode)
            entries.push_back(in.annotationLabel
                                  ? Entry::item(A::Annotate, u"Remove Focus"_s, u"circle.slash"_s)
                                  : Entry::item(A::Annotate, u"Focus on This"_s, u"scope"_s));
        else if (offers("enterSelectMode"))
            entries.push_back(Entry::item(A::Select, u"Select"_s, u"checkmark.circle"_s));
    }
    if (offers("editAsset"))
        entries.push_back(Entry::item(A::EditAsset, u"Edit Widget"_s, u"slider.horizontal.3"_s));
    // With no target scenes and no way to another world both submenus would be empty, so neither
    // is added.
    if (offers("transferAsset") && (!in.transferTargets.empty() || offers("transferAssetElsewhere"))) {
        for (const bool copy : {true, false}) {
            Entry menu;
            menu.kind = Kind::submenu;
            menu.title = copy ? u"Copy to Scene"_s : u"Move to Scene"_s;
            menu.icon = copy ? u"doc.on.doc"_s : u"arrowshape.turn.up.right"_s;
            const QString mode = copy ? u"copy"_s : u"move"_s;
            for (const auto& [id, name] : in.transferTargets)
                menu.children.push_back(Entry::item(A::Transfer, name,
                                                    copy ? u"doc.on.doc"_s : u"arrow.right"_s,
                                                    QVariantMap{{u"sceneId"_s, id}, {u"mode"_s, mode}}));
            // The value is the bare mode text here, whereas a scene's entry sends a map of scene
            // id and mode.
            if (offers("transferAssetElsewhere")) {
                menu.children.push_back(Entry::separator());
                menu.children.push_back(
                    Entry::item(A::TransferElsewhere, u"Other World\u2026"_s, u"globe"_s, mode));
            }
            entries.push_back(std::move(menu));
        }
    }
    if (in.hasWidgetCode)
        entries.push_back(Entry::item(A::Code, u"Edit Code"_s, u"chevron.left.forwardslash.chevron.right"_s));
    if (offers("addWidgetView")) {
        const auto views = addableViews(asset, in.registryViews);
        if (!views.empty()) {
            Entry menu;
            menu.kind = Kind::submenu;
            menu.title = u"Add Widget View"_s;
            menu.icon = u"rectangle.on.rectangle.badge.plus"_s;
            for (const auto& view : views)
                menu.children.push_back(Entry::item(A::AddView, view.name, view.icon, view.id));
            entries.push_back(std::move(menu));
        }
    }

    // The grid's entries.
    if (grid) {
        entries.push_back(Entry::separator());
        if (offers("setSize")) {
            const auto& config = asset.viewConfig;
            // A missing configuration or a size below 2 counts as 1. For example, `widgetSize` 4
            // with `widgetRows` 0 becomes 4 by 1 and checks "Row".
            const qint64 cols = config && config->widgetSize >= 2 ? config->widgetSize : 1;
            const qint64 rows = config && config->widgetRows >= 2 ? config->widgetRows : 1;
            for (auto& preset : sizePresets(cols, rows, in.regularWidth))
                entries.push_back(std::move(preset));
        }
        if (offers("moveToEdge") && in.canMoveToTop)
            entries.push_back(Entry::item(A::MoveToTop, u"Move to Top"_s, u"arrow.up.to.line"_s));
        if (offers("moveToEdge") && in.canMoveToBottom)
            entries.push_back(Entry::item(A::MoveToBottom, u"Move to Bottom"_s, u"arrow.down.to.line"_s));
        if (offers("setHideTitle") && !asset.isNote()) {
            // The first test is whether a choice is stored, not whether it is true: a stored false
            // keeps the title shown even on a web cell. Without a stored choice, self-titled and
            // web cells count as hidden.
            const bool hidden = asset.viewConfig && asset.viewConfig->hideTitle
                                    ? *asset.viewConfig->hideTitle
                                    : (asset.selfTitled || asset.isWebView());
            // The value is the state to set, not the present one, so "Show Title" sends false.
            entries.push_back(hidden ? Entry::item(A::SetHideTitle, u"Show Title"_s, u"text.append"_s, false)
                                     : Entry::item(A::SetHideTitle, u"Hide Title"_s,
                                                   u"rectangle.bottomthird.inset.filled"_s, true));
        }
        if (offers("setInteractive") && asset.isWebView()) {
            const bool interactive = asset.viewConfig && asset.viewConfig->interactive.value_or(false);
            entries.push_back(
                interactive ? Entry::item(A::SetInteractive, u"Disable Touch"_s, u"hand.tap.fill"_s, false)
                            : Entry::item(A::SetInteractive, u"Make Interactive"_s, u"hand.tap"_s, true));
        }
    }

    // The layer rows.
    if (offers("setAssetLayer")) {
        // "New Layer…" joins the group after its kind was chosen, so four destinations plus this
        // entry still make an inline section.
        auto rows = layerMoveRows(asset, in.layerChoices);
        // The grid offers a new layer at the end of "Move to"; the section shows even when empty.
        if (grid && offers("newLayer") && !rows.empty())
            rows.front().children.push_back(Entry::item(A::NewLayer, u"New Layer\u2026"_s, u"plus"_s));
        for (auto& row : rows)
            entries.push_back(std::move(row));
    }

    // The removal.
    const QString type = asset.type.value_or(QString());
    const bool deletable =
        type == u"tarvik/note"_s || type == u"tarvik/todolist"_s || type == u"tarvik/file"_s;
    // At most one removal entry appears. These three types prefer "Delete" and fall back to
    // "Remove" when deleting is not offered; other types can only get "Remove".
    if (deletable && offers("deleteAsset")) {
        entries.push_back(Entry::separator());
        Entry e = Entry::item(A::DeleteAsset, u"Delete"_s, u"trash"_s);
        e.destructive = true;
        entries.push_back(std::move(e));
    } else if (offers("removeAsset")) {
        entries.push_back(Entry::separator());
        Entry e = Entry::item(A::RemoveAsset, u"Remove"_s, u"minus.circle"_s);
        e.destructive = true;
        entries.push_back(std::move(e));
    }
    return entries;
}

// A default-constructed layout holds no vector, so a static empty one gives the returned reference
// something lasting to point to.
const std::vector<WidgetMenuLayout::Slot>& WidgetMenuLayout::slots() const {
    static const std::vector<Slot> none;
    return m_slots ? *m_slots : none;
}

// The whole asset is compared last, once the other inputs have matched. Layouts that share one
// vector skip the slot comparison; otherwise ids and configurations must match position by
// position, so reordered cells make the keys differ.
bool operator==(const WidgetMenuKey& a, const WidgetMenuKey& b) {
    if (a.layers != b.layers || a.transferTargets != b.transferTargets || a.isSelectMode != b.isSelectMode ||
        a.annotationLabel != b.annotationLabel || a.translation != b.translation)
        return false;
    if (!a.layout.sharesWith(b.layout)) {
        const auto& x = a.layout.slots();
        const auto& y = b.layout.slots();
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i].first != y[i].first || !sameConfig(x[i].second, y[i].second))
                return false;
    }
    return sameAsset(a.asset, b.asset);
}

} // namespace tarvik::cells
