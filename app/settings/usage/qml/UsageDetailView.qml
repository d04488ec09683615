import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// What a world or scene spent: the period chips, the totals and the breakdowns by scene, member,
// provider, day and job. Embedded in the settings page, which scrolls.
Column {
    id: root
    required property UsageModel usage
    spacing: 24
    Component.onCompleted: root.usage.appear()
    Component.onDestruction: root.usage.disappear()

    SettingsChips {
        items: root.usage.periods
        selection: root.usage.period
        onPicked: id => root.usage.period = id
    }
    KitBusyIndicator {
        visible: root.usage.isLoading
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 32
        bottomPadding: 32
    }
    Text {
        visible: !root.usage.isLoading && !root.usage.hasStats
        text: qsTr("Unable to load usage data")
        font.pixelSize: 16
        color: TKPalette.textTertiary
        padding: 8
    }
    Column {
        visible: !root.usage.isLoading && root.usage.hasStats
        width: parent.width
        spacing: 24

        Rectangle {
            width: parent.width
            height: totals.implicitHeight + 48
            radius: 16
            color: TKPalette.secondaryBackground
            border.width: 1
            border.color: TKPalette.border
            Column {
                id: totals
                anchors.centerIn: parent
                spacing: 16
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.usage.cost
                    font.pixelSize: 48
                    font.weight: Font.Bold
                    color: TKPalette.textPrimary
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 24
                    Repeater {
                        model: [{ v: root.usage.inputTokens, l: qsTr("Input") },
                                { v: root.usage.outputTokens, l: qsTr("Output") },
                                { v: root.usage.requests, l: qsTr("Requests") }]
                        Row {
                            required property var modelData
                            required property int index
                            spacing: 24
                            Rectangle { visible: index > 0; width: 1; height: 30; color: TKPalette.border; anchors.verticalCenter: parent.verticalCenter }
                            Column {
                                spacing: 2
                                Text { anchors.horizontalCenter: parent.horizontalCenter; text: modelData.v; font.pixelSize: 17; font.weight: Font.DemiBold; color: TKPalette.textPrimary }
                                Text { anchors.horizontalCenter: parent.horizontalCenter; text: modelData.l; font.pixelSize: 13; color: TKPalette.textTertiary }
                            }
                        }
                    }
                }
                Text {
                    visible: root.usage.hasEstimates
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Includes estimated costs")
                    font.pixelSize: 13
                    font.italic: true
                    color: TKPalette.textTertiary
                }
            }
        }

        UsageBreakdown {
            title: qsTr("By Scene")
            rows: root.usage.scenes
            delegate: Component { UsageMoneyRow {} }
        }
        UsageBreakdown {
            title: qsTr("By Member")
            rows: root.usage.people
            delegate: Component { UsageMoneyRow {} }
        }
        UsageBreakdown {
            title: qsTr("By Provider")
            rows: root.usage.providers
            delegate: Component { UsageProviderRow { usage: root.usage } }
        }
        UsageBreakdown {
            title: qsTr("By Day")
            rows: root.usage.days
            delegate: Component { UsageDayRow {} }
        }
        UsageBreakdown {
            title: qsTr("Recent Jobs")
            rows: root.usage.jobs
            delegate: Component { UsageJobRow {} }
        }
    }
}
