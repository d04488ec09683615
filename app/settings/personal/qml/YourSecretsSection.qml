import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Settings

// The "Secrets" section of an account page: one row with the summary that opens the list of
// names. It loads the account's secrets each time it comes on screen; a failure shows nothing.
Column {
    id: root
    required property SecretsModel secrets
    signal openPage()

    onVisibleChanged: if (root.visible) root.secrets.loadForSection()
    Component.onCompleted: if (root.visible) root.secrets.loadForSection()

    SettingsHeading { text: qsTr("Secrets") }
    SettingsRows {
        AbstractButton {
            id: row
            objectName: "secrets.row"
            width: parent ? parent.width : 0
            implicitHeight: 56
            Accessible.name: qsTr("Your secrets")
            Accessible.role: Accessible.Button
            onClicked: root.openPage()
            background: Rectangle {
                color: row.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.04) : "transparent"
                border.width: row.visualFocus ? 2 : 0
                border.color: TKPalette.accentBlueAdaptive
            }
            contentItem: RowLayout {
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Label { text: qsTr("Your secrets"); font.pixelSize: 16; color: TKPalette.textPrimary }
                    Label {
                        objectName: "secrets.summary"
                        Layout.fillWidth: true
                        text: root.secrets.summary
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        color: TKPalette.textSecondary
                    }
                }
                SymbolIcon { name: "chevron.right"; size: 13; color: TKPalette.textTertiary }
            }
        }
    }
    SettingsFooter { text: qsTr("Keys and cards you gave Tarvik, and where each one applies.") }
}
