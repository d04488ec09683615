import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Shell

// A capsule over the main window while a new build is staged, offering to restart into it.
Item {
    id: pill
    property var updater: Shell.updater
    readonly property bool ready: updater !== null && updater.ready
    implicitWidth: capsule.implicitWidth + 32
    implicitHeight: capsule.implicitHeight + 32
    visible: opacity > 0
    opacity: ready ? 1 : 0
    Behavior on opacity {
        NumberAnimation {
            duration: 200
        }
    }

    KitShadow {
        x: capsule.x
        y: capsule.y
        width: capsule.width
        height: capsule.height
        cornerRadius: capsule.radius
        blur: 14
        offsetY: 6
        color: Qt.rgba(0, 0, 0, 0.35)
    }
    Rectangle {
        id: capsule
        x: 16
        y: pill.ready ? 16 : 40
        Behavior on y {
            SpringAnimation {
                spring: 4
                damping: 0.8
            }
        }
        implicitWidth: row.implicitWidth + 18
        implicitHeight: row.implicitHeight + 12
        width: implicitWidth
        height: implicitHeight
        radius: height / 2
        color: TKPalette.surface
        border.width: 1
        border.color: TKPalette.border
        RowLayout {
            id: row
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            SymbolIcon {
                name: "arrow.down.circle.fill"
                size: 18
                color: TKPalette.accent
            }
            Text {
                text: qsTr("Tarvik %1 is ready").arg(pill.updater ? pill.updater.version : "")
                font.pixelSize: 12
                font.weight: Font.Medium
                color: TKPalette.textPrimary
            }
            Button {
                id: restart
                text: qsTr("Restart to update")
                font.pixelSize: 12
                padding: 6
                leftPadding: 10
                rightPadding: 10
                Accessible.name: text
                onClicked: pill.updater.restartNow()
                contentItem: Text {
                    text: restart.text
                    font: restart.font
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: height / 2
                    color: restart.down ? Qt.darker(TKPalette.accent, 1.2) : TKPalette.accent
                    border.width: restart.visualFocus ? 2 : 0
                    border.color: TKPalette.textPrimary
                }
            }
        }
    }
}
