#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSizeF>

#include <cstddef>

class QPainter;

namespace tarvik::kit {

// How a soft drop shadow under a rounded rectangle looks: ten stacked translucent rounded
// rectangles that grow from half the blur inside the shape's outline to half the blur outside it,
// moved `offsetY` down, each of the colour at 16 % of its alpha.
struct ShadowLook {
    double cornerRadius = 12;
    double blur = 12;
    double offsetY = 4;
    QColor color = QColor::fromRgbF(0, 0, 0, 0.18f);
    double devicePixelRatio = 1;

    bool operator==(const ShadowLook& other) const;
};

// A look under a shape of one size: what one picture is made for.
struct ShadowShape {
    ShadowLook look;
    QSizeF size;
    bool operator==(const ShadowShape& other) const { return look == other.look && size == other.size; }
};
size_t qHash(const ShadowShape& shape, size_t seed = 0);

// A shadow's picture for a shape of one size: the image (at the look's device pixel ratio) and
// where its top-left pixel lies in the shape's own coordinates, in device pixels (so that the
// picture sits on the same pixel grid as the shape).
struct ShadowPicture {
    QImage image;
    QPoint origin;
};

// The layers of `look` under a `size` shape, painted one over the other in the shape's own
// coordinates (the painter already scaled to device pixels).
void paintShadowLayers(QPainter* painter, const ShadowLook& look, QSizeF size);

// The picture of the shadow of `look` under a `size` shape, made from the layers of its corners
// and of one row and one column of its straight edges (the rest of each edge, and the middle, repeat
// them). Empty for an invisible look or an empty shape.
ShadowPicture makeShadowPicture(const ShadowLook& look, QSizeF size);

// The pictures made so far, shared by every shadow of the same look and size (and by every
// thread): a picture is made once and kept while it is among the most recently asked for.
class ShadowImages {
  public:
    static ShadowPicture picture(const ShadowShape& shape);
    // How many pictures are kept (for tests).
    static std::size_t kept();
    static void clear();
};

} // namespace tarvik::kit
