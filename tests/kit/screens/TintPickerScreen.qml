import QtQuick
import Tarvik.Kit

TintPicker {
    selectedColor: "26DE81"
    iconName: "paintpalette"
}
