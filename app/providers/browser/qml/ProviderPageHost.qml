import QtQuick
import Tarvik.Kit
import Tarvik.Providers

// A provider's page in the sheet's stack, made for its id when it is shown; an id the providers no
// longer hold shows an empty page.
Rectangle {
    id: root
    required property AssetBrowserModel browser
    property string providerId
    property ProviderBrowseModel page: null
    color: TKPalette.background

    Component.onCompleted: root.page = root.browser.makeProviderPage(root, root.providerId)

    Loader {
        anchors.fill: parent
        active: root.page !== null
        sourceComponent: ProviderBrowsePage { page: root.page }
    }
}
