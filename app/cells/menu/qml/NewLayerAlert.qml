import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Cells

// The alerts that name a new layer of a scene and create it, and say why a creation failed. The
// presenter shows the naming alert while `presented` holds; `dismissed` says it closed (by either
// button), `created` hands over the new layer's slug and the `subject` given when it was opened.
Item {
    id: root
    property string sceneId
    property bool presented: false
    property string subject
    signal dismissed
    signal created(string slug, string subject)

    readonly property NewLayerAlertModel model: CellSheets.makeNewLayerAlert(root)
    Binding {
        target: root.model
        property: "sceneId"
        value: root.sceneId
    }
    Connections {
        target: root.model
        function onCreated(slug, subject) {
            root.created(slug, subject);
        }
    }

    // Both alerts: the kit's surface, title and text colours in light and dark.
    component AlertFrame: KitDialog {
        id: frame
        radius: 14
        fill: TKPalette.surface
        edge: TKPalette.border
        closesOnClickBeside: true
        parent: Overlay.overlay
        width: Math.min(360, parent ? parent.width - 32 : 360)
        padding: 20
        topPadding: 12
        header: Text {
            text: frame.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            padding: 20
            bottomPadding: 0
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
    }

    AlertFrame {
        id: naming
        objectName: "newLayerAlert"
        visible: root.Window.window !== null && root.presented
        title: qsTr("New layer")
        onOpened: nameField.forceActiveFocus()
        onClosed: root.dismissed()
        contentItem: ColumnLayout {
            spacing: 12
            Text {
                Layout.fillWidth: true
                font.pixelSize: 13
                text: qsTr("A section in this scene. Move cells into it to keep them together — nothing is hidden from anyone who can already see the scene.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: TKPalette.textSecondary
            }
            TKTextField {
                id: nameField
                objectName: "newLayerName"
                Layout.fillWidth: true
                placeholderText: qsTr("Name")
                text: root.model.name
                onTextEdited: root.model.name = nameField.text
                onAccepted: createButton.clicked()
                Accessible.name: qsTr("Name")
            }
        }
        footer: Item {
            implicitHeight: namingButtons.implicitHeight + 20
            Row {
                id: namingButtons
                anchors.right: parent.right
                anchors.rightMargin: 20
                spacing: 8
                KitButton {
                    text: qsTr("Cancel")
                    onClicked: {
                        root.model.cancel();
                        naming.close();
                    }
                }
                KitButton {
                    id: createButton
                    prominent: true
                    objectName: "newLayerCreate"
                    text: qsTr("Create")
                    onClicked: {
                        const subject = root.subject;
                        naming.close();
                        root.model.create(subject);
                    }
                }
            }
        }
    }

    AlertFrame {
        id: failure
        objectName: "newLayerFailure"
        visible: root.Window.window !== null && root.model.failurePresented
        title: qsTr("Couldn't create that layer")
        onClosed: root.model.dismissFailure()
        contentItem: Text {
            objectName: "newLayerFailureMessage"
            font.pixelSize: 13
            text: root.model.failure
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: TKPalette.textSecondary
        }
        footer: Item {
            implicitHeight: okButton.implicitHeight + 20
            KitButton {
                id: okButton
                anchors.right: parent.right
                anchors.rightMargin: 20
                prominent: true
                text: qsTr("OK")
                onClicked: failure.close()
            }
        }
    }
}
