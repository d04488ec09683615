import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.WebEngine

// A small browser in a cell: back, forward, the address field and reload or stop, a thin progress
// line, and the asset's page (the same page in the tile and in the detail sheet).
Rectangle {
    id: root
    property string assetId: ""
    property string pageURL: ""
    property string userAgent: ""
    property bool fullContent: false

    implicitWidth: 360
    implicitHeight: 260
    color: WebStyle.pageBackground

    BrowserCell {
        id: cell
        host: hostView
        assetId: root.assetId
        pageURL: root.pageURL
        userAgent: root.userAgent
    }

    component ToolButton: AbstractButton {
        id: button
        property string symbol
        implicitWidth: 24
        implicitHeight: 24
        focusPolicy: Qt.TabFocus
        contentItem: SymbolIcon {
            name: button.symbol
            size: 15
            color: button.enabled ? TKPalette.textPrimary : TKPalette.textTertiary
        }
        background: Rectangle {
            radius: 5
            color: button.pressed ? Theme.withAlpha(TKPalette.textPrimary, 0.1) : "transparent"
            border.width: button.visualFocus ? 2 : 0
            border.color: TKPalette.accent
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "browserToolbar"
            Layout.fillWidth: true
            Layout.leftMargin: 10
            // A tile's menu button floats over its top-trailing corner: the toolbar ends before it.
            Layout.rightMargin: root.fullContent ? 10 : 46
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            spacing: 8

            ToolButton {
                objectName: "browserBack"
                symbol: "chevron.left"
                enabled: cell.state.canGoBack
                Accessible.name: qsTr("Back")
                onClicked: cell.goBack()
            }
            ToolButton {
                objectName: "browserForward"
                symbol: "chevron.right"
                enabled: cell.state.canGoForward
                Accessible.name: qsTr("Forward")
                onClicked: cell.goForward()
            }
            TextField {
                id: field
                objectName: "browserAddress"
                Layout.fillWidth: true
                placeholderText: qsTr("Enter a URL")
                text: cell.draftURL
                font.family: WidgetStyle.family
                font.pixelSize: WidgetStyle.caption
                color: TKPalette.textPrimary
                placeholderTextColor: TKPalette.textTertiary
                leftPadding: 8
                rightPadding: 8
                topPadding: 5
                bottomPadding: 5
                selectByMouse: true
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                Accessible.name: qsTr("Address")
                background: Rectangle {
                    radius: 7
                    color: WebStyle.fieldBackground
                    border.width: field.activeFocus ? 1 : 0
                    border.color: TKPalette.accent
                }
                onTextEdited: cell.draftURL = text
                onActiveFocusChanged: cell.urlFocused = activeFocus
                onAccepted: {
                    if (cell.submit())
                        pageArea.forceActiveFocus()
                }
            }
            ToolButton {
                objectName: "browserStop"
                visible: cell.state.isLoading
                symbol: "xmark"
                Accessible.name: qsTr("Stop")
                onClicked: cell.stop()
            }
            ToolButton {
                objectName: "browserReload"
                visible: !cell.state.isLoading
                symbol: "arrow.clockwise"
                enabled: cell.canReload
                Accessible.name: qsTr("Reload")
                onClicked: cell.reload()
            }
        }

        // The progress line while loading, a divider otherwise.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: cell.state.isLoading ? 2 : 1
            Rectangle {
                anchors.fill: parent
                visible: !cell.state.isLoading
                color: WebStyle.divider
            }
            Rectangle {
                objectName: "browserProgress"
                visible: cell.state.isLoading
                height: parent.height
                width: parent.width * cell.state.shownProgress
                color: TKPalette.accent
            }
        }

        Item {
            id: pageArea
            objectName: "browserPageArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            activeFocusOnTab: false

            BrowserHostView {
                id: hostView
                objectName: "browserHost"
                anchors.fill: parent
                visible: !cell.showsPlaceholder
                assetId: root.assetId
                onClaimed: (view) => cell.claimed(view)
            }

            Column {
                objectName: "browserPlaceholder"
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 8
                visible: cell.showsPlaceholder
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "globe"
                    size: 28
                    color: TKPalette.textTertiary
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTr("Type a URL above to open a page here.")
                    font.family: WidgetStyle.family
                    font.pixelSize: WidgetStyle.caption
                    color: TKPalette.textSecondary
                }
            }
        }
    }
}
