import QtQuick

// A divider line of one point in a solid colour. Its half-point radius draws nothing different
// (the software renderer rounds it down to square corners, and without antialiasing every pixel
// centre is inside it), but it keeps the renderer from taking the line for an opaque cover: a
// cover is cut out of everything drawn under it, so each line would split the card, the layer and
// its stripes beneath into many rectangles, each painted through a clip of many rectangles.
Rectangle {
    height: 1
    radius: 0.5
    antialiasing: false
}
