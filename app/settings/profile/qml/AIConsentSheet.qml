import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Settings

// Asks once before jobs send the user's words to outside AI services. The presenter binds `gate`
// and `shown`; it hears `agreed` after the agreement is on record and the sheet closed, `declined`
// on "Not now", and `dismissed` whenever the sheet closes. `namePrefix` prefixes the buttons'
// object names.
KitSheet {
    id: sheet
    radius: 14
    fill: TKPalette.background
    edge: TKPalette.border
    property AIConsent gate: null
    property bool shown: false
    property string namePrefix: "consent"
    readonly property alias model: state
    signal agreed()
    signal declined()
    signal dismissed()

    objectName: sheet.namePrefix + ".consentSheet"
    onShownChanged: sheet.shown ? sheet.present() : sheet.close()
    Component.onCompleted: if (sheet.shown) sheet.present()
    function present() {
        state.reset();
        sheet.open();
    }

    AIConsentSheetModel {
        id: state
        gate: sheet.gate
        onCloseRequested: sheet.close()
        onAgreed: sheet.agreed()
        onDeclined: sheet.declined()
    }

    parent: Overlay.overlay
    padding: 0
    width: Math.max(520, Math.min(600, (parent ? parent.width : 600) - 32))
    height: Math.max(560, Math.min(860, (parent ? parent.height : 860) - 32))
    closePolicy: state.isSaving ? Popup.NoAutoClose : Popup.CloseOnEscape
    onClosed: sheet.dismissed()

    readonly property var rows: [
        { symbol: "sparkles", title: qsTr("Jobs"), text: qsTr("Your request and what the job reads from its scene \u2014 notes, todos, files, connected data \u2014 go to the model running it: Anthropic, Google, OpenAI, DeepSeek, or others through OpenRouter.") },
        { symbol: "waveform", title: qsTr("Voice"), text: qsTr("Recordings go to Deepgram or OpenAI to be turned into text.") },
        { symbol: "magnifyingglass", title: qsTr("Web search"), text: qsTr("The agent's search queries go to Tavily.") },
        { symbol: "clock", title: qsTr("When"), text: qsTr("Only for a job that is running \u2014 one you start, or one you scheduled. Each job shows every step it took. You're asked once.") }
    ]

    contentItem: ScrollView {
        id: scroller
        clip: true
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AlwaysOn

        ColumnLayout {
            width: Math.min(520, scroller.availableWidth)
            x: (scroller.availableWidth - width) / 2
            spacing: 32

            Item { Layout.preferredHeight: 16 }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                spacing: 12
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: qsTr("Before this goes to AI")
                    font.pixelSize: 28
                    font.weight: Font.Bold
                    color: TKPalette.textPrimary
                }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: qsTr("Tarvik's agent runs on AI models from other companies. Here is what it sends them, and when.")
                    font.pixelSize: 16
                    color: TKPalette.textSecondary
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                spacing: 24
                Repeater {
                    model: sheet.rows
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 16
                        SymbolIcon {
                            Layout.preferredWidth: 24
                            Layout.alignment: Qt.AlignTop
                            name: modelData.symbol
                            size: 17
                            color: TKPalette.accent
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            Label {
                                Layout.fillWidth: true
                                text: modelData.title
                                font.pixelSize: 17
                                font.weight: Font.DemiBold
                                color: TKPalette.textPrimary
                            }
                            Label {
                                Layout.fillWidth: true
                                wrapMode: Text.WordWrap
                                text: modelData.text
                                font.pixelSize: 16
                                color: TKPalette.textSecondary
                            }
                        }
                    }
                }
            }
            KitButton {
                objectName: sheet.namePrefix + ".consentPrivacy"
                Layout.leftMargin: 24
                text: qsTr("Privacy Policy")
                textColor: TKPalette.textSecondary
                onClicked: if (sheet.gate) sheet.gate.openPrivacyPolicy()
            }
            Label {
                objectName: sheet.namePrefix + ".consentFailure"
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                visible: state.hasFailure
                wrapMode: Text.WordWrap
                text: state.failure
                font.pixelSize: 13
                color: TKPalette.error
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                spacing: 12
                AbstractButton {
                    id: agree
                    objectName: sheet.namePrefix + ".consentAgree"
                    Layout.fillWidth: true
                    implicitHeight: 52
                    enabled: !state.isSaving
                    focusPolicy: Qt.StrongFocus
                    text: qsTr("Agree and continue")
                    Accessible.name: agree.text
                    Accessible.role: Accessible.Button
                    onClicked: state.agree()
                    background: Rectangle {
                        radius: 12
                        color: TKPalette.accent
                        opacity: agree.down ? 0.8 : 1
                        border.width: agree.visualFocus ? 2 : 0
                        border.color: TKPalette.accentBlueAdaptive
                    }
                    contentItem: RowLayout {
                        spacing: 8
                        Label {
                            Layout.fillWidth: true
                            Layout.leftMargin: 20
                            text: agree.text
                            font.pixelSize: 17
                            font.weight: Font.DemiBold
                            color: "white"
                        }
                        SymbolIcon {
                            Layout.rightMargin: 20
                            visible: !state.isSaving
                            name: "arrow.right"
                            size: 17
                            color: "white"
                        }
                        KitBusyIndicator {
                            objectName: sheet.namePrefix + ".consentSaving"
                            Layout.rightMargin: 12
                            Layout.preferredWidth: 28
                            Layout.preferredHeight: 28
                            visible: state.isSaving
                            running: visible
                            color: "white"
                        }
                    }
                }
                KitButton {
                    objectName: sheet.namePrefix + ".consentDecline"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12
                    text: qsTr("Not now")
                    textColor: TKPalette.textSecondary
                    font.pixelSize: 16
                    onClicked: state.notNow()
                }
            }
            Item { Layout.preferredHeight: 16 }
        }
    }
}
