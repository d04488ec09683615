import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Jobs

// The images a chat page opened, one at a time, large on black: pinch, Ctrl+wheel, double click or
// + − 0 to zoom, drag to pan a zoomed image, pull down to close; the arrow keys page through the
// list. Share puts the image, as the server sent it, on the clipboard or saves it where the person
// chooses.
KitSheet {
    id: root
    centred: false
    closesOnClickBeside: true
    property QtObject conversation: null
    property var urls: []
    property int currentIndex: 0
    signal dismissed()
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 600
    height: parent ? parent.height : 500
    enter: null
    exit: null
    padding: 0
    onClosed: root.dismissed()
    onCurrentIndexChanged: zoom.reset()
    background: Rectangle { color: "black" }

    readonly property bool inRange: root.currentIndex >= 0 && root.currentIndex < root.urls.length

    ImageZoomModel {
        id: zoom
        containerSize: Qt.size(stage.width, stage.height)
        imageSize: Qt.size(picture.paintedWidth, picture.paintedHeight)
    }

    contentItem: FocusScope {
        focus: true
        Keys.onPressed: function (event) {
            if (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal) {
                if (zoom.scale <= 1) zoom.toggleZoom();
                event.accepted = true;
            } else if (event.key === Qt.Key_Minus || event.key === Qt.Key_0) {
                if (zoom.scale > 1) zoom.toggleZoom();
                event.accepted = true;
            } else if (event.key === Qt.Key_Right && root.currentIndex < root.urls.length - 1) {
                root.currentIndex++;
                event.accepted = true;
            } else if (event.key === Qt.Key_Left && root.currentIndex > 0) {
                root.currentIndex--;
                event.accepted = true;
            }
        }

        Item {
            id: stage
            anchors.fill: parent
            anchors.topMargin: 52
            clip: true

            Image {
                id: picture
                visible: root.inRange && status === Image.Ready
                anchors.centerIn: parent
                width: stage.width
                height: stage.height
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                source: root.inRange ? root.urls[root.currentIndex] : ""
                transform: [
                    Scale {
                        origin.x: picture.width / 2
                        origin.y: picture.height / 2
                        xScale: zoom.scale
                        yScale: zoom.scale
                    },
                    Translate {
                        x: zoom.offsetX
                        y: zoom.offsetY + zoom.dismissOffset
                    }
                ]

                PinchHandler {
                    target: null
                    onActiveScaleChanged: zoom.pinchChanged(activeScale)
                    onActiveChanged: if (!active) zoom.pinchEnded()
                }
                DragHandler {
                    target: null
                    dragThreshold: 10
                    onTranslationChanged: zoom.dragChanged(translation.x, translation.y)
                    onActiveChanged: if (!active && zoom.dragEnded()) root.close()
                }
                TapHandler {
                    onDoubleTapped: zoom.toggleZoom()
                }
                WheelHandler {
                    acceptedModifiers: Qt.ControlModifier
                    onWheel: function (event) {
                        if ((event.angleDelta.y > 0) === (zoom.scale <= 1))
                            zoom.toggleZoom();
                    }
                }
            }

            KitBusyIndicator {
                anchors.centerIn: parent
                running: root.inRange && picture.status === Image.Loading
                visible: running
                color: "white"
            }
            Column {
                anchors.centerIn: parent
                spacing: 12
                visible: root.inRange && picture.status === Image.Error
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "exclamationmark.triangle"
                    size: 40
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
                Label {
                    text: qsTr("Failed to load image")
                    font.pixelSize: 16
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
        }

        Item {
            id: toolbar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 52
            ChromeButton {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                objectName: "imageViewer.close"
                symbol: "xmark"
                tint: "white"
                Accessible.name: qsTr("Close")
                onClicked: root.close()
            }
            Label {
                anchors.centerIn: parent
                visible: root.urls.length >= 2
                text: qsTr("%1 of %2").arg(root.currentIndex + 1).arg(root.urls.length)
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            ChromeButton {
                id: share
                objectName: "imageViewer.share"
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                symbol: "square.and.arrow.up"
                tint: "white"
                Accessible.name: qsTr("Share")
                onClicked: shareMenu.popup(share, 0, share.height)
            }
        }
        KitMenu {
            id: shareMenu
            SymbolMenuItem {
                objectName: "imageViewer.copy"
                text: qsTr("Copy Image")
                symbol: "doc.on.doc"
                enabled: picture.status === Image.Ready && root.conversation !== null
                onTriggered: root.conversation.copyImage(root.urls[root.currentIndex])
            }
            SymbolMenuItem {
                objectName: "imageViewer.save"
                text: qsTr("Save Image…")
                enabled: picture.status === Image.Ready && root.conversation !== null
                onTriggered: root.conversation.saveImage(root.urls[root.currentIndex], share)
            }
        }
    }
}
