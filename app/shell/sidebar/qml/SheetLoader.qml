import QtQuick

// The loader of a sheet: the sheet is made the first time it is wanted and kept after (its closing
// runs on it, and it opens at once the next time). A sheet nobody opens is never made.
Loader {
    id: loader
    // Whether the sheet should be showing now.
    property bool wanted: false
    property bool used: false
    // The sheet is made and has what the presenter binds on it: a binding of `shown` waits for
    // this, so the sheet opens with the rest of its properties in place.
    property bool ready: false
    onWantedChanged: if (loader.wanted) loader.used = true
    Component.onCompleted: if (loader.wanted) loader.used = true
    active: loader.sourceComponent !== null && (loader.used || loader.wanted)
    onLoaded: loader.ready = true
    onItemChanged: if (loader.item === null) loader.ready = false
}
