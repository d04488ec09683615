import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// What an item's type shows at the row's end: odds (a percentage, with a bar for a two-way market),
// a badge, a percentage, or the value as plain text.
Item {
    id: root
    property string type
    property string value
    property string text
    property bool bar: false
    property real fraction: 0
    property bool favoured: false

    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight
    Row {
        id: content
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Label {
            id: plain
            anchors.verticalCenter: parent.verticalCenter
            visible: root.type !== "badge"
            text: root.type === "odds" || root.type === "percent" ? root.text : root.value
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: root.type === "odds" || root.type === "percent" ? Font.DemiBold : Font.Normal
            color: root.type === "odds" && root.bar
                   ? (root.favoured ? TKPalette.success : TKPalette.textTertiary)
                   : (root.type === "odds" || root.type === "percent" ? TKPalette.textSecondary
                                                                       : TKPalette.textTertiary)
        }
        Item {
            objectName: "oddsBar"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.type === "odds" && root.bar
            width: 40
            height: 6
            Rectangle {
                anchors.fill: parent
                radius: 2
                color: Theme.withAlpha(TKPalette.error, 0.3)
            }
            Rectangle {
                width: 40 * root.fraction
                height: parent.height
                radius: 2
                color: Theme.withAlpha(TKPalette.success, 0.8)
            }
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.type === "badge"
            width: badge.implicitWidth + 12
            height: badge.implicitHeight + 4
            radius: height / 2
            color: Theme.withAlpha(TKPalette.accent, 0.15)
            Label {
                id: badge
                anchors.centerIn: parent
                text: root.value
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: TKPalette.accent
            }
        }
    }
}
