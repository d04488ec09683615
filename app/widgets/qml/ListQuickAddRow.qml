import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets

// The last row of a list that takes new items: a plus, a one-line field and a send button. Return
// or the button hands the trimmed text to `submit(text, state)`; the field keeps the text until the
// owner calls state.succeed(), and state.fail(message) keeps it and shows the message.
Item {
    id: root
    // (text, QuickAddState)
    required property var submit
    readonly property alias quickAdd: addState

    implicitHeight: 48
    implicitWidth: 240

    QuickAddState {
        id: addState
        onSubmitted: text => root.submit(text, addState)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8

        SymbolIcon {
            name: "plus.circle"
            size: WidgetStyle.footnote
            font.weight: Font.Medium
            color: TKPalette.accent
        }
        TextField {
            id: field
            Layout.fillWidth: true
            placeholderText: qsTr("Add a todo")
            text: addState.text
            onTextEdited: addState.text = text
            onAccepted: addState.submit()
            readOnly: addState.pending
            background: null
            leftPadding: 0
            rightPadding: 0
            topPadding: 2
            bottomPadding: 2
            font.family: WidgetStyle.family
            font.pixelSize: WidgetStyle.footnote
            color: TKPalette.textPrimary
            placeholderTextColor: TKPalette.textTertiary
            Accessible.name: qsTr("Add a todo")
        }
        WText {
            visible: addState.error.length > 0
            Layout.maximumWidth: root.width * 0.4
            text: addState.error
            font.pixelSize: WidgetStyle.caption2
            color: TKPalette.failure
        }
        AbstractButton {
            id: send
            enabled: addState.canSubmit
            implicitWidth: 20
            implicitHeight: 20
            onClicked: addState.submit()
            Accessible.name: qsTr("Add")
            contentItem: SymbolIcon {
                name: "arrow.up.circle.fill"
                size: WidgetStyle.subheadline + 2
                font.weight: Font.DemiBold
                color: addState.canSubmit ? TKPalette.accent : TKPalette.textTertiary
            }
        }
    }
}
