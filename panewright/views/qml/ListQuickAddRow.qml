import QtQuick
import QtQuick.Controls
import Panewright

// The row that adds a to-do: a plus, a one-line field and a send button. Return or the button hands
// the trimmed text to `submitCallback(text, state)`; the field keeps the text until the host calls
// state.succeed(), and state.fail(message) keeps it and shows the message.
Item {
    id: root
    property var submitCallback: null   // function(text, state)
    property Component symbolDelegate: null
    readonly property color accent: ListAccent.color
    readonly property alias state: addState

    implicitWidth: 240
    implicitHeight: 48

    ListQuickAddState {
        id: addState
        onSubmitted: text => {
            if (typeof root.submitCallback === "function")
                root.submitCallback(text, addState)
            else
                addState.succeed()
        }
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8

        ListSymbol {
            id: plus
            anchors.verticalCenter: parent.verticalCenter
            delegate: root.symbolDelegate
            name: "plus.circle"
            size: ListStyle.footnote
            weight: Font.Medium
            color: root.accent
        }
        TextField {
            id: field
            objectName: "quickAddField"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, parent.width - parent.spacing * (failure.visible ? 3 : 2) - send.width
                                  - (failure.visible ? failure.width : 0) - plus.width)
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
            font.family: ListStyle.family
            font.pixelSize: ListStyle.footnote
            color: ListPalette.primaryText
            placeholderTextColor: ListPalette.tertiaryText
            Accessible.name: qsTr("Add a todo")
        }
        ListText {
            id: failure
            objectName: "quickAddError"
            anchors.verticalCenter: parent.verticalCenter
            visible: addState.error.length > 0
            width: Math.min(implicitWidth, root.width * 0.4)
            text: addState.error
            font.pixelSize: ListStyle.caption2
            color: "#D1242F"
        }
        AbstractButton {
            id: send
            objectName: "quickAddSend"
            anchors.verticalCenter: parent.verticalCenter
            enabled: addState.canSubmit
            implicitWidth: 20
            implicitHeight: 20
            onClicked: addState.submit()
            Accessible.name: qsTr("Add")
            contentItem: Item {
                ListSymbol {
                    anchors.centerIn: parent
                    delegate: root.symbolDelegate
                    name: "arrow.up.circle.fill"
                    size: ListStyle.subheadline
                    weight: Font.DemiBold
                    color: addState.canSubmit ? root.accent : ListPalette.tertiaryText
                }
            }
        }
    }
}
