import QtQuick
import Tarvik.Kit

IconPicker {
    property string search
    selectedIcon: "house"
    selectedColor: "FF6B6B"
    tileStyle: 0
    searchText: search
    icons: [
        { name: "Places", icons: ["house", "building.2", "map", "globe", "mappin", "flag", "cart", "storefront"] },
        { name: "Work", icons: ["hammer", "wrench", "briefcase", "doc.text", "folder", "checklist", "chart.bar", "calendar", "books.vertical"] },
        { name: "Nature", icons: ["leaf", "snowflake", "flame", "drop", "sun.max", "moon", "cloud.fill"] },
        { name: "Made up", icons: ["no.such.glyph"] }
    ]
}
