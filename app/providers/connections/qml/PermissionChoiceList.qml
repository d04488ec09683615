import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// What the connection may do: the title, the accounts line and one row per shown permission set.
// Rows come from the sheet's model ({id, label, ticked, mark, accent, comesWith, needsAdmin,
// approvalUrl}); a tap asks the model to toggle; an approval link is copied or mailed.
ColumnLayout {
    id: list
    property string title
    property string accountsLine
    property var rows: []
    signal toggled(string setId)
    signal copyLink(string url)
    signal mailLink(string url)
    spacing: 12

    Text {
        text: list.title
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: TKPalette.textSecondary
    }
    Text {
        visible: list.accountsLine.length > 0
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        text: list.accountsLine
        font.pixelSize: 13
        color: TKPalette.textSecondary
    }
    Repeater {
        model: list.rows
        delegate: Item {
            id: row
            required property var modelData
            objectName: "permission-" + row.modelData.id
            Layout.fillWidth: true
            implicitHeight: rowLayout.implicitHeight
            activeFocusOnTab: true
            Accessible.role: Accessible.CheckBox
            Accessible.name: row.modelData.label
            Accessible.checked: row.modelData.ticked
            Keys.onSpacePressed: list.toggled(row.modelData.id)
            TapHandler { onTapped: list.toggled(row.modelData.id) }
            RowLayout {
                id: rowLayout
                width: parent.width
                spacing: 12
                SymbolIcon {
                    Layout.alignment: Qt.AlignTop
                    name: row.modelData.mark
                    size: 16
                    color: row.modelData.accent ? TKPalette.accent : TKPalette.textSecondary
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        text: row.modelData.label
                        font.pixelSize: 16
                        color: TKPalette.textPrimary
                    }
                    Text {
                        visible: row.modelData.comesWith.length > 0
                        text: row.modelData.comesWith
                        font.pixelSize: 13
                        color: TKPalette.textSecondary
                    }
                    Text {
                        visible: row.modelData.needsAdmin
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        text: qsTr("Needs your organization's admin to approve.")
                        font.pixelSize: 13
                        color: TKPalette.textSecondary
                    }
                    KitButton {
                        visible: row.modelData.approvalUrl.length > 0
                        text: qsTr("Send the approval link to IT")
                        textColor: TKPalette.accent
                        small: true
                        onClicked: shareMenu.open()
                        KitMenu {
                            id: shareMenu
                            SymbolMenuItem {
                                text: qsTr("Copy Link")
                                symbol: "doc.on.doc"
                                onTriggered: list.copyLink(row.modelData.approvalUrl)
                            }
                            SymbolMenuItem {
                                text: qsTr("Email Link")
                                symbol: "envelope"
                                onTriggered: list.mailLink(row.modelData.approvalUrl)
                            }
                        }
                    }
                }
            }
        }
    }
}
