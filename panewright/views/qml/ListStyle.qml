pragma Singleton
import QtQuick

// The text styles of the list views, in points, in the application's UI font.
QtObject {
    readonly property string family: Qt.application.font.family
    readonly property int subheadline: 13
    readonly property int footnote: 12
    readonly property int caption: 11
    readonly property int caption2: 10
}
