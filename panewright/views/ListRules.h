#pragma once

#include "ListValues.h"

#include "panewright/data/ListRecords.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

// What the list views draw, decided here so it can be checked without a display; the QML files
// only place it.
namespace panewright {

namespace rules {

// How many items a list view shows: `maxVisible` places (a negative count taken as 0), one of them
// the quick-add row's when there is one.
int visibleCount(qsizetype itemCount, qint64 maxVisible, bool hasQuickAdd);
// The style of every row of a full-size list: full when any item, shown or not, has content.
ListRowStyle fullRowStyle(const ListData& data);
int rowHeight(ListRowStyle style);
// An item opens when it has details or content (also empty ones) and the host takes selections.
bool canOpen(const ListItem& item, bool hasSelect);
// The first action whose id is exactly "todolist_toggle", or null.
const ListItemAction* todoToggleAction(const ListItem& item);
// The leading symbol is a toggle button only with an icon, a toggle action and an action callback.
bool showsToggle(const ListItem& item, bool showLeadingIcon, bool hasAction);
// The subtitle a compact row puts after the title, or empty.
QString compactSubtitle(const ListItem& item, ListRowStyle style);
// A full row has a second line when the item has a subtitle (also an empty one) or a badge.
bool hasSecondLine(const ListItem& item, ListRowStyle style);
// The badge's text: in the capsule form the date's label when there is a date, else the text; in
// the compact form the small text, else (without a symbol) the text; the date is not used there.
QString badgeText(const ListBadge& badge, bool compact);
// Only a capsule badge with a colour gets the tinted background and padding.
bool badgeHasCapsule(const ListBadge& badge, bool compact);
// Leading inset of the separator below an item.
int separatorInset(const ListItem& item);

enum class MenuEntryKind { ViewDetail, Separator, Action };
struct MenuEntry {
    MenuEntryKind kind;
    int action = -1; // index into the item's actions
    bool operator==(const MenuEntry&) const = default;
};
// The context menu of a full-size row.
std::vector<MenuEntry> contextMenu(const ListItem& item, bool hasSelect, bool hasAction);

} // namespace rules

// The rules for QML, as a singleton `ListRules`.
class ListRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    enum RowStyle { Compact, Single, Full };
    Q_ENUM(RowStyle)
    enum Size { Icon, Row, Small, Medium, Large, XLarge };
    Q_ENUM(Size)

    using QObject::QObject;

    Q_INVOKABLE int visibleCount(const panewright::QmlListData& data, qint64 maxVisible,
                                 bool hasQuickAdd) const;
    Q_INVOKABLE int fullRowStyle(const panewright::QmlListData& data) const;
    Q_INVOKABLE int rowHeight(int style) const;
    Q_INVOKABLE bool canOpen(const panewright::QmlListItem& item, bool hasSelect) const;
    // The toggle action, or undefined.
    Q_INVOKABLE QVariant todoToggleAction(const panewright::QmlListItem& item) const;
    Q_INVOKABLE bool showsToggle(const panewright::QmlListItem& item, bool showLeadingIcon,
                                 bool hasAction) const;
    Q_INVOKABLE QString compactSubtitle(const panewright::QmlListItem& item, int style) const;
    Q_INVOKABLE bool hasSecondLine(const panewright::QmlListItem& item, int style) const;
    Q_INVOKABLE QString detailText(const panewright::QmlListItem& item) const;
    Q_INVOKABLE QString badgeText(const panewright::QmlListBadge& badge, bool compact) const;
    Q_INVOKABLE bool badgeHasCapsule(const panewright::QmlListBadge& badge, bool compact) const;
    Q_INVOKABLE int separatorInset(const panewright::QmlListItem& item) const;
    // [{kind: "detail" | "separator" | "action", action: listItemAction}]
    Q_INVOKABLE QVariantList contextMenu(const panewright::QmlListItem& item, bool hasSelect,
                                         bool hasAction) const;
    // A list from the records' JSON form; an empty list when the text does not read.
    Q_INVOKABLE panewright::QmlListData listFromJson(const QString& json) const;
    // "+n" for the items after the first, or empty.
    Q_INVOKABLE QString moreText(const panewright::QmlListData& data) const;
};

} // namespace panewright
