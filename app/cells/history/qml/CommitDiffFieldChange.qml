import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// One field change: a line (label, old struck through, new) or a block of diff lines.
ColumnLayout {
    id: root
    required property var change
    readonly property bool block: root.change.kind === "block"
    spacing: 3

    RowLayout {
        visible: !root.block
        spacing: 4
        Layout.fillWidth: true
        Item { implicitWidth: 22; implicitHeight: 1 }
        SymbolIcon {
            visible: root.change.type === "added" || root.change.type === "removed"
            name: root.change.type === "added" ? "plus" : "minus"
            size: 8
            font.bold: true
            color: root.change.type === "added" ? TKPalette.success : TKPalette.error
        }
        Text {
            text: root.change.type === "changed" ? root.change.label + ":" : root.change.label
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.strikeout: root.change.type === "removed"
            color: root.change.type === "added" || root.change.type === "removed" ? TKPalette.textSecondary : TKPalette.textTertiary
        }
        Text {
            visible: root.change.type === "changed"
            text: root.change.old ?? ""
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.strikeout: true
            color: Theme.withAlpha(TKPalette.error, 0.7)
        }
        Text {
            visible: root.change.type === "changed"
            Layout.fillWidth: true
            text: root.change["new"] ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11
            color: Theme.withAlpha(TKPalette.success, 0.8)
        }
        Item { Layout.fillWidth: root.change.type !== "changed" }
    }

    RowLayout {
        visible: root.block
        spacing: 4
        Item { implicitWidth: 22; implicitHeight: 1 }
        Text { text: root.change.label; textFormat: Text.PlainText; font.pixelSize: 11; color: TKPalette.textTertiary }
        Text {
            visible: root.change.truncated === true
            text: qsTr("truncated")
            font.pixelSize: 11
            color: TKPalette.textTertiary
        }
    }
    Rectangle {
        visible: root.block
        Layout.leftMargin: 22
        Layout.fillWidth: true
        implicitHeight: lines.implicitHeight + 8
        radius: 6
        color: Theme.withAlpha(TKPalette.textTertiary, 0.16)
        ColumnLayout {
            id: lines
            x: 6
            y: 4
            width: parent.width - 12
            spacing: 1
            Repeater {
                model: root.block ? root.change.lines : []
                delegate: RowLayout {
                    required property var modelData
                    readonly property color tone: modelData.type === "added" ? TKPalette.success
                                                  : modelData.type === "removed" ? TKPalette.error : TKPalette.textSecondary
                    spacing: 5
                    Layout.fillWidth: true
                    Text {
                        Layout.alignment: Qt.AlignTop
                        Layout.preferredWidth: 10
                        text: modelData.sign
                        font.family: Theme.monospaceFamily
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: parent.tone
                    }
                    TextEdit {
                        Layout.fillWidth: true
                        text: modelData.text
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        font.family: Theme.monospaceFamily
                        font.pixelSize: 11
                        color: parent.tone
                        // At most two lines.
                        clip: true
                        Layout.maximumHeight: font.pixelSize * 2.6
                    }
                }
            }
        }
    }
}
