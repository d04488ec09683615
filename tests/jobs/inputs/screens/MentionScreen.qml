import QtQuick
import Tarvik.Kit
import Tarvik.Jobs

Rectangle {
    id: root
    required property MentionSuggestionsModel rows
    color: TKPalette.background
    MentionSuggestionsView {
        y: 16
        width: parent.width
        rows: root.rows
    }
}
