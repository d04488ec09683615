import QtQuick

// The pages the two layouts show, made here and kept for as long as a layout shows them: the
// sidebar, and one page per shown scene. A layout's PageSlot takes its page from the shelf; when the
// window changes layout, park() leaves every page here, and the layout that follows takes the same
// pages again, with their open sheets and what is typed in them. A page that no slot takes back by
// the next turn really goes: it is destroyed, and its sheets close as they do with their page.
//
// The shelf lies under the layouts and draws nothing, but it is inside the window and visible: a
// parked page neither disappears nor appears, and its sheets stay open over the window.
Item {
    id: shelf
    // The sidebar, and the page of one scene (a `sceneId` property; the shelf sets it).
    property Component sidebar
    property Component scenePage

    opacity: 0
    z: -1

    // One record per made page: { kind: "sidebar" | "scene", sceneId, item, slot (null: parked) }.
    // Only the shelf destroys the pages it made.
    property var entries: []

    function componentFor(kind) {
        return kind === "sidebar" ? shelf.sidebar : shelf.scenePage;
    }
    function make(kind, sceneId) {
        const component = shelf.componentFor(kind);
        if (!component)
            return null;
        // Made on the shelf, which owns it; a slot only holds it.
        const item = kind === "scene" ? component.createObject(shelf, {sceneId: sceneId})
                                      : component.createObject(shelf);
        if (!item)
            return null;
        const entry = {kind: kind, sceneId: sceneId, item: item, slot: null};
        shelf.entries.push(entry);
        return entry;
    }
    function put(entry, slot) {
        const host = slot ?? shelf;
        entry.slot = slot;
        entry.item.anchors.fill = undefined;
        entry.item.parent = host;
        entry.item.anchors.fill = host;
    }
    // Whether the entry's page is in its slot (a slot that went leaves its page without a parent).
    function held(entry) {
        return entry.slot !== null && entry.item.parent === entry.slot;
    }
    function entryIn(slot) {
        return shelf.entries.find(e => e.slot === slot && shelf.held(e));
    }
    function parked(kind, sceneId) {
        return shelf.entries.find(e => !shelf.held(e) && e.kind === kind
                                       && (kind === "sidebar" || e.sceneId === sceneId));
    }

    // The page for the slot: the one it holds, else a parked page of the same kind and scene, else a
    // new one. A slot that follows its scene turns its own page to a new scene rather than
    // making another. No page for a scene slot without a scene, nor for a slot left.
    function take(slot) {
        const kind = slot.kind;
        const sceneId = kind === "scene" ? slot.sceneId : "";
        const own = shelf.entryIn(slot);
        if (own && (kind === "sidebar" || own.sceneId === sceneId))
            return own.item;
        if (kind.length === 0 || (kind === "scene" && sceneId.length === 0)) {
            shelf.give(slot);
            return null;
        }
        const waiting = shelf.parked(kind, sceneId);
        if (waiting) {
            if (own)
                shelf.give(slot);
            shelf.put(waiting, slot);
            return waiting.item;
        }
        if (own && slot.follows) {
            own.sceneId = sceneId;
            own.item.sceneId = sceneId;
            return own.item;
        }
        if (own)
            shelf.give(slot);
        const made = shelf.make(kind, sceneId);
        if (!made)
            return null;
        shelf.put(made, slot);
        return made.item;
    }
    // The slot goes or shows no page: its page is parked, and goes unless a slot takes it soon.
    function give(slot) {
        const own = shelf.entryIn(slot);
        if (!own)
            return;
        shelf.put(own, null);
        shelf.sweepSoon();
    }
    // The window changes layout: every page is parked for the next layout's slots.
    function park() {
        for (const entry of shelf.entries)
            if (entry.slot !== null)
                shelf.put(entry, null);
    }
    // On the next turn, once the next layout has placed its pages.
    function sweepSoon() {
        Qt.callLater(shelf.sweep);
    }
    // Destroys the pages nobody holds: parked, or left in a slot that went.
    function sweep() {
        const kept = [];
        for (const entry of shelf.entries) {
            if (shelf.held(entry))
                kept.push(entry);
            else
                entry.item.destroy();
        }
        shelf.entries = kept;
    }
    // A new form of a page (the program's page once made, a store's sidebar): each page of that
    // kind is made again in its place.
    function remake(kind) {
        for (const entry of shelf.entries.slice()) {
            if (entry.kind !== kind)
                continue;
            const slot = shelf.held(entry) ? entry.slot : null;
            const old = entry.item;
            shelf.entries = shelf.entries.filter(e => e !== entry);
            if (slot) {
                const made = shelf.make(kind, entry.sceneId);
                if (made)
                    shelf.put(made, slot);
            }
            old.destroy();
        }
    }
    onSidebarChanged: shelf.remake("sidebar")
    onScenePageChanged: shelf.remake("scene")
}
