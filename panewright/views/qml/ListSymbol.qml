import QtQuick
import Panewright

// A named symbol drawn by the host's `delegate`, a component with the properties name, size,
// weight and color. Without a delegate or a name nothing is drawn.
Item {
    id: root
    property Component delegate: null
    property string name
    property int size: ListStyle.footnote
    property int weight: Font.Normal
    property color color: ListPalette.tertiaryText

    implicitWidth: loader.item ? loader.item.implicitWidth : 0
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Loader {
        id: loader
        anchors.centerIn: parent
        active: root.delegate !== null && root.name.length > 0
        sourceComponent: root.delegate
        onLoaded: {
            item.name = Qt.binding(() => root.name)
            item.size = Qt.binding(() => root.size)
            item.weight = Qt.binding(() => root.weight)
            item.color = Qt.binding(() => root.color)
        }
    }
}
