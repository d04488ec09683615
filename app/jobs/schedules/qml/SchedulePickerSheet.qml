import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs

// The sheet in which a schedule is chosen: "Now" or a recurring preset with its options, and the
// next three runs (or the schedule in words). "Done" and "Cancel" end it through the model's
// `finished`; the presenter closes the sheet then.
Rectangle {
    id: root
    required property SchedulePickerModel picker
    implicitWidth: 520
    implicitHeight: 560
    color: TKPalette.background
    Component.onCompleted: root.picker.appear()

    Timer {
        interval: 30000
        repeat: true
        running: root.visible
        onTriggered: root.picker.tick()
    }

    SheetHeader {
        id: header
        width: parent.width
        title: qsTr("Schedule")
        leadingText: qsTr("Cancel")
        onLeadingClicked: root.picker.cancel()
        trailing: KitButton {
            text: qsTr("Done")
            font.bold: true
            objectName: "schedulePicker.done"
            Accessible.name: "schedulePicker.done"
            onClicked: root.picker.commit()
            // The sheet's default button: Return presses it.
            Shortcut {
                sequences: ["Return", "Enter"]
                enabled: root.visible
                onActivated: root.picker.commit()
            }
        }
    }

    Flickable {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: form.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            x: 20
            y: 8
            width: parent.width - 40
            spacing: 6

            component SectionTitle: Text {
                Layout.topMargin: 14
                Layout.leftMargin: 4
                font.pixelSize: 12
                color: TKPalette.textTertiary
            }
            component Group: Rectangle {
                default property alias rows: groupColumn.data
                Layout.fillWidth: true
                implicitHeight: groupColumn.implicitHeight
                radius: 10
                color: TKPalette.secondaryBackground
                ColumnLayout {
                    id: groupColumn
                    width: parent.width
                    spacing: 0
                }
            }
            component PresetRow: AbstractButton {
                id: row
                property var preset: ({})
                readonly property bool chosen: root.picker.preset === row.preset.word
                Layout.fillWidth: true
                implicitHeight: 44
                objectName: "schedulePicker.preset." + row.preset.word
                Accessible.name: "schedulePicker.preset." + row.preset.word
                Accessible.role: Accessible.Button
                onClicked: root.picker.selectPreset(row.preset.word)
                contentItem: RowLayout {
                    spacing: 12
                    SymbolIcon {
                        Layout.leftMargin: 14
                        Layout.preferredWidth: 24
                        name: row.preset.symbol
                        size: 16
                        color: row.chosen ? TKPalette.accent : TKPalette.textSecondary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.preset.label
                        font.pixelSize: 15
                        color: TKPalette.textPrimary
                    }
                    SymbolIcon {
                        Layout.rightMargin: 14
                        visible: row.chosen
                        name: "checkmark"
                        size: 14
                        font.weight: Font.DemiBold
                        color: TKPalette.accent
                    }
                }
                background: Rectangle {
                    color: row.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.04) : "transparent"
                    radius: 10
                }
            }
            component OptionRow: RowLayout {
                property alias label: optionLabel.text
                Layout.fillWidth: true
                Layout.leftMargin: 14
                Layout.rightMargin: 10
                Layout.preferredHeight: implicitHeight > 44 ? implicitHeight : 44
                spacing: 12
                Text {
                    id: optionLabel
                    Layout.fillWidth: true
                    font.pixelSize: 15
                    color: TKPalette.textPrimary
                }
            }

            Group {
                Layout.topMargin: 8
                PresetRow { preset: root.picker.presets[0] }
            }
            SectionTitle { text: qsTr("Recurring") }
            Group {
                Repeater {
                    model: root.picker.presets.slice(1)
                    delegate: PresetRow {
                        required property var modelData
                        preset: modelData
                    }
                }
            }

            SectionTitle {
                visible: root.picker.preset !== "now"
                text: qsTr("Options")
            }
            Group {
                visible: root.picker.preset !== "now"
                OptionRow {
                    visible: root.picker.preset === "interval"
                    label: qsTr("Every")
                    ComboBox {
                        id: intervalBox
                        Layout.preferredWidth: 180
                        model: root.picker.intervalOptions
                        textRole: "label"
                        valueRole: "seconds"
                        currentIndex: root.picker.intervalOptions.findIndex(o => o.seconds === root.picker.interval)
                        onActivated: index => root.picker.setInterval(root.picker.intervalOptions[index].seconds)
                        Accessible.name: qsTr("Every")
                    }
                }
                OptionRow {
                    visible: root.picker.preset === "weekly"
                    label: qsTr("Day")
                    ComboBox {
                        Layout.preferredWidth: 180
                        model: root.picker.weekdays
                        currentIndex: root.picker.weekday - 1
                        displayText: root.picker.weekday >= 1 && root.picker.weekday <= 7
                                     ? root.picker.weekdays[root.picker.weekday - 1] : qsTr("Day %1").arg(root.picker.weekday)
                        onActivated: index => root.picker.setWeekday(index + 1)
                        Accessible.name: qsTr("Day")
                    }
                }
                OptionRow {
                    visible: root.picker.preset === "monthly"
                    label: qsTr("Day of month")
                    ComboBox {
                        Layout.preferredWidth: 180
                        model: 28
                        displayText: String(root.picker.day)
                        currentIndex: root.picker.day - 1
                        delegate: ItemDelegate {
                            required property int index
                            width: ListView.view ? ListView.view.width : 0
                            text: String(index + 1)
                        }
                        onActivated: index => root.picker.setDay(index + 1)
                        Accessible.name: qsTr("Day of month")
                    }
                }
                OptionRow {
                    visible: ["daily", "weekly", "monthly"].indexOf(root.picker.preset) >= 0
                    label: qsTr("Time")
                    RowLayout {
                        spacing: 2
                        Tumbler {
                            id: hourTumbler
                            Layout.preferredWidth: 48
                            Layout.preferredHeight: 84
                            visibleItemCount: 3
                            model: 24
                            currentIndex: root.picker.hour
                            onMovingChanged: if (!moving) root.picker.setTime(currentIndex, root.picker.minute)
                            delegate: Text {
                                required property int index
                                text: index < 10 ? "0" + index : String(index)
                                font.pixelSize: 15
                                opacity: 1.0 - Math.abs(Tumbler.displacement) / 1.6
                                color: TKPalette.textPrimary
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                            Accessible.name: qsTr("Hour")
                        }
                        Text { text: ":"; font.pixelSize: 15; color: TKPalette.textPrimary }
                        Tumbler {
                            id: minuteTumbler
                            Layout.preferredWidth: 48
                            Layout.preferredHeight: 84
                            visibleItemCount: 3
                            model: 60
                            currentIndex: root.picker.minute
                            onMovingChanged: if (!moving) root.picker.setTime(root.picker.hour, currentIndex)
                            delegate: Text {
                                required property int index
                                text: index < 10 ? "0" + index : String(index)
                                font.pixelSize: 15
                                opacity: 1.0 - Math.abs(Tumbler.displacement) / 1.6
                                color: TKPalette.textPrimary
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                            Accessible.name: qsTr("Minute")
                        }
                    }
                }
                ColumnLayout {
                    visible: root.picker.preset === "custom"
                    Layout.fillWidth: true
                    Layout.margins: 12
                    spacing: 6
                    TextField {
                        Layout.fillWidth: true
                        text: root.picker.customCron
                        placeholderText: "0 9 * * 1-5"
                        font.family: Theme.monospaceFamily
                        color: TKPalette.textPrimary
                        placeholderTextColor: TKPalette.textTertiary
                        onTextEdited: root.picker.setCustomCron(text)
                        Accessible.name: qsTr("Cron")
                    }
                    Text {
                        text: qsTr("minute hour day month weekday")
                        font.pixelSize: 13
                        color: TKPalette.textTertiary
                    }
                }
            }

            SectionTitle {
                visible: root.picker.preset !== "now"
                text: qsTr("Next run")
            }
            Group {
                visible: root.picker.preset !== "now"
                Repeater {
                    model: root.picker.previewRows
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.leftMargin: 14
                        Layout.rightMargin: 14
                        Layout.preferredHeight: 40
                        Accessible.name: "schedulePicker.preview"
                        Text {
                            Layout.fillWidth: true
                            text: modelData.relative
                            font.pixelSize: 15
                            font.weight: modelData.first ? Font.Medium : Font.Normal
                            color: modelData.first ? TKPalette.textPrimary : TKPalette.textTertiary
                            elide: Text.ElideRight
                        }
                        Text {
                            text: modelData.absolute
                            font.pixelSize: 13
                            color: TKPalette.textTertiary
                        }
                    }
                }
                Text {
                    visible: root.picker.previewRows.length === 0
                    Layout.fillWidth: true
                    Layout.margins: 14
                    text: root.picker.summary
                    wrapMode: Text.WordWrap
                    font.pixelSize: 15
                    color: TKPalette.textSecondary
                    Accessible.name: "schedulePicker.preview"
                }
            }
        }
    }
}
