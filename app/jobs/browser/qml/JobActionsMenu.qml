import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Jobs

// The job's actions menu: usage lines, then sections of entries separated by rules, as the page
// lists them. A kit menu, so it walks by keyboard like every other: the arrows skip the rules and
// the usage lines, Return picks, Escape closes. Sharing opens a second menu with the link's two
// ways out.
KitMenu {
    id: root
    required property JobPageModel page
    width: 260

    // Opens under `anchorItem`'s trailing edge, inside the page.
    function openFrom(anchorItem) {
        const host = root.parent
        const p = anchorItem.mapToItem(host, anchorItem.width, anchorItem.height)
        root.x = Math.max(8, Math.min(host.width - root.width - 8, p.x - root.width))
        root.y = p.y + 4
        root.open()
    }

    // Each row of the page's list makes an entry, a rule and a usage line, and offers the one it
    // is, in that order.
    Instantiator {
        model: root.page.menu
        delegate: SymbolMenuItem {
            required property var modelData
            offered: modelData.action !== undefined
            text: modelData.title ?? ""
            symbol: modelData.symbol ?? ""
            destructive: modelData.destructive === true
            onTriggered: root.page.menuAction(modelData.action, modelData.arg)
        }
        onObjectAdded: (index, object) => root.insertItem(3 * index, object)
        onObjectRemoved: (index, object) => root.removeItem(object)
    }
    Instantiator {
        model: root.page.menu
        delegate: KitMenuSeparator {
            required property var modelData
            offered: modelData.divider === true
        }
        onObjectAdded: (index, object) => root.insertItem(3 * index + 1, object)
        onObjectRemoved: (index, object) => root.removeItem(object)
    }
    Instantiator {
        model: root.page.menu
        delegate: MenuItem {
            id: usage
            required property var modelData
            property bool offered: modelData.text !== undefined
            // Read, never picked: the keyboard passes over it.
            enabled: false
            text: modelData.text ?? ""
            topPadding: 3
            bottomPadding: 3
            leftPadding: 8
            contentItem: Text {
                text: usage.text
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: TKPalette.textTertiary
                elide: Text.ElideRight
            }
            background: null
        }
        onObjectAdded: (index, object) => root.insertItem(3 * index + 2, object)
        onObjectRemoved: (index, object) => root.removeItem(object)
    }
}
