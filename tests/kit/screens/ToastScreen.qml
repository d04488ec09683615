import QtQuick
import Tarvik.Kit

// A page with a toast over it.
Rectangle {
    id: root
    property string message: "Failed to delete Quarterly planning"
    property int style: ToastState.Error
    color: TKPalette.background

    ToastState { id: toasts }
    Component.onCompleted: toasts.show(root.message, root.style)

    Column {
        x: 24
        y: 96
        spacing: 10
        Repeater {
            model: 3
            delegate: Rectangle {
                required property int index
                width: root.width - 48
                height: 36
                radius: 8
                color: TKPalette.surface
                border.color: TKPalette.border
                Text {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Row " + (index + 1)
                    color: TKPalette.textSecondary
                    font.pixelSize: 13
                }
            }
        }
    }
    ToastHost {
        anchors.fill: parent
        toastState: toasts
    }
}
