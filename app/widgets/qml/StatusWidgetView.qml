import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Widgets

// A status cell: a dot in the state's colour with the state and message, the detail pairs under a
// divider, and "Reconnect" for an expired state when the owner can reconnect (reconnect is set).
Item {
    id: root
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property int size: WidgetSize.Medium
    // Called with no arguments; null removes the button.
    property var reconnect: null

    implicitWidth: 260
    implicitHeight: column.implicitHeight + 24
    clip: true

    StatusViewModel {
        id: vm
        payload: root.payload
        payloadSource: root.payloadSource
        canReconnect: typeof root.reconnect === "function"
    }

    Column {
        id: column
        x: 12
        y: 12
        width: root.width - 24
        spacing: 8

        Row {
            width: parent.width
            spacing: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: vm.dotColor
            }
            Column {
                width: parent.width - 16
                spacing: 2
                WLine {
                    width: parent.width
                    text: vm.stateText
                    font.pixelSize: WidgetStyle.subheadline
                    font.weight: Font.DemiBold
                }
                WLine {
                    width: parent.width
                    text: vm.message
                    color: TKPalette.textSecondary
                }
            }
        }

        Hairline {
            visible: vm.details.length > 0
            width: parent.width
            color: TKPalette.border
        }
        KeyValueGrid {
            visible: vm.details.length > 0
            width: parent.width
            pairsOf: vm
            pairsProperty: "details"
            // Whole rows above the bottom padding.
            fitHeight: root.height - column.y - 12 - y
        }

        KitButton {
            visible: vm.showsReconnect
            prominent: true
            small: true
            text: qsTr("Reconnect")
            onClicked: root.reconnect()
        }
    }
}
