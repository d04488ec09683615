#pragma once

#include <QPointF>
#include <QRectF>

#include <optional>

namespace tarvik::kit {

// Where the floating sheet's layer lies inside the host's content rectangle: docked, a column at
// the trailing edge, 42 % of the width and at most 460; floating with a trailing inset, everything
// but the inset (never narrower than 320); floating otherwise, the whole rectangle.
QRectF sheetPanelRect(const QRectF& content, bool docked, double trailingInset);

// The pose a floating card grows from and shrinks back into.
struct EntryTransform {
    double scale;
    QPointF centre;
};
// No source rectangle, or a card width that is not positive: 97 % at the centre. Otherwise the
// source's width over the card's (at least 0.05) at the source's centre.
EntryTransform sheetEntryTransform(const std::optional<QRectF>& source, double cardWidth, QPointF centre);

} // namespace tarvik::kit
