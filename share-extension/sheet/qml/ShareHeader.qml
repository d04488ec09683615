import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Share

// "Cancel", and in the centre the world menu (two or more worlds) or the sheet's title.
Item {
    id: root
    required property ShareSheetModel sheet
    implicitHeight: 20 + Math.max(cancel.implicitHeight, 24)

    KitButton {
        id: cancel
        anchors.left: parent.left
        anchors.leftMargin: 16 - 8
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Cancel")
        textColor: root.sheet.accent
        enabled: !root.sheet.isSharing
        onClicked: root.sheet.cancel()
    }

    Text {
        anchors.centerIn: parent
        visible: !root.sheet.showsOrgMenu
        text: qsTr("Share to Tarvik")
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: TKPalette.textPrimary
    }

    AbstractButton {
        id: orgButton
        anchors.centerIn: parent
        visible: root.sheet.showsOrgMenu
        width: Math.min(implicitWidth, root.width - 2 * (cancel.width + 24))
        implicitWidth: orgRow.implicitWidth + 16
        implicitHeight: 28
        focusPolicy: Qt.StrongFocus
        Accessible.name: qsTr("World: %1").arg(root.sheet.orgMenuTitle)
        Accessible.role: Accessible.ButtonMenu
        onClicked: orgMenu.open()
        background: Rectangle {
            radius: 8
            color: orgButton.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.06) : "transparent"
            border.width: orgButton.visualFocus ? 2 : 0
            border.color: TKPalette.accentBlueAdaptive
        }
        contentItem: RowLayout {
            id: orgRow
            spacing: 4
            Text {
                Layout.maximumWidth: 220
                Layout.leftMargin: 8
                text: root.sheet.orgMenuTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
            SymbolIcon {
                Layout.rightMargin: 8
                name: "chevron.down"
                size: 11
                color: TKPalette.textPrimary
            }
        }

        ShareMenu {
            id: orgMenu
            objectName: "worldMenu"
            x: (orgButton.width - width) / 2
            y: orgButton.height + 4
            Instantiator {
                model: root.sheet.orgs
                delegate: ShareMenuItem {
                    required property string itemId
                    required property string name
                    text: name
                    checkedMark: itemId === root.sheet.selectedOrgId
                    onTriggered: root.sheet.selectOrg(itemId)
                }
                onObjectAdded: (index, object) => orgMenu.insertItem(index, object)
                onObjectRemoved: (index, object) => orgMenu.removeItem(object)
            }
        }
    }
}
