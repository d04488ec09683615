/*
 * Turns one list item and its row's settings into a flat map of display values for a QML delegate.
 * The toggle action is looked up first, because it steers the leading slot as well as the title's
 * font and weight. The other values follow from the row style, the item's optional fields and the
 * settings. Nothing is kept between calls, so a changed item or setting needs a new map.
 */
#include "widgets/list/ListRowLook.h"

#include "widgets/common/WidgetItem.h"
#include "widgets/common/WidgetLook.h"

#include "kit/colour/HexColor.h"

#include <QColor>

namespace tarvik::widgets {

const model::ListWidgetItemAction* toggleAction(const model::ListWidgetItem& item) {
    if (!item.actions)
        return nullptr;
    // The result points into the item's own actions, so it holds only while the item lives and its
    // actions stay unchanged.
    for (const auto& a : *item.actions)
        if (a.id == QLatin1String("todolist_toggle"))
            return &a;
    return nullptr;
}

QVariantMap listRowLook(const model::ListWidgetItem& item, const ListRowSettings& s) {
    QVariantMap m;
    const auto* toggle = toggleAction(item);
    const bool unread = item.unread.value_or(false);
    const bool annotated = s.annotationLabel.has_value();
    // The item keeps its texts packed: each one is made once here.
    const QString title = item.title();
    const auto icon = item.icon();
    const auto iconColorText = item.iconColor();
    const auto subtitle = item.subtitle();
    const auto detail = item.detail();
    const auto externalId = item.externalId();

    // An item without an icon gets no leading slot even if it has the toggle action. With an icon,
    // the toggle also needs the action callback; without that callback the plain icon is drawn.
    int leading = ListRow::NoLeading;
    if (s.showLeadingIcon && icon)
        leading = toggle && s.hasAction ? ListRow::Toggle : ListRow::Icon;
    m.insert(QStringLiteral("leading"), leading);
    m.insert(QStringLiteral("icon"), icon.value_or(QString()));
    // Presence decides, not validity: an unreadable hex still wins and draws near-transparent.
    QColor iconColor;
    if (iconColorText)
        iconColor = kit::hexColor(*iconColorText);
    else if (item.badge && item.badge->color)
        iconColor = kit::hexColor(*item.badge->color);
    m.insert(QStringLiteral("iconColor"), iconColor);
    // False when neither the item nor its badge names a colour, since a default QColor is invalid.
    m.insert(QStringLiteral("hasIconColor"), iconColor.isValid());
    // Set whenever the item has the action, so its presence does not mean that `leading` is
    // Toggle.
    m.insert(QStringLiteral("toggle"), toggle ? QVariant::fromValue(WidgetItemAction(*toggle)) : QVariant());

    m.insert(QStringLiteral("unreadMark"), s.style != ListRow::Compact && unread);
    m.insert(QStringLiteral("title"), title);
    // Each style treats the subtitle differently: Compact sets it beside the title, Full moves it
    // to the second line and Single leaves it out.
    const bool inlineSubtitle = s.style == ListRow::Compact && subtitle && !subtitle->isEmpty();
    m.insert(QStringLiteral("inlineSubtitle"), inlineSubtitle ? *subtitle : QString());
    // Escaped forms for the one styled text of title and inline subtitle.
    m.insert(QStringLiteral("titleHtml"), title.toHtmlEscaped());
    m.insert(QStringLiteral("inlineSubtitleHtml"), inlineSubtitle ? subtitle->toHtmlEscaped() : QString());

    // Compact rows keep the caption font, with or without the toggle.
    int font = ListRow::CaptionTitle;
    if (s.style == ListRow::Single)
        font = toggle ? ListRow::BodyTitle : ListRow::SubheadlineTitle;
    else if (s.style == ListRow::Full)
        font = toggle ? ListRow::BodyTitle : ListRow::FootnoteTitle;
    m.insert(QStringLiteral("titleFont"), font);
    // Single without the toggle is subheadline at medium weight; unread or annotated is semibold.
    m.insert(QStringLiteral("semibold"), unread || annotated);
    m.insert(QStringLiteral("titleMedium"), s.style == ListRow::Single && !toggle);

    const bool hasDetail = detail && !detail->isEmpty();
    m.insert(QStringLiteral("detail"), hasDetail ? model::relativeTimeText(*detail) : QString());
    m.insert(QStringLiteral("detailFootnote"), s.style == ListRow::Single);

    m.insert(QStringLiteral("inlineBadge"),
             s.style == ListRow::Single && item.badge ? QVariant(badgeLook(*item.badge)) : QVariant());
    // Presence counts here, not content: an empty subtitle without a badge still makes a second
    // line, with `secondSubtitle` as "" instead of null.
    const bool secondLine = s.style == ListRow::Full && (subtitle.has_value() || item.badge.has_value());
    m.insert(QStringLiteral("secondLine"), secondLine);
    m.insert(QStringLiteral("secondSubtitle"), secondLine && subtitle ? QVariant(*subtitle) : QVariant());
    m.insert(QStringLiteral("secondBadge"),
             secondLine && item.badge ? QVariant(badgeLook(*item.badge)) : QVariant());

    int chevron = ListRow::NoChevron;
    // The button needs both details on the item and the annotate callback; otherwise a drill-down
    // row gets the plain image.
    if (s.showDrillDown)
        chevron = item.details && s.hasAnnotate ? ListRow::ChevronButton : ListRow::ChevronImage;
    m.insert(QStringLiteral("chevron"), chevron);
    m.insert(QStringLiteral("trailingPadding"), s.showDrillDown ? 8 : 12);

    m.insert(QStringLiteral("tinted"), annotated);
    QString anchor;
    // An anchor needs a label, an external id and a cell id. For example, cell "a1" and item "x7"
    // give "a1:x7"; if one is lacking the anchor stays empty.
    if (annotated && externalId && !s.assetId.isEmpty())
        anchor = s.assetId + QLatin1Char(':') + *externalId;
    m.insert(QStringLiteral("anchorId"), anchor);
    m.insert(QStringLiteral("annotationLabel"), s.annotationLabel.value_or(QString()));
    return m;
}

} // namespace tarvik::widgets
