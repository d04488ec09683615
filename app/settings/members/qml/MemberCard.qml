import QtQuick
import Tarvik.Kit
import Tarvik.Settings

// A card of member rows with dividers between them.
Rectangle {
    id: root
    required property MemberListModel members
    required property string place
    signal roleChosen(string memberId, string role)
    signal resendChosen(string memberId)
    signal removeChosen(string memberId)
    signal blockChosen(string memberId)
    signal addToWorldChosen(string memberId)
    radius: 16
    color: TKPalette.secondaryBackground
    border.width: 1
    border.color: TKPalette.border
    clip: true
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        Repeater {
            model: root.members
            Column {
                id: entry
                required property int index
                required property var model
                width: column.width
                Rectangle {
                    visible: entry.index > 0
                    width: parent.width
                    height: 1
                    color: TKPalette.border
                }
                MemberRow {
                    width: parent.width
                    row: entry.model
                    place: root.place
                    onRoleChosen: role => root.roleChosen(entry.model.memberId, role)
                    onResendChosen: root.resendChosen(entry.model.memberId)
                    onRemoveChosen: root.removeChosen(entry.model.memberId)
                    onBlockChosen: root.blockChosen(entry.model.memberId)
                    onAddToWorldChosen: root.addToWorldChosen(entry.model.memberId)
                }
            }
        }
    }
}
