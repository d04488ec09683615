#include "StripePattern.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGRendererInterface>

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

QRectF stripeBand(const QRectF& bounds, const QRectF& shown, double windowHeight, double spacing) {
    if (!(spacing > 0)) // no lines to draw
        return shown.adjusted(0, -windowHeight, 0, windowHeight).intersected(bounds);
    const double spare = std::max(windowHeight, 2 * spacing);
    const double wanted = windowHeight + 2 * spare;
    if (bounds.height() <= wanted)
        return QRectF(shown.x(), bounds.top(), shown.width(), bounds.height());
    // A band a whole number of steps shorter than the region, at most `wanted` high, so that every
    // place it can take (whole steps from the top, down to the bottom edge) shows the same picture.
    const double height = bounds.height() - std::ceil((bounds.height() - wanted) / spacing) * spacing;
    const double lowest = bounds.height() - height;
    const double top = std::clamp(std::floor((shown.top() - spare) / spacing) * spacing, 0.0, lowest);
    return QRectF(shown.x(), bounds.top() + top, shown.width(), height);
}

QImage stripeTile(double spacing, const QColor& color, const QColor& fill, int minWidth) {
    if (!(spacing >= 1) || spacing != std::floor(spacing) || spacing > 4096)
        return {};
    const int step = int(spacing);
    const int width = step * std::max(1, (std::max(minWidth, step) + step - 1) / step);
    QImage tile(width, step, QImage::Format_ARGB32_Premultiplied);
    tile.fill(fill);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1));
    // Each line X + Y = c that reaches the tile, drawn past its edges (from the lower left up, as the
    // band draws them), so that the pixels on the tile's edges take what they take inside a region.
    for (int c = -2 * step; c <= width + 3 * step; c += step)
        painter.drawLine(QLineF(c - step - 2, step + 2, c + 2, -2));
    return tile;
}

namespace {

// The lines filled straight into the window by the software renderer, from the tile repeated over
// the part of the region the renderer repaints: a scroll costs the pixels it shows, and no picture
// of the window's size is read at each frame. The filled rows take the tile with the fill under its
// lines, the others the lines alone.
class StripeTileNode : public QSGRenderNode {
  public:
    explicit StripeTileNode(QQuickWindow* window)
        : m_window(window) {}

    void render(const RenderState* state) override {
        auto* painter = static_cast<QPainter*>(
            m_window->rendererInterface()->getResource(m_window, QSGRendererInterface::PainterResource));
        // The renderer gives the part it repaints (nothing where it repaints nothing).
        const QRegion* clip = state->clipRegion();
        if (!painter || !clip || clip->isEmpty() || tile.isNull())
            return;
        const QTransform toWindow = matrix()->toTransform();
        const QRectF part = toWindow.inverted().mapRect(QRectF(clip->boundingRect())) & bounds;
        if (part.isEmpty())
            return;
        painter->setClipRegion(*clip, Qt::ReplaceClip);
        painter->setTransform(toWindow);
        painter->setOpacity(inheritedOpacity());
        const QRectF filledPart = filledTile.isNull() ? QRectF() : part & filled;
        if (filledPart.isEmpty()) {
            painter->fillRect(part, QBrush(tile));
            return;
        }
        painter->fillRect(filledPart, QBrush(filledTile));
        // Above and below the filled rows, the lines alone.
        const QRectF above(part.left(), part.top(), part.width(), filledPart.top() - part.top());
        const QRectF below(part.left(), filledPart.bottom(), part.width(),
                           part.bottom() - filledPart.bottom());
        for (const QRectF& r : {above, below})
            if (!r.isEmpty())
                painter->fillRect(r, QBrush(tile));
    }
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return bounds; }

    QImage tile;
    QImage filledTile; // null without a fill
    QRectF bounds;
    QRectF filled; // the rows the fill covers

  private:
    QQuickWindow* m_window;
};

} // namespace

StripeBand::StripeBand(DiagonalStripesItem* stripes)
    : QQuickPaintedItem(stripes)
    , m_stripes(stripes) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void StripeBand::paint(QPainter* painter) {
    const QRectF part(x(), y(), width(), height()); // in the stripes' own coordinates
    painter->setClipRect(QRectF(0, 0, width(), height()));
    painter->fillRect(m_stripes->fillRect().translated(-part.topLeft()), m_stripes->fill());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_stripes->lineColor(), 1));
    painter->translate(-part.topLeft());
    for (const QLineF& line :
         stripeSegments(m_stripes->width(), m_stripes->height(), part, m_stripes->spacing()))
        painter->drawLine(line);
}

DiagonalStripesItem::DiagonalStripesItem(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents); // the tile's node, where the lines come from a tile
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

QColor DiagonalStripesItem::lineColor() const {
    QColor c = m_color;
    c.setAlphaF(float(c.alphaF() * m_lineOpacity));
    return c;
}

QRectF DiagonalStripesItem::fillRect() const {
    if (m_fill.alpha() == 0)
        return {};
    const double margin = std::clamp(m_fillMargin, 0.0, height() / 2);
    return QRectF(0, margin, width(), height() - 2 * margin);
}

QSizeF DiagonalStripesItem::pictureSize() const {
    return m_tiled ? QSizeF(m_tileSize) : m_covered.size();
}

bool DiagonalStripesItem::tiledIn(const QQuickWindow* window) const {
    return window && window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software &&
           !stripeTile(m_spacing, Qt::black, Qt::transparent, 1).isNull();
}

void DiagonalStripesItem::chooseDrawing() {
    disconnect(m_frames);
    m_tiled = tiledIn(window());
    if (m_tiled) {
        delete m_band;
        m_band = nullptr;
        m_covered = {};
    } else if (window()) {
        m_frames = connect(window(), &QQuickWindow::afterAnimating, this, [this] { followWindow(); });
    }
    update(); // the tile's node made or dropped
    followWindow();
}

QSGNode* DiagonalStripesItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (!m_tiled || !isVisible() || width() <= 0 || height() <= 0) {
        delete old;
        m_tileSize = {};
        return nullptr;
    }
    auto* node = static_cast<StripeTileNode*>(old);
    if (!node) {
        node = new StripeTileNode(window());
        m_tileStale = true;
    }
    if (m_tileStale) {
        node->tile = stripeTile(m_spacing, lineColor());
        node->filledTile = m_fill.alpha() == 0 ? QImage() : stripeTile(m_spacing, lineColor(), m_fill);
        m_tileSize = node->tile.size();
        m_tileStale = false;
    }
    node->bounds = QRectF(0, 0, width(), height());
    node->filled = fillRect();
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

void DiagonalStripesItem::placeBand() {
    // The lines depend only on x + y, so a band of the same size moved down or up by whole steps of
    // the spacing (whole pixels too) shows the picture it already has: it is moved, not painted again.
    bool samePicture = false;
    if (m_band && m_band->size() == m_covered.size() && m_band->x() == m_covered.x() && m_spacing > 0) {
        const double moved = m_covered.y() - m_band->y();
        const double steps = moved / m_spacing;
        samePicture = moved == std::round(moved) && steps == std::round(steps);
        // A fill leaves its margins at the region's ends: the same picture only well inside it.
        const QRectF filled = fillRect();
        if (!filled.isEmpty())
            samePicture = samePicture && filled.contains(m_covered) &&
                          filled.contains(QRectF(m_band->position(), m_band->size()));
    }
    if (!m_band)
        m_band = new StripeBand(this);
    m_band->setPosition(m_covered.topLeft());
    m_band->setSize(m_covered.size());
    if (!samePicture)
        m_band->update();
}

void DiagonalStripesItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // Chosen again in a new window: the band follows the window at each frame, the tile needs nothing.
    if (change == ItemSceneChange) {
        chooseDrawing();
    } else if (change == ItemVisibleHasChanged) {
        update(); // the tile is made only while the lines show
        followWindow();
    }
}

void DiagonalStripesItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_tiled) {
        update();
        return;
    }
    m_covered = {};
    if (m_band && !fillRect().isEmpty() && newGeometry.size() != oldGeometry.size())
        m_band->update(); // the fill's lower margin moved
    followWindow();
}

void DiagonalStripesItem::followWindow() {
    QQuickWindow* w = window();
    if (m_tiled || !w || !isVisible() || width() <= 0 || height() <= 0)
        return;
    const QRectF bounds(0, 0, width(), height());
    const QRectF shown = mapRectFromScene(QRectF(QPointF(0, 0), w->size())).intersected(bounds);
    if (shown.isEmpty() || m_covered.contains(shown))
        return;
    m_covered = stripeBand(bounds, shown, w->height(), m_spacing);
    placeBand();
}

void DiagonalStripesItem::repaint() {
    m_tileStale = true;
    update();
    if (m_band)
        m_band->update();
}

void DiagonalStripesItem::setFill(const QColor& fill) {
    if (fill == m_fill)
        return;
    m_fill = fill;
    Q_EMIT changed();
    repaint();
}

void DiagonalStripesItem::setFillMargin(double margin) {
    if (margin == m_fillMargin)
        return;
    m_fillMargin = margin;
    Q_EMIT changed();
    repaint();
}

void DiagonalStripesItem::setSpacing(double spacing) {
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    Q_EMIT changed();
    m_covered = {};
    repaint();
    chooseDrawing(); // a spacing that is not whole is drawn in the band
}

void DiagonalStripesItem::setLineOpacity(double opacity) {
    if (opacity == m_lineOpacity)
        return;
    m_lineOpacity = opacity;
    Q_EMIT changed();
    repaint();
}

void DiagonalStripesItem::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT changed();
    repaint();
}

} // namespace tarvik::kit
