import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// The logo editor: the picture as it will be stored on the slot's ground, and its adjustments.
Column {
    id: root
    required property LogoEditorModel editor
    width: 380
    padding: 20
    spacing: 14
    readonly property real inner: root.width - 40

    Text {
        text: root.editor.title
        textFormat: Text.PlainText
        font.pixelSize: 17
        font.weight: Font.DemiBold
        color: TKPalette.textPrimary
    }
    Rectangle {
        objectName: "logoEditorPreview"
        width: root.inner
        height: 190
        radius: 10
        color: root.editor.tileColor
        border.width: 1
        border.color: Qt.rgba(TKPalette.textPrimary.r, TKPalette.textPrimary.g, TKPalette.textPrimary.b, 0.1)
        Image {
            id: picture
            anchors.fill: parent
            anchors.margins: 18
            fillMode: Image.PreserveAspectFit
            source: root.editor.resultSource
            visible: status === Image.Ready
        }
        DesignSpinner {
            anchors.centerIn: parent
            visible: picture.status !== Image.Ready
        }
    }
    ToggleSwitch {
        objectName: "removeBackground"
        width: root.inner
        text: qsTr("Remove the background")
        font.pixelSize: 15
        checked: root.editor.removeBackground
        onToggled: root.editor.removeBackground = checked
        palette.highlight: TKPalette.accentBlue
        palette.windowText: TKPalette.textPrimary
    }
    ToggleSwitch {
        objectName: "trimToDrawing"
        width: root.inner
        text: qsTr("Trim to the drawing")
        font.pixelSize: 15
        checked: root.editor.trim
        onToggled: root.editor.trim = checked
        palette.highlight: TKPalette.accentBlue
        palette.windowText: TKPalette.textPrimary
    }
    Row {
        spacing: 12
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Room around it")
            textFormat: Text.PlainText
            font.pixelSize: 15
            color: TKPalette.textPrimary
        }
        Slider {
            objectName: "roomAroundIt"
            anchors.verticalCenter: parent.verticalCenter
            width: root.inner - 140
            from: 0
            to: 0.3
            value: root.editor.padding
            onMoved: root.editor.padding = value
            Accessible.name: qsTr("Room around it")
        }
    }
    Text {
        visible: root.editor.isMark
        width: root.inner
        text: qsTr("A mark is square, for app icons and small places.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: TKPalette.textTertiary
    }
    Item {
        width: root.inner
        height: buttons.implicitHeight
        LinkButton {
            objectName: "uploadAsItIs"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.editor.tinted
            text: qsTr("Upload it as it is")
            onClicked: root.editor.useOriginal()
        }
        Row {
            id: buttons
            anchors.right: parent.right
            spacing: 10
            SettingsButton {
                objectName: "cancelLogo"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Cancel")
                onClicked: root.editor.cancel()
            }
            DesignPrimaryButton {
                objectName: "useLogo"
                text: root.editor.saving ? qsTr("Saving…") : qsTr("Use this")
                enabled: root.editor.hasResult && !root.editor.saving
                onClicked: root.editor.use()
            }
        }
    }
}
