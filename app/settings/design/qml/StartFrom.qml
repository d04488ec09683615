import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Tarvik.Kit
import Tarvik.Settings

// "Start from": the website, more sources on request, and the button that drafts a brand.
Column {
    id: root
    required property DesignPageModel page
    readonly property StartFromModel block: root.page.startFrom
    width: parent ? parent.width : implicitWidth
    spacing: 10

    Row {
        width: root.width
        spacing: 8
        DesignField {
            id: website
            objectName: "websiteField"
            width: root.width - draftButton.width - 8
            anchors.verticalCenter: parent.verticalCenter
            placeholder: qsTr("Your website")
            text: root.page.website
            onEdited: text => root.page.setWebsite(text)
        }
        SettingsButton {
            id: draftButton
            objectName: "draftButton"
            anchors.verticalCenter: parent.verticalCenter
            text: root.block.busy ? qsTr("Drafting…") : qsTr("Draft")
            enabled: root.block.canDraft
            onClicked: root.block.draft()
        }
    }
    Flow {
        width: root.width
        spacing: 6
        Text {
            objectName: "startFromStatus"
            text: root.block.status
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: TKPalette.textTertiary
            wrapMode: Text.Wrap
            width: Math.min(implicitWidth, root.width)
        }
        LinkButton {
            objectName: "moreSources"
            visible: !root.block.more
            text: qsTr("More sources")
            color: TKPalette.textTertiary
            onClicked: root.block.showMore()
        }
    }
    DesignField {
        objectName: "linksField"
        visible: root.block.more
        lines: 2
        placeholder: qsTr("Socials and other links, one per line")
        text: root.block.links
        onEdited: text => root.block.setLinks(text)
    }
    AbstractButton {
        objectName: "addFiles"
        visible: root.block.more
        width: root.width
        padding: 12
        Accessible.name: root.block.filesLabel
        background: Rectangle {
            radius: 8
            color: TKPalette.secondaryBackground
            border.width: 1
            border.color: TKPalette.border
        }
        contentItem: Text {
            text: root.block.filesLabel
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: TKPalette.textSecondary
            wrapMode: Text.Wrap
        }
        onClicked: picker.open()
    }
    FileDialog {
        id: picker
        title: qsTr("Add sources")
        fileMode: FileDialog.OpenFiles
        nameFilters: [qsTr("Images and PDF (*.png *.jpg *.jpeg *.gif *.webp *.svg *.heic *.bmp *.tif *.tiff *.pdf)")]
        onAccepted: root.block.readPicked(picker.selectedFiles)
    }
}
