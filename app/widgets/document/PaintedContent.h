#pragma once

#include <QRectF>

#include <functional>

class QPainter;
class QQuickItem;
class QSGNode;

namespace tarvik::widgets {

// The node of an item that draws its content with a painter, in the item's coordinates: under the
// software renderer a node that draws with the window's own painter, as Text and Rectangle nodes do
// (the same blending onto what lies below, the clips of the items above); under a hardware renderer
// the content painted into a texture at the window's pixel ratio. `cutTexture` cuts the texture's
// drawing to the item's bounds (the texture itself may be a fraction of a pixel larger).
QSGNode* paintedContentNode(QQuickItem* item, QSGNode* old, bool cutTexture,
                            std::function<void(QPainter*)> draw);
// The same for content drawn in `bounds` (in the item's coordinates), which may pass the item's.
QSGNode* paintedContentNode(QQuickItem* item, QSGNode* old, const QRectF& bounds,
                            std::function<void(QPainter*)> draw);

} // namespace tarvik::widgets
