import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// Reporting a job or a scene to the workspace's operators: a reason, an optional note, "Send".
// It closes only when the user closes it (`dismissed`).
Rectangle {
    id: root
    required property ReportContentModel report
    signal dismissed()
    implicitWidth: 520
    implicitHeight: 560
    color: TKPalette.background

    component SectionTitle: Text {
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: TKPalette.textSecondary
    }
    component Section: Rectangle {
        default property alias body: inner.data
        Layout.fillWidth: true
        implicitHeight: inner.implicitHeight + 24
        radius: 12
        color: TKPalette.surface
        border.width: 1
        border.color: TKPalette.border
        ColumnLayout {
            id: inner
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8
        }
    }

    // Built once the model is there: bindings below read it unguarded.
    Loader {
        anchors.fill: parent
        active: root.report !== null
        sourceComponent: Item {
            SheetHeader {
                id: header
                width: parent.width
                title: root.report.title
                leadingText: root.report.sent ? qsTr("Done") : qsTr("Cancel")
                onLeadingClicked: root.dismissed()
                trailing: KitButton {
                    visible: !root.report.sent
                    text: qsTr("Send")
                    prominent: true
                    small: true
                    enabled: !root.report.isSending
                    onClicked: root.report.send()
                }
            }

            ScrollView {
                anchors.top: header.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                contentWidth: availableWidth

                ColumnLayout {
                    x: 20
                    width: parent.width - 40
                    spacing: 8

                    Item { Layout.preferredHeight: 12 }

                    // Thanks
                    Section {
                        visible: root.report.sent
                        RowLayout {
                            spacing: 8
                            SymbolIcon { name: "checkmark.circle"; size: 16; color: TKPalette.textPrimary }
                            Text {
                                Layout.fillWidth: true
                                text: qsTr("Thanks. The Tarvik team will look at it.")
                                font.pixelSize: 13
                                color: TKPalette.textPrimary
                                wrapMode: Text.Wrap
                            }
                        }
                    }

                    SectionTitle { visible: !root.report.sent; text: qsTr("Reporting") }
                    Section {
                        visible: !root.report.sent
                        Text {
                            Layout.fillWidth: true
                            text: root.report.subject
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: TKPalette.textSecondary
                            wrapMode: Text.Wrap
                        }
                    }

                    SectionTitle { visible: !root.report.sent; text: qsTr("Why"); Layout.topMargin: 12 }
                    Section {
                        visible: !root.report.sent
                        ButtonGroup { id: reasons }
                        Repeater {
                            model: root.report.reasons
                            delegate: RadioButton {
                                id: option
                                required property string modelData
                                required property int index
                                Layout.fillWidth: true
                                ButtonGroup.group: reasons
                                checked: root.report.reason === index
                                onClicked: root.report.reason = index
                                text: modelData
                                contentItem: Text {
                                    leftPadding: option.indicator.width + 8
                                    text: option.text
                                    font.pixelSize: 13
                                    color: TKPalette.textPrimary
                                    verticalAlignment: Text.AlignVCenter
                                }
                                indicator: Rectangle {
                                    x: 0
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 18
                                    height: 18
                                    radius: 9
                                    color: "transparent"
                                    border.width: option.checked ? 5 : 1.5
                                    border.color: option.checked ? TKPalette.accent : TKPalette.textTertiary
                                }
                            }
                        }
                    }

                    SectionTitle { visible: !root.report.sent; text: qsTr("Anything we should know (optional)"); Layout.topMargin: 12 }
                    Rectangle {
                        visible: !root.report.sent
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.max(3 * 18 + 24, Math.min(6 * 18 + 24, note.implicitHeight))
                        radius: 12
                        color: TKPalette.surface
                        border.width: note.activeFocus ? 2 : 1
                        border.color: note.activeFocus ? TKPalette.accent : TKPalette.border
                        TextArea {
                            id: note
                            anchors.fill: parent
                            padding: 12
                            text: root.report.note
                            onTextChanged: root.report.note = text
                            placeholderText: qsTr("What happened")
                            placeholderTextColor: TKPalette.textTertiary
                            color: TKPalette.textPrimary
                            font.pixelSize: 13
                            wrapMode: TextEdit.Wrap
                            background: null
                            Accessible.name: qsTr("Anything we should know (optional)")
                        }
                    }

                    Section {
                        visible: !root.report.sent && root.report.failure.length > 0
                        Layout.topMargin: 12
                        Text {
                            Layout.fillWidth: true
                            text: root.report.failure
                            font.pixelSize: 13
                            color: TKPalette.error
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }
}
