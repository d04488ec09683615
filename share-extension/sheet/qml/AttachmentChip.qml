import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Share

// One shared item in a capsule: its picture or symbol, its label and, for a recording, the button
// that writes its transcript into the message.
Rectangle {
    id: root
    required property ShareSheetModel sheet
    property int position
    property string chipLabel
    property string chipSymbol
    property string picture
    property bool audio: false
    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 8
    radius: height / 2
    color: TKPalette.surface
    border.width: 1
    border.color: TKPalette.border

    RowLayout {
        id: row
        x: 12
        y: 4
        spacing: 8

        Rectangle {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            radius: 8
            color: TKPalette.secondaryBackground
            clip: true
            SymbolIcon {
                anchors.centerIn: parent
                visible: root.picture.length === 0
                name: root.chipSymbol
                size: 14
                color: TKPalette.textSecondary
            }
            Image {
                anchors.fill: parent
                visible: root.picture.length > 0
                source: root.picture
                fillMode: Image.PreserveAspectCrop
                asynchronous: false
                layer.enabled: false
            }
        }
        Text {
            Layout.maximumWidth: 160
            text: root.chipLabel
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 13
            color: TKPalette.textPrimary
        }
        AbstractButton {
            id: transcribe
            visible: root.audio
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            enabled: !root.sheet.isTranscribing
            focusPolicy: Qt.StrongFocus
            Accessible.name: qsTr("Transcribe into the message")
            Accessible.role: Accessible.Button
            onClicked: root.sheet.startTranscription(root.position)
            contentItem: Item {
                SymbolIcon {
                    anchors.centerIn: parent
                    visible: !root.sheet.isTranscribing
                    name: "waveform.circle"
                    size: 16
                    color: TKPalette.blue
                }
                // A turning arrow while any recording of the sheet is being transcribed, turned by a
                // plain animation: an animator stopped as its chip leaves the sheet could leave the
                // animation timer running with nothing to animate.
                SymbolIcon {
                    anchors.centerIn: parent
                    visible: root.sheet.isTranscribing
                    name: "arrow.clockwise"
                    size: 14
                    color: TKPalette.blue
                    NumberAnimation on rotation {
                        running: root.sheet.isTranscribing
                        from: 0
                        to: 360
                        duration: 900
                        loops: Animation.Infinite
                    }
                }
            }
            background: Rectangle {
                radius: 12
                color: "transparent"
                border.width: transcribe.visualFocus ? 2 : 0
                border.color: TKPalette.accentBlueAdaptive
            }
        }
    }
}
