import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Scene

// Stands in for the sheets whose screens come later (settings, move or copy, and the add-to-scene
// sheet while the provider screens have no services): a titled card that says so, with a close
// button. The all-jobs sheet has its own (SceneAllJobsSheet), and the history is the cells'
// (CellSheetPopup).
KitSheet {
    id: root
    radius: 16
    fill: TKPalette.surface
    edge: TKPalette.border
    closesOnClickBeside: true
    required property ScenePageModel page
    // False when the program's own settings sheet shows the scene's settings.
    property bool handlesSettings: true
    // False when the add-to-scene sheet shows itself.
    property bool handlesAssetBrowser: true
    // False when the program's picker of another world's scene shows the "transfer" sheet.
    property bool handlesTransfer: true
    readonly property string sheet: root.page.presentedSheet === "allJobs" || root.page.presentedSheet === "widgetEdit"
                                    || root.page.presentedSheet === "timeline"
                                    || (!root.handlesSettings && root.page.presentedSheet === "settings")
                                    || (!root.handlesAssetBrowser && root.page.presentedSheet === "assetBrowser")
                                    || (!root.handlesTransfer && root.page.presentedSheet === "transfer")
                                    ? "" : root.page.presentedSheet
    onSheetChanged: {
        if (root.sheet.length > 0)
            root.open();
        else
            root.close();
    }
    Component.onCompleted: if (root.sheet.length > 0) root.open()
    anchors.centerIn: parent
    width: Math.min(520, parent.width - 48)
    height: Math.min(560, parent.height - 48)
    padding: 24
    onClosed: if (root.sheet.length > 0) root.page.dismissSheet()
    contentItem: Column {
        spacing: 12
        Row {
            width: parent.width
            Label {
                width: parent.width - close.width
                anchors.verticalCenter: parent.verticalCenter
                text: root.page.presentedSheetTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
            ChromeCircle {
                id: close
                ChromeButton {
                    symbol: "xmark"
                    Accessible.name: qsTr("Close")
                    onClicked: root.close()
                }
            }
        }
        Label {
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("This part of Tarvik isn't available on this computer yet.")
            font.pixelSize: 14
            color: TKPalette.textSecondary
        }
    }
}
