import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Scene

// The page's title and its five toolbar buttons: New Job, History, Add to scene, Select/Done and
// the scene's settings.
Item {
    id: root
    required property ScenePageModel page
    implicitHeight: 48

    component ToolIcon: ToolButton {
        id: tool
        property string symbol
        property string tip
        flat: true
        implicitWidth: 32
        implicitHeight: 32
        Accessible.name: tool.tip
        KitToolTip {
            visible: tool.tip.length > 0 && tool.hovered
            text: tool.tip
            delay: 0
        }
        background: Rectangle {
            radius: 8
            color: tool.hovered || tool.visualFocus ? Theme.withAlpha(TKPalette.textPrimary, 0.08) : "transparent"
        }
        contentItem: SymbolIcon {
            name: tool.symbol
            size: 16
            color: TKPalette.textSecondary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.right: buttons.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.page.iconName
            size: 16
            color: TKPalette.textSecondary
        }
        Label {
            width: parent.width - 32
            anchors.verticalCenter: parent.verticalCenter
            text: root.page.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        ToolIcon {
            symbol: "square.and.pencil"
            tip: root.page.newJobTooltip
            Accessible.name: qsTr("New Job")
            onClicked: root.page.requestNewJob()
        }
        ToolIcon {
            symbol: "clock.arrow.circlepath"
            tip: qsTr("History")
            onClicked: root.page.openSceneTimeline()
        }
        ToolIcon {
            objectName: "addToSceneButton"
            symbol: "plus"
            Accessible.name: qsTr("Add to scene")
            onClicked: root.page.presentAssetBrowser("")
        }
        ToolButton {
            id: select
            flat: true
            implicitHeight: 32
            text: root.page.isSelectMode ? qsTr("Done") : qsTr("Select")
            font.weight: root.page.isSelectMode ? Font.DemiBold : Font.Normal
            onClicked: root.page.toggleSelectMode()
            background: Rectangle {
                radius: 8
                color: select.hovered || select.visualFocus ? Theme.withAlpha(TKPalette.textPrimary, 0.08)
                                                            : "transparent"
            }
            contentItem: Label {
                text: select.text
                font: select.font
                color: TKPalette.textPrimary
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
            }
        }
        ToolIcon {
            symbol: "gearshape"
            Accessible.name: qsTr("Scene settings")
            onClicked: root.page.showSceneSettings()
        }
    }
}
