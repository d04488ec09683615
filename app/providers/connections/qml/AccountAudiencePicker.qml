import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// Who may use a new account: "Just me" ("mine") or "Everyone" ("shared"). Shows `audience` and
// reports a pick through `picked`; a value that is neither selects no segment.
ColumnLayout {
    id: picker
    property string audience
    signal picked(string audience)
    spacing: 8

    Text {
        text: qsTr("Who can use this account?")
        font.pixelSize: 13
        color: TKPalette.textSecondary
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 32
        radius: 8
        color: Theme.withAlpha(TKPalette.textPrimary, 0.06)
        RowLayout {
            anchors.fill: parent
            anchors.margins: 2
            spacing: 2
            Repeater {
                model: [{ value: "mine", label: qsTr("Just me") }, { value: "shared", label: qsTr("Everyone") }]
                delegate: AbstractButton {
                    id: segment
                    required property var modelData
                    readonly property bool chosen: picker.audience === segment.modelData.value
                    objectName: "audience-" + segment.modelData.value
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    focusPolicy: Qt.StrongFocus
                    checkable: false
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: segment.modelData.label
                    Accessible.checked: segment.chosen
                    onClicked: picker.picked(segment.modelData.value)
                    contentItem: Text {
                        text: segment.modelData.label
                        font.pixelSize: 13
                        font.weight: segment.chosen ? Font.DemiBold : Font.Normal
                        color: TKPalette.textPrimary
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: 6
                        color: segment.chosen ? TKPalette.surface : "transparent"
                        border.width: segment.visualFocus ? 2 : 0
                        border.color: TKPalette.accentBlueAdaptive
                    }
                }
            }
        }
    }
    Text {
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        text: picker.audience === "mine" ? qsTr("Only your own jobs can use it.") : qsTr("Every member of this workspace.")
        font.pixelSize: 13
        color: TKPalette.textSecondary
    }
}
