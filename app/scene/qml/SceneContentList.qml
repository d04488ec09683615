import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Scene

// The scrolling middle of the page: the grid sections, top to bottom, and the getting-started
// section at the end. A tap on the background does nothing; pulling past the top refreshes.
Flickable {
    id: root
    required property ScenePageModel page
    clip: true
    contentWidth: width
    contentHeight: stack.implicitHeight + 32
    boundsBehavior: Flickable.DragOverBounds
    ScrollBar.vertical: ScrollBar {}
    onDragEnded: if (root.contentY < -72) root.page.refresh()

    // Page Down and Page Up scroll by a page (less a little, to keep the place in sight), where
    // the keys are on the page (the composer's few lines included); a sheet or menu over it keeps
    // them.
    function scrollByPage(direction) {
        const page = Math.max(root.height - 40, 40)
        const end = Math.max(root.contentHeight - root.height, 0)
        root.contentY = Math.max(0, Math.min(end, root.contentY + direction * page))
    }
    Shortcut {
        sequences: [StandardKey.MoveToNextPage]
        enabled: root.visible
        onActivated: root.scrollByPage(1)
    }
    Shortcut {
        sequences: [StandardKey.MoveToPreviousPage]
        enabled: root.visible
        onActivated: root.scrollByPage(-1)
    }

    // The tile being dragged, in any of the sections.
    readonly property PageTileDrag tileDrag: PageTileDrag {}

    Column {
        id: stack
        y: 16
        width: root.width
        spacing: 24

        Repeater {
            model: root.page.sections
            delegate: SceneSection {
                required property int index
                width: stack.width
                page: root.page
                scrollArea: root
                tileDrag: root.tileDrag
            }
        }

        Item {
            id: end
            // Where the end's top lies in the column. Its own y can be stale: the column places
            // no item of no height, and the end has none while the scene loads, so its y stays
            // where it was on the empty page, at the top, under the cells that came since.
            readonly property real placedAt: stack.implicitHeight - end.height
            width: stack.width
            height: Math.max(empty.implicitHeight,
                             root.page.hasNoSceneContent && !root.page.isLoading
                                 ? root.height - 32 : empty.implicitHeight)
            SceneEmptyState {
                id: empty
                objectName: "sceneEnd"
                page: root.page
                // Below a large scene's cells it lies far off screen while the page opens.
                onScreen: stack.y + end.placedAt < root.contentY + root.height
                          && stack.y + end.placedAt + end.height > root.contentY
                near: stack.y + end.placedAt < root.contentY + 2 * root.height
                      && stack.y + end.placedAt + end.height > root.contentY - root.height
                width: Math.min(parent.width, 640)
                anchors.horizontalCenter: parent.horizontalCenter
                // Centred on an empty page, else at the top. (An anchor let go keeps the place it
                // gave: the suggestions stayed half a page low, below the end of the scroll.)
                y: root.page.hasNoSceneContent && !root.page.isLoading ? (parent.height - height) / 2 : 0
            }
        }
    }
}
