import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// One provider item: whether it is a cell of the scene, its icon or thumbnail, its name with its
// parent and subtitle lines, its accessory and the short busy mark after a tap. Edit and Delete sit
// at its end and in its context menu when its type offers them.
AbstractButton {
    id: row
    required property string itemId
    required property string name
    required property bool added
    required property bool busy
    required property string iconName
    required property string tint
    required property string thumbnail
    required property string parentLine
    required property bool subtitleShown
    required property string subtitle
    required property bool subtitleWraps
    required property string accessoryType
    required property string accessoryValue
    required property string accessoryText
    required property bool oddsBar
    required property real oddsFraction
    required property bool oddsFavoured
    required property bool canEdit
    required property bool canDelete
    signal editRequested()
    signal deleteRequested()

    objectName: "itemRow_" + row.itemId
    Accessible.name: row.name
    implicitHeight: Math.max(48, texts.implicitHeight + 24)
    background: Rectangle {
        radius: 8
        color: row.added ? Theme.withAlpha(TKPalette.accent, 0.1) : TKPalette.secondaryBackground
        border.width: 1
        border.color: row.added ? Theme.withAlpha(TKPalette.accent, 0.3) : TKPalette.border
    }
    contentItem: Item {
        Rectangle {
            id: box
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            radius: 4
            color: "transparent"
            border.width: 1.5
            border.color: row.added ? TKPalette.accent : TKPalette.border
            SymbolIcon {
                anchors.centerIn: parent
                visible: row.added
                name: "checkmark"
                size: 11
                color: TKPalette.accent
            }
        }
        Item {
            id: icon
            anchors.left: box.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            Component {
                id: typeIcon
                SymbolIcon {
                    width: 20
                    height: 20
                    name: row.iconName
                    size: 14
                    color: Theme.brandTint(row.tint, Theme.dark)
                }
            }
            Loader {
                anchors.fill: parent
                active: row.thumbnail.length === 0
                sourceComponent: typeIcon
            }
            CachedAsyncImage {
                anchors.fill: parent
                visible: row.thumbnail.length > 0
                url: row.thumbnail
                fillMode: Image.PreserveAspectFit
                placeholder: typeIcon
                failure: typeIcon
            }
        }
        Column {
            id: texts
            anchors.left: icon.right
            anchors.leftMargin: 12
            anchors.right: trailing.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Row {
                visible: row.parentLine.length > 0
                spacing: 8
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "folder"
                    size: 9
                    color: TKPalette.textTertiary
                }
                Label {
                    text: row.parentLine
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: TKPalette.textTertiary
                }
            }
            Label {
                width: parent.width
                text: row.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 16
                color: TKPalette.textPrimary
            }
            Label {
                width: parent.width
                visible: row.subtitleShown
                text: row.subtitle
                textFormat: Text.PlainText
                wrapMode: row.subtitleWraps ? Text.Wrap : Text.NoWrap
                elide: row.subtitleWraps ? Text.ElideNone : Text.ElideRight
                font.pixelSize: 13
                color: TKPalette.textTertiary
            }
        }
        Row {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            CellAccessory {
                anchors.verticalCenter: parent.verticalCenter
                visible: row.accessoryType.length > 0
                type: row.accessoryType
                value: row.accessoryValue
                text: row.accessoryText
                bar: row.oddsBar
                fraction: row.oddsFraction
                favoured: row.oddsFavoured
            }
            KitBusyIndicator {
                objectName: "rowBusy"
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                running: row.busy
                visible: row.busy
            }
            ChromeButton {
                objectName: "rowEdit"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.canEdit
                symbol: "pencil"
                tint: TKPalette.accent
                Accessible.name: qsTr("Edit")
                onClicked: row.editRequested()
            }
            ChromeButton {
                objectName: "rowDelete"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.canDelete
                symbol: "trash"
                tint: TKPalette.error
                Accessible.name: qsTr("Delete")
                onClicked: row.deleteRequested()
            }
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            enabled: row.canEdit || row.canDelete
            onTapped: menu.popup()
        }
        // Only what the type offers: no entry for an action it lacks.
        KitMenu {
            id: menu
            objectName: "rowMenu"
            SymbolMenuItem {
                objectName: "rowMenu.edit"
                text: qsTr("Edit")
                symbol: "pencil"
                offered: row.canEdit
                onTriggered: row.editRequested()
            }
            SymbolMenuItem {
                objectName: "rowMenu.delete"
                text: qsTr("Delete")
                symbol: "trash"
                destructive: true
                offered: row.canDelete
                onTriggered: row.deleteRequested()
            }
        }
    }
}
