import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Cells

// The widget edit sheet (a note's editor or the swap view) in a sheet over a dimmed page, or a note's
// editor embedded as the detail sheet shows it.
Rectangle {
    id: root
    required property widgetAsset asset
    property var allAssets: []
    property bool embedded: false
    // "", "menu", "placeholder", "uploadFailed", "picker", "moveError"
    property string state_: ""
    color: TKPalette.secondaryBackground

    Rectangle {
        id: frame
        anchors.centerIn: parent
        width: root.embedded ? root.width * 0.9 : Math.min(root.width - 48, root.asset.type === "tarvik/note" ? 880 : 520)
        height: root.embedded ? root.height * 0.92 : Math.min(root.height - 48, root.asset.type === "tarvik/note" ? 720 : 560)
        radius: 16
        color: TKPalette.background
        border.color: TKPalette.border
        clip: true
        Loader {
            id: content
            anchors.fill: parent
            anchors.margins: 1
            sourceComponent: root.embedded ? embeddedNote : editSheet
        }
    }
    Component {
        id: editSheet
        WidgetEditSheet {
            asset: root.asset
            sceneId: "s-launch"
            allAssets: root.allAssets
            offeredCallbacks: ["updateViewConfig", "setAssetLayer", "deleteAsset", "removeAsset"]
        }
    }
    Component {
        id: embeddedNote
        NoteEditorSheet {
            asset: root.asset
            sceneId: "s-launch"
            embedded: true
        }
    }
    function find(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = root.find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    Timer {
        running: root.state_.length > 0
        interval: 80
        onTriggered: {
            if (root.state_ === "menu") {
                const button = root.find(content.item, "editableAssetMenuButton")
                if (button)
                    button.clicked()
                return
            }
            const note = root.find(content.item, "noteEditorSheet")
            if (root.state_ === "placeholder" && note)
                note.model.insertUploadPlaceholder()
            else if (root.state_ === "uploadFailed" && note)
                note.model.importFailed("Upload failed: Upload failed with status 413")
            const sheet = content.item.model
            if (root.state_ === "picker" && sheet)
                sheet.showingScenePicker = true
            else if (root.state_ === "moveError" && sheet)
                sheet.moveOwner("w-side")
        }
    }
}
