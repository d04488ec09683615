import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs

// The sheet that attaches a place: this computer's position ("Current") or a place found by the
// server's search ("Search"). The model decides every state; this draws it.
Rectangle {
    id: root
    required property LocationPickerModel picker
    implicitWidth: 520
    implicitHeight: 560
    color: TKPalette.background

    Component.onCompleted: root.picker.start()

    component FilledButton: AbstractButton {
        id: filled
        required property string symbol
        property real padX: 24
        property real padY: 16
        focusPolicy: Qt.StrongFocus
        Accessible.name: filled.text
        Accessible.role: Accessible.Button
        implicitWidth: filledRow.implicitWidth + 2 * filled.padX
        implicitHeight: filledRow.implicitHeight + 2 * filled.padY
        background: Rectangle {
            radius: 16
            color: filled.down ? Qt.darker(TKPalette.red, 1.1) : TKPalette.red
            border.width: filled.visualFocus ? 2 : 0
            border.color: TKPalette.accentBlueAdaptive
        }
        contentItem: Item {
            RowLayout {
                id: filledRow
                anchors.centerIn: parent
                spacing: 8
                SymbolIcon { name: filled.symbol; size: 17; color: "white" }
                Text { text: filled.text; color: "white"; font.pixelSize: 17; font.weight: Font.DemiBold }
            }
        }
    }

    component Notice: ColumnLayout {
        id: notice
        property string symbol
        property color symbolColor
        property string heading
        property string body
        spacing: 16
        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: notice.symbol
            size: 48
            color: notice.symbolColor
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            visible: notice.heading.length > 0
            text: notice.heading
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 420
            text: notice.body
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 16
            color: TKPalette.textSecondary
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The title bar.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            Text {
                anchors.centerIn: parent
                text: qsTr("Add Location")
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
            KitButton {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Cancel")
                textColor: TKPalette.textSecondary
                onClicked: root.picker.cancel()
            }
        }

        // The segmented "Location Source" picker.
        Rectangle {
            id: tabs
            Layout.fillWidth: true
            Layout.margins: 16
            implicitHeight: 32
            radius: 8
            color: TKPalette.secondaryBackground
            border.width: 1
            border.color: TKPalette.border
            Accessible.name: qsTr("Location Source")
            Row {
                anchors.fill: parent
                anchors.margins: 2
                Repeater {
                    model: [qsTr("Current"), qsTr("Search")]
                    delegate: AbstractButton {
                        id: segment
                        required property int index
                        required property string modelData
                        width: (tabs.width - 4) / 2
                        height: tabs.height - 4
                        checked: root.picker.selectedTab === segment.index
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: segment.modelData
                        Accessible.role: Accessible.PageTab
                        onClicked: root.picker.selectedTab = segment.index
                        background: Rectangle {
                            radius: 6
                            color: segment.checked ? TKPalette.surface : "transparent"
                            border.width: segment.visualFocus ? 2 : (segment.checked ? 1 : 0)
                            border.color: segment.visualFocus ? TKPalette.accentBlueAdaptive : TKPalette.border
                        }
                        contentItem: Text {
                            text: segment.modelData
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: 13
                            font.weight: segment.checked ? Font.DemiBold : Font.Normal
                            color: segment.checked ? TKPalette.textPrimary : TKPalette.textSecondary
                        }
                    }
                }
            }
        }

        // Current.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.picker.selectedTab === 0

            ColumnLayout {
                anchors.centerIn: parent
                spacing: 16
                visible: root.picker.currentState === "locating"
                KitBusyIndicator { Layout.alignment: Qt.AlignHCenter; running: visible; scale: 1.5 }
                Text {
                    text: qsTr("Getting your location...")
                    font.pixelSize: 16
                    color: TKPalette.textSecondary
                }
            }

            Notice {
                anchors.centerIn: parent
                anchors.margins: 24
                visible: root.picker.currentState === "denied"
                symbol: "location.slash.fill"
                symbolColor: TKPalette.textTertiary
                heading: qsTr("Location Access Denied")
                body: qsTr("Enable location access in Settings to use this feature.")
                KitButton {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 12
                    text: qsTr("Open Settings")
                    textColor: TKPalette.accent
                    font.pixelSize: 17
                }
            }

            Notice {
                anchors.centerIn: parent
                visible: root.picker.currentState === "failed"
                symbol: "exclamationmark.triangle.fill"
                symbolColor: TKPalette.error
                body: root.picker.errorMessage
                KitButton {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Try Again")
                    textColor: TKPalette.accent
                    onClicked: root.picker.requestCurrentLocation()
                }
            }

            Notice {
                anchors.centerIn: parent
                visible: root.picker.currentState === "idle"
                symbol: "location.circle"
                symbolColor: TKPalette.red
                heading: qsTr("Share Your Location")
                body: qsTr("Tap below to capture your current GPS location.")
                FilledButton {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 12
                    symbol: "location.fill"
                    text: qsTr("Get Current Location")
                    onClicked: root.picker.requestCurrentLocation()
                }
            }

            ColumnLayout {
                anchors.fill: parent
                spacing: 16
                visible: root.picker.currentState === "located"

                // A flat plane centred on the fix, with its one pin.
                Rectangle {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.preferredHeight: 200
                    radius: 16
                    clip: true
                    color: Theme.dark ? "#1B2226" : "#E4ECEE"
                    Repeater {
                        model: 7
                        delegate: Rectangle {
                            required property int index
                            x: (index + 1) * parent.width / 8
                            width: 1
                            height: parent.height
                            color: Theme.withAlpha(TKPalette.textPrimary, 0.05)
                        }
                    }
                    Repeater {
                        model: 3
                        delegate: Rectangle {
                            required property int index
                            y: (index + 1) * parent.height / 4
                            height: 1
                            width: parent.width
                            color: Theme.withAlpha(TKPalette.textPrimary, 0.05)
                        }
                    }
                    Column {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: parent.height / 2 - 30
                        spacing: 2
                        SymbolIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "mappin.circle.fill"
                            size: 30
                            color: TKPalette.red
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: root.picker.markerTitle
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: TKPalette.textPrimary
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    spacing: 8
                    Text {
                        visible: root.picker.locationName.length > 0
                        text: root.picker.locationName
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                        color: TKPalette.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: root.picker.locationAddress.length > 0
                        text: root.picker.locationAddress
                        wrapMode: Text.WordWrap
                        font.pixelSize: 16
                        color: TKPalette.textSecondary
                    }
                    RowLayout {
                        spacing: 12
                        SymbolIcon { name: "location.fill"; size: 13; color: TKPalette.red }
                        Text { text: root.picker.coordinatesText; font.pixelSize: 13; color: TKPalette.textTertiary }
                        Text {
                            visible: root.picker.accuracyText.length > 0
                            text: root.picker.accuracyText
                            font.pixelSize: 13
                            color: TKPalette.textTertiary
                        }
                    }
                }

                Item { Layout.fillHeight: true }

                FilledButton {
                    Layout.fillWidth: true
                    Layout.margins: 16
                    padX: 16
                    padY: 16
                    symbol: "checkmark.circle.fill"
                    text: qsTr("Use This Location")
                    onClicked: root.picker.useCurrentLocation()
                }
            }
        }

        // Search.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.picker.selectedTab === 1
            spacing: 16

            Rectangle {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                implicitHeight: field.implicitHeight + 24
                radius: 12
                color: TKPalette.secondaryBackground
                border.width: 1
                border.color: TKPalette.border
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12
                    SymbolIcon { name: "magnifyingglass"; size: 16; color: TKPalette.textTertiary }
                    TextField {
                        id: field
                        Layout.fillWidth: true
                        placeholderText: qsTr("Search for a place...")
                        placeholderTextColor: TKPalette.textTertiary
                        text: root.picker.searchText
                        onTextEdited: root.picker.searchText = field.text
                        font.pixelSize: 16
                        color: TKPalette.textPrimary
                        inputMethodHints: Qt.ImhNoPredictiveText
                        background: null
                        padding: 0
                        Accessible.name: qsTr("Search for a place")
                    }
                    InputSymbolButton {
                        visible: root.picker.searchText.length > 0
                        symbol: "xmark.circle.fill"
                        tint: TKPalette.textTertiary
                        label: qsTr("Clear search")
                        onClicked: root.picker.clearSearch()
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ColumnLayout {
                    anchors.centerIn: parent
                    visible: root.picker.searchState === "searching"
                    KitBusyIndicator { Layout.alignment: Qt.AlignHCenter; running: visible }
                    Text { text: qsTr("Searching..."); font.pixelSize: 13; color: TKPalette.textSecondary }
                }
                Notice {
                    anchors.centerIn: parent
                    visible: root.picker.searchState === "nothingFound"
                    spacing: 12
                    symbol: "mappin.slash"
                    symbolColor: TKPalette.textTertiary
                    body: qsTr("No places found")
                }
                Notice {
                    anchors.centerIn: parent
                    anchors.margins: 24
                    visible: root.picker.searchState === "prompt"
                    spacing: 12
                    symbol: "magnifyingglass"
                    symbolColor: TKPalette.textTertiary
                    body: qsTr("Search for businesses, addresses, or landmarks")
                }
                ListView {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    visible: root.picker.searchState === "results"
                    clip: true
                    spacing: 8
                    model: root.picker.results
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                    delegate: AbstractButton {
                        id: result
                        required property int index
                        required property var modelData
                        width: ListView.view.width
                        implicitHeight: resultRow.implicitHeight + 24
                        Accessible.name: result.modelData.name
                        Accessible.role: Accessible.Button
                        focusPolicy: Qt.StrongFocus
                        onClicked: root.picker.selectPlace(result.index)
                        background: Rectangle {
                            radius: 12
                            color: TKPalette.secondaryBackground
                            border.width: result.visualFocus ? 2 : 0
                            border.color: TKPalette.accentBlueAdaptive
                        }
                        contentItem: Item {
                            RowLayout {
                                id: resultRow
                                anchors.fill: parent
                                anchors.margins: 12
                                spacing: 16
                                Rectangle {
                                    Layout.preferredWidth: 40
                                    Layout.preferredHeight: 40
                                    radius: 8
                                    color: Theme.withAlpha(TKPalette.red, 0.15)
                                    SymbolIcon { anchors.centerIn: parent; name: "mappin.circle.fill"; size: 18; color: TKPalette.red }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        Layout.fillWidth: true
                                        text: result.modelData.name
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        font.pixelSize: 17
                                        font.weight: Font.DemiBold
                                        color: TKPalette.textPrimary
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        text: result.modelData.address
                                        wrapMode: Text.WordWrap
                                        elide: Text.ElideRight
                                        maximumLineCount: 2
                                        font.pixelSize: 13
                                        color: TKPalette.textSecondary
                                    }
                                }
                                SymbolIcon { name: "chevron.right"; size: 14; color: TKPalette.textTertiary }
                            }
                        }
                    }
                }
            }
        }
    }
}
