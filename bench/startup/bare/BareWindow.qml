import QtQuick

// The anchor of the start's figures: one window with one list of a few rows and nothing else.
Window {
    width: 1200
    height: 800
    visible: true
    title: "Bare window"
    color: "#ffffff"

    ListView {
        objectName: "bareList"
        anchors.fill: parent
        anchors.margins: 12
        model: ["Notes", "Five cells", "Five thousand cells", "Drafts", "Archive"]
        delegate: Text {
            required property string modelData
            width: ListView.view.width
            height: 32
            verticalAlignment: Text.AlignVCenter
            text: modelData
            font.pixelSize: 14
        }
    }
}
