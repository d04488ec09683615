import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A calendar payload: its events by day in the user's time zone, as many as the size shows.
Item {
    id: root
    property widgetPayload payload
    property int size: WidgetSize.Medium
    clip: true
    implicitWidth: 320
    implicitHeight: 200

    CalendarWidgetModel {
        id: calendar
        payload: root.payload
        size: root.size
    }

    readonly property bool oneLine: root.size <= WidgetSize.Row

    Text {
        visible: calendar.isEmpty
        anchors.centerIn: parent
        text: qsTr("No events")
        color: TKPalette.textTertiary
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }

    Column {
        id: days
        visible: !calendar.isEmpty
        width: root.width
        spacing: root.oneLine ? 0 : 8

        Repeater {
            model: calendar.days
            delegate: Column {
                id: day
                required property var modelData
                width: days.width
                spacing: 4

                Text {
                    visible: !root.oneLine
                    text: day.modelData.label
                    color: day.modelData.isToday ? TKPalette.accent : TKPalette.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    font.capitalization: Font.AllUppercase
                }

                Repeater {
                    model: day.modelData.events
                    delegate: Item {
                        id: event
                        required property var modelData
                        width: day.width
                        height: root.oneLine ? Math.max(root.height, 20) : details.height + 4

                        Rectangle {
                            id: bar
                            width: 3
                            radius: 1.5
                            height: root.oneLine ? 16 : event.height - 4
                            anchors.verticalCenter: root.oneLine ? parent.verticalCenter : undefined
                            color: event.modelData.color.length > 0 ? Theme.hexColor(event.modelData.color) : TKPalette.accent
                        }

                        Column {
                            id: details
                            visible: !root.oneLine
                            x: bar.width + 8
                            width: event.width - x
                            spacing: 1
                            Text {
                                width: parent.width
                                text: event.modelData.title
                                elide: Text.ElideRight
                                color: TKPalette.textPrimary
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.weight: Font.Medium
                            }
                            Text {
                                width: parent.width
                                text: event.modelData.location.length > 0
                                      ? event.modelData.time + " · " + event.modelData.location
                                      : event.modelData.time
                                elide: Text.ElideRight
                                color: TKPalette.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                            }
                        }

                        Text {
                            visible: root.oneLine
                            x: bar.width + 8
                            width: event.width - x
                            anchors.verticalCenter: parent.verticalCenter
                            text: day.modelData.label + " · " + event.modelData.time + "  " + event.modelData.title
                            elide: Text.ElideRight
                            color: TKPalette.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                        }
                    }
                }
            }
        }

        Text {
            visible: calendar.hiddenCount > 0 && !root.oneLine
            text: calendar.hiddenCount === 1 ? qsTr("1 more event") : qsTr("%1 more events").arg(calendar.hiddenCount)
            color: TKPalette.textTertiary
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
    }
}
