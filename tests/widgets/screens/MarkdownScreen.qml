import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Widgets

// Markdown drawn natively in one style, every kind of block, on a card; or the zoom sheet.
Rectangle {
    id: root
    property string style: "regular"
    property bool fullContent: true
    property bool zoom: false
    property string markdown: "# Winter release\n\nThe new grid is **here**, with *cells* that open in full and `code` inline. Read [the notes](https://example.org/notes).\n\n## Checklist\n\n- Freeze the branch\n- Write the ~~long~~ short changelog\n\n7. Seventh, as written\n8. Eighth\n\n### Commands\n\n```sh\ncmake --build build --parallel 4\n```\n\n> Keep the changelog short and the release boring.\n\n#### Regions\n\n| Service | Region | State | Owner | Since |\n|:--|:-:|--:|---|---|\n| api | eu-west | healthy | Ada Lovelace | Monday |\n| worker | eu-west | **degraded** | Grace Hopper | Tuesday morning |\n\n---\n\n![A chart that does not load](https://127.0.0.1:1/chart.png)\n\n<script>alert('never')</script>"
    color: TKPalette.secondaryBackground

    Rectangle {
        visible: !root.zoom
        anchors.fill: parent
        anchors.margins: 24
        radius: 16
        color: TKPalette.background
        border.color: TKPalette.border
        clip: true
        Flickable {
            id: scroller
            anchors.fill: parent
            anchors.margins: 20
            contentHeight: view.implicitHeight
            MarkdownContentView {
                id: view
                width: parent.width
                markdown: root.markdown
                style: root.style
                fullContent: root.fullContent
                selectable: root.style !== "noteTile"
                viewport: scroller
            }
        }
    }
    ZoomableImageSheet {
        id: sheet
    }
    Timer {
        running: root.zoom
        interval: 50
        onTriggered: sheet.show("https://127.0.0.1:1/chart.png")
    }
}
