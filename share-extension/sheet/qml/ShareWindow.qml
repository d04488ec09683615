import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Share

// The share program's window: the 400 × 500 sheet.
ApplicationWindow {
    id: window
    required property ShareSheetModel sheet
    width: 400
    height: 500
    minimumWidth: 400
    minimumHeight: 500
    visible: true
    title: qsTr("Share to Tarvik")
    color: TKPalette.background

    ShareSheet {
        anchors.fill: parent
        sheet: window.sheet
    }
    Component.onCompleted: window.sheet.loadInitialData()
}
