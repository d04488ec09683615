import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// The jobs section while it loads: JOBS over three skeleton cards, read as one "Loading jobs"
// element, letting clicks through to what lies behind.
Column {
    id: root
    spacing: 12
    enabled: false
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Loading jobs")

    WText {
        x: 16
        text: qsTr("Jobs").toUpperCase()
        font.pixelSize: 13
        color: TKPalette.textSecondary
        Accessible.ignored: true
    }
    JobsWidgetLoadingCards {
        width: root.width
        height: 200
        interactive: false
        Accessible.ignored: true
    }
}
