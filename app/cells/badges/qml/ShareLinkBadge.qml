import QtQuick
import Tarvik.Kit

// The public-link mark of a cell shared by link: grey in the scene's "shared" layer, orange where
// the app hides the cell though its link is public.
SymbolIcon {
    id: root
    property bool inSharedLayer: false
    property string label
    name: "link"
    size: 11
    font.weight: Font.DemiBold
    color: root.inSharedLayer ? TKPalette.textTertiary : TKPalette.warning
    opacity: root.inSharedLayer ? 0.75 : 1
    Accessible.name: root.label
}
