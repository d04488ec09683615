#pragma once

#include "model/widgets/ListWidgetData.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::widgets {

// Names for QML of the list row's choices: `ListRow.Full`, `ListRow.Toggle`, ...
class ListRow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("enumerations")
  public:
    // Density of a row.
    enum Style { Compact, Single, Full };
    Q_ENUM(Style)
    // What stands before the texts.
    enum Leading { NoLeading, Toggle, Icon };
    Q_ENUM(Leading)
    // The title's text style.
    enum TitleFont { CaptionTitle, BodyTitle, SubheadlineTitle, FootnoteTitle };
    Q_ENUM(TitleFont)
    // The trailing drill-down chevron.
    enum Chevron { NoChevron, ChevronImage, ChevronButton };
    Q_ENUM(Chevron)
    // What a tap on the whole row does.
    enum Tap { NoTap, AnnotateTap, SelectTap };
    Q_ENUM(Tap)
};

// What the row of one list item shows, from the item and the row's settings.
struct ListRowSettings {
    ListRow::Style style = ListRow::Single;
    bool showDrillDown = false;
    bool showLeadingIcon = false;
    QString assetId;
    std::optional<QString> annotationLabel;
    bool hasSelect = false;
    bool hasAction = false;
    bool hasAnnotate = false;
};

// The item's first action whose id is exactly "todolist_toggle".
const model::ListWidgetItemAction* toggleAction(const model::ListWidgetItem& item);

// The row's look as a map for QML: leading, icon, iconColor with hasIconColor (false: tertiary text),
// unreadMark, title, inlineSubtitle, titleFont, semibold, detail, detailFootnote, inlineBadge (null or
// badgeLook), secondLine, secondSubtitle (null or text), secondBadge (null or badgeLook), chevron,
// tinted, anchorId (empty for none), trailingPadding, toggle (null or WidgetItemAction).
QVariantMap listRowLook(const model::ListWidgetItem& item, const ListRowSettings& settings);

} // namespace tarvik::widgets
