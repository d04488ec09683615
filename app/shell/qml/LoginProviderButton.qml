import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// One sign-in option: icon, title and, while the screen is busy, a small spinner, 44 high on a
// rounded rectangle. Apple is white on black, every other option black on white.
AbstractButton {
    id: root
    // "apple", "tarvik", "line", "google", "microsoft", "github" or "email".
    required property string provider
    property bool busy: false

    readonly property var titles: ({
        apple: "Continue with Apple",
        tarvik: "Continue with Tarvik",
        line: "Continue with LINE",
        google: "Continue with Google",
        microsoft: "Continue with Microsoft",
        github: "Continue with GitHub",
        email: "Continue with Email"
    })
    readonly property bool dark: root.provider === "apple"
    readonly property color foreground: root.dark ? "white" : "black"

    text: root.titles[root.provider] || ""
    // The identifier is "auth-" and the title in lower case with blanks as "-".
    objectName: "auth-" + root.text.toLowerCase().replace(/ /g, "-")
    Accessible.name: root.text
    Accessible.role: Accessible.Button
    focusPolicy: Qt.StrongFocus
    enabled: !root.busy
    opacity: root.busy ? 0.6 : 1.0
    implicitHeight: 44
    implicitWidth: 320

    background: Rectangle {
        radius: 10
        color: root.dark ? "black" : "white"
        border.width: root.visualFocus ? 2 : (root.dark ? 0 : 1)
        border.color: root.visualFocus ? TKPalette.accentBlueAdaptive : Theme.withAlpha("black", 0.08)
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: root.dark ? "white" : "black"
            opacity: root.down ? 0.12 : (root.hovered ? 0.05 : 0)
        }
    }
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 12
            Item {
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter
                SymbolIcon {
                    visible: root.provider === "apple" || root.provider === "email"
                    anchors.centerIn: parent
                    name: root.provider === "apple" ? "applelogo" : "envelope"
                    size: root.provider === "apple" ? 17 : 15
                    color: root.foreground
                }
                Image {
                    visible: root.provider === "tarvik" || root.provider === "google" || root.provider === "github"
                    anchors.centerIn: parent
                    readonly property real side: root.provider === "tarvik" ? 18 : 17
                    width: side
                    height: side
                    sourceSize: Qt.size(2 * side, 2 * side)
                    fillMode: Image.PreserveAspectFit
                    source: visible ? Qt.resolvedUrl("images/" + (root.provider === "tarvik" ? "TarvikLogo"
                                                                  : root.provider + "-logo") + ".svg") : ""
                }
                LineLogo {
                    visible: root.provider === "line"
                    anchors.centerIn: parent
                    width: 17
                    height: 17
                }
                MicrosoftLogo {
                    visible: root.provider === "microsoft"
                    anchors.centerIn: parent
                    width: 15
                    height: 15
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font.pixelSize: 15
                font.weight: Font.Medium
                color: root.foreground
            }
            KitBusyIndicator {
                visible: root.busy
                running: root.busy
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                padding: 0
                color: root.foreground
            }
        }
    }
}
