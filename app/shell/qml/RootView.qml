import QtQuick
import Tarvik.Kit
import Tarvik.Shell

// The sign-in screen until someone is signed in, then the content view; the switch fades. What the
// window first shows (the content view of a signed-in start) shows at once, without a fade from
// nothing.
Item {
    id: root
    property Component signInScreen: LoginView {
        login: Shell.login
    }
    // The detail column's page for the selected scene (null: a placeholder).
    property Component detailPage: null
    // The job page of the dock and of the compact stack (null: placeholders).
    property Component dockedJobPage: null
    property Component jobPage: null
    property Component contentScreen: ContentView {
        detail: root.detailPage ?? placeholderDetail
        dockedPage: root.dockedJobPage ?? placeholderDocked
        jobPage: root.jobPage ?? placeholderJob
    }
    Component {
        id: placeholderDocked
        DockedJobPlaceholder {}
    }
    Component {
        id: placeholderJob
        JobPagePlaceholder {}
    }
    Component {
        id: placeholderDetail
        DetailPlaceholder {}
    }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: Shell.signedIn ? root.contentScreen : (Shell.login ? root.signInScreen : null)
        property bool shownBefore: false
        onLoaded: {
            if (shownBefore)
                fade.restart();
            shownBefore = true;
        }
    }
    NumberAnimation {
        id: fade
        target: loader.item
        property: "opacity"
        from: 0
        to: 1
        duration: 350
        easing.type: Easing.InOutQuad
    }
}
