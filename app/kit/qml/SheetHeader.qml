import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// The title bar of a sheet: a leading button, the title and an optional trailing item.
Item {
    id: root
    property string title
    property string leadingText
    property color leadingColor: TKPalette.textSecondary
    property bool leadingEnabled: true
    property alias trailing: trailingSlot.data
    signal leadingClicked()
    implicitHeight: 52

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8
        KitButton {
            visible: root.leadingText.length > 0
            text: root.leadingText
            textColor: root.leadingColor
            enabled: root.leadingEnabled
            opacity: enabled ? 1 : 0.45
            onClicked: root.leadingClicked()
        }
        Item { Layout.fillWidth: true }
        Item {
            id: trailingSlot
            Layout.preferredWidth: childrenRect.width
            Layout.preferredHeight: childrenRect.height
        }
    }
    Text {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 220)
        text: root.title
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: TKPalette.textPrimary
        elide: Text.ElideRight
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: TKPalette.border
    }
}
