import QtQuick

// The pages the two layouts show, made here and kept for as long as a layout shows them: the
// sidebar, one page per shown scene, and the pages of jobs and schedules (a job docked beside its
// scene is a page of the stack in a narrow window). A layout's PageSlot takes its page from the
// shelf; when the
// window changes layout, park() leaves every page here, and the layout that follows takes the same
// pages again, with their open sheets and what is typed in them. A page that no slot takes back by
// the next turn really goes: it is destroyed, and its sheets close as they do with their page.
//
// The shelf lies under the layouts and draws nothing, but it is inside the window and visible: a
// parked page neither disappears nor appears, and its sheets stay open over the window. A parked
// page keeps the size it had: it is not laid out again at a size no layout gives it.
Item {
    id: shelf
    // The sidebar, and the page of one scene (a `sceneId` property; the shelf sets it).
    property Component sidebar
    property Component scenePage
    // A job's page and a schedule's (`sceneId` and `jobId`; the shelf sets them). A slot may bring
    // the form of the page it shows (its `component`).
    property Component jobPage
    property Component scheduledPage

    opacity: 0
    z: -1

    // One record per made page: { kind: "sidebar" | "scene" | "job" | "scheduled", sceneId, jobId,
    // item, slot (null: parked) }.
    // Only the shelf destroys the pages it made.
    property var entries: []

    function componentFor(kind) {
        return kind === "sidebar" ? shelf.sidebar : kind === "job" ? shelf.jobPage
             : kind === "scheduled" ? shelf.scheduledPage : shelf.scenePage;
    }
    // Whether the page is a job's or a schedule's.
    function ofJob(kind) {
        return kind === "job" || kind === "scheduled";
    }
    function make(kind, sceneId, jobId, form) {
        const component = form ?? shelf.componentFor(kind);
        if (!component)
            return null;
        // Made on the shelf, which owns it; a slot only holds it.
        const item = kind === "scene" ? component.createObject(shelf, {sceneId: sceneId})
                   : shelf.ofJob(kind) ? component.createObject(shelf, {sceneId: sceneId, jobId: jobId})
                   : component.createObject(shelf);
        if (!item)
            return null;
        const entry = {kind: kind, sceneId: sceneId, jobId: jobId, form: form ?? null, item: item, slot: null};
        shelf.entries.push(entry);
        return entry;
    }
    function put(entry, slot) {
        entry.slot = slot;
        entry.item.anchors.fill = undefined;
        if (!slot) {
            // Parked at the size it has, until a slot takes it.
            const width = entry.item.width;
            const height = entry.item.height;
            entry.item.parent = shelf;
            entry.item.width = width;
            entry.item.height = height;
            return;
        }
        entry.item.parent = slot;
        entry.item.anchors.fill = slot;
    }
    // Whether the entry's page is in its slot (a slot that went leaves its page without a parent).
    function held(entry) {
        return entry.slot !== null && entry.item.parent === entry.slot;
    }
    function entryIn(slot) {
        return shelf.entries.find(e => e.slot === slot && shelf.held(e));
    }
    // The job a job's page shows now: a new job's page shows the job it made.
    function jobOf(entry) {
        const model = entry.item.model;
        return model && model.jobId ? model.jobId : entry.jobId;
    }
    // Whether the entry is the page the slot asks for.
    function serves(entry, kind, sceneId, jobId) {
        if (entry.kind !== kind)
            return false;
        if (kind === "sidebar")
            return true;
        if (entry.sceneId !== sceneId)
            return false;
        return !shelf.ofJob(kind) || entry.jobId === jobId || shelf.jobOf(entry) === jobId;
    }
    function parked(kind, sceneId, jobId) {
        return shelf.entries.find(e => !shelf.held(e) && shelf.serves(e, kind, sceneId, jobId));
    }

    // The page for the slot: the one it holds, else a parked page of the same kind and scene, else a
    // new one. A slot that follows its scene turns its own page to a new scene rather than
    // making another. No page for a scene slot without a scene, nor for a slot left.
    function take(slot) {
        const kind = slot.kind;
        const sceneId = kind === "sidebar" ? "" : slot.sceneId;
        const jobId = shelf.ofJob(kind) ? slot.jobId : "";
        const own = shelf.entryIn(slot);
        if (own && shelf.serves(own, kind, sceneId, jobId))
            return own.item;
        if (kind.length === 0 || (kind !== "sidebar" && sceneId.length === 0)
                || (shelf.ofJob(kind) && jobId.length === 0)) {
            shelf.give(slot);
            return null;
        }
        const waiting = shelf.parked(kind, sceneId, jobId);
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
        const made = shelf.make(kind, sceneId, jobId, slot.component);
        if (!made)
            return null;
        shelf.put(made, slot);
        return made.item;
    }
    // Whether the window is changing layout (the layout shown is not the one of its width yet): a
    // function, asked when a page is given back (the change is under way before it is announced).
    property var layoutChanging: () => false
    // The slot goes or shows no page: its page is parked, and goes unless a slot takes it soon. A
    // job's or a schedule's page given back outside a change of layout (the dock closed, the page
    // popped) goes at once, with its sheets.
    function give(slot) {
        const own = shelf.entryIn(slot);
        if (!own)
            return;
        if (shelf.ofJob(own.kind) && !shelf.layoutChanging()) {
            shelf.entries = shelf.entries.filter(e => e !== own);
            own.item.visible = false;
            own.item.destroy();
            return;
        }
        shelf.put(own, null);
        shelf.sweepSoon();
    }
    // The window changes layout: every page is parked for the next layout's slots.
    function park() {
        for (const entry of shelf.entries)
            if (entry.slot !== null)
                shelf.put(entry, null);
    }
    // Once the next layout has placed its pages: a layout places some of them a turn late (the
    // dock builds its page on the turn after a docking), so the sweep waits a turn more.
    function sweepSoon() {
        Qt.callLater(shelf.sweepNext);
    }
    function sweepNext() {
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
                const made = shelf.make(kind, entry.sceneId, entry.jobId, slot.component ?? null);
                if (made)
                    shelf.put(made, slot);
            }
            old.destroy();
        }
    }
    // The slot brings another form of its page: the page is made again in that form.
    function remakeIn(slot) {
        const entry = shelf.entryIn(slot);
        if (!entry)
            return;
        shelf.entries = shelf.entries.filter(e => e !== entry);
        const old = entry.item;
        const made = shelf.make(entry.kind, entry.sceneId, entry.jobId, slot.component ?? null);
        if (made)
            shelf.put(made, slot);
        old.destroy();
        slot.page = made ? made.item : null;
    }
    onSidebarChanged: shelf.remake("sidebar")
    onScenePageChanged: shelf.remake("scene")
    // A job's page comes in the form its slot brings (PageSlot.component): a slot whose form changes
    // has its page made again (remakeIn).
    onScheduledPageChanged: shelf.remake("scheduled")
}
