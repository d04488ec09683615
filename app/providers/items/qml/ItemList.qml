import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Providers

// The list of a provider page: the connect entry when the provider needs an account, the error
// line, the items (in sections by account when the type groups them), the empty text, and the
// create entry at the foot. A new type starts a fresh list at its top.
ListView {
    id: list
    required property ProviderBrowseModel page
    readonly property ProviderBrowseModel pageModel: list.page
    clip: true
    spacing: 8
    model: list.page.rows
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Connections {
        target: list.page
        function onSelectionChanged() { list.positionViewAtBeginning() }
    }

    section.property: list.page.grouped ? "groupKey" : ""
    section.criteria: ViewSection.FullString
    section.delegate: Item {
        id: sectionHeader
        required property string section
        width: ListView.view.width
        height: 32
        Row {
            x: 16
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            spacing: 6
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: list.pageModel.groupIcon
                size: 12
                color: Theme.brandTint(list.pageModel.providerColor, Theme.dark)
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: list.pageModel.groupTitleOf(sectionHeader.section)
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.Medium
                color: TKPalette.textSecondary
            }
        }
    }

    header: Column {
        width: ListView.view.width
        bottomPadding: 8
        spacing: 8
        ProviderEntryCard {
            objectName: "connectEntry"
            x: 16
            width: parent.width - 32
            visible: list.pageModel.connectionPromptPlace === "top"
            connect: true
            tintHex: list.pageModel.providerColor
            symbol: list.pageModel.providerIcon
            title: list.pageModel.connectTitle
            subtitle: list.pageModel.connectSubtitle
            onClicked: list.pageModel.startConnection()
        }
        Label {
            objectName: "errorLine"
            x: 16
            width: parent.width - 32
            visible: list.pageModel.error.length > 0
            text: list.pageModel.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: TKPalette.error
        }
    }

    delegate: AssetItemRow {
        x: 16
        width: ListView.view.width - 32
        onClicked: list.pageModel.tapItem(itemId)
        onEditRequested: list.pageModel.editRow(itemId)
        onDeleteRequested: list.pageModel.deleteRow(itemId)
    }

    footer: Column {
        width: ListView.view.width
        topPadding: 4
        bottomPadding: 24
        spacing: 8
        Label {
            objectName: "emptyText"
            x: 16
            width: parent.width - 32
            visible: list.pageModel.showsEmptyText
            text: list.pageModel.emptyText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 16
            color: TKPalette.textTertiary
        }
        Item {
            width: 1
            height: 4
            visible: list.pageModel.showsCreateEntry
        }
        ProviderEntryCard {
            objectName: "createEntry"
            x: 16
            width: parent.width - 32
            visible: list.pageModel.showsCreateEntry
            enabled: !list.pageModel.isCreatingInstantly
            tintHex: list.pageModel.providerColor
            title: list.pageModel.createTitle
            subtitle: list.pageModel.createSubtitle
            busy: list.pageModel.createBusy
            onClicked: list.pageModel.startCreate()
        }
        ProviderEntryCard {
            objectName: "connectEntryBottom"
            x: 16
            width: parent.width - 32
            visible: list.pageModel.connectionPromptPlace === "bottom"
            connect: true
            tintHex: list.pageModel.providerColor
            symbol: list.pageModel.providerIcon
            title: list.pageModel.connectTitle
            subtitle: list.pageModel.connectSubtitle
            onClicked: list.pageModel.startConnection()
        }
    }
}
