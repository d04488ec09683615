import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets

// One markdown block in a style: headings, paragraphs, list rows, code boxes, quotes, images,
// tables, rules and gaps.
Item {
    id: root
    required property var block
    property string style: "regular"
    property bool fullContent: false
    property bool selectable: false
    // Whether a click on a loaded picture opens it (the note tile's blocks do not).
    property bool zoomable: false
    signal zoomImage(string url)

    readonly property bool tile: root.style === "noteTile"
    readonly property bool compact: root.style === "compact"
    // The text styles: title 2, title 3, headline, body, subheadline, footnote, caption 2.
    readonly property var sizes: ({ title2: 20, title3: 18, headline: 15, body: 14, subheadline: 13, footnote: 12, caption2: 10 })
    readonly property string monoFamily: "monospace"

    function headingFont(level) {
        const table = root.tile ? [["headline", Font.DemiBold], ["subheadline", Font.DemiBold], ["footnote", Font.DemiBold]]
                    : root.compact ? [["title3", Font.Bold], ["headline", Font.DemiBold], ["subheadline", Font.DemiBold]]
                    : [["title2", Font.Bold], ["title3", Font.DemiBold], ["headline", Font.DemiBold]]
        const fallback = root.tile || root.compact ? ["footnote", Font.DemiBold] : ["subheadline", Font.DemiBold]
        return level >= 1 && level <= 3 ? table[level - 1] : fallback
    }
    readonly property int textSize: root.sizes[root.tile ? "subheadline" : root.compact ? "footnote" : "body"]
    readonly property color textColor: root.tile ? TKPalette.textPrimary : TKPalette.textSecondary

    implicitHeight: loader.item ? loader.item.height + loader.y + root.bottomSpace : 0
    readonly property real topSpace: root.block.kind === "heading" ? (root.tile ? 4 : (root.block.level === 1 ? 8 : 4))
                                   : root.block.kind === "rule" ? 4 : 0
    readonly property real bottomSpace: root.block.kind === "heading" ? (root.tile ? 0 : 2)
                                      : root.block.kind === "rule" ? 4 : 0

    Loader {
        id: loader
        y: root.topSpace
        width: root.width
        sourceComponent: ({ heading: heading, paragraph: paragraph, bullet: listRow, numbered: listRow,
                            code: code, quote: quote, image: image, table: table, rule: rule, empty: gap })[root.block.kind] ?? gap
    }

    Component {
        id: heading
        MarkdownText {
            readonly property var f: root.headingFont(root.block.level)
            html: root.block.text
            font.pixelSize: root.sizes[f[0]]
            font.weight: f[1]
            color: TKPalette.textPrimary
            selectableText: root.selectable || root.block.selectableHeading
            // Two lines at most on a note tile.
            height: root.tile ? Math.min(implicitHeight, 2 * font.pixelSize * 1.35) : implicitHeight
            clip: root.tile
        }
    }
    Component {
        id: paragraph
        MarkdownText {
            html: root.block.text
            font.pixelSize: root.textSize
            color: root.textColor
            selectableText: root.selectable
        }
    }
    Component {
        id: listRow
        Row {
            spacing: 8
            leftPadding: 4
            Text {
                width: root.block.kind === "numbered" ? 20 : 12
                text: root.block.marker
                horizontalAlignment: root.block.kind === "numbered" ? Text.AlignRight : Text.AlignHCenter
                font.pixelSize: root.block.kind === "numbered" ? root.sizes[root.tile ? "footnote" : root.compact ? "caption2" : "footnote"] : root.textSize
                font.weight: root.block.kind === "numbered" ? Font.Medium : Font.Bold
                font.family: root.block.kind === "numbered" ? root.monoFamily : Qt.application.font.family
                color: TKPalette.textTertiary
                topPadding: root.block.kind === "numbered" ? Math.max(0, (root.textSize - font.pixelSize) * 0.8) : 0
            }
            MarkdownText {
                width: root.width - 4 - 8 - (root.block.kind === "numbered" ? 20 : 12)
                html: root.block.text
                font.pixelSize: root.textSize
                color: root.textColor
                selectableText: root.selectable
            }
        }
    }
    Component {
        id: code
        Rectangle {
            implicitHeight: codeColumn.implicitHeight
            radius: 6
            color: TKPalette.background
            border.width: 0.5
            border.color: Theme.withAlpha(TKPalette.border, 0.5)
            Column {
                id: codeColumn
                width: parent.width
                Text {
                    visible: root.block.language.length > 0
                    width: parent.width
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 4
                    text: root.block.language
                    textFormat: Text.PlainText
                    font.pixelSize: root.sizes.caption2
                    font.weight: Font.Medium
                    color: TKPalette.textTertiary
                }
                TextEdit {
                    width: parent.width
                    padding: 8
                    readOnly: true
                    selectByMouse: root.selectable
                    text: root.block.code
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                    font.family: root.monoFamily
                    font.pixelSize: root.sizes[root.compact ? "caption2" : "footnote"]
                    color: TKPalette.textPrimary
                }
            }
        }
    }
    Component {
        id: quote
        Item {
            implicitHeight: quoteText.implicitHeight
            Rectangle {
                x: 4
                width: 3
                height: parent.height
                radius: 1.5
                color: Theme.withAlpha(TKPalette.accent, 0.5)
            }
            MarkdownText {
                id: quoteText
                x: 4 + 3 + 12
                width: parent.width - x
                html: root.block.text
                font.pixelSize: root.textSize
                font.italic: true
                color: TKPalette.textSecondary
                opacity: 0.85
                selectableText: root.selectable
            }
        }
    }
    Component {
        id: image
        Item {
            id: picture
            readonly property real maxHeight: root.tile ? 120 : root.compact ? 300 : 520
            readonly property size natural: view.imageSize
            // Sized by whether it has a picture, not by `visible`: that also turns false while the
            // view is hidden, and a note around it would lay out again at each show.
            readonly property bool shown: root.block.url.length > 0
            visible: shown
            implicitHeight: !shown ? 0
                           : view.phase === CachedImageView.Success
                             ? Math.min(picture.maxHeight, natural.width > 0 ? width * natural.height / natural.width : picture.maxHeight)
                           : view.phase === CachedImageView.Failure ? failedRow.implicitHeight : 80
            CachedImageView {
                id: view
                objectName: "markdownImage"
                anchors.fill: parent
                url: root.block.url
                fillMode: CachedImageView.Fit
                cornerRadius: 8
                visible: view.phase === CachedImageView.Success
            }
            Rectangle {
                anchors.fill: parent
                visible: picture.shown && view.phase === CachedImageView.Empty
                radius: 8
                color: TKPalette.background
                KitBusyIndicator {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    running: parent.visible
                }
            }
            Row {
                id: failedRow
                visible: view.phase === CachedImageView.Failure
                spacing: 4
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "photo"
                    size: root.sizes.caption2
                    color: TKPalette.textTertiary
                }
                Text {
                    text: root.block.alt.length > 0 ? root.block.alt : qsTr("Image")
                    textFormat: Text.PlainText
                    font.family: root.monoFamily
                    font.italic: true
                    font.pixelSize: root.sizes[root.compact ? "caption2" : "footnote"]
                    color: TKPalette.textTertiary
                }
            }
            // A mouse area, not a tap handler: the press ends here, so a tile or sheet under this
            // view does not take the same click too.
            MouseArea {
                anchors.fill: parent
                enabled: root.zoomable && view.phase === CachedImageView.Success
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: root.zoomImage(root.block.url)
            }
        }
    }
    Component {
        id: table
        Item {
            id: tableBox
            implicitHeight: grid.implicitHeight
            clip: true
            // In full, each column is as wide as its widest cell, so that its cells line up from
            // row to row (the cells keep their one-line widths and report them here).
            property var widest: []
            function offer(column, width) {
                if (!(width > (widest[column] ?? 0)))
                    return
                const next = widest.slice()
                next[column] = width
                widest = next
            }
            Flickable {
                anchors.fill: parent
                contentWidth: root.fullContent ? grid.width : width
                contentHeight: height
                interactive: root.fullContent && grid.width > width
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                Rectangle {
                    id: grid
                    width: root.fullContent ? Math.max(rows.implicitWidth, 0) : tableBox.width
                    implicitHeight: rows.implicitHeight
                    radius: 6
                    color: "transparent"
                    border.width: 0.5
                    border.color: Theme.withAlpha(TKPalette.border, 0.5)
                    clip: true
                    Column {
                        id: rows
                        Rectangle {
                            width: Math.max(headerRow.implicitWidth, grid.width)
                            height: headerRow.implicitHeight
                            color: TKPalette.background
                            Row {
                                id: headerRow
                                Repeater {
                                    visible: false // draws nothing; its delegates are its parent's children
                                    model: root.block.headers
                                    delegate: cell
                                }
                                property bool header: true
                            }
                        }
                        Hairline { width: grid.width; color: TKPalette.border }
                        Repeater {
                            visible: false // draws nothing; its delegates are its parent's children
                            model: root.block.rows
                            delegate: Column {
                                id: bodyLine
                                required property var modelData
                                required property int index
                                Row {
                                    property bool header: false
                                    Repeater {
                                        visible: false // draws nothing; its delegates are its parent's children
                                        model: bodyLine.modelData
                                        delegate: cell
                                    }
                                }
                                Rectangle {
                                    visible: bodyLine.index < root.block.rows.length - 1
                                    width: grid.width
                                    height: 1
                                    color: Theme.withAlpha(TKPalette.border, 0.5)
                                }
                            }
                        }
                    }
                }
            }
            Component {
                id: cell
                Item {
                    id: cellItem
                    required property var modelData
                    required property int index
                    readonly property bool header: parent ? parent.header === true : false
                    readonly property string align: cellItem.index < root.block.alignments.length ? root.block.alignments[cellItem.index] : "left"
                    readonly property real columns: Math.max(1, root.block.headers.length)
                    readonly property real ownWidth: Math.max(60, cellText.naturalWidth) + 16
                    onOwnWidthChanged: if (root.fullContent) tableBox.offer(cellItem.index, ownWidth)
                    Component.onCompleted: if (root.fullContent) tableBox.offer(cellItem.index, ownWidth)
                    implicitWidth: root.fullContent ? Math.max(cellItem.ownWidth, tableBox.widest[cellItem.index] ?? 0)
                                                    : Math.max(76, (tableBox.width) / cellItem.columns)
                    implicitHeight: cellText.implicitHeight + (cellItem.header ? 10 : 8)
                    MarkdownText {
                        id: cellText
                        x: 8
                        y: cellItem.header ? 5 : 4
                        width: Math.max(60, cellItem.implicitWidth - 16)
                        wrapMode: root.fullContent ? TextEdit.NoWrap : TextEdit.Wrap
                        horizontalAlignment: cellItem.align === "center" ? TextEdit.AlignHCenter
                                           : cellItem.align === "right" ? TextEdit.AlignRight : TextEdit.AlignLeft
                        html: cellItem.modelData
                        font.pixelSize: root.sizes[root.tile ? "subheadline" : root.compact ? "footnote" : "body"]
                        font.weight: cellItem.header ? Font.DemiBold : Font.Normal
                        color: cellItem.header ? TKPalette.textPrimary : TKPalette.textSecondary
                        selectableText: root.selectable
                    }
                }
            }
        }
    }
    Component {
        id: rule
        Rectangle {
            implicitHeight: 1
            color: Theme.withAlpha(TKPalette.border, 0.5)
        }
    }
    Component {
        id: gap
        Item { implicitHeight: 4 }
    }
}
