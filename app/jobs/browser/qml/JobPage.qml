import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs
import Tarvik.Providers

// The page of one job in its host's form: a card (chrome over the top-trailing corner), docked
// (a 38-point header) or a full page (a title bar with the actions menu). The conversation fills
// the page with the follow-up composer under it; both sit in slots:
//   chatHost  — the chat page host; it gets `page` (JobPageModel) and reports its events to it.
//   composer  — the follow-up composer; it gets `page` and sends through it.
// Until those exist, stand-ins show the state and send plain follow-ups.
Rectangle {
    id: root
    required property JobPageModel page
    property Component chatHost: null
    property Component composer: null
    // Whether the page is on screen (its host's visibility).
    property bool shown: true
    color: TKPalette.background
    Accessible.name: root.page.title

    Component.onCompleted: if (root.shown) root.page.appear()
    Component.onDestruction: root.page.disappear()
    onShownChanged: root.shown ? root.page.appear() : root.page.disappear()

    component HeaderButton: AbstractButton {
        id: hb
        property string symbol
        implicitWidth: 22
        implicitHeight: 22
        focusPolicy: Qt.StrongFocus
        Accessible.name: hb.text
        KitToolTip {
            visible: hb.hovered && hb.text.length > 0
            text: hb.text
            delay: 600
        }
        contentItem: SymbolIcon {
            name: hb.symbol
            size: 12
            color: TKPalette.textSecondary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            opacity: hb.down ? 0.6 : 1
        }
        background: Rectangle {
            radius: 4
            color: "transparent"
            border.width: hb.visualFocus ? 2 : 0
            border.color: TKPalette.accent
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Card: a clear band for the chrome.
        Item {
            visible: root.page.isCard
            Layout.fillWidth: true
            implicitHeight: 56
        }

        // Docked header.
        Rectangle {
            visible: root.page.isDocked && !root.page.isCard
            Layout.fillWidth: true
            implicitHeight: 38
            color: TKPalette.background
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 10
                Text {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 8
                    text: root.page.title
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: TKPalette.textPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                HeaderButton {
                    visible: root.page.hasJob
                    symbol: "ellipsis"
                    text: qsTr("Actions")
                    onClicked: actions.openFrom(this)
                }
                HeaderButton {
                    visible: root.page.canToggleExpanded
                    symbol: root.page.isExpanded ? "arrow.down.right.and.arrow.up.left" : "arrow.up.left.and.arrow.down.right"
                    text: root.page.isExpanded ? qsTr("Collapse to sidebar") : qsTr("Expand")
                    onClicked: root.page.toggleExpanded()
                }
                HeaderButton {
                    symbol: "xmark"
                    text: qsTr("Close")
                    onClicked: root.page.closePage()
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: TKPalette.border
            }
        }

        // Full page: the title and the toolbar's menu.
        Rectangle {
            visible: !root.page.isDocked && !root.page.isCard
            Layout.fillWidth: true
            implicitHeight: 44
            color: TKPalette.background
            Text {
                anchors.centerIn: parent
                width: parent.width - 120
                horizontalAlignment: Text.AlignHCenter
                text: root.page.title
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
                elide: Text.ElideRight
            }
            HeaderButton {
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                visible: root.page.hasJob
                symbol: "ellipsis"
                text: qsTr("Actions")
                onClicked: actions.openFrom(this)
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: TKPalette.border
            }
        }

        // The conversation.
        Loader {
            id: chatSlot
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: root.chatHost ?? chatStandIn
            onLoaded: if (item.page !== undefined) item.page = root.page
        }

        // The follow-up composer.
        Loader {
            id: composerSlot
            Layout.fillWidth: true
            sourceComponent: root.composer ?? composerStandIn
            onLoaded: if (item.page !== undefined) item.page = root.page
        }
    }

    // Card chrome over the top-trailing corner.
    ChromeCluster {
        visible: root.page.isCard
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 4
        ChromeCircle {
            visible: root.page.hasJob
            ChromeButton {
                anchors.fill: parent
                symbol: "ellipsis"
                symbolSize: 14
                tint: TKPalette.textTertiary
                text: qsTr("Actions")
                onClicked: actions.openFrom(this)
            }
        }
        ChromeCircle {
            ChromeButton {
                anchors.fill: parent
                symbol: "xmark"
                symbolSize: 13
                tint: TKPalette.textSecondary
                text: qsTr("Close")
                onClicked: root.page.closePage()
            }
        }
    }

    Component {
        id: chatStandIn
        JobChatStandIn {}
    }
    Component {
        id: composerStandIn
        JobFollowUpStandIn {}
    }

    JobActionsMenu {
        id: actions
        page: root.page
    }

    // Sharing: the link to copy or to mail.
    KitMenu {
        id: shareMenu
        x: root.width - shareMenu.width - 12
        y: 44
        visible: root.page.shareLink.length > 0
        onClosed: root.page.clearShareLink()
        SymbolMenuItem {
            text: qsTr("Copy Link")
            symbol: "doc.on.doc"
            onTriggered: root.page.copyShareLink()
        }
        SymbolMenuItem {
            text: qsTr("Email Link")
            symbol: "envelope"
            onTriggered: root.page.emailShareLink()
        }
    }

    KitSheet {
        id: moveSheet
        radius: 12
        fill: TKPalette.background
        edge: TKPalette.border
        closesOnClickBeside: true
        parent: Overlay.overlay
        width: Math.min(520, (parent ? parent.width : 520) - 24)
        height: Math.min(560, (parent ? parent.height : 560) - 24)
        padding: 0
        visible: root.page.showingJobMovePicker
        onClosed: root.page.showingJobMovePicker = false
        contentItem: Loader {
            active: moveSheet.visible
            sourceComponent: Item {
                id: holder
                property JobMovePickerModel picker: JobPages.makeMovePicker(holder, root.page)
                Loader {
                    anchors.fill: parent
                    active: holder.picker !== null
                    sourceComponent: JobMovePicker {
                        picker: holder.picker
                        onDismissed: root.page.showingJobMovePicker = false
                    }
                }
            }
        }
    }

    // The add-to-scene sheet a link asked for, on the page's scene.
    Loader {
        active: ProviderPages.available && root.page.showingAssetBrowser
        sourceComponent: Item {
            id: browserHost
            readonly property AssetBrowserModel browser: JobPages.makeAssetBrowser(browserHost, root.page)
            Loader {
                active: browserHost.browser !== null
                sourceComponent: AssetBrowserSheet {
                    objectName: "jobAssetBrowserSheet"
                    browser: browserHost.browser
                }
            }
        }
    }

    KitSheet {
        id: reportSheet
        closesOnClickBeside: true
        parent: Overlay.overlay
        width: Math.min(460, (parent ? parent.width : 460) - 24)
        height: Math.min(520, (parent ? parent.height : 520) - 24)
        padding: 0
        visible: root.page.reportingJob
        onClosed: root.page.reportingJob = false
        contentItem: Loader {
            active: reportSheet.visible
            sourceComponent: ReportContentSheet {
                report: ReportContentModel {
                    sceneId: root.page.sceneId
                    jobId: root.page.jobId
                    subject: root.page.title
                }
                onDismissed: root.page.reportingJob = false
            }
        }
    }

    ToastHost {
        anchors.fill: parent
        toastState: root.page.toast
    }
}
