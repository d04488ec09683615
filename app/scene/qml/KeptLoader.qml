import QtQuick

// A loader of an item a section may never need (a sheet, an alert): it makes the item the first
// time `wanted` turns true, then keeps it, so that what the item goes on to show after it is no
// longer wanted (a closing sheet, an alert's later error) still shows. It takes no place in a
// column; its item places itself (in the overlay).
Loader {
    id: host
    property bool wanted: false
    property bool made: false
    active: host.wanted || host.made
    visible: false
    onLoaded: host.made = true
}
