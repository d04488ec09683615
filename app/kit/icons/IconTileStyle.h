#pragma once

#include <QColor>
#include <QObject>
#include <QString>

namespace tarvik::kit {

// The styles icon tiles are drawn in, in this order.
namespace IconTileStyleNS {
Q_NAMESPACE
enum class IconTileStyle { MonoDark, Paper, Hairline };
Q_ENUM_NS(IconTileStyle)
} // namespace IconTileStyleNS
using IconTileStyleNS::IconTileStyle;

struct TileShadow {
    QColor color;
    double radius;
    double offsetY;
};

QColor tileFill(IconTileStyle style);
QColor tileStroke(IconTileStyle style);
// The drop shadow of a chip in that style.
TileShadow tileShadow(IconTileStyle style);
// The caption of the style card: "Mono", "Paper", "Hairline".
QString tileStyleCaption(IconTileStyle style);

} // namespace tarvik::kit
