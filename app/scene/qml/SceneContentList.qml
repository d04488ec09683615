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
            }
        }

        Item {
            width: stack.width
            height: Math.max(empty.implicitHeight,
                             root.page.hasNoSceneContent && !root.page.isLoading
                                 ? root.height - 32 : empty.implicitHeight)
            SceneEmptyState {
                id: empty
                page: root.page
                width: Math.min(parent.width, 640)
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.verticalCenter: root.page.hasNoSceneContent && !root.page.isLoading
                                        ? parent.verticalCenter : undefined
            }
        }
    }
}
