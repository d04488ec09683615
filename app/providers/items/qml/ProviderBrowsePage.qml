import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Providers

// The page of one provider in the add-to-scene sheet: its asset types as chips, then the list of
// the chosen type's items under a search bar (and the choice of parent when the type has one), or
// the prompt to add the missing parent first. It hosts the sheets and alerts its entries open.
Rectangle {
    id: root
    required property ProviderBrowseModel page
    color: TKPalette.background

    Component.onCompleted: root.page.appear()

    AssetTypeChips {
        id: chips
        page: root.page
        anchors.left: parent.left
        anchors.right: parent.right
        visible: root.page.assetTypes.length >= 2
        height: visible ? implicitHeight : 0
    }

    ParentPrompt {
        page: root.page
        anchors.top: chips.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: root.page.content === "selectPrompt" || root.page.content === "addPrompt"
    }

    Item {
        id: listArea
        anchors.top: chips.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: root.page.content === "list" || root.page.content === "parentsAndList"

        ParentChips {
            id: parents
            page: root.page
            anchors.left: parent.left
            anchors.right: parent.right
            visible: root.page.content === "parentsAndList"
            height: visible ? implicitHeight : 0
        }
        ProviderSearchField {
            id: search
            anchors.top: parents.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: 16
            placeholder: root.page.searchPlaceholder
            busy: root.page.isLoading
            text: root.page.searchText
            onEdited: text => root.page.searchText = text
            onSubmitted: root.page.submitSearch()
            onCleared: root.page.clearSearch()
        }
        ItemList {
            page: root.page
            anchors.top: search.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
        }
    }

    ProviderBrowseSheets {
        page: root.page
    }
}
