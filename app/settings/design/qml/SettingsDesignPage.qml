import QtQuick
import Tarvik.Kit
import Tarvik.Settings

// The design (brand) page of a world or a scene: the sections (or the inherited design) beside
// the live preview when 860 points fit, else above it; then the host's `extra` (the world
// settings page puts its app colour there).
Column {
    id: root
    required property DesignPageModel page
    property Component extra: null
    width: parent ? parent.width : implicitWidth
    spacing: 0
    readonly property bool wide: root.width >= 860
    Component.onCompleted: root.page.appear()

    Text {
        objectName: "designLoading"
        visible: !root.page.loaded
        topPadding: 12
        bottomPadding: 12
        text: root.page.error.length > 0 ? root.page.error : qsTr("Loading…")
        textFormat: Text.PlainText
        font.pixelSize: 14
        color: TKPalette.textTertiary
        width: root.width
        wrapMode: Text.Wrap
    }

    Grid {
        visible: root.page.loaded
        columns: root.wide ? 2 : 1
        columnSpacing: 32
        rowSpacing: 28
        width: root.width

        Column {
            id: sections
            width: root.wide ? 380 : root.width
            spacing: 0
            InheritedDesign {
                visible: !root.page.hasDraft
                inherited: root.page.inherited
                onOwn: root.page.startOwnDesign()
            }
            Loader {
                width: sections.width
                active: root.page.hasDraft
                sourceComponent: DesignSections { page: root.page; width: sections.width }
            }
            SettingsError {
                objectName: "designError"
                text: root.page.error
            }
        }
        DesignPreview {
            width: root.wide ? root.width - 380 - 32 : root.width
            preview: root.page.preview
        }
    }

    Loader {
        width: root.width
        active: root.extra !== null
        sourceComponent: root.extra
    }
}
