import QtQuick
import Tarvik.Kit

// Thin lines rising at 45 degrees over the whole region, in the primary text colour.
DiagonalStripesItem {
    color: TKPalette.textPrimary
}
