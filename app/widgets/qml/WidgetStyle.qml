pragma Singleton
import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// The text styles and palette tones the widget views share. Sizes are in points (logical pixels).
QtObject {
    readonly property string family: Theme.fontFamily

    readonly property int largeTitle: 26
    readonly property int title2: 19
    readonly property int title3: 16
    readonly property int headline: 14
    readonly property int body: 14
    readonly property int subheadline: 13
    readonly property int footnote: 12
    readonly property int caption: 11
    readonly property int caption2: 10

    // A WidgetTone to the palette colour it names, resolved for the current appearance.
    function tone(t) {
        switch (t) {
        case WidgetTone.Primary: return TKPalette.textPrimary
        case WidgetTone.Secondary: return TKPalette.textSecondary
        case WidgetTone.Tertiary: return TKPalette.textTertiary
        case WidgetTone.Failure: return TKPalette.failure
        case WidgetTone.Separator: return TKPalette.border
        case WidgetTone.Accent: return TKPalette.accent
        }
        return TKPalette.textPrimary
    }
}
