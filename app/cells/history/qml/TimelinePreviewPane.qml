import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Cells

// A version opened for viewing: the header bar (title, older/newer, "Latest", "Make Live"), then its
// HTML in an isolated web view, or what it holds when it has none.
Item {
    id: root
    required property CellTimelineModel sheet
    readonly property var preview: root.sheet.preview
    readonly property bool showsHtml: root.preview.html !== null && root.preview.html !== undefined

    Rectangle {
        id: bar
        width: parent.width
        implicitHeight: barRow.implicitHeight + 24
        color: Theme.withAlpha(TKPalette.warning, 0.08)
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.withAlpha(TKPalette.warning, 0.3)
        }
        RowLayout {
            id: barRow
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12
            Text {
                objectName: "timelinePreviewTitle"
                Layout.fillWidth: true
                text: root.preview.title ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                color: TKPalette.warning
            }
            CellGlyphButton {
                objectName: "timelineStepOlder"
                symbol: "chevron.left"
                text: qsTr("Older version")
                enabled: root.preview.canStepOlder ?? false
                tint: TKPalette.warning
                onClicked: root.sheet.stepPreview(1)
            }
            CellGlyphButton {
                objectName: "timelineStepNewer"
                symbol: "chevron.right"
                text: qsTr("Newer version")
                enabled: root.preview.canStepNewer ?? false
                tint: TKPalette.warning
                onClicked: root.sheet.stepPreview(-1)
            }
            KitButton {
                objectName: "timelineLatest"
                text: qsTr("Latest")
                textColor: TKPalette.warning
                onClicked: root.sheet.closePreview()
            }
            AbstractButton {
                id: makeLive
                objectName: "timelineMakeLive"
                enabled: !root.sheet.isRestoring
                implicitWidth: Math.max(liveLabel.implicitWidth, 16) + 16
                implicitHeight: liveLabel.implicitHeight + 6
                Accessible.name: qsTr("Make Live")
                onClicked: root.sheet.confirmRestore = true
                contentItem: Item {
                    Text {
                        id: liveLabel
                        anchors.centerIn: parent
                        visible: !root.sheet.isRestoring
                        text: qsTr("Make Live")
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: TKPalette.success
                    }
                    KitBusyIndicator {
                        anchors.centerIn: parent
                        visible: root.sheet.isRestoring
                        running: visible
                        width: 14
                        height: 14
                    }
                }
                background: Rectangle {
                    radius: 8
                    color: makeLive.hovered ? Theme.withAlpha(TKPalette.success, 0.08) : "transparent"
                    border.width: 1
                    border.color: Theme.withAlpha(TKPalette.success, 0.4)
                }
            }
        }
    }

    Loader {
        id: web
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        active: root.showsHtml && WebWidgets.available
        source: active ? WebWidgets.enginePage("qrc:/qt/qml/Tarvik/Cells/HTMLPreview.qml") : ""
        onLoaded: {
            item.baseUrl = Qt.binding(() => root.preview.baseUrl ?? "")
            item.html = Qt.binding(() => root.preview.html ?? "")
        }
    }

    ColumnLayout {
        visible: !web.active
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        spacing: 12
        Item { Layout.fillHeight: true }
        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "function"
            size: 28
            color: TKPalette.textTertiary
        }
        Text {
            objectName: "timelinePreviewPlaceholder"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: root.width - 48
            text: root.showsHtml ? qsTr("This version's page can't be shown on this computer.")
                  : (root.preview.placeholder ?? "")
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 13
            color: TKPalette.textTertiary
        }
        Item { Layout.fillHeight: true }
    }
}
