import QtQuick
import Tarvik.Kit

// Draws the toast of a ToastState as a card at the top of whatever it is laid over. Fill the
// screen with it (anchors.fill: parent); it takes no input outside the card.
Item {
    id: root
    required property ToastState toastState
    // What the card shows; kept while it slides out after the toast was cleared.
    property string shownMessage
    property string shownSymbol
    property int shownStyle: ToastState.Info
    readonly property color styleColor: root.shownStyle === ToastState.Error ? TKPalette.error
                                      : root.shownStyle === ToastState.Success ? TKPalette.success
                                      : TKPalette.accent

    function take() {
        if (!root.toastState.shown)
            return
        root.shownMessage = root.toastState.message
        root.shownSymbol = root.toastState.symbol
        root.shownStyle = root.toastState.style
    }
    Component.onCompleted: take()
    Connections {
        target: root.toastState
        function onToastChanged() { root.take() }
    }

    Item {
        id: slot
        x: 16
        width: root.width - 32
        height: card.height
        y: root.toastState.shown ? 12 : -card.height - 12
        opacity: root.toastState.shown ? 1 : 0
        visible: opacity > 0
        Behavior on y { NumberAnimation { duration: root.toastState.shown ? 400 : 300; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: root.toastState.shown ? 400 : 300; easing.type: Easing.OutCubic } }

        KitShadow {
            anchors.fill: card
            cornerRadius: 12
            blur: 16
            offsetY: 4
            color: Qt.rgba(0, 0, 0, Theme.dark ? 0.4 : 0.12)
        }
        Rectangle {
            id: card
            width: parent.width
            height: row.implicitHeight + 32
            radius: 12
            color: Theme.withAlpha(TKPalette.surface, 0.96)
            border.width: 1
            border.color: Theme.withAlpha(root.styleColor, 0.3)

            Row {
                id: row
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 12
                SymbolIcon {
                    id: symbol
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.shownSymbol
                    size: 16
                    color: root.styleColor
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.width - symbol.width - row.spacing
                    text: root.shownMessage
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: TKPalette.textPrimary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            TapHandler {
                onTapped: root.toastState.tap()
            }
            Accessible.role: Accessible.AlertMessage
            Accessible.name: root.shownMessage
        }
    }
}
