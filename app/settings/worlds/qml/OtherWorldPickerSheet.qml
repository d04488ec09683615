import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Settings

// Picks a target in another world: a world (`pick` "world") or a scene inside one (`pick`
// "scene", where a world's row opens its scenes). The world `excludingWorldId` is not offered.
// The presenter binds `title`, `excludingWorldId`, `pick` and `shown`; it hears `picked(id)` (then
// the sheet closes) and `dismissed`.
KitSheet {
    id: sheet
    property string title
    property string excludingWorldId
    property string pick: "world"
    property bool shown: false
    signal picked(string id)
    signal dismissed()

    onShownChanged: sheet.shown ? sheet.present() : sheet.close()
    Component.onCompleted: if (sheet.shown) sheet.present()
    function present() {
        worlds.search = "";
        stack.pop(null);
        sheet.open();
        searchField.forceActiveFocus();
    }
    // Shows the scenes of a world (scene mode).
    function openWorld(worldId, worldName) {
        stack.push(sceneList, { worldId: worldId, worldName: worldName });
    }
    function choose(id) {
        sheet.picked(id);
        sheet.close();
    }

    OtherWorldPickerModel {
        id: worlds
        excludingWorldId: sheet.excludingWorldId
    }

    parent: Overlay.overlay
    padding: 0
    width: Math.max(520, Math.min(560, (parent ? parent.width : 560) - 32))
    height: Math.max(560, Math.min(600, (parent ? parent.height : 600) - 32))
    onClosed: sheet.dismissed()
    fill: TKPalette.background

    // One row of a world or scene: its symbol and name.
    component PickRow: ItemDelegate {
        id: row
        property string symbol
        property string label
        property bool opens: false
        width: ListView.view ? ListView.view.width : 0
        implicitHeight: 48
        leftPadding: 20
        rightPadding: 20
        Accessible.name: row.label
        contentItem: RowLayout {
            spacing: 12
            SymbolIcon {
                name: row.symbol
                size: 16
                color: TKPalette.textSecondary
            }
            Text {
                Layout.fillWidth: true
                text: row.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 15
                color: TKPalette.textPrimary
            }
            SymbolIcon {
                visible: row.opens
                name: "chevron.right"
                size: 11
                font.weight: Font.DemiBold
                color: TKPalette.textTertiary
            }
        }
        background: Rectangle {
            color: row.down || row.highlighted ? TKPalette.surface : "transparent"
        }
    }

    contentItem: StackView {
        id: stack
        clip: true
        initialItem: Item {
            SheetHeader {
                id: header
                width: parent.width
                title: sheet.title
                leadingText: qsTr("Cancel")
                onLeadingClicked: sheet.close()
            }
            Rectangle {
                id: searchBox
                anchors.top: header.bottom
                anchors.topMargin: 12
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                implicitHeight: 36
                radius: 8
                color: TKPalette.surface
                border.width: searchField.activeFocus ? 1 : 0
                border.color: TKPalette.accent
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: 8
                    SymbolIcon {
                        name: "magnifyingglass"
                        size: 12
                        color: TKPalette.textTertiary
                    }
                    TextField {
                        id: searchField
                        objectName: "worldSearchField"
                        Layout.fillWidth: true
                        placeholderText: qsTr("Search worlds")
                        placeholderTextColor: TKPalette.textTertiary
                        color: TKPalette.textPrimary
                        background: null
                        padding: 0
                        font.pixelSize: 15
                        text: worlds.search
                        onTextEdited: worlds.search = text
                        Accessible.name: qsTr("Search worlds")
                        Keys.onDownPressed: list.forceActiveFocus()
                    }
                }
            }
            ListView {
                id: list
                objectName: "worldPickerList"
                anchors.top: searchBox.bottom
                anchors.topMargin: 8
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                clip: true
                model: worlds
                keyNavigationEnabled: true
                boundsBehavior: Flickable.StopAtBounds
                delegate: PickRow {
                    required property string worldId
                    required property string name
                    required property string iconName
                    required property int index
                    objectName: "worldPickRow"
                    symbol: iconName
                    label: name
                    opens: sheet.pick === "scene"
                    highlighted: list.activeFocus && list.currentIndex === index
                    onClicked: {
                        if (sheet.pick === "scene")
                            sheet.openWorld(worldId, name);
                        else
                            sheet.choose(worldId);
                    }
                    Keys.onReturnPressed: clicked()
                }
            }
        }
    }

    Component {
        id: sceneList
        Item {
            id: page
            property string worldId
            property string worldName
            WorldScenesModel {
                id: scenes
                worldId: page.worldId
            }
            StackView.onActivated: scenes.appear()
            SheetHeader {
                id: sceneHeader
                width: parent.width
                title: page.worldName
                leadingText: qsTr("Back")
                onLeadingClicked: stack.pop()
            }
            Text {
                objectName: "worldScenesPlaceholder"
                anchors.top: sceneHeader.bottom
                anchors.topMargin: 24
                anchors.horizontalCenter: parent.horizontalCenter
                visible: scenes.scenes.length === 0
                text: scenes.isLoading ? qsTr("Loading…") : qsTr("No scenes here yet")
                font.pixelSize: 16
                color: TKPalette.textTertiary
            }
            ListView {
                anchors.top: sceneHeader.bottom
                anchors.topMargin: 8
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                clip: true
                model: scenes.scenes
                boundsBehavior: Flickable.StopAtBounds
                delegate: PickRow {
                    required property var modelData
                    objectName: "scenePickRow"
                    symbol: modelData.iconName
                    label: modelData.name
                    onClicked: sheet.choose(modelData.id)
                }
            }
        }
    }
}
