import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Scene

// Holds the composer's place under the scene until the job composer is built: the text field the
// page keeps as the scene's draft, and the anchors the composer will send along.
Rectangle {
    id: root
    required property ScenePageModel page
    implicitHeight: 64
    color: "transparent"

    Rectangle {
        anchors.fill: parent
        anchors.margins: 12
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        radius: 14
        color: TKPalette.surface
        border.color: TKPalette.border
        TextField {
            id: field
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: badge.visible ? badge.width + 20 : 12
            placeholderText: qsTr("Ask anything in this scene…")
            text: root.page.composerText
            onTextEdited: root.page.composerText = field.text
            color: TKPalette.textPrimary
            placeholderTextColor: TKPalette.textTertiary
            background: null
            Accessible.name: qsTr("Message")
        }
        Label {
            id: badge
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            visible: root.page.anchorCount > 0
            text: root.page.anchorCount === 1 ? qsTr("1 cell attached") : qsTr("%1 cells attached").arg(root.page.anchorCount)
            font.pixelSize: 12
            color: TKPalette.textSecondary
        }
    }
}
