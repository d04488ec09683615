import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// A field row that opens a sheet: the label over a caption-size status, and a chevron.
AbstractButton {
    id: row
    property string label
    property string status
    property bool statusDimmed: false
    implicitHeight: column.implicitHeight + 16
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: row.label + ", " + row.status
    contentItem: RowLayout {
        spacing: 8
        ColumnLayout {
            id: column
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: row.label
                font.pixelSize: 14
                color: TKPalette.textPrimary
            }
            Text {
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: row.status
                font.pixelSize: 12
                color: row.statusDimmed ? TKPalette.textTertiary : TKPalette.textSecondary
            }
        }
        SymbolIcon {
            name: "chevron.right"
            size: 12
            color: TKPalette.textTertiary
        }
    }
    leftPadding: 12
    rightPadding: 12
    background: Rectangle {
        radius: 10
        color: row.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.05) : TKPalette.surface
        border.width: row.visualFocus ? 2 : 1
        border.color: row.visualFocus ? TKPalette.accentBlueAdaptive : TKPalette.border
    }
}
