import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// The search bar of the provider screens: a magnifier, the field, then a spinner while `busy` or
// the clear button while there is text. Return submits.
Rectangle {
    id: bar
    property alias text: field.text
    property string placeholder
    property bool busy: false
    signal edited(string text)
    signal submitted()
    signal cleared()

    implicitHeight: 44
    radius: 12
    color: TKPalette.surface
    border.width: 1
    border.color: TKPalette.border

    SymbolIcon {
        id: magnifier
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "magnifyingglass"
        size: 14
        color: TKPalette.textTertiary
    }
    TextField {
        id: field
        objectName: "searchField"
        anchors.left: magnifier.right
        anchors.leftMargin: 8
        anchors.right: trailing.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        placeholderText: bar.placeholder
        placeholderTextColor: TKPalette.textTertiary
        color: TKPalette.textPrimary
        font.pixelSize: 16
        background: null
        inputMethodHints: Qt.ImhNoPredictiveText
        Accessible.name: bar.placeholder
        onTextEdited: bar.edited(field.text)
        onAccepted: bar.submitted()
    }
    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        KitBusyIndicator {
            anchors.centerIn: parent
            width: 22
            height: 22
            running: bar.busy
            visible: bar.busy
        }
        AbstractButton {
            objectName: "searchClear"
            anchors.fill: parent
            visible: !bar.busy && field.text.length > 0
            Accessible.name: qsTr("Clear search")
            onClicked: bar.cleared()
            contentItem: SymbolIcon {
                name: "xmark.circle.fill"
                size: 14
                color: TKPalette.textTertiary
            }
        }
    }
}
