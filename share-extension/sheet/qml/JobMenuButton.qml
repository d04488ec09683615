import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Share

// A new job, or a follow-up to one of the scene's recent jobs.
AbstractButton {
    id: root
    required property ShareSheetModel sheet
    readonly property bool followUp: root.sheet.selectedJobId.length > 0
    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 8
    focusPolicy: Qt.StrongFocus
    Accessible.name: qsTr("Job: %1").arg(root.sheet.jobMenuTitle)
    Accessible.role: Accessible.ButtonMenu
    onClicked: menu.open()

    background: Rectangle {
        radius: 8
        color: root.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.06) : "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: TKPalette.accentBlueAdaptive
    }
    contentItem: RowLayout {
        id: row
        spacing: 6
        SymbolIcon {
            name: root.followUp ? "arrow.turn.down.right" : "plus.circle.fill"
            size: 14
            color: root.followUp ? TKPalette.warning : TKPalette.blue
        }
        Text {
            Layout.maximumWidth: 170
            text: root.sheet.jobMenuTitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 13
            font.weight: Font.Medium
            color: TKPalette.textPrimary
        }
        SymbolIcon {
            name: "chevron.up.chevron.down"
            size: 10
            color: TKPalette.textTertiary
        }
        KitBusyIndicator {
            visible: root.sheet.isLoadingJobs
            running: visible
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
        }
    }

    ShareMenu {
        id: menu
        objectName: "jobMenu"
        y: -implicitHeight - 4
        ShareMenuItem {
            text: qsTr("New Job")
            symbol: "plus.circle"
            checkedMark: !root.followUp
            onTriggered: root.sheet.selectJob("")
        }
        MenuSeparator {
            visible: root.sheet.jobs.count > 0
            height: visible ? implicitHeight : 0
            contentItem: Rectangle { implicitHeight: 1; color: TKPalette.border }
        }
        MenuItem {
            enabled: false
            visible: root.sheet.jobs.count > 0
            height: visible ? implicitHeight : 0
            contentItem: Text {
                text: qsTr("Recent Jobs")
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: TKPalette.textSecondary
            }
            background: Item {}
        }
        Instantiator {
            model: root.sheet.jobs
            delegate: ShareMenuItem {
                required property string itemId
                required property string title
                required property string statusSymbol
                text: title
                symbol: statusSymbol
                checkedMark: itemId === root.sheet.selectedJobId
                onTriggered: root.sheet.selectJob(itemId)
            }
            onObjectAdded: (index, object) => menu.insertItem(index + 3, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
