/*
 * Supplies the colours, shadow and caption of an icon tile, each function choosing by the style
 * alone and sharing no state with the others. Hairline leaves each switch by its break and takes
 * the return below it, so a value with no case of its own is drawn as Hairline too.
 */
#include "IconTileStyle.h"

#include "kit/colour/HexColor.h"

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

QColor tileFill(IconTileStyle style) {
    switch (style) {
    case IconTileStyle::MonoDark:
        return hexColor(u"211F19");
    case IconTileStyle::Paper:
        return hexColor(u"F2EBDB");
    case IconTileStyle::Hairline:
        break;
    }
    return hexColor(u"1E1C16");
}

QColor tileStroke(IconTileStyle style) {
    switch (style) {
    case IconTileStyle::MonoDark:
        return QColor::fromRgbF(1, 1, 1, 0.07f);
    case IconTileStyle::Paper: {
        QColor c = hexColor(u"1A1612");
        // Only the opacity drops, to 14%; the border keeps the hue set above and lets the fill
        // show through.
        c.setAlphaF(0.14f);
        return c;
    }
    case IconTileStyle::Hairline:
        break;
    }
    return hexColor(u"302D27");
}

TileShadow tileShadow(IconTileStyle style) {
    switch (style) {
    case IconTileStyle::MonoDark:
        return {QColor::fromRgbF(0, 0, 0, 0.35f), 7, 3};
    case IconTileStyle::Paper:
        return {QColor::fromRgbF(0, 0, 0, 0.3f), 6, 3};
    case IconTileStyle::Hairline:
        break;
    }
    return {QColor(Qt::transparent), 0, 0};
}

QString tileStyleCaption(IconTileStyle style) {
    switch (style) {
    case IconTileStyle::MonoDark:
        return u"Mono"_s;
    case IconTileStyle::Paper:
        return u"Paper"_s;
    case IconTileStyle::Hairline:
        break;
    }
    return u"Hairline"_s;
}

} // namespace tarvik::kit
