import QtQuick

// A place in a layout where a page of the shelf shows: the sidebar, or the page of `sceneId`. The
// slot takes its page from the shelf when it knows what to show and gives it back when it goes,
// so the page outlives the layout. A slot that `follows` (the split layout's detail column) turns
// its page to the next scene selected rather than having another made.
Item {
    id: slot
    property PageShelf shelf: null
    // "sidebar" or "scene" ("" once the page has left).
    property string kind: "scene"
    property string sceneId
    property bool follows: false

    function place() {
        if (slot.shelf)
            slot.shelf.take(slot);
    }
    // The page goes from here (its layout pops it); the slot shows nothing after.
    function leave() {
        slot.kind = "";
        if (slot.shelf)
            slot.shelf.give(slot);
    }
    Component.onCompleted: slot.place()
    onSceneIdChanged: slot.place()
    onShelfChanged: slot.place()
    Component.onDestruction: if (slot.shelf) slot.shelf.give(slot)
}
