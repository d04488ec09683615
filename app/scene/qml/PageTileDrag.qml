import QtQuick

// The tile being dragged on the scene page, whichever grid section it belongs to. The page's
// sections share one: while any tile moves, every section lays its drop layer over its tiles, so a
// page drawn in a tile of another section does not take the drag for its own.
QtObject {
    property Item cell: null
}
