import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Widgets

// One picture of a markdown text full size: pinch (touchpad), Ctrl+wheel or +/- to zoom between 1
// and 5, a double click toggles 1 and 2.5; "Done" closes, the safari button opens the address.
KitSheet {
    id: root
    radius: 16
    fill: TKPalette.background
    edge: TKPalette.border
    closesOnClickBeside: true
    property string url
    property real zoom: 1
    property real lastZoom: 1
    function show(address) {
        root.url = address
        root.zoom = 1
        root.lastZoom = 1
        root.open()
    }
    function zoomBy(factor) {
        root.zoom = Markdown.pinch(root.zoom, factor)
        root.lastZoom = root.zoom
    }
    objectName: "zoomableImageSheet"
    parent: Overlay.overlay
    padding: 0
    width: Math.max(520, (parent ? parent.width : 800) * 0.85)
    height: Math.max(560, (parent ? parent.height : 700) * 0.85)
    Behavior on zoom { enabled: doubleClicked.running; NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
    Timer { id: doubleClicked; interval: 220 }

    contentItem: Item {
        focus: true
        Keys.onPressed: function (event) {
            if (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal) {
                root.zoomBy(1.25)
                event.accepted = true
            } else if (event.key === Qt.Key_Minus) {
                root.zoomBy(0.8)
                event.accepted = true
            }
        }
        SheetHeader {
            id: header
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            leadingText: qsTr("Done")
            onLeadingClicked: root.close()
            trailing: ChromeButton {
                objectName: "zoomOpenInBrowser"
                symbol: "safari"
                text: qsTr("Open in Browser")
                onClicked: WidgetOpener.open(root.url)
            }
        }
        Flickable {
            id: scroller
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            contentWidth: width * root.zoom
            contentHeight: height * root.zoom
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }
            CachedImageView {
                id: picture
                objectName: "zoomedImage"
                width: scroller.contentWidth
                height: scroller.contentHeight
                url: root.opened ? root.url : ""
                fillMode: CachedImageView.Fit
                visible: picture.phase === CachedImageView.Success
                PinchHandler {
                    target: null
                    onActiveScaleChanged: if (active) root.zoom = Markdown.pinch(root.lastZoom, activeScale)
                    onActiveChanged: if (!active) root.lastZoom = root.zoom
                }
                TapHandler {
                    onDoubleTapped: {
                        doubleClicked.restart()
                        root.zoom = Markdown.doubleClick(root.zoom)
                        root.lastZoom = root.zoom
                    }
                }
            }
            KitBusyIndicator {
                anchors.centerIn: parent
                running: picture.phase === CachedImageView.Empty
                visible: running
            }
            SymbolIcon {
                anchors.centerIn: parent
                visible: picture.phase === CachedImageView.Failure
                name: "photo"
                size: 34
                color: TKPalette.textSecondary
            }
        }
        // Ctrl+wheel zooms by a tenth a notch; a plain wheel scrolls the zoomed picture.
        ZoomWheelArea {
            objectName: "zoomWheelArea"
            anchors.fill: scroller
            scrollTarget: scroller
            onZoomWheel: function (notches) { root.zoomBy(Math.pow(1.1, notches)) }
        }
    }
}
