import QtQuick
import Tarvik.Kit

// The ring of a run's status: faint without one, accent with a dot while running, brick with a
// cross when failed, green with a check otherwise (exact texts).
Rectangle {
    id: root
    property var status: null
    readonly property bool running: root.status === "running"
    readonly property bool failed: root.status === "failed"
    readonly property bool none: root.status === null || root.status === undefined
    implicitWidth: 24
    implicitHeight: 24
    radius: 12
    color: "transparent"
    border.width: 2
    border.color: root.none ? Theme.withAlpha(TKPalette.textTertiary, 0.5)
                            : root.running ? TKPalette.accent : root.failed ? TKPalette.failure : TKPalette.success
    Rectangle {
        visible: root.running
        anchors.centerIn: parent
        width: 8
        height: 8
        radius: 4
        color: TKPalette.accent
    }
    SymbolIcon {
        visible: !root.none && !root.running
        anchors.centerIn: parent
        name: root.failed ? "xmark" : "checkmark"
        size: root.failed ? 11 : 13
        font.bold: true
        color: root.failed ? TKPalette.error : TKPalette.success
    }
}
