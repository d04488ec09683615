import QtQuick
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets

// One list item as a row: the leading icon (the to-do toggle when the item has one), the title
// line with unread mark, detail and inline badge, the second line in the full style, and the
// drill-down chevron. `look` is one row of ListViewModel.rows.
Item {
    id: root
    required property var look
    // (item, action); null when the owner runs no actions.
    property var actionCallback: null
    // (item); null when the owner opens no details.
    property var selectCallback: null

    implicitHeight: 48
    implicitWidth: 240

    readonly property bool toggleShown: root.look.leading === ListRow.Toggle
    readonly property color iconTint: root.look.hasIconColor ? root.look.iconColor : TKPalette.textTertiary
    readonly property int titleSize: {
        switch (root.look.titleFont) {
        case ListRow.BodyTitle: return WidgetStyle.body
        case ListRow.SubheadlineTitle: return WidgetStyle.subheadline
        case ListRow.FootnoteTitle: return WidgetStyle.footnote
        }
        return WidgetStyle.caption
    }

    // A marked row's badge, drawn by the grid cell at this corner.
    BadgeAnchor {
        anchorId: root.look.anchorId ?? ""
        label: root.look.annotationLabel ?? ""
    }

    Rectangle {
        anchors.fill: parent
        color: root.look.tinted ? Theme.withAlpha(TKPalette.accent, 0.04) : "transparent"
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: root.look.trailingPadding
        spacing: 8

        Item {
            visible: root.look.leading !== ListRow.NoLeading
            Layout.preferredWidth: root.toggleShown ? 32 : 20
            Layout.preferredHeight: root.toggleShown ? 32 : 20
            SymbolIcon {
                anchors.centerIn: parent
                name: root.look.icon
                size: root.toggleShown ? WidgetStyle.title3 : WidgetStyle.footnote
                color: root.iconTint
            }
            MouseArea {
                anchors.fill: parent
                enabled: root.toggleShown
                cursorShape: Qt.PointingHandCursor
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Toggle %1").arg(root.look.title)
                onClicked: {
                    if (typeof root.actionCallback === "function")
                        root.actionCallback(root.look.item, root.look.toggle)
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: root.look.secondLine ? 3 : 0

            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                Rectangle {
                    visible: root.look.unreadMark
                    Layout.preferredWidth: 6
                    Layout.preferredHeight: 6
                    radius: 3
                    color: TKPalette.accent
                }
                WText {
                    Layout.fillWidth: true
                    text: root.look.inlineSubtitle.length > 0
                          ? root.look.titleHtml + "<font color=\"" + TKPalette.textSecondary + "\"> \u2014 "
                            + root.look.inlineSubtitleHtml + "</font>"
                          : root.look.title
                    textFormat: root.look.inlineSubtitle.length > 0 ? Text.StyledText : Text.PlainText
                    font.pixelSize: root.titleSize
                    font.weight: root.look.semibold ? Font.DemiBold : (root.look.titleMedium ? Font.Medium : Font.Normal)
                }
                WText {
                    visible: root.look.detail.length > 0
                    Layout.maximumWidth: 110
                    text: root.look.detail
                    font.pixelSize: root.look.detailFootnote ? WidgetStyle.footnote : WidgetStyle.caption2
                    font.weight: Font.Medium
                    color: TKPalette.textTertiary
                }
                Loader {
                    active: root.look.inlineBadge !== undefined && root.look.inlineBadge !== null
                    visible: active
                    sourceComponent: WidgetBadge { badge: root.look.inlineBadge }
                }
            }

            RowLayout {
                visible: root.look.secondLine
                Layout.fillWidth: true
                spacing: 8
                WText {
                    visible: root.look.secondSubtitle !== undefined && root.look.secondSubtitle !== null
                    Layout.fillWidth: true
                    text: visible ? root.look.secondSubtitle : ""
                    font.pixelSize: WidgetStyle.caption
                    color: TKPalette.textSecondary
                }
                Item {
                    visible: root.look.secondSubtitle === undefined || root.look.secondSubtitle === null
                    Layout.fillWidth: true
                }
                Loader {
                    active: root.look.secondBadge !== undefined && root.look.secondBadge !== null
                    visible: active
                    sourceComponent: WidgetBadge { badge: root.look.secondBadge }
                }
            }
        }

        Item {
            visible: root.look.chevron !== ListRow.NoChevron
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            SymbolIcon {
                anchors.centerIn: parent
                name: "chevron.right"
                size: WidgetStyle.footnote
                font.weight: Font.DemiBold
                color: Theme.withAlpha(TKPalette.textTertiary, 0.5)
            }
            MouseArea {
                anchors.fill: parent
                enabled: root.look.chevron === ListRow.ChevronButton
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Open %1").arg(root.look.title)
                onClicked: {
                    if (typeof root.selectCallback === "function")
                        root.selectCallback(root.look.item)
                }
            }
        }
    }
}
