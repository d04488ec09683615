import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets

// The running downloads of the window's pages, in a card at the window's lower right (above the
// job composer) while there are any: each with its name, how far it has come (or that it waits for a place to go) and a
// Cancel button. It takes only the presses that fall on it.
Item {
    id: root
    readonly property bool showing: DownloadList.count > 0

    Rectangle {
        id: card
        objectName: "downloadsStrip"
        visible: root.showing
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        // Above the job composer along the window's foot.
        anchors.bottomMargin: 76
        width: Math.min(320, root.width - 32)
        height: rows.implicitHeight + 24
        radius: 12
        color: TKPalette.surface
        border.color: TKPalette.border

        // Presses on the card stay on it.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        Column {
            id: rows
            x: 12
            y: 12
            width: card.width - 24
            spacing: 10
            Repeater {
                model: DownloadList
                delegate: ColumnLayout {
                    id: row
                    required property int index
                    required property string name
                    required property double fraction
                    required property bool placed
                    width: rows.width
                    spacing: 6
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Label {
                            objectName: "downloadName"
                            Layout.fillWidth: true
                            text: row.name
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            font.pixelSize: 13
                            color: TKPalette.textPrimary
                        }
                        KitButton {
                            objectName: "downloadCancel"
                            text: qsTr("Cancel")
                            Accessible.name: qsTr("Cancel the download of %1").arg(row.name)
                            onClicked: DownloadList.cancel(row.index)
                        }
                    }
                    ProgressBar {
                        Layout.fillWidth: true
                        from: 0
                        to: 1
                        indeterminate: !row.placed || row.fraction < 0
                        value: Math.max(0, row.fraction)
                    }
                    Label {
                        visible: !row.placed
                        text: qsTr("Waiting for you to choose where it goes")
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: TKPalette.textSecondary
                    }
                }
            }
        }
    }
}
