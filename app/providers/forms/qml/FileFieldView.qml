import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// A file field: the upload's progress while one runs, else the file chip with its clear button,
// else the ways to give it a file (media, a file, a pasted address).
ColumnLayout {
    id: view
    property string currentUrl
    property bool uploading: false
    property real progress: 0
    property string percent
    property string fileIcon: "doc"
    property string fileName
    property bool offersMedia: false
    property bool showUrlInput: false
    signal pickFile()
    signal pickMedia()
    signal clear()
    signal urlInput(string text)
    spacing: 8

    RowLayout {
        visible: view.uploading
        Layout.fillWidth: true
        spacing: 8
        ProgressBar {
            id: bar
            objectName: "fileProgress"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: view.progress
            background: Rectangle {
                implicitHeight: 6
                radius: 3
                color: Theme.withAlpha(TKPalette.textSecondary, 0.2)
            }
            contentItem: Item {
                implicitHeight: 6
                Rectangle {
                    width: bar.visualPosition * parent.width
                    height: parent.height
                    radius: 3
                    color: TKPalette.accent
                }
            }
        }
        Text {
            text: view.percent
            font.pixelSize: 12
            color: TKPalette.textSecondary
        }
    }
    Rectangle {
        objectName: "fileChip"
        visible: !view.uploading && view.currentUrl.length > 0
        Layout.fillWidth: true
        implicitHeight: chip.implicitHeight + 16
        radius: 8
        color: Theme.withAlpha(TKPalette.textSecondary, 0.1)
        RowLayout {
            id: chip
            anchors.fill: parent
            anchors.margins: 8
            spacing: 8
            SymbolIcon {
                name: view.fileIcon
                size: 16
                color: TKPalette.textSecondary
            }
            Text {
                Layout.fillWidth: true
                elide: Text.ElideMiddle
                text: view.fileName
                font.pixelSize: 12
                color: TKPalette.textPrimary
            }
            AbstractButton {
                objectName: "fileClearButton"
                implicitWidth: 24
                implicitHeight: 24
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Remove file")
                onClicked: view.clear()
                contentItem: SymbolIcon {
                    name: "xmark.circle.fill"
                    size: 16
                    color: TKPalette.textSecondary
                }
            }
        }
    }
    RowLayout {
        visible: !view.uploading && view.currentUrl.length === 0
        spacing: 12
        BorderedButton {
            visible: view.offersMedia
            objectName: "chooseMediaButton"
            text: qsTr("Choose Media")
            symbol: "photo.badge.plus"
            onClicked: view.pickMedia()
        }
        BorderedButton {
            objectName: "chooseFileButton"
            text: qsTr("Choose File")
            symbol: "doc.badge.plus"
            onClicked: view.pickFile()
        }
        BorderedButton {
            objectName: "pasteUrlButton"
            text: qsTr("Paste URL")
            symbol: "link"
            onClicked: view.showUrlInput = !view.showUrlInput
        }
    }
    TKTextField {
        objectName: "fileUrlInput"
        visible: !view.uploading && view.currentUrl.length === 0 && view.showUrlInput
        Layout.fillWidth: true
        placeholderText: "https://..."
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText
        text: view.currentUrl
        onTextEdited: view.urlInput(text)
        Accessible.name: qsTr("File address")
    }
}
