import QtQuick

// A list row as its repeater hands it over, member by member (the members of one row of
// ListViewModel.rows, see WidgetRows): the delegate of a list view's rows, which its ListItemRow
// and row menu read as their `look`. Texts are `var`, which a binding reads as they are stored;
// a `string` is made a new script string at every read.
Column {
    required property bool rowShown
    // The row look.
    required property int leading
    required property var icon
    required property color iconColor
    required property bool hasIconColor
    required property var toggle
    required property bool unreadMark
    required property var title
    required property var inlineSubtitle
    required property var titleHtml
    required property var inlineSubtitleHtml
    required property int titleFont
    required property bool semibold
    required property bool titleMedium
    required property var detail
    required property bool detailFootnote
    required property var inlineBadge
    required property bool secondLine
    required property var secondSubtitle
    required property var secondBadge
    required property int chevron
    required property real trailingPadding
    required property bool tinted
    required property var anchorId
    required property var annotationLabel
    // The row in its list.
    required property var item
    required property int tap
    required property real rowHeight
    required property bool separator
    required property real separatorInset
    required property var url
    required property bool viewDetail
    required property var actions
}
