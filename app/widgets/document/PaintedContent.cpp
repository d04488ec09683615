/*
 * Turns a painter callback into a scene graph node for an item. Both overloads of
 * paintedContentNode settle the bounds and hand over to nodeFor, which picks the node by the
 * window's graphics API. Under the software renderer the callback is stored in a PainterNode and
 * runs later, when the renderer draws; otherwise it runs at once into an image that becomes a
 * texture. The old node is cast without a check, so it must be null or come from here for the same
 * window.
 */
#include "widgets/document/PaintedContent.h"

#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QtMath>

namespace tarvik::widgets {

namespace {

class PainterNode : public QSGRenderNode {
  public:
    explicit PainterNode(QQuickWindow* window)
        : m_window(window) {}

    void render(const RenderState* state) override {
        auto* painter = static_cast<QPainter*>(
            m_window->rendererInterface()->getResource(m_window, QSGRendererInterface::PainterResource));
        if (!painter || !draw)
            return;
        // The renderer gives the part of the node its clips leave (nothing where they leave none).
        const QRegion* clip = state->clipRegion();
        // An empty region has two meanings: with a clipping item it leaves nothing to draw,
        // without one there is no clip at all. The `clipped` flag tells them apart.
        if (clip && !clip->isEmpty())
            painter->setClipRegion(*clip, Qt::ReplaceClip);
        else if (clipped)
            return;
        painter->setTransform(matrix()->toTransform());
        painter->setOpacity(inheritedOpacity());
        draw(painter);
    }
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return bounds; }

    std::function<void(QPainter*)> draw;
    QRectF bounds;
    bool clipped = false; // an item above clips

  private:
    QQuickWindow* m_window;
};

QSGNode* nodeFor(QQuickItem* item, QSGNode* old, bool cutTexture, const QRectF& bounds,
                 std::function<void(QPainter*)> draw) {
    QQuickWindow* w = item->window();
    if (w->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        auto* node = static_cast<PainterNode*>(old);
        if (!node)
            node = new PainterNode(w);
        // The callback outlives this call, so whatever it captures must stay valid until the next
        // update replaces it.
        node->draw = std::move(draw);
        node->bounds = bounds;
        node->clipped = false;
        // The walk starts at the item itself, so its own clip counts too.
        for (const QQuickItem* up = item; up && !node->clipped; up = up->parentItem())
            node->clipped = up->clip();
        node->markDirty(QSGNode::DirtyMaterial);
        return node;
    }
    auto* node = static_cast<QSGImageNode*>(old);
    if (!node)
        node = w->createImageNode();
    const qreal ratio = w->effectiveDevicePixelRatio();
    // Rounded up so no edge is lost: 100.5 units at ratio 1.5 are 150.75 pixels, giving an image
    // of 151.
    QImage image(qCeil(bounds.width() * ratio), qCeil(bounds.height() * ratio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        // The scope ends the painter before the image is read for the texture.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(-bounds.topLeft());
        if (cutTexture)
            painter.setClipRect(bounds);
        draw(&painter);
    }
    node->setTexture(w->createTextureFromImage(image));
    node->setOwnsTexture(true);
    // The node takes the rounded size, 151 / 1.5 units here, so image pixels are not rescaled.
    node->setRect(QRectF(bounds.topLeft(), QSizeF(image.width() / ratio, image.height() / ratio)));
    node->setFiltering(QSGTexture::Linear);
    return node;
}

} // namespace

QSGNode* paintedContentNode(QQuickItem* item, QSGNode* old, bool cutTexture,
                            std::function<void(QPainter*)> draw) {
    return nodeFor(item, old, cutTexture, QRectF(0, 0, item->width(), item->height()), std::move(draw));
}

QSGNode* paintedContentNode(QQuickItem* item, QSGNode* old, const QRectF& bounds,
                            std::function<void(QPainter*)> draw) {
    return nodeFor(item, old, false, bounds, std::move(draw));
}

} // namespace tarvik::widgets
