/*
 * Computes the size and positions of a row of three children, then applies them to Qt Quick items
 * during the polish step. The item turns its child items into measure functions, asks the layout
 * for the total size, publishes that as its implicit size, and then asks for placements within its
 * actual bounds. Both layout calls measure the children themselves, so their width arithmetic has
 * to stay in step. Changes to children, properties or size only request a polish; the arranging
 * happens in updatePolish.
 */
#include "ComposerLayout.h"

#include <cmath>

namespace tarvik::jobs::inputs {

namespace {

// What is left for the input in one row; never negative, never NaN.
double inputWidthLeft(double width, double lead, double trailing, double spacing) {
    // With width 400, lead 40, trailing 60 and spacing 8 the input gets 284; with width 90 the
    // result is -26 and becomes 0. NaN can arise from infinite operands, and the comparison with 0
    // alone would let it through.
    const double left = width - lead - trailing - 2 * spacing;
    return std::isnan(left) || left < 0 ? 0 : left;
}

} // namespace

QSizeF ComposerLayout::sizeThatFits(const SizeProposal& proposal,
                                    const std::vector<Measure>& children) const {
    if (children.size() != 3)
        return {0, 0};
    const QSizeF lead = children[0]({});
    const QSizeF trailing = children[2]({});
    // An absent, infinite or NaN width falls back to the natural one: controls of 40 and 60 with
    // spacing 8 give 16 + 40 + 60 + 200 = 316.
    const double width = proposal.width && std::isfinite(*proposal.width)
                             ? *proposal.width
                             : 2 * spacing + lead.width() + trailing.width() + naturalInputWidth;
    const double controls = std::max(lead.height(), trailing.height());
    if (fullWidth) {
        // The input is measured at the whole width because the controls sit below it. An input 48
        // high over controls 32 high with spacing 8 makes 88.
        const double input = children[1]({width, std::nullopt}).height();
        return {width, controls + spacing + input};
    }
    const double available = inputWidthLeft(width, lead.width(), trailing.width(), spacing);
    const double input = children[1]({available, std::nullopt}).height();
    return {width, std::max(input, controls)};
}

std::vector<Placement> ComposerLayout::placeSubviews(const QRectF& bounds,
                                                     const std::vector<Measure>& children) const {
    if (children.size() != 3)
        return {};
    const double lead = children[0]({}).width();
    const double trailing = children[2]({}).width();
    const QPointF bottomLeft(bounds.left(), bounds.bottom());
    const QPointF bottomRight(bounds.right(), bounds.bottom());
    if (fullWidth) {
        // The input hangs from the top edge and the controls stand on the bottom edge, so any
        // height beyond the measured one widens the gap between them. The empty proposals leave
        // the controls at their implicit size.
        const double input = children[1]({bounds.width(), std::nullopt}).height();
        return {{bottomLeft, PlacementAnchor::bottomLeading, {}},
                {bounds.topLeft(), PlacementAnchor::topLeading, {bounds.width(), input}},
                {bottomRight, PlacementAnchor::bottomTrailing, {}}};
    }
    const double available = inputWidthLeft(bounds.width(), lead, trailing, spacing);
    const double input = children[1]({available, std::nullopt}).height();
    // All three stand on the bottom edge, so the controls stay level with the input's last line as
    // it grows. With lead 40 and spacing 8 the input starts 48 from the left.
    return {{bottomLeft, PlacementAnchor::bottomLeading, {}},
            {QPointF(bounds.left() + lead + spacing, bounds.bottom()),
             PlacementAnchor::bottomLeading,
             {available, input}},
            {bottomRight, PlacementAnchor::bottomTrailing, {}}};
}

ComposerLayoutItem::ComposerLayoutItem(QQuickItem* parent)
    : QQuickItem(parent) {}

void ComposerLayoutItem::setFullWidth(bool fullWidth) {
    if (m_layout.fullWidth == fullWidth)
        return;
    m_layout.fullWidth = fullWidth;
    polish();
    Q_EMIT fullWidthChanged();
}

void ComposerLayoutItem::setSpacing(double spacing) {
    if (m_layout.spacing == spacing)
        return;
    m_layout.spacing = spacing;
    polish();
    Q_EMIT spacingChanged();
}

void ComposerLayoutItem::watch(QQuickItem* child) {
    // Passing this as the context ends the connection when either item is destroyed. Changes
    // raised by the arranging itself are ignored, since measuring the input can alter its implicit
    // height and would otherwise request another polish.
    for (auto signal : {&QQuickItem::implicitWidthChanged, &QQuickItem::implicitHeightChanged})
        connect(child, signal, this, [this] {
            if (!m_arranging)
                polish();
        });
}

void ComposerLayoutItem::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemChildAddedChange && data.item) {
        watch(data.item);
        polish();
    } else if (change == ItemChildRemovedChange) {
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void ComposerLayoutItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move leaves the children's places valid, as they are relative to this item.
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

std::vector<ComposerLayout::Measure> ComposerLayoutItem::measures() const {
    std::vector<ComposerLayout::Measure> out;
    const auto items = childItems();
    for (int i = 0; i < items.size(); ++i) {
        QQuickItem* child = items[i];
        if (i == 1) {
            // The input's height follows the width it is given.
            out.push_back([child](const SizeProposal& p) {
                // Measuring has a side effect: the width must be set first so that implicitHeight,
                // read next, is the height for that width.
                if (p.width)
                    child->setWidth(*p.width);
                return QSizeF(p.width.value_or(child->implicitWidth()), child->implicitHeight());
            });
        } else {
            out.push_back([child](const SizeProposal&) {
                return QSizeF(child->implicitWidth(), child->implicitHeight());
            });
        }
    }
    return out;
}

void ComposerLayoutItem::updatePolish() {
    m_arranging = true;
    const auto children = measures();
    // A width of 0 counts as not yet given, so the layout proposes its natural width instead of
    // squeezing the input to nothing.
    const QSizeF natural =
        m_layout.sizeThatFits({width() > 0 ? std::optional<double>(width()) : std::nullopt, {}}, children);
    // This comes before width() and height() are read below, because an item without an explicit
    // size takes on its implicit size here.
    setImplicitSize(natural.width(), natural.height());
    // Without exactly three children this is empty, and the loop leaves the items as they are.
    const auto placements = m_layout.placeSubviews(QRectF(0, 0, width(), height()), children);
    const auto items = childItems();
    for (std::size_t i = 0; i < placements.size(); ++i) {
        QQuickItem* child = items[int(i)];
        const Placement& p = placements[i];
        const double w = p.proposal.width.value_or(child->implicitWidth());
        const double h = p.proposal.height.value_or(child->implicitHeight());
        child->setSize(QSizeF(w, h));
        switch (p.anchor) {
        case PlacementAnchor::topLeading:
            child->setPosition(p.point);
            break;
        case PlacementAnchor::bottomLeading:
            // Anchors turn into top-left positions by subtracting the size just set: a control 32
            // high on a bottom edge at 60 gets y 28.
            child->setPosition(QPointF(p.point.x(), p.point.y() - h));
            break;
        case PlacementAnchor::bottomTrailing:
            child->setPosition(QPointF(p.point.x() - w, p.point.y() - h));
            break;
        }
    }
    m_arranging = false;
}

} // namespace tarvik::jobs::inputs
