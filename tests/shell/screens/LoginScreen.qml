import QtQuick
import Tarvik.Shell

// The sign-in screen in a chosen state, over a stand-in with the view model's properties.
Item {
    id: screen
    property string page: "options"
    property var providers: ["apple", "microsoft", "github"]
    property bool showDivider: true
    property bool showEmailButton: true
    property bool showInlineForm: false
    property string error: ""
    property bool busy: false
    property bool loading: false
    property bool isRegisterMode: false
    property bool showServerField: false
    property string serverURL: "https://app.tarvik.example"
    property bool isCustomServer: false
    property bool isUnencryptedServer: false
    property string targetServerURL: ""
    property string email: ""
    property string password: ""
    property string name: ""

    QtObject {
        id: standIn
        property string page: screen.page
        property var providers: screen.providers
        property bool showDivider: screen.showDivider
        property bool showEmailButton: screen.showEmailButton
        property bool showInlineForm: screen.showInlineForm
        property string error: screen.error
        property bool busy: screen.busy
        property bool loading: screen.loading
        property bool isRegisterMode: screen.isRegisterMode
        property bool showServerField: screen.showServerField
        property string serverURL: screen.serverURL
        property bool isCustomServer: screen.isCustomServer
        property bool isUnencryptedServer: screen.isUnencryptedServer
        property string serverInUse: screen.targetServerURL.length > 0 ? screen.targetServerURL : screen.serverURL
        property string targetServerURL: screen.targetServerURL
        property bool hasTargetServer: screen.targetServerURL.length > 0
        property string email: screen.email
        property string password: screen.password
        property string name: screen.name
        property bool canSubmit: email.length > 0 && password.length > 0 && !loading
        property bool maskPassword: true
        property bool isPolling: page === "verificationSent"
        property string verificationMessage: "We sent a verification link to **" + email
            + "**. Please check your inbox and tap the link to verify your account."
        function loadConfig() {}
        function continueWith(provider) {}
        function continueWithEmail() {}
        function openServerField() {}
        function resetServer() {}
        function serverDone() {}
        function back() {}
        function toggleMode() {}
        function submit() {}
        function forgotPassword() {}
        function resendVerification() {}
        function backToSignIn() {}
    }
    LoginView {
        anchors.fill: parent
        login: standIn
    }
}
