import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Settings

// The "Voice" section of an account page: one row with the rules' summary that opens the editor.
// It loads the account's rules each time it comes on screen.
Column {
    id: root
    required property PersonRulesModel rules
    signal openEditor()

    onVisibleChanged: if (root.visible) root.rules.load()
    Component.onCompleted: if (root.visible) root.rules.load()

    SettingsHeading { text: qsTr("Voice") }
    SettingsRows {
        AbstractButton {
            id: row
            objectName: "rules.row"
            width: parent ? parent.width : 0
            implicitHeight: Math.max(52, column.implicitHeight + 20)
            Accessible.name: qsTr("Your rules")
            Accessible.role: Accessible.Button
            onClicked: root.openEditor()
            background: Rectangle {
                color: row.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.04) : "transparent"
                border.width: row.visualFocus ? 2 : 0
                border.color: TKPalette.accentBlueAdaptive
            }
            contentItem: RowLayout {
                ColumnLayout {
                    id: column
                    Layout.fillWidth: true
                    spacing: 4
                    Label { text: qsTr("Your rules"); font.pixelSize: 16; color: TKPalette.textPrimary }
                    Label {
                        objectName: "rules.summary"
                        Layout.fillWidth: true
                        text: root.rules.summary
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: TKPalette.textSecondary
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "rules.notSaved"
                        Layout.fillWidth: true
                        visible: root.rules.leaveError.length > 0
                        text: qsTr("Not saved") + " \u00B7 " + root.rules.leaveError
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: TKPalette.error
                        wrapMode: Text.Wrap
                    }
                }
                SymbolIcon { name: "chevron.right"; size: 13; color: TKPalette.textTertiary }
            }
        }
    }
    SettingsFooter { text: qsTr("How Tarvik writes for you: replies, cells, mails.") }
}
