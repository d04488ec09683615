/*
 * Decides what a list row shows, how tall it is and what its menu offers. The functions in the
 * rules namespace work on the plain records and keep no state; the ListRules methods wrap them for
 * QML, turning row styles to and from integers and results into variants. Most wrappers for an
 * item first check that it is valid and otherwise return a neutral value, so the plain functions
 * can assume a real record. Date texts go through ListDateText and JSON through fromJson.
 */
#include "ListRules.h"

#include "panewright/data/ListDateText.h"
#include "panewright/data/ListJson.h"

#include <algorithm>

namespace panewright {

namespace rules {

// The quick-add row takes one of the places: 10 items with a maximum of 5 show 5 rows, or 4 with
// quick add. A negative maximum counts as 0, and the second clamp keeps a maximum of 0 from
// becoming -1.
int visibleCount(qsizetype itemCount, qint64 maxVisible, bool hasQuickAdd) {
    qint64 places = std::max<qint64>(maxVisible, 0);
    if (hasQuickAdd)
        places = std::max<qint64>(places - 1, 0);
    return static_cast<int>(std::min<qint64>(places, itemCount));
}

// One style serves the whole list, so a single item with non-empty content makes every row full.
// An empty list gives Single.
ListRowStyle fullRowStyle(const ListData& data) {
    const bool anyContent = std::any_of(data.items.begin(), data.items.end(), [](const ListItem& item) {
        return item.content() && !item.content()->isEmpty();
    });
    return anyContent ? ListRowStyle::Full : ListRowStyle::Single;
}

int rowHeight(ListRowStyle style) {
    switch (style) {
    case ListRowStyle::Compact:
        return 28;
    case ListRowStyle::Single:
        return 44;
    case ListRowStyle::Full:
        return 48;
    }
    // Reached only by a value outside the enumerators, which gets the height of a single row.
    return 44;
}

// Presence is enough here: an empty details list or an empty content text still counts, whereas
// fullRowStyle ignores empty content.
bool canOpen(const ListItem& item, bool hasSelect) {
    return hasSelect && (item.details() || item.content());
}

// Returns the first match as a pointer into the item's own actions, so it is valid only while that
// item lives unchanged.
const ListItemAction* todoToggleAction(const ListItem& item) {
    if (!item.actions())
        return nullptr;
    for (const ListItemAction& action : *item.actions())
        if (action.id == u"todolist_toggle")
            return &action;
    return nullptr;
}

// The toggle depends on the leading icon: an item without an icon shows none, even when it has the
// toggle action.
bool showsToggle(const ListItem& item, bool showLeadingIcon, bool hasAction) {
    return showLeadingIcon && item.icon() && hasAction && todoToggleAction(item);
}

QString compactSubtitle(const ListItem& item, ListRowStyle style) {
    if (style != ListRowStyle::Compact || !item.subtitle())
        return QString();
    return *item.subtitle();
}

bool hasSecondLine(const ListItem& item, ListRowStyle style) {
    return style == ListRowStyle::Full && (item.subtitle() || item.badge());
}

// The full form prefers the date to the text. The compact form uses the small text; when that is
// absent, a badge with an icon gets no text and one without an icon falls back to its full text.
QString badgeText(const ListBadge& badge, bool compact) {
    if (!compact)
        return badge.date ? ListDateText::label(*badge.date) : badge.text;
    if (badge.icon)
        return badge.textSmall.value_or(QString());
    return badge.textSmall.value_or(badge.text);
}

bool badgeHasCapsule(const ListBadge& badge, bool compact) {
    return !compact && badge.color.has_value();
}

int separatorInset(const ListItem& item) {
    return item.icon() ? 40 : 12;
}

std::vector<MenuEntry> contextMenu(const ListItem& item, bool hasSelect, bool hasAction) {
    std::vector<MenuEntry> menu;
    if (canOpen(item, hasSelect))
        menu.push_back({MenuEntryKind::ViewDetail});
    if (item.actions() && !item.actions()->empty() && hasAction) {
        if (hasSelect)
            menu.push_back({MenuEntryKind::Separator});
        // Entries carry the action's index rather than a pointer, so the menu does not depend on
        // the lifetime of the record.
        for (int i = 0; i < static_cast<int>(item.actions()->size()); ++i)
            menu.push_back({MenuEntryKind::Action, i});
    }
    return menu;
}

} // namespace rules

namespace {

// An integer from QML that matches neither Compact nor Full is treated as Single.
ListRowStyle styleOf(int style) {
    return style == ListRules::Compact ? ListRowStyle::Compact
           : style == ListRules::Full  ? ListRowStyle::Full
                                       : ListRowStyle::Single;
}

} // namespace

int ListRules::visibleCount(const QmlListData& data, qint64 maxVisible, bool hasQuickAdd) const {
    return rules::visibleCount(data.count(), maxVisible, hasQuickAdd);
}

int ListRules::fullRowStyle(const QmlListData& data) const {
    return rules::fullRowStyle(data.record()) == ListRowStyle::Full ? Full : Single;
}

int ListRules::rowHeight(int style) const {
    return rules::rowHeight(styleOf(style));
}

bool ListRules::canOpen(const QmlListItem& item, bool hasSelect) const {
    return item.valid() && rules::canOpen(item.record(), hasSelect);
}

QVariant ListRules::todoToggleAction(const QmlListItem& item) const {
    if (!item.valid())
        return QVariant();
    const ListItemAction* action = rules::todoToggleAction(item.record());
    // The action is wrapped as a value, so QML never holds the pointer into the record; an empty
    // variant arrives there as undefined.
    return action ? QVariant::fromValue(QmlListItemAction(*action)) : QVariant();
}

bool ListRules::showsToggle(const QmlListItem& item, bool showLeadingIcon, bool hasAction) const {
    return item.valid() && rules::showsToggle(item.record(), showLeadingIcon, hasAction);
}

QString ListRules::compactSubtitle(const QmlListItem& item, int style) const {
    return item.valid() ? rules::compactSubtitle(item.record(), styleOf(style)) : QString();
}

bool ListRules::hasSecondLine(const QmlListItem& item, int style) const {
    return item.valid() && rules::hasSecondLine(item.record(), styleOf(style));
}

QString ListRules::detailText(const QmlListItem& item) const {
    const QString detail = item.detail();
    return detail.isEmpty() ? QString() : ListDateText::label(detail);
}

QString ListRules::badgeText(const QmlListBadge& badge, bool compact) const {
    return rules::badgeText(badge.record(), compact);
}

bool ListRules::badgeHasCapsule(const QmlListBadge& badge, bool compact) const {
    return rules::badgeHasCapsule(badge.record(), compact);
}

int ListRules::separatorInset(const QmlListItem& item) const {
    // An invalid item gets the same inset as one without an icon.
    return item.valid() ? rules::separatorInset(item.record()) : 12;
}

QVariantList ListRules::contextMenu(const QmlListItem& item, bool hasSelect, bool hasAction) const {
    QVariantList out;
    if (!item.valid())
        return out;
    for (const rules::MenuEntry& entry : rules::contextMenu(item.record(), hasSelect, hasAction)) {
        QVariantMap map;
        switch (entry.kind) {
        case rules::MenuEntryKind::ViewDetail:
            map[QStringLiteral("kind")] = QStringLiteral("detail");
            break;
        case rules::MenuEntryKind::Separator:
            map[QStringLiteral("kind")] = QStringLiteral("separator");
            break;
        case rules::MenuEntryKind::Action:
            map[QStringLiteral("kind")] = QStringLiteral("action");
            // An action entry is made only when the item has actions, and its index comes from
            // that same list, so both accesses hold. QML gets the action itself and needs no
            // index.
            map[QStringLiteral("action")] = QVariant::fromValue(
                QmlListItemAction((*item.record().actions())[static_cast<std::size_t>(entry.action)]));
            break;
        }
        out.push_back(map);
    }
    return out;
}

QmlListData ListRules::listFromJson(const QString& json) const {
    // A failed read ends here as a warning and an empty list, so JsonError does not travel on into
    // the QML engine that called.
    try {
        return QmlListData(fromJson<ListData>(json.toUtf8()));
    } catch (const JsonError& error) {
        qWarning("ListRules: the list does not read: %s", error.what());
        return QmlListData();
    }
}

QString ListRules::moreText(const QmlListData& data) const {
    // Counts the items beyond the first: 5 items give "+4", while 0 or 1 give an empty text.
    return data.count() >= 2 ? tr("+%1").arg(data.count() - 1) : QString();
}

} // namespace panewright
