import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// One list item as a row: the leading icon (the to-do toggle when the item has one), the title
// line with unread mark, detail and inline badge, the second line in the full style, and the
// drill-down chevron. `look` is the row, one of ListViewModel.rows as its ListRowMembers.
//
// The parts are placed by hand, each centred on the row's height and rounded to the pixel: rows are
// made and handed over by the dozen while a scene scrolls, and a layout type per line cost a
// layout pass and a few items each.
Item {
    id: root
    required property var look
    // (item, action); null when the owner runs no actions.
    property var actionCallback: null
    // (item); null when the owner opens no details.
    property var selectCallback: null
    // False for a spare row its list keeps hidden: it reports no badge, since it shows no item.
    property bool shown: true

    implicitHeight: 48
    implicitWidth: 240

    readonly property bool toggleShown: root.look.leading === ListRow.Toggle
    readonly property bool leadingShown: root.look.leading !== ListRow.NoLeading
    readonly property bool chevronShown: root.look.chevron !== ListRow.NoChevron
    // What shows is read from the look, never from the parts' `visible`, which also turns with the
    // row's own visibility: a tile shown or hidden moves nothing.
    readonly property bool detailShown: root.look.detail.length > 0
    readonly property bool subtitleShown: root.look.secondLine && root.look.secondSubtitle !== undefined
                                          && root.look.secondSubtitle !== null
    readonly property color iconTint: root.look.hasIconColor ? root.look.iconColor : TKPalette.textTertiary
    readonly property int titleSize: {
        switch (root.look.titleFont) {
        case ListRow.BodyTitle: return WidgetStyle.body
        case ListRow.SubheadlineTitle: return WidgetStyle.subheadline
        case ListRow.FootnoteTitle: return WidgetStyle.footnote
        }
        return WidgetStyle.caption
    }

    // The texts' column: between the leading icon and the chevron, 8 points from each.
    readonly property real linesX: 12 + (root.leadingShown ? leading.width + 8 : 0)
    readonly property real linesWidth: Math.max(0, root.width - root.linesX - root.look.trailingPadding
                                                   - (root.chevronShown ? chevron.width + 8 : 0))

    // A marked row's badge, drawn by the grid cell at this corner.
    BadgeAnchor {
        anchorId: root.shown ? (root.look.anchorId ?? "") : ""
        label: root.look.annotationLabel ?? ""
    }

    Rectangle {
        anchors.fill: parent
        color: root.look.tinted ? Theme.withAlpha(TKPalette.accent, 0.04) : "transparent"
    }

    MouseArea {
        id: leading
        objectName: "listRowLeading"
        visible: root.leadingShown
        x: 12
        y: Math.round((root.height - height) / 2)
        width: root.toggleShown ? 32 : 20
        height: width
        enabled: root.toggleShown
        cursorShape: Qt.PointingHandCursor
        Accessible.role: Accessible.Button
        // Named only while an accessibility client reads names: a row takes other texts at each
        // handover, and each name is a text made anew.
        Accessible.name: AccessibilityState.active ? qsTr("Toggle %1").arg(root.look.title) : ""
        onClicked: {
            if (typeof root.actionCallback === "function")
                root.actionCallback(root.look.item, root.look.toggle)
        }
        SymbolIcon {
            anchors.centerIn: parent
            name: root.look.icon
            size: root.toggleShown ? WidgetStyle.title3 : WidgetStyle.footnote
            color: root.iconTint
        }
    }

    // The title line over the second line (3 points between them), the two centred as one. The
    // title takes what the detail and the badge leave; they are placed from the right edge. Each
    // part is sized to its implicit size rounded up to the pixel, each line is as high as its
    // highest shown part.
    Item {
        id: lines
        x: root.linesX
        y: Math.round((root.height - height) / 2)
        width: root.linesWidth
        height: lines.firstHeight + (root.look.secondLine ? 3 + lines.secondHeight : 0)

        readonly property real firstHeight: Math.max(root.look.unreadMark ? unread.height : 0, title.height,
                                                     root.detailShown ? detail.height : 0,
                                                     inlineBadge.active ? inlineBadge.height : 0)
        readonly property real secondY: lines.firstHeight + 3
        readonly property real secondHeight: Math.max(root.subtitleShown ? subtitle.height : 0,
                                                      secondBadge.active ? secondBadge.height : 0)

        Rectangle {
            id: unread
            visible: root.look.unreadMark
            y: Math.round((lines.firstHeight - height) / 2)
            width: 6
            height: 6
            radius: 3
            color: TKPalette.accent
        }
        WText {
            id: title
            x: root.look.unreadMark ? unread.width + 6 : 0
            y: Math.round((lines.firstHeight - height) / 2)
            width: Math.max(0, (root.detailShown ? detail.x : inlineBadge.active ? inlineBadge.x : lines.width + 6)
                               - 6 - x)
            height: Math.ceil(implicitHeight)
            text: root.look.inlineSubtitle.length > 0
                  ? root.look.titleHtml + "<font color=\"" + TKPalette.textSecondary + "\"> \u2014 "
                    + root.look.inlineSubtitleHtml + "</font>"
                  : root.look.title
            textFormat: root.look.inlineSubtitle.length > 0 ? Text.StyledText : Text.PlainText
            font.pixelSize: root.titleSize
            font.weight: root.look.semibold ? Font.DemiBold : (root.look.titleMedium ? Font.Medium : Font.Normal)
        }
        WLine {
            id: detail
            visible: root.detailShown
            x: (inlineBadge.active ? inlineBadge.x - 6 : lines.width) - width
            y: Math.round((lines.firstHeight - height) / 2)
            width: Math.min(Math.ceil(implicitWidth), 110)
            height: Math.ceil(implicitHeight)
            text: root.look.detail
            font.pixelSize: root.look.detailFootnote ? WidgetStyle.footnote : WidgetStyle.caption2
            font.weight: Font.Medium
            color: TKPalette.textTertiary
        }
        Loader {
            id: inlineBadge
            active: root.look.inlineBadge !== undefined && root.look.inlineBadge !== null
            visible: active
            x: lines.width - width
            y: Math.round((lines.firstHeight - height) / 2)
            width: Math.ceil(implicitWidth)
            height: Math.ceil(implicitHeight)
            sourceComponent: WidgetBadge { badge: root.look.inlineBadge }
        }

        WLine {
            id: subtitle
            visible: root.subtitleShown
            y: lines.secondY + Math.round((lines.secondHeight - height) / 2)
            width: Math.max(0, lines.width - (secondBadge.active ? secondBadge.width + 8 : 0))
            height: Math.ceil(implicitHeight)
            text: root.subtitleShown ? root.look.secondSubtitle : ""
            font.pixelSize: WidgetStyle.caption
            color: TKPalette.textSecondary
        }
        Loader {
            id: secondBadge
            active: root.look.secondLine && root.look.secondBadge !== undefined && root.look.secondBadge !== null
            visible: active
            x: lines.width - width
            y: lines.secondY + Math.round((lines.secondHeight - height) / 2)
            width: Math.ceil(implicitWidth)
            height: Math.ceil(implicitHeight)
            sourceComponent: WidgetBadge { badge: root.look.secondBadge }
        }
    }

    MouseArea {
        id: chevron
        visible: root.chevronShown
        x: root.linesX + root.linesWidth + 8
        y: Math.round((root.height - height) / 2)
        width: 32
        height: 32
        enabled: root.look.chevron === ListRow.ChevronButton
        Accessible.role: Accessible.Button
        Accessible.name: AccessibilityState.active ? qsTr("Open %1").arg(root.look.title) : ""
        onClicked: {
            if (typeof root.selectCallback === "function")
                root.selectCallback(root.look.item)
        }
        SymbolIcon {
            anchors.centerIn: parent
            name: "chevron.right"
            size: WidgetStyle.footnote
            font.weight: Font.DemiBold
            color: Theme.withAlpha(TKPalette.textTertiary, 0.5)
        }
    }
}
