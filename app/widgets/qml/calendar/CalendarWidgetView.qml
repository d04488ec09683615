import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A calendar payload: its events by day in the user's time zone, as many as the size shows. An
// event (a day's label, the "more events" line) that would reach past the bottom edge is left out,
// not cut through; a day's label goes with its first event.
Item {
    id: root
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property int size: WidgetSize.Medium
    clip: true
    implicitWidth: 320
    implicitHeight: 200

    CalendarWidgetModel {
        id: calendar
        payload: root.payload
        payloadSource: root.payloadSource
        size: root.size
    }

    readonly property bool oneLine: root.size <= WidgetSize.Row
    // The height of an event's texts under its day's label (the events are alike: a title over a
    // time line), measured once for the tile rather than told by every event.
    readonly property real eventHeight: titleMetrics.height + 1 + timeMetrics.height
    FontMetrics {
        id: titleMetrics
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.Medium
    }
    FontMetrics {
        id: timeMetrics
        font.family: Theme.fontFamily
        font.pixelSize: 11
    }

    // Whether a part ending at `bottom` is drawn: the leading under a line's letters may go past
    // the edge.
    function fits(bottom) {
        return bottom <= root.height + 2
    }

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
            visible: false // draws nothing; its delegates are its parent's children
            model: calendar.days
            delegate: Column {
                id: day
                required property var modelData
                width: days.width
                spacing: 4

                Text {
                    id: dayLabel
                    visible: !root.oneLine
                    opacity: root.fits(day.y + height + day.spacing + root.eventHeight) ? 1 : 0
                    text: day.modelData.label
                    color: day.modelData.isToday ? TKPalette.accent : TKPalette.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    font.capitalization: Font.AllUppercase
                }

                Repeater {
                    visible: false // draws nothing; its delegates are its parent's children
                    model: day.modelData.events
                    delegate: Item {
                        id: event
                        required property var modelData
                        width: day.width
                        height: root.oneLine ? Math.max(root.height, 20) : details.height + 4
                        // Its texts must fit; the gap under them may go past the edge.
                        opacity: root.oneLine || root.fits(day.y + y + details.height) ? 1 : 0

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
            opacity: root.fits(y + height) ? 1 : 0
            text: calendar.hiddenCount === 1 ? qsTr("1 more event") : qsTr("%1 more events").arg(calendar.hiddenCount)
            color: TKPalette.textTertiary
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
    }
}
