import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Providers

// The frame of a configuration field's picker sheet: at least 520 × 560, a title, "Cancel" and an
// optional trailing action, and the content chosen in order: loading, an "Error" panel, the list,
// an empty panel. `state` names which shows.
ProviderSheetFrame {
    id: frame
    property string content: "loading"
    property string loadingText: qsTr("Loading...")
    property string panelTitle
    property string panelSymbol: "tray"
    property string panelText
    default property alias list: listSlot.data

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 64
        visible: frame.content === "loading"
        spacing: 12
        KitBusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: parent.visible
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: frame.loadingText
            font.pixelSize: 14
            color: TKPalette.textSecondary
        }
    }
    ColumnLayout {
        objectName: "pickerPanel"
        anchors.centerIn: parent
        width: parent.width - 64
        visible: frame.content !== "loading" && frame.content !== "list"
        spacing: 10
        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: frame.panelSymbol
            size: 40
            color: TKPalette.textTertiary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: frame.panelTitle
            font.pixelSize: 20
            font.weight: Font.Bold
            color: TKPalette.textPrimary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: frame.panelText
            font.pixelSize: 14
            color: TKPalette.textSecondary
        }
    }
    Item {
        id: listSlot
        anchors.fill: parent
        anchors.margins: 12
        visible: frame.content === "list"
    }
}
