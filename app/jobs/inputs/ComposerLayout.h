#pragma once

#include <QPointF>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::jobs::inputs {

// A size offered to a child; an absent dimension is unspecified (both absent: the ideal size).
struct SizeProposal {
    std::optional<double> width;
    std::optional<double> height;
    friend bool operator==(const SizeProposal&, const SizeProposal&) = default;
};

// Which corner of a placed child sits on its point.
enum class PlacementAnchor { topLeading, bottomLeading, bottomTrailing };

struct Placement {
    QPointF point;
    PlacementAnchor anchor = PlacementAnchor::topLeading;
    SizeProposal proposal;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// The composer's input row: lead controls (child 0), the text input (1) and the trailing controls
// (2). In one row the three share the bottom line, the input taking what the controls leave; in full
// width the input has the top row to itself and the controls sit below it at the two edges. Measures
// its children afresh on every pass and keeps nothing.
struct ComposerLayout {
    using Measure = std::function<QSizeF(const SizeProposal&)>;

    bool fullWidth = false;
    double spacing = 8;

    // The row's size for a proposal; 0 × 0 unless there are exactly three children.
    QSizeF sizeThatFits(const SizeProposal& proposal, const std::vector<Measure>& children) const;
    // Where each child goes within `bounds`; empty unless there are exactly three children.
    std::vector<Placement> placeSubviews(const QRectF& bounds, const std::vector<Measure>& children) const;

    // The natural width of the input when no width is proposed.
    static constexpr double naturalInputWidth = 200;
};

// The layout as a Qt Quick item: arranges its first three visible-or-not child items. Each
// control's size is its implicit size; the input is given the width left and then reports its
// implicitHeight for that width. The item's own implicit size follows the measure.
class ComposerLayoutItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ComposerLayout)
    Q_PROPERTY(bool fullWidth READ fullWidth WRITE setFullWidth NOTIFY fullWidthChanged)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

  public:
    explicit ComposerLayoutItem(QQuickItem* parent = nullptr);

    bool fullWidth() const { return m_layout.fullWidth; }
    void setFullWidth(bool fullWidth);
    double spacing() const { return m_layout.spacing; }
    void setSpacing(double spacing);

  Q_SIGNALS:
    void fullWidthChanged();
    void spacingChanged();

  protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

  private:
    std::vector<ComposerLayout::Measure> measures() const;
    void watch(QQuickItem* child);
    ComposerLayout m_layout;
    bool m_arranging = false;
};

} // namespace tarvik::jobs::inputs
