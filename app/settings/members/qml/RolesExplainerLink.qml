import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// "What each role can do", opening the roles page in the browser.
AbstractButton {
    id: root
    objectName: "rolesExplainer"
    Accessible.name: qsTr("What each role can do")
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    background: null
    contentItem: Row {
        id: label
        spacing: 4
        Text { text: qsTr("What each role can do"); font.pixelSize: 13; color: TKPalette.accent }
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow.up.right"
            size: 10
            font.weight: Font.DemiBold
            color: TKPalette.accent
        }
    }
}
