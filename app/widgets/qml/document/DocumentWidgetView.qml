import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A document payload: its markdown read-only, cut to the visible-block limit; a note cell draws
// as a note tile. A linked document offers its source page.
Item {
    id: root
    // The cell, which gives the payload, name and type at once (a tile handed another cell changes
    // its document once); a host without one gives the three.
    property widgetAsset asset
    property widgetPayload payload
    property string assetName
    property string assetType
    property int size: WidgetSize.Medium
    property bool fullContent: false
    property int maxVisibleBlocks: -1
    // The scroller a full document lies in: its markdown makes only the blocks on screen, and the
    // view is as tall as the whole document.
    property Flickable viewport: null
    // The object name of the markdown's own view, for hosts that look for it.
    property string markdownName
    clip: true
    implicitWidth: 320
    implicitHeight: root.viewport && pageLoader.item ? pageLoader.item.implicitHeight : 200

    DocumentWidgetModel {
        id: doc
        cell: root.asset
        payload: root.payload
        assetName: root.assetName
        assetType: root.assetType
        size: root.size
        fullContent: root.fullContent
        maxVisibleBlocks: root.maxVisibleBlocks
        underlineColor: TKPalette.textTertiary
    }

    // A note tile's body is made with the view (a grid hands its tiles from note to note); the page
    // only for a document that is not a note tile.
    NoteTileView {
        anchors.fill: parent
        visible: doc.isNoteTile
        document: doc
    }

    Loader {
        id: pageLoader
        anchors.fill: parent
        active: !doc.isNoteTile
        visible: active
        sourceComponent: page
    }

    Component {
        id: page
        Item {
            clip: true
            implicitHeight: column.implicitHeight
            Column {
                id: column
                width: parent.width
                spacing: 10

                Column {
                    visible: root.fullContent && (doc.subtitle.length > 0 || doc.details.length > 0)
                    width: column.width
                    spacing: 2
                    Text {
                        visible: doc.subtitle.length > 0
                        width: parent.width
                        text: doc.subtitle
                        wrapMode: Text.Wrap
                        color: TKPalette.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                    Text {
                        visible: doc.details.length > 0
                        text: doc.details
                        color: TKPalette.textTertiary
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                    }
                }

                MarkdownContentView {
                    objectName: root.markdownName
                    visible: !doc.isEmpty
                    width: column.width
                    markdown: doc.markdown
                    rows: root.viewport ? [] : doc.rows
                    viewport: root.viewport
                    style: "regular"
                    fullContent: root.fullContent
                    maxBlocks: root.fullContent ? 0 : doc.visibleBlocks
                    selectable: root.fullContent
                }

                Text {
                    visible: doc.isEmpty
                    text: doc.sourceUrl.length > 0 ? qsTr("Linked document") : qsTr("No content")
                    color: TKPalette.textTertiary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }

                KitButton {
                    visible: doc.sourceUrl.length > 0 && (root.fullContent || doc.isEmpty)
                    text: qsTr("Open Source")
                    Accessible.name: qsTr("Open the document's source page")
                    onClicked: WidgetOpener.open(doc.sourceUrl)
                }
            }

            Rectangle {
                visible: !root.viewport && (doc.truncated || column.height > parent.height)
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 24
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.withAlpha(TKPalette.secondaryBackground, 0) }
                    GradientStop { position: 1; color: TKPalette.secondaryBackground }
                }
            }
        }
    }
}
