import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// One member or invitation: avatar, name and second line, guest mark, the add-to-world button and
// the role pill, which opens the role menu when the signed-in user may change anything.
Item {
    id: root
    // The row's roles in the members model.
    required property var row
    required property string place
    signal roleChosen(string role)
    signal resendChosen()
    signal removeChosen()
    signal blockChosen()
    signal addToWorldChosen()
    implicitHeight: Math.max(36, texts.implicitHeight) + 24
    readonly property color roleColor: root.row.role === "owner" ? TKPalette.accent
                                     : root.row.role === "admin" ? TKPalette.blue
                                     : root.row.role === "member" ? TKPalette.textSecondary : TKPalette.textTertiary

    Item {
        id: avatar
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        Rectangle {
            anchors.fill: parent
            radius: 18
            visible: root.row.pending
            color: TKPalette.surface
            SymbolIcon { anchors.centerIn: parent; name: "envelope"; size: 13; color: TKPalette.textTertiary }
        }
        Rectangle {
            anchors.fill: parent
            radius: 18
            visible: !root.row.pending && photo.status !== Image.Ready
            color: Theme.withAlpha(TKPalette.avatarColors[root.row.avatarColor], 0.3)
            Text {
                anchors.centerIn: parent
                text: root.row.initials
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
        }
        Image {
            id: photo
            anchors.fill: parent
            visible: !root.row.pending && status === Image.Ready
            source: !root.row.pending && /^https?:\/\//.test(root.row.avatarUrl) ? root.row.avatarUrl : ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            layer.enabled: visible
        }
    }
    Column {
        id: texts
        anchors.left: avatar.right
        anchors.leftMargin: 16
        anchors.right: trailing.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: root.row.title
            textFormat: Text.PlainText
            font.pixelSize: 16
            color: TKPalette.textPrimary
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: text.length > 0
            text: root.row.pending ? qsTr("Invite sent · not joined yet") : root.row.detail
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: root.row.pending ? TKPalette.textTertiary : Theme.withAlpha(TKPalette.accent, 0.8)
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: root.row.guest
            text: qsTr("Guest · not in the world")
            font.pixelSize: 13
            color: TKPalette.textTertiary
            elide: Text.ElideRight
        }
    }
    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        AbstractButton {
            objectName: "addToWorld"
            visible: root.row.canAddToWorld
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: qsTr("Add to World")
            Accessible.description: qsTr("Adds %1 to the world as a member").arg(root.row.name)
            onClicked: root.addToWorldChosen()
            contentItem: Text {
                text: qsTr("Add to World")
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: TKPalette.accent
            }
            background: null
        }
        AbstractButton {
            id: pill
            objectName: "rolePill"
            anchors.verticalCenter: parent.verticalCenter
            enabled: root.row.hasMenu
            Accessible.name: qsTr("Role: %1").arg(root.row.roleName)
            Accessible.description: qsTr("Change %1's role").arg(root.row.name)
            implicitWidth: pillRow.implicitWidth + 16
            implicitHeight: pillRow.implicitHeight + 8
            // Made at the first opening: a card of many members makes no menus up front.
            property Menu menu: null
            onClicked: {
                if (!pill.menu)
                    pill.menu = menuComponent.createObject(pill);
                pill.menu.open();
            }
            background: Rectangle {
                radius: height / 2
                color: Theme.withAlpha(root.roleColor, 0.15)
            }
            contentItem: Item {
                Row {
                    id: pillRow
                    anchors.centerIn: parent
                    spacing: 3
                    Text { text: root.row.roleName; font.pixelSize: 13; color: root.roleColor }
                    SymbolIcon {
                        visible: root.row.hasMenu
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.down"
                        size: 9
                        color: root.roleColor
                    }
                }
            }
            Component {
                id: menuComponent
                KitMenu {
                    id: menu
                    objectName: "roleMenu"
                    y: pill.height
                    SymbolMenuItem { text: qsTr("Role"); heading: true; offered: root.row.roles.length > 0 }
                    Instantiator {
                        model: root.row.roles
                        delegate: SymbolMenuItem {
                            required property string modelData
                            objectName: "roleMenu:" + modelData
                            text: modelData.charAt(0).toUpperCase() + modelData.slice(1)
                            // The member's current role carries the check.
                            symbol: modelData === root.row.role ? "checkmark" : ""
                            onTriggered: root.roleChosen(modelData)
                        }
                        // After the "Role" heading, in the order given.
                        onObjectAdded: (index, object) => menu.insertItem(1 + index, object)
                        onObjectRemoved: (index, object) => menu.removeItem(object)
                    }
                    KitMenuSeparator { offered: root.row.pending && root.row.roles.length > 0 }
                    SymbolMenuItem {
                        text: qsTr("Resend Invite")
                        symbol: "envelope.arrow.triangle.branch"
                        offered: root.row.pending && root.row.roles.length > 0
                        onTriggered: root.resendChosen()
                    }
                    KitMenuSeparator { offered: root.row.canRemove }
                    SymbolMenuItem {
                        objectName: "roleMenu.remove"
                        text: root.row.pending ? qsTr("Withdraw Invite") : qsTr("Remove from %1").arg(root.place)
                        symbol: "person.badge.minus"
                        destructive: true
                        offered: root.row.canRemove
                        onTriggered: root.removeChosen()
                    }
                    SymbolMenuItem {
                        objectName: "roleMenu.block"
                        text: qsTr("Block")
                        symbol: "hand.raised"
                        destructive: true
                        offered: root.row.canRemove && root.row.canBlock
                        onTriggered: root.blockChosen()
                    }
                }
            }
        }
    }
}
