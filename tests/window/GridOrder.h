#pragma once

// What the real-window tests of reordering tiles share: the order a grid shows its cells in, the
// orders the server was sent, an order with one cell moved, and the page's scroll view.

#include "AppWindowDriver.h"
#include "support/FakeServer.h"

#include <boost/json.hpp>

#include <QList>
#include <QQuickItem>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tarvik::testing {

// The scene page's scroll view around `item`, and how far it is scrolled.
inline QQuickItem* pageScroller(QQuickItem* item) {
    for (QQuickItem* i = item; i; i = i->parentItem())
        if (i->inherits("QQuickFlickable"))
            return i;
    return nullptr;
}
inline double contentY(QQuickItem* scroller) {
    return scroller->property("contentY").toDouble();
}

// The cells of the grid that holds `tile`, as the grid shows them: row by row, left to right.
inline QStringList shownOrder(QQuickItem* tile) {
    QQuickItem* body = tile && tile->parentItem() ? tile->parentItem()->parentItem() : nullptr;
    if (!body)
        return {};
    std::vector<std::pair<QPointF, QString>> cells;
    for (QQuickItem* cell : body->childItems()) {
        const QString id = AppWindowDriver::cellIdOf(cell);
        if (!id.isEmpty())
            cells.emplace_back(QPointF(cell->x(), cell->y()), id);
    }
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        return a.first.y() < b.first.y() - 0.5 ||
               (a.first.y() < b.first.y() + 0.5 && a.first.x() < b.first.x());
    });
    QStringList ids;
    for (const auto& cell : cells)
        ids.append(cell.second);
    return ids;
}

// The cell orders the server was sent, one per reorder, each as its list of cell ids.
inline QList<QStringList> sentOrders(const FakeServer& server) {
    QList<QStringList> orders;
    for (const Request& request :
         server.requestsTo("PUT", QStringLiteral("/api/scenes/:id/assets/reorder"))) {
        QStringList ids;
        const boost::json::value body = request.json();
        if (const auto* updates = body.is_object() ? body.as_object().if_contains("updates") : nullptr;
            updates && updates->is_array())
            for (const boost::json::value& update : updates->as_array())
                if (const auto* id =
                        update.is_object() ? update.as_object().if_contains("asset_id") : nullptr;
                    id && id->is_string())
                    ids.append(QString::fromUtf8(id->as_string().data(), qsizetype(id->as_string().size())));
        orders.append(ids);
    }
    return orders;
}

// Orders as text, for a test's messages: "[a, b] [c, d]".
inline std::string listed(const QList<QStringList>& orders) {
    QStringList parts;
    for (const QStringList& order : orders)
        parts.append(u'[' + order.join(QStringLiteral(", ")) + u']');
    return parts.join(u' ').toStdString();
}

// `order` with `moved` taken out and put back just before (or after) `target`.
inline QStringList movedBeside(QStringList order, const QString& moved, const QString& target, bool after) {
    order.removeOne(moved);
    const qsizetype at = order.indexOf(target);
    order.insert(at + (after ? 1 : 0), moved);
    return order;
}

} // namespace tarvik::testing
