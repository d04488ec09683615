import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// One cell of a commit's changes: icon, name over subtitle, then its field changes.
ColumnLayout {
    id: root
    required property string kind
    required property string name
    required property string subtitle
    required property string symbol
    required property var changes
    required property string moreText
    spacing: 3

    RowLayout {
        Layout.topMargin: 2
        spacing: 6
        Layout.fillWidth: true
        SymbolIcon {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 16
            name: root.symbol
            size: 12
            color: root.kind === "added" ? TKPalette.success : root.kind === "removed" ? TKPalette.error : TKPalette.warning
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: root.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: Font.Medium
                color: TKPalette.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: root.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 11
                color: TKPalette.textSecondary
            }
        }
    }
    Repeater {
        model: root.changes
        delegate: CommitDiffFieldChange {
            required property var modelData
            Layout.fillWidth: true
            change: modelData
        }
    }
    Text {
        visible: root.moreText.length > 0
        Layout.leftMargin: 22
        text: root.moreText
        font.pixelSize: 11
        color: TKPalette.textTertiary
    }
}
