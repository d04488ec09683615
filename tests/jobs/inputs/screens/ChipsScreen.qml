import QtQuick
import Tarvik.Kit
import Tarvik.Jobs

// Attachment chips in every state, as the composer's strip lays them out.
Rectangle {
    id: root
    required property ComposerAttachmentManager manager
    color: TKPalette.background

    Flow {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8
        Repeater {
            model: root.manager
            delegate: AttachmentPreview {
                required property int index
                onRemoveClicked: root.manager.removeAt(index)
                onRetryClicked: root.manager.retry(index)
            }
        }
    }
}
