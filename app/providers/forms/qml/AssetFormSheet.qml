import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Providers

// The item form over the window: creates or edits one item of a provider's asset type, or one of
// its accounts. The presenter sets `provider` and `assetType` (the records it holds), `orgId`,
// optionally `sceneId`, `contextAccountId`, `contextParentId`, and for editing `editItemId` with
// `editValues` (field id → text); then `shown`. It hears `succeeded` after a save or a sign-in and
// `dismissed` whenever the sheet closes.
ProviderSheetFrame {
    id: sheet
    property var provider: null
    property var assetType: null
    property string orgId
    property var sceneId: null
    property var contextAccountId: null
    property var contextParentId: null
    property var editItemId: null
    property var editValues: ({})
    property bool shown: false
    readonly property alias model: form
    signal succeeded()
    signal dismissed()

    title: form.formTitle
    closePolicy: form.isLoading || form.isAuthenticating ? Popup.NoAutoClose : Popup.CloseOnEscape
    onShownChanged: sheet.shown ? sheet.present() : sheet.close()
    Component.onCompleted: if (sheet.shown) sheet.present()
    function present() {
        form.openFor(sheet.provider, sheet.assetType, sheet.orgId, sheet.sceneId, sheet.contextAccountId,
                     sheet.contextParentId, sheet.editItemId, sheet.editValues || {});
        sheet.open();
    }
    onCancelled: form.cancel()
    onClosed: {
        form.cancel();
        sheet.dismissed();
    }
    trailing: Item {
        visible: form.hasConfirm
        implicitWidth: Math.max(confirmButton.implicitWidth, 56)
        implicitHeight: 36
        KitButton {
            id: confirmButton
            objectName: "formConfirmButton"
            anchors.centerIn: parent
            visible: !form.isLoading
            text: form.confirmText
            textColor: TKPalette.accent
            font.weight: Font.DemiBold
            enabled: form.canConfirm
            onClicked: form.submit()
        }
        KitBusyIndicator {
            anchors.centerIn: parent
            visible: form.isLoading
            running: visible
            scale: 0.8
        }
    }

    AssetFormModel {
        id: form
        onFinished: succeeded => {
            if (succeeded)
                sheet.succeeded();
            sheet.close();
        }
        onFilePickRequested: fileDialog.open()
        onMediaPickRequested: (fieldId, filters) => {
            mediaDialog.fieldId = fieldId;
            mediaDialog.nameFilters = filters;
            mediaDialog.open();
        }
    }
    FileDialog {
        id: fileDialog
        title: qsTr("Choose File")
        fileMode: FileDialog.OpenFile
        onAccepted: form.fileChosen(fileDialog.selectedFile)
    }
    FileDialog {
        id: mediaDialog
        property string fieldId
        title: qsTr("Choose Media")
        fileMode: FileDialog.OpenFile
        onAccepted: form.mediaChosen(mediaDialog.fieldId, mediaDialog.selectedFile)
    }

    // The provider colour, or the text colour where it would not read on the background.
    readonly property color tint: Theme.contrastingTint(form.providerColor, TKPalette.textPrimary, Theme.dark)

    Flickable {
        id: scroller
        objectName: "formScroller"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        ColumnLayout {
            id: column
            x: 24
            y: 12
            width: scroller.width - 48
            spacing: 20

            // header
            Column {
                id: header
                Layout.fillWidth: true
                spacing: 12
                Repeater {
                    model: form.headerRows
                    delegate: Column {
                        id: headerRow
                        required property var modelData
                        width: header.width
                        spacing: 4
                        ProviderBadge {
                            visible: headerRow.modelData.kind === "badge"
                            anchors.horizontalCenter: parent.horizontalCenter
                            diameter: 64
                            iconSize: 28
                            providerColor: form.providerColor
                            providerIcon: form.providerIcon
                            providerLogoUrl: form.providerLogoUrl
                        }
                        Rectangle {
                            visible: headerRow.modelData.kind === "icon"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 64
                            height: 64
                            radius: 32
                            color: Theme.withAlpha(Theme.hexColor(headerRow.modelData.color || ""), 0.15)
                            SymbolIcon {
                                anchors.centerIn: parent
                                name: headerRow.modelData.symbol || ""
                                size: 24
                                color: Theme.hexColor(headerRow.modelData.color || "")
                            }
                        }
                        Text {
                            visible: headerRow.modelData.kind === "text"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: headerRow.modelData.title || ""
                            font.pixelSize: 28
                            font.weight: Font.Bold
                            color: TKPalette.textPrimary
                        }
                        Text {
                            visible: headerRow.modelData.kind === "text" && (headerRow.modelData.subtitle || "").length > 0
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: headerRow.modelData.subtitle || ""
                            font.pixelSize: 16
                            color: TKPalette.textSecondary
                        }
                    }
                }
            }

            AccountAudiencePicker {
                visible: form.showsAudience
                Layout.fillWidth: true
                audience: form.audience
                onPicked: value => form.selectAudience(value)
            }

            // the account's sign-in
            FormSection {
                visible: form.hasOAuthSection
                Layout.fillWidth: true
                header: form.oauthHeader
                footer: form.oauthFooter
                RowLayout {
                    visible: form.connectedLine.length > 0
                    Layout.fillWidth: true
                    spacing: 8
                    SymbolIcon {
                        name: "person.circle.fill"
                        size: 16
                        color: TKPalette.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        text: form.connectedLine
                        font.pixelSize: 14
                        color: TKPalette.textPrimary
                    }
                    SymbolIcon {
                        name: "checkmark.circle.fill"
                        size: 16
                        color: "#3FB950"
                    }
                }
                AbstractButton {
                    id: signIn
                    objectName: "formSignInButton"
                    Layout.fillWidth: true
                    implicitHeight: 40
                    enabled: !form.isAuthenticating
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: form.signInText
                    onClicked: form.startOAuth()
                    contentItem: RowLayout {
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        KitBusyIndicator {
                            visible: form.isAuthenticating
                            running: visible
                            Layout.preferredWidth: 16
                            Layout.preferredHeight: 16
                        }
                        SymbolIcon {
                            visible: form.signInSymbol.length > 0
                            name: form.signInSymbol
                            size: 15
                            color: form.isAuthenticating ? TKPalette.textSecondary : sheet.tint
                        }
                        Text {
                            text: form.signInText
                            font.pixelSize: 15
                            font.weight: Font.Medium
                            color: form.isAuthenticating ? TKPalette.textSecondary : sheet.tint
                        }
                        Item { Layout.fillWidth: true }
                    }
                    background: Rectangle {
                        radius: 8
                        color: signIn.hovered ? Theme.withAlpha(sheet.tint, 0.08) : "transparent"
                        border.width: signIn.visualFocus ? 2 : 0
                        border.color: TKPalette.accentBlueAdaptive
                    }
                }
            }

            // the provider's dashboard
            AbstractButton {
                id: dashboard
                visible: form.showsDashboard
                objectName: "formDashboardButton"
                Layout.fillWidth: true
                implicitHeight: 40
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Link
                Accessible.name: form.dashboardText
                onClicked: form.openDashboard()
                leftPadding: 12
                rightPadding: 12
                contentItem: RowLayout {
                    spacing: 12
                    SymbolIcon {
                        name: "arrow.up.right.square"
                        size: 16
                        color: sheet.tint
                    }
                    Text {
                        Layout.fillWidth: true
                        text: form.dashboardText
                        font.pixelSize: 16
                        color: sheet.tint
                    }
                }
                background: Rectangle {
                    radius: 8
                    color: TKPalette.surface
                    border.width: dashboard.visualFocus ? 2 : 1
                    border.color: dashboard.visualFocus ? TKPalette.accentBlueAdaptive : TKPalette.border
                }
            }

            // the fields
            Repeater {
                model: form.fieldList
                delegate: FormFieldView {
                    required property string fieldId
                    Layout.fillWidth: true
                    fieldData: form.revision, form.field(fieldId)
                    formModel: form
                    orgId: sheet.orgId
                }
            }

            Label {
                objectName: "formError"
                visible: form.error.length > 0
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: "\u26A0 " + form.error
                font.pixelSize: 15
                color: TKPalette.error
            }
        }
    }
}
