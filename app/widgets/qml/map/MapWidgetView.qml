import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A map payload: its pins on a plain flat projection that fits them all (the automatic camera),
// with their labels; a tapped pin opens its place on a map web page. In full-content mode a drawer
// lists the places, collapsed at first.
Item {
    id: root
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property int size: WidgetSize.Medium
    property bool fullContent: false
    // The view's own state.
    property bool drawerExpanded: false
    clip: true
    implicitWidth: 320
    implicitHeight: 200

    MapWidgetModel {
        id: map
        payload: root.payload
        payloadSource: root.payloadSource
        size: root.size
        fullContent: root.fullContent
        viewWidth: plane.width
        viewHeight: plane.height
    }

    Rectangle {
        id: plane
        anchors.fill: parent
        radius: 8
        color: Theme.dark ? "#1B2226" : "#E4ECEE"
        clip: true

        // A faint graticule, so the plane reads as a map without any tiles.
        Repeater {
            visible: false // draws nothing; its delegates are its parent's children
            model: 7
            delegate: Rectangle {
                required property int index
                x: (index + 1) * plane.width / 8
                width: 1
                height: plane.height
                color: Theme.withAlpha(TKPalette.textPrimary, 0.05)
            }
        }
        Repeater {
            visible: false // draws nothing; its delegates are its parent's children
            model: 3
            delegate: Rectangle {
                required property int index
                y: (index + 1) * plane.height / 4
                width: plane.width
                height: 1
                color: Theme.withAlpha(TKPalette.textPrimary, 0.05)
            }
        }

        MediaPlaceholder {
            anchors.fill: parent
            visible: map.isEmpty
            symbol: "map"
            message: root.size > WidgetSize.Row ? qsTr("No places") : ""
        }

        // Rows that follow the pins in place, so a new size or a cell with other pins moves the pins
        // instead of making them again; a cell with fewer pins hides the rest for the next one.
        Repeater {
            visible: false // draws nothing; its delegates are its parent's children
            model: WidgetRows { id: pinRows; valuesOf: map; valuesProperty: "pins"; members: ["pinX", "pinY", "label"]; keepsSpares: true }
            delegate: Item {
                id: pin
                required property int index
                required property bool rowShown
                required property real pinX
                required property real pinY
                // A text is `var`, read as it is stored.
                required property var label
                visible: rowShown
                x: pinX
                y: pinY

                Rectangle {
                    x: -width / 2
                    y: -height / 2
                    width: 12
                    height: 12
                    radius: 6
                    color: TKPalette.accent
                    border.width: 2
                    border.color: "white"
                    Accessible.role: Accessible.Button
                    Accessible.name: pin.label || qsTr("Place %1").arg(pin.index + 1)
                    TapHandler {
                        margin: 8
                        onTapped: map.openPin(pin.index)
                    }
                }
                Text {
                    visible: map.showsLabels && pin.label.length > 0
                    // Labels sit right of the pin, or left of it near the right edge.
                    readonly property bool leftSide: pin.x + 10 + implicitWidth > plane.width - 4
                    x: leftSide ? -10 - width : 10
                    y: -height / 2
                    width: Math.min(implicitWidth, 140)
                    text: pin.label
                    elide: Text.ElideRight
                    color: TKPalette.textPrimary
                    style: Text.Outline
                    styleColor: Theme.withAlpha(plane.color, 0.85)
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
            }
        }
    }

    Row {
        visible: root.fullContent
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        spacing: 6
        KitButton {
            visible: map.mapUrl.length > 0
            small: true
            prominent: true
            text: qsTr("Open Map")
            onClicked: WidgetOpener.open(map.mapUrl)
        }
        KitButton {
            visible: !map.isEmpty
            small: true
            prominent: true
            text: root.drawerExpanded ? qsTr("Hide Places") : qsTr("%n Places", "", pinRows.shownCount)
            onClicked: root.drawerExpanded = !root.drawerExpanded
        }
    }

    // The places drawer, made only while it is open (a tile never opens it).
    Loader {
        active: root.fullContent && root.drawerExpanded
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: Rectangle {
            height: Math.min(places.contentHeight + 16, root.height * 0.45)
            radius: 8
            color: TKPalette.surface
            border.color: TKPalette.border
            ListView {
                id: places
                anchors.fill: parent
                anchors.margins: 8
                clip: true
                model: map.pins
                delegate: ItemDelegateRow {
                    required property var modelData
                    required property int index
                    width: places.width
                    label: modelData.label || qsTr("Place %1").arg(index + 1)
                    detail: modelData.detail
                    onActivated: map.openPin(index)
                }
            }
        }
    }

    component ItemDelegateRow: Item {
        id: row
        property string label
        property string detail
        signal activated
        height: 36
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: row.label
        Keys.onReturnPressed: row.activated()
        Keys.onSpacePressed: row.activated()
        SymbolIcon {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            name: "mappin.circle.fill"
            size: 16
            color: TKPalette.accent
        }
        Column {
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                text: row.label
                elide: Text.ElideRight
                color: TKPalette.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            Text {
                visible: row.detail.length > 0
                width: parent.width
                text: row.detail
                elide: Text.ElideRight
                color: TKPalette.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }
        }
        Rectangle {
            anchors.fill: parent
            color: "transparent"
            radius: 6
            border.width: row.activeFocus ? 2 : 0
            border.color: TKPalette.accentBlueAdaptive
        }
        TapHandler { onTapped: row.activated() }
    }
}
