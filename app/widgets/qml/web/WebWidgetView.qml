import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets

// A web payload: its page, or a pager of its pages, with the footer (the page position or the
// subtitle) and, on an interactive tile, the expand button.
Item {
    id: root
    property widgetPayload payload
    property int size: WidgetSize.Medium
    property bool fullContent: false
    property string assetId: ""
    property bool interactive: false
    property var expand: null              // function()
    property bool selectionEnabled: false
    property var selectedAnchors: []
    property var anchorTap: null
    property string refreshToken: ""

    implicitWidth: 320
    implicitHeight: 220

    WebWidgetModel {
        id: web
        payload: root.payload
        size: root.size
        fullContent: root.fullContent
        interactive: root.interactive
        selectionEnabled: root.selectionEnabled
        hasExpand: root.expand !== null
    }
    Component.onCompleted: web.applyInitialPage()

    readonly property var language: WebWidgets.revision >= 0 ? WebWidgets.translationLanguage(root.assetId) : null

    Rectangle {
        anchors.fill: parent
        color: WebStyle.pageBackground
    }

    // A payload that asks for a browser is a small browser of its own.
    Loader {
        objectName: "webBrowserCell"
        anchors.fill: parent
        active: web.drawsAsBrowserCell
        sourceComponent: BrowserCellView {
            assetId: root.assetId
            pageURL: web.browserStartURL
            userAgent: web.userAgent
            fullContent: root.fullContent
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        enabled: web.pagesInteractive
        visible: !web.drawsAsBrowserCell

        Loader {
            objectName: "webPageArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            active: !web.drawsAsBrowserCell
            sourceComponent: web.pageCount < 2 ? singlePage : pager
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            visible: web.showsFooter
            color: WebStyle.divider
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: footerText.implicitHeight + 16
            visible: web.showsFooter
            Text {
                id: footerText
                objectName: "webFooter"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: web.footerText
                font.family: WidgetStyle.family
                font.pixelSize: WidgetStyle.caption2
                font.weight: Font.DemiBold
                color: WebStyle.tertiaryText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    Component {
        id: singlePage
        EmbeddedWebPage {
            urlString: web.pageUrls[web.currentPageIndex] ?? ""
            isInteractive: web.pagesInteractive
            assetId: root.assetId
            hostsChrome: root.fullContent
            selectionEnabled: root.selectionEnabled
            selectedAnchors: root.selectedAnchors
            translateLanguage: root.language
            refreshToken: root.refreshToken
            anchorTap: root.anchorTap
        }
    }

    Component {
        id: pager
        SwipeView {
            id: swipe
            clip: true
            currentIndex: web.currentPageIndex
            onCurrentIndexChanged: web.selectedPage = currentIndex
            Repeater {
                model: web.pageUrls
                delegate: EmbeddedWebPage {
                    required property string modelData
                    urlString: modelData
                    isInteractive: web.pagesInteractive
                    assetId: root.assetId
                    hostsChrome: root.fullContent
                    selectionEnabled: root.selectionEnabled
                    selectedAnchors: root.selectedAnchors
                    translateLanguage: root.language
                    refreshToken: root.refreshToken
                    anchorTap: root.anchorTap
                }
            }
        }
    }

    // The expand button, bottom-trailing, on an interactive tile.
    AbstractButton {
        objectName: "webExpandButton"
        visible: web.showsExpandButton && !web.drawsAsBrowserCell
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 44
        height: 44
        Accessible.name: qsTr("Expand widget")
        onClicked: if (root.expand) root.expand()
        contentItem: Item {
            Rectangle {
                anchors.centerIn: parent
                width: 32
                height: 32
                radius: 9
                color: Theme.withAlpha(TKPalette.surface, 0.85)
                border.color: Theme.withAlpha(TKPalette.textPrimary, 0.08)
                SymbolIcon {
                    anchors.centerIn: parent
                    name: "arrow.up.left.and.arrow.down.right"
                    size: 13
                    font.weight: Font.DemiBold
                    color: WebStyle.tertiaryText
                }
            }
        }
        background: Item {}
    }
}
