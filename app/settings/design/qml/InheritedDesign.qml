import QtQuick
import Tarvik.Kit
import Tarvik.Settings

// A scene without a design of its own: a summary of the world's, and the way to an own one.
Item {
    id: root
    property var inherited: ({ has: false })
    signal own()
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(summary.implicitHeight, ownButton.implicitHeight) + 24

    Column {
        id: summary
        y: 12
        width: root.width - ownButton.width - 16
        spacing: 4
        Text {
            text: qsTr("Uses the world's design")
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.Medium
            color: TKPalette.textPrimary
        }
        Flow {
            width: parent.width
            spacing: 6
            Text {
                visible: !root.inherited.has
                width: Math.min(implicitWidth, parent.width)
                wrapMode: Text.Wrap
                text: qsTr("The world has none set, so views use Tarvik's.")
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: TKPalette.textSecondary
            }
            Text {
                visible: root.inherited.has && (root.inherited.name ?? "").length > 0
                text: root.inherited.name ?? ""
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: TKPalette.textSecondary
            }
            Rectangle {
                objectName: "inheritedAccent"
                visible: root.inherited.has && (root.inherited.accent ?? "").length > 0
                y: 3
                width: 10
                height: 10
                radius: 5
                color: root.inherited.accentColor ?? "transparent"
            }
            Text {
                visible: root.inherited.has
                text: root.inherited.family ?? ""
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: TKPalette.textSecondary
            }
        }
    }
    SettingsButton {
        id: ownButton
        objectName: "ownDesign"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Give this scene its own")
        onClicked: root.own()
    }
}
