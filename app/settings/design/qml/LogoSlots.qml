import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Tarvik.Kit
import Tarvik.Settings

// The three logo slots side by side, the file picker and the logo editor sheet.
Item {
    id: root
    required property DesignPageModel page
    readonly property LogoSlotsModel slots_: root.page.logoSlots
    width: parent ? parent.width : implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        width: root.width
        spacing: 10
        Repeater {
            model: root.slots_.slotList
            delegate: LogoSlotView {
                required property var modelData
                width: (row.width - 20) / 3
                slotInfo: modelData
                url: root.page.logo[modelData.slot] ?? ""
                uploading: root.slots_.uploading === modelData.slot
                offersMake: { root.slots_.darkFromLight; root.page.logo; return root.slots_.offersMake(modelData.slot) }
                onPicked: root.slots_.pick(modelData.slot)
                onEdited: root.slots_.edit(modelData.slot)
                onRemoved: root.slots_.remove(modelData.slot)
                onMade: root.slots_.makeFromLight()
            }
        }
    }

    Connections {
        target: root.slots_
        function onPickRequested() { picker.open() }
    }
    FileDialog {
        id: picker
        title: qsTr("Choose a logo")
        fileMode: FileDialog.OpenFile
        nameFilters: [qsTr("Logos (*.png *.jpg *.jpeg *.webp *.svg)")]
        onAccepted: root.slots_.importPicked(picker.selectedFile)
    }
    KitSheet {
        id: editorSheet
        objectName: "logoEditorSheet"
        parent: Overlay.overlay
        padding: 0
        visible: root.slots_.editor !== null
        onClosed: root.slots_.closeEditor()
        background: Rectangle { radius: 14; color: TKPalette.background; border.color: TKPalette.border }
        contentItem: Loader {
            active: root.slots_.editor !== null
            sourceComponent: LogoEditorSheet { editor: root.slots_.editor }
        }
    }
}
