import QtQuick
import QtQuick.Shapes
import Tarvik.Kit
import Tarvik.Scene

// Whether a job is private ("Private · only you", dashed outline) or was private (solid outline);
// nothing, and no room taken, otherwise.
Item {
    id: root
    property jobCardLook look
    readonly property bool dashed: look.layerBadge === 1

    // No room taken by a job that has no badge (not by `visible`: that also turns false while the
    // card is hidden, and the card would lay out again at each show).
    readonly property bool shown: look.layerBadge !== 0
    visible: shown
    implicitWidth: shown ? row.implicitWidth + 12 : 0
    implicitHeight: shown ? row.implicitHeight + 4 : 0
    Accessible.role: Accessible.StaticText
    Accessible.name: look.layerText

    Row {
        id: row
        x: 6
        y: 2
        spacing: 3
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.look.layerSymbol
            size: 8
            font.weight: Font.Medium
            color: TKPalette.textSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.look.layerText.toUpperCase()
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: 9
            font.weight: Font.DemiBold
            color: TKPalette.textSecondary
        }
    }

    // The outline: 1 point inside the edge, corner radius 5.
    Rectangle {
        visible: !root.dashed
        anchors.fill: parent
        radius: 5
        color: "transparent"
        border.width: 1
        border.color: Theme.withAlpha(TKPalette.textTertiary, 0.5)
    }
    Shape {
        visible: root.dashed
        anchors.fill: parent
        ShapePath {
            id: outline
            readonly property real w: root.width - 1
            readonly property real h: root.height - 1
            readonly property real r: 4.5
            strokeWidth: 1
            strokeColor: Theme.withAlpha(TKPalette.textTertiary, 0.5)
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            dashPattern: [3, 2]
            capStyle: ShapePath.FlatCap
            joinStyle: ShapePath.MiterJoin
            startX: 0.5 + r
            startY: 0.5
            PathLine { x: 0.5 + outline.w - outline.r; y: 0.5 }
            PathArc { x: 0.5 + outline.w; y: 0.5 + outline.r; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: 0.5 + outline.w; y: 0.5 + outline.h - outline.r }
            PathArc { x: 0.5 + outline.w - outline.r; y: 0.5 + outline.h; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: 0.5 + outline.r; y: 0.5 + outline.h }
            PathArc { x: 0.5; y: 0.5 + outline.h - outline.r; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: 0.5; y: 0.5 + outline.r }
            PathArc { x: 0.5 + outline.r; y: 0.5; radiusX: outline.r; radiusY: outline.r }
        }
    }
}
