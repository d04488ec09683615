import QtQuick
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs

// One attachment in the composer's strip: its picture or symbol with the upload state over it, its
// name and status line, and the actions that fit. Fed from ComposerAttachmentManager's roles.
Rectangle {
    id: root
    required property string attachmentType   // image, file, camera, drawing, location
    required property string title             // "" for none
    required property string statusLine        // "" for none
    required property string uploadStatus      // pending, uploading, uploaded, failed
    required property real progress
    required property var thumbnail            // an image
    required property bool hasThumbnail
    required property bool canRetry
    required property bool canAnnotate
    required property bool transcribable
    // Which actions the caller offers.
    property bool offersRetry: true
    property bool offersAnnotate: true
    property bool offersTranscribe: true

    signal removeClicked()
    signal retryClicked()
    signal annotateClicked()
    signal transcribeClicked()

    readonly property bool isLocation: root.attachmentType === "location"
    readonly property bool failed: root.uploadStatus === "failed"
    readonly property bool hasPicture: root.hasThumbnail

    implicitWidth: Math.min(220, row.implicitWidth + 24)
    implicitHeight: row.implicitHeight + 8
    radius: height / 2
    color: Theme.dark ? "#1E1C16" : "#F2EEE5"
    border.width: 1
    border.color: root.failed ? (Theme.dark ? "#C4776E" : "#A84638") : TKPalette.border
    Accessible.name: root.title.length > 0 ? root.title : qsTr("Attachment")

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        spacing: 8

        Item {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            Layout.alignment: Qt.AlignVCenter

            Rectangle {
                id: tile
                anchors.fill: parent
                radius: 8
                clip: true
                color: root.isLocation ? Theme.withAlpha(TKPalette.red, 0.15)
                                       : (Theme.dark ? "#1E1C16" : "#FAF8F2")
                PictureItem {
                    id: picture
                    anchors.fill: parent
                    image: root.thumbnail
                    visible: root.hasPicture
                }
                SymbolIcon {
                    anchors.centerIn: parent
                    visible: !root.hasPicture
                    size: 14
                    name: root.isLocation ? "mappin.circle.fill"
                        : root.attachmentType === "file" ? "doc"
                        : root.attachmentType === "drawing" ? "pencil.tip.crop.circle" : "photo"
                    color: root.isLocation ? TKPalette.red : TKPalette.textSecondary
                }
            }
            // The upload state over the picture (never over a place).
            Rectangle {
                anchors.fill: parent
                radius: 8
                visible: !root.isLocation && root.uploadStatus !== "uploaded"
                color: root.failed ? Theme.withAlpha(TKPalette.error, 0.3) : Qt.rgba(0, 0, 0, 0.4)
                CircularProgressView {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    visible: root.uploadStatus === "uploading"
                    progress: root.progress
                }
                SymbolIcon {
                    anchors.centerIn: parent
                    visible: root.failed || root.uploadStatus === "pending"
                    name: root.failed ? "exclamationmark.triangle.fill" : "arrow.up.circle"
                    size: root.failed ? 12 : 14
                    color: root.failed ? TKPalette.error : "white"
                }
            }
        }

        ColumnLayout {
            spacing: 0
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            visible: root.title.length > 0 || root.statusLine.length > 0
            Text {
                Layout.fillWidth: true
                visible: root.title.length > 0
                text: root.title
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font.pixelSize: 13
                color: TKPalette.textPrimary
            }
            Text {
                Layout.fillWidth: true
                visible: root.statusLine.length > 0
                text: root.statusLine
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 10
                color: root.failed ? TKPalette.error : TKPalette.textTertiary
            }
        }

        InputSymbolButton {
            visible: root.failed && root.canRetry && root.offersRetry
            symbol: "arrow.clockwise.circle.fill"
            tint: TKPalette.accent
            label: qsTr("Retry upload")
            onClicked: root.retryClicked()
        }
        InputSymbolButton {
            visible: root.canAnnotate && root.offersAnnotate
            symbol: "pencil.tip.crop.circle"
            tint: TKPalette.accent
            label: qsTr("Annotate")
            onClicked: root.annotateClicked()
        }
        InputSymbolButton {
            visible: root.transcribable && root.offersTranscribe
            symbol: "waveform.circle"
            tint: TKPalette.accent
            label: qsTr("Transcribe")
            onClicked: root.transcribeClicked()
        }
        InputSymbolButton {
            symbol: "xmark.circle.fill"
            tint: TKPalette.textTertiary
            label: qsTr("Remove attachment")
            onClicked: root.removeClicked()
        }
    }
}
