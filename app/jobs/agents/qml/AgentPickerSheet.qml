import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs

// The agent picker the composer shows in a popup at its agent button: the agents in sections,
// then the thinking-effort slider of the selected agent's model and the subscriptions row. Its
// height follows what it measures (see AgentPickerModel.height). A row's menu edits a custom
// agent or starts a new one from a built-in agent.
Rectangle {
    id: root
    required property AgentPickerModel picker
    implicitWidth: 340
    implicitHeight: root.picker.height
    color: TKPalette.background

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.picker
            spacing: 2
            topMargin: 8
            bottomMargin: 12
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            // The list reports its padded content, also when it is empty (the picker is then 160 high).
            onContentHeightChanged: root.picker.setScrollHeight(contentHeight + topMargin + bottomMargin)
            Component.onCompleted: root.picker.setScrollHeight(contentHeight + topMargin + bottomMargin)
            delegate: Item {
                id: entry
                required property int index
                required property string kind
                required property string title
                required property string icon
                required property string tint
                required property string costTier
                required property bool costTierStrong
                required property bool selected
                required property bool isDefault
                required property bool custom
                width: list.width
                implicitHeight: entry.kind === "header" ? headerText.implicitHeight + 12 : 32

                Text {
                    id: headerText
                    visible: entry.kind === "header"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    text: entry.title
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: TKPalette.textTertiary
                }
                AbstractButton {
                    id: rowButton
                    visible: entry.kind !== "header"
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    Accessible.name: entry.title
                    Accessible.role: Accessible.Button
                    onClicked: root.picker.choose(entry.index)
                    contentItem: Item {}
                    background: Item {}
                    AgentRow {
                        anchors.fill: parent
                        visible: entry.kind === "agent"
                        name: entry.title
                        icon: entry.icon
                        tint: entry.tint.length > 0 ? entry.tint : "8B5CF6"
                        costTier: entry.costTier
                        costTierStrong: entry.costTierStrong
                        selected: entry.selected
                        isDefault: entry.isDefault
                        color: entry.selected ? Theme.withAlpha(TKPalette.accent, 0.12)
                             : rowButton.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.05) : "transparent"
                    }
                    RowLayout {
                        visible: entry.kind === "new"
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        spacing: 12
                        SymbolIcon { name: "plus"; size: 12; color: TKPalette.accent }
                        Text {
                            Layout.fillWidth: true
                            text: entry.title
                            font.pixelSize: 13
                            color: TKPalette.accent
                        }
                    }
                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        enabled: entry.kind === "agent" && root.picker.canEdit
                        onTapped: rowMenu.popup()
                    }
                    KitMenu {
                        id: rowMenu
                        SymbolMenuItem {
                            text: entry.custom ? qsTr("Edit") : qsTr("Customize")
                            onTriggered: root.picker.editAgent(entry.index)
                        }
                    }
                }
            }
        }

        ColumnLayout {
            id: footer
            Layout.fillWidth: true
            // A nested layout fills by default: the list is to take the room, not the footer.
            Layout.fillHeight: false
            spacing: 0
            onImplicitHeightChanged: root.picker.setFooterHeight(implicitHeight)
            Component.onCompleted: root.picker.setFooterHeight(implicitHeight)

            Rectangle {
                visible: root.picker.effort !== null
                Layout.fillWidth: true
                implicitHeight: 1
                color: TKPalette.border
            }
            Loader {
                active: root.picker.effort !== null
                visible: active
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                sourceComponent: ThinkingEffortSlider { effort: root.picker.effort }
            }
            Rectangle {
                visible: root.picker.showsSubscriptionsRow
                Layout.fillWidth: true
                implicitHeight: 1
                color: TKPalette.border
            }
            AbstractButton {
                id: subscriptionsRow
                objectName: "subscriptionsRow"
                visible: root.picker.showsSubscriptionsRow
                Layout.fillWidth: true
                implicitHeight: subscriptionsContent.implicitHeight + 24
                Accessible.name: qsTr("Model Subscriptions")
                Accessible.role: Accessible.Button
                onClicked: root.picker.setShowingSubscriptions(true)
                background: Rectangle {
                    color: subscriptionsRow.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.05) : "transparent"
                }
                contentItem: Item {}
                RowLayout {
                    id: subscriptionsContent
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 12
                    SymbolIcon { name: "key.horizontal"; size: 14; color: TKPalette.textPrimary }
                    // The row's name keeps its whole width; the providers after it give way in
                    // a narrow popover.
                    Text {
                        objectName: "subscriptionsRowTitle"
                        text: qsTr("Model Subscriptions")
                        font.pixelSize: 16
                        color: TKPalette.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        horizontalAlignment: Text.AlignRight
                        text: "ChatGPT \u00b7 Grok \u00b7 Kimi"
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        color: TKPalette.textTertiary
                    }
                    SymbolIcon { name: "chevron.right"; size: 12; color: TKPalette.textTertiary }
                }
            }
        }
    }

    // The sheets the picker opens: the subscriptions and the agent editor.
    KitSheet {
        closesOnClickBeside: true
        parent: Overlay.overlay
        padding: 0
        visible: root.picker.subscriptions !== null
        onClosed: root.picker.setShowingSubscriptions(false)
        contentItem: Loader {
            active: root.picker.subscriptions !== null
            sourceComponent: ModelSubscriptionsSheet {
                width: 520
                height: 560
                subscriptions: root.picker.subscriptions
                onDone: root.picker.setShowingSubscriptions(false)
            }
        }
    }
    KitSheet {
        parent: Overlay.overlay
        padding: 0
        visible: root.picker.editor !== null
        onClosed: root.picker.closeEditor()
        contentItem: Loader {
            active: root.picker.editor !== null
            sourceComponent: AgentEditorSheet {
                width: 520
                height: 560
                editor: root.picker.editor
            }
        }
    }
}
