import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// A grouped section of a form: an optional header above a rounded card of rows, an optional footer
// below it. A section with nothing to show in its card (`showsCard` false) is its header and footer.
ColumnLayout {
    id: section
    property string header
    property string footer
    property bool showsCard: true
    default property alias rows: card.data
    spacing: 6

    Text {
        visible: section.header.length > 0
        text: section.header
        font.pixelSize: 12
        font.weight: Font.DemiBold
        font.capitalization: Font.AllUppercase
        color: TKPalette.textSecondary
    }
    Rectangle {
        visible: section.showsCard
        Layout.fillWidth: true
        implicitHeight: card.implicitHeight + 20
        radius: 10
        color: TKPalette.surface
        border.width: 1
        border.color: TKPalette.border
        ColumnLayout {
            id: card
            x: 12
            y: 10
            width: parent.width - 24
            spacing: 8
        }
    }
    Text {
        visible: section.footer.length > 0
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        text: section.footer
        font.pixelSize: 12
        color: TKPalette.textSecondary
    }
}
