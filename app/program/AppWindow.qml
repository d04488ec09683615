import QtQuick
import Tarvik.Kit
import Tarvik.Shell

// The program's window: the shell's window, whose detail column shows the page of the selected
// scene. The first frame shows only what the start needs (the sidebar with the scene list and the
// frame of the scene's page); the pages, sheets and questions of AppPages.qml are made after it,
// in the background, and take the frames' places once made.
Main {
    id: appWindow
    // Whether the pages are made (tests wait on it before they look for what the pages show).
    readonly property bool pagesReady: pages.status === Loader.Ready
    detailPage: pages.item ? pages.item.detailPage : sceneFrame
    dockedJobPage: pages.item ? pages.item.dockedJobPage : dockedJobFrame
    jobPage: pages.item ? pages.item.jobPage : stackJobFrame

    FirstFrame {
        id: firstFrame
        window: appWindow
    }
    Loader {
        id: pages
        anchors.fill: parent
        active: firstFrame.shown
        asynchronous: true
        source: "AppPages.qml"
    }

    // The frame of the selected scene's page: its background and its title row.
    Component {
        id: sceneFrame
        Rectangle {
            property string sceneId
            property bool docksJobs: true
            color: TKPalette.background
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 44
                anchors.right: parent.right
                anchors.rightMargin: 24
                y: 12
                text: Shell.main ? Shell.main.selectedSceneName : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
        }
    }
    // The frames of a job's page in the dock and in the compact stack.
    Component {
        id: dockedJobFrame
        Rectangle {
            property var dock: null
            property string sceneId
            property string jobId
            color: TKPalette.background
        }
    }
    Component {
        id: stackJobFrame
        Rectangle {
            property string sceneId
            property string jobId
            property bool scheduled: false
            color: TKPalette.background
        }
    }
}
