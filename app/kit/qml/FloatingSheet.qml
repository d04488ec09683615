import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A large piece of content for one selected item, in a layer over the window: a card centred over
// a dimmed backdrop, or docked as a column at the trailing edge. Lay it over the host's content
// (anchors.fill: parent) and bind `item`; `content` is created for each presentation with the
// initial properties `sheetItem` (the item) and `sheet` (close(), toggleDock(), isDocked).
//
//   FloatingSheet {
//       anchors.fill: parent
//       item: page.selectedWidget            // { id: ..., focusAssetId: ... } or null
//       onCleared: page.selectedWidget = null
//       content: Component { WidgetDetail { required property var sheetItem; required property var sheet } }
//   }
Item {
    id: root
    property var item: null
    property Component content
    property real fraction: 0.9
    property real verticalFraction: 0.95
    // Width at the trailing edge that a floating sheet leaves uncovered.
    property real trailingInset: 0
    // function (item) returning the rect (in this item's coordinates) the card grows from, or null.
    property var sourceFrame: null
    property alias focusTarget: controller.focusTarget
    readonly property alias presented: controller.presented
    readonly property alias docked: controller.docked
    signal cleared()

    function close() { controller.close() }
    function toggleDock() { controller.toggleDock() }

    FloatingSheetController {
        id: controller
        item: root.item
        onCleared: root.cleared()
        onPresentationChanged: root.rebuild()
    }

    // What the content reads: the environment of a floating sheet.
    readonly property QtObject environment: QtObject {
        readonly property bool isDocked: controller.docked
        readonly property bool canToggleDock: true
        function close() { controller.close() }
        function toggleDock() { controller.toggleDock() }
    }

    property Item contentObject: null
    function rebuild() {
        if (root.contentObject) {
            root.contentObject.destroy()
            root.contentObject = null
        }
        layer.shown = false
        layer.opacity = 1
        if (!controller.presented || !root.content)
            return
        root.contentObject = root.content.createObject(contentSlot, {
            sheetItem: controller.presentedItem,
            sheet: root.environment
        })
        if (root.contentObject)
            root.contentObject.anchors.fill = contentSlot
        layer.shown = true
        layer.forceActiveFocus()
    }

    // A docked column starts below what the window keeps above it (its dockedSheetTopInset).
    readonly property real dockedTop: {
        const w = root.Window.window;
        const inset = w && w.dockedSheetTopInset !== undefined ? w.dockedSheetTopInset : 0;
        return controller.docked && inset > 0 ? Math.max(0, root.mapFromItem(null, 0, inset).y) : 0;
    }
    readonly property rect panel: controller.panelRect(Qt.rect(0, root.dockedTop, root.width, root.height - root.dockedTop),
                                                       root.trailingInset, controller.docked)

    Popup {
        id: popup
        parent: root
        x: root.panel.x
        y: root.panel.y
        width: root.panel.width
        height: root.panel.height
        visible: controller.presented
        // Never made modal in Qt's sense: a popup left modal as it docks keeps blocking the page.
        // The layer keeps the pointer instead: floating, every event in the window; docked, only
        // what falls on the column.
        modal: false
        property PointerLayer pointerLayer: PointerLayer { modal: !controller.docked }
        dim: false
        padding: 0
        closePolicy: Popup.NoAutoClose
        background: null
        // The sheet takes the keys while it shows (Esc closes it), also when it opened before its
        // popup was visible.
        focus: true
        onOpened: layer.forceActiveFocus()

        contentItem: FocusScope {
            id: layer
            property bool shown: false
            readonly property real cardWidth: width * (controller.docked ? 1 : root.fraction)
            readonly property real cardHeight: height * (controller.docked ? 1 : root.verticalFraction)
            readonly property var source: root.sourceFrame && controller.presented && !controller.docked
                                          ? root.sourceFrame(controller.presentedItem) : null
            readonly property point centre: Qt.point(width / 2, height / 2)
            readonly property real startScale: controller.entryScale(source, cardWidth)
            readonly property point startCentre: controller.entryCentre(source, cardWidth, centre)
            readonly property bool up: shown && !controller.closing

            Keys.onEscapePressed: {
                escapeFade.start()
                controller.escape()
            }
            NumberAnimation { id: escapeFade; target: layer; property: "opacity"; to: 0; duration: 200 }

            // Backdrop of the floating form; a tap on it closes the sheet.
            Rectangle {
                anchors.fill: parent
                visible: !controller.docked
                color: "black"
                opacity: layer.up ? 0.45 : 0
                Behavior on opacity { NumberAnimation { duration: layer.up ? 340 : 300; easing.type: Easing.OutCubic } }
                MouseArea {
                    anchors.fill: parent
                    enabled: !controller.docked
                    onClicked: controller.close()
                }
            }

            Item {
                id: card
                width: layer.cardWidth
                height: layer.cardHeight
                readonly property point at: (layer.up || controller.docked) ? layer.centre : layer.startCentre
                x: at.x - width / 2
                y: at.y - height / 2
                scale: (layer.up || controller.docked) ? 1 : layer.startScale
                opacity: (layer.up || controller.docked) ? 1 : 0
                Behavior on x { enabled: !controller.docked; NumberAnimation { duration: layer.up ? 340 : 300; easing.type: Easing.OutCubic } }
                Behavior on y { enabled: !controller.docked; NumberAnimation { duration: layer.up ? 340 : 300; easing.type: Easing.OutCubic } }
                Behavior on scale { enabled: !controller.docked; NumberAnimation { duration: layer.up ? 340 : 300; easing.type: Easing.OutCubic } }
                Behavior on opacity { enabled: !controller.docked; NumberAnimation { duration: layer.up ? 340 : 300; easing.type: Easing.OutCubic } }

                KitShadow {
                    anchors.fill: parent
                    visible: !controller.docked
                    cornerRadius: 20
                    blur: 40
                    offsetY: 18
                    color: Qt.rgba(0, 0, 0, 0.5)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: controller.docked ? 0 : 20
                    color: TKPalette.background
                }
                // Clicks on the card stay on the card.
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.AllButtons
                }
                Item {
                    id: contentSlot
                    anchors.fill: parent
                    anchors.margins: controller.docked ? 0 : 2
                    clip: true
                }
                // The hairline where a docked column meets the window.
                Rectangle {
                    visible: controller.docked
                    width: 1
                    height: parent.height
                    color: TKPalette.border
                }
            }
        }
    }
}
