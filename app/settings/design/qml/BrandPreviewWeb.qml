import QtQuick
import Tarvik.Settings

// One preview page of the server on a transparent web view. An address equal to the one shown
// loads nothing; a link that leaves the server's pages opens in the browser. Without
// `interactive` the view takes no input.
Item {
    id: root
    required property DesignPreviewModel preview
    property url address
    property bool interactive: false
    clip: true

    Loader {
        id: view
        anchors.fill: parent
        active: root.preview.webViews
        // Made with its profile, then kept to this item's address and input.
        Component.onCompleted: if (root.preview.webViews)
                                   view.setSource(root.preview.webViewPage(),
                                                  { preview: root.preview, address: root.address,
                                                    interactive: root.interactive })
        onLoaded: {
            view.item.interactive = Qt.binding(() => root.interactive)
            view.item.address = Qt.binding(() => root.address)
        }
    }
}
