#include "StripePattern.h"

#include <QQuickWindow>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>

#include <algorithm>
#include <cmath>

namespace tarvik::kit {

std::vector<double> stripeStarts(double width, double height, double spacing) {
    std::vector<double> starts;
    if (!(spacing > 0) || !(width > 0) || !(height >= 0))
        return starts;
    for (double x = -height; x < width; x += spacing)
        starts.push_back(x);
    return starts;
}

std::vector<QLineF> stripeSegments(double width, double height, const QRectF& part, double spacing) {
    std::vector<QLineF> segments;
    if (!(spacing > 0) || !(width > 0) || !(height >= 0) || part.isEmpty())
        return segments;
    const QRectF r = part.intersected(QRectF(0, 0, width, height));
    if (r.isEmpty())
        return segments;
    // Line X + Y = c crosses r for c in [left + top, right + bottom].
    const double firstC = std::max(0.0, std::ceil((r.left() + r.top()) / spacing) * spacing);
    const double lastC = std::min(r.right() + r.bottom(), width + height - 1e-9);
    for (double c = firstC; c <= lastC; c += spacing) {
        const double x0 = std::max(r.left(), c - r.bottom());
        const double x1 = std::min(r.right(), c - r.top());
        if (x1 > x0)
            segments.emplace_back(x0, c - x0, x1, c - x1);
    }
    return segments;
}

DiagonalStripesItem::DiagonalStripesItem(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void DiagonalStripesItem::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange) {
        disconnect(m_frames);
        if (value.window)
            m_frames = connect(value.window, &QQuickWindow::afterAnimating, this, [this] { followWindow(); });
    }
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        followWindow();
    QQuickItem::itemChange(change, value);
}

void DiagonalStripesItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    m_covered = {};
    followWindow();
}

void DiagonalStripesItem::followWindow() {
    QQuickWindow* w = window();
    if (!w || !isVisible() || width() <= 0 || height() <= 0)
        return;
    const QRectF bounds(0, 0, width(), height());
    const QRectF shown = mapRectFromScene(QRectF(QPointF(0, 0), w->size())).intersected(bounds);
    if (shown.isEmpty() || m_covered.contains(shown))
        return;
    const double spare = w->height();
    m_covered = shown.adjusted(-spare, -spare, spare, spare).intersected(bounds);
    m_geometryDirty = true;
    update();
}

void DiagonalStripesItem::setSpacing(double spacing) {
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    Q_EMIT changed();
    m_geometryDirty = true;
    update();
}

void DiagonalStripesItem::setLineOpacity(double opacity) {
    if (opacity == m_lineOpacity)
        return;
    m_lineOpacity = opacity;
    Q_EMIT changed();
    update();
}

void DiagonalStripesItem::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT changed();
    update();
}

QSGNode* DiagonalStripesItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGGeometryNode*>(old);
    if (m_covered.isEmpty()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new QSGGeometryNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawLines);
        geometry->setLineWidth(1);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGFlatColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
        m_geometryDirty = true;
    }
    if (m_geometryDirty) {
        const std::vector<QLineF> lines = stripeSegments(width(), height(), m_covered, m_spacing);
        QSGGeometry* geometry = node->geometry();
        geometry->allocate(int(lines.size() * 2));
        QSGGeometry::Point2D* v = geometry->vertexDataAsPoint2D();
        for (const QLineF& line : lines) {
            (v++)->set(float(line.x1()), float(line.y1()));
            (v++)->set(float(line.x2()), float(line.y2()));
        }
        node->markDirty(QSGNode::DirtyGeometry);
        m_geometryDirty = false;
    }
    auto* material = static_cast<QSGFlatColorMaterial*>(node->material());
    QColor c = m_color;
    c.setAlphaF(float(c.alphaF() * m_lineOpacity));
    if (material->color() != c) {
        material->setColor(c);
        node->markDirty(QSGNode::DirtyMaterial);
    }
    return node;
}

} // namespace tarvik::kit
