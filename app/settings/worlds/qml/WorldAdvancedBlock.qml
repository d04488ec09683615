import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// The Advanced block: a header that opens and closes it and, while open, the world's feature flags
// as switches (the built-in ones first), or a spinner until the server's have loaded. Each time it
// comes on screen it asks for the server's flags until some arrived.
Column {
    id: root
    required property OrganizationSettingsModel sheet
    property bool open: false
    signal toggled()
    topPadding: 26
    spacing: 10
    Component.onCompleted: root.sheet.loadFlagDefinitions()

    AbstractButton {
        objectName: "worldAdvancedToggle"
        width: parent.width
        height: 24
        Accessible.name: qsTr("Advanced")
        onClicked: root.toggled()
        contentItem: Item {
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Advanced")
                font.pixelSize: 14
                color: TKPalette.textTertiary
            }
            SymbolIcon {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: root.open ? "chevron.up" : "chevron.down"
                size: 12
                font.weight: Font.DemiBold
                color: TKPalette.textTertiary
            }
        }
        background: null
    }
    SettingsRows {
        visible: root.open && root.sheet.flagRows.length > 0
        Repeater {
            model: root.sheet.flagRows
            SettingsToggleRow {
                required property var modelData
                objectName: "flag-" + modelData.key
                title: modelData.name
                sub: modelData.description
                checked: modelData.on
                onToggled: on => root.sheet.setFlag(modelData.key, on)
            }
        }
    }
    Item {
        visible: root.open && root.sheet.flagRows.length === 0
        width: parent.width
        height: spinner.implicitHeight + 24
        KitBusyIndicator {
            id: spinner
            objectName: "flagsSpinner"
            anchors.centerIn: parent
            running: parent.visible
        }
    }
}
