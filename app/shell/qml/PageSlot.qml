import QtQuick

// A place in a layout where a page of the shelf shows: the sidebar, the page of `sceneId`, or the
// page of the job or schedule `jobId` of that scene. The slot takes its page from the shelf when it
// knows what to show and gives it back when it goes, so the page outlives the layout. A slot that
// `follows` (the split layout's detail column) turns its page to the next scene selected rather
// than having another made.
Item {
    id: slot
    property PageShelf shelf: null
    // "sidebar", "scene", "job" or "scheduled" ("" once the page has left).
    property string kind: "scene"
    property string sceneId
    property string jobId
    property bool follows: false
    // The form a page made for this slot takes (null: the shelf's own of the kind).
    property Component component: null
    // The page shown here (null: none).
    property Item page: null

    function place() {
        if (slot.shelf)
            slot.page = slot.shelf.take(slot);
    }
    // The page goes from here (its layout pops it); the slot shows nothing after.
    function leave() {
        slot.kind = "";
        slot.page = null;
        if (slot.shelf)
            slot.shelf.give(slot);
    }
    Component.onCompleted: slot.place()
    onSceneIdChanged: slot.place()
    onJobIdChanged: slot.place()
    onShelfChanged: slot.place()
    onComponentChanged: if (slot.shelf && slot.page) slot.shelf.remakeIn(slot)
    Component.onDestruction: if (slot.shelf) slot.shelf.give(slot)
}
