/*
 * Turns a kanban record into nested lists and maps that QML can read. The record is replaced whole
 * by readPayload or setData, and columns() builds a new list from it on each call.
 */
#include "widgets/kanban/KanbanViewModel.h"

#include "widgets/common/WidgetLook.h"

#include <QLocale>
#include <QVariantMap>

namespace tarvik::widgets {

KanbanViewModel::KanbanViewModel(QObject* parent)
    : WidgetViewModel(parent) {}

// A payload of another type empties the board rather than leaving the previous one in place.
void KanbanViewModel::readPayload(const WidgetPayload& payload) {
    const auto* data = payload.as<model::KanbanWidgetData>();
    m_data = data ? *data : model::KanbanWidgetData{};
}

void KanbanViewModel::setData(model::KanbanWidgetData data) {
    m_data = std::move(data);
    // Called after the record is stored, since it stands for data that did not come through
    // readPayload.
    recordSet();
}

QVariantList KanbanViewModel::columns() const {
    QVariantList cols;
    cols.reserve(qsizetype(m_data.columns.size()));
    for (const auto& c : m_data.columns) {
        QVariantMap m;
        m.insert(QStringLiteral("id"), c.id);
        m.insert(QStringLiteral("label"), c.label);
        m.insert(QStringLiteral("color"), payloadColor(c.color, QStringLiteral("8B949E")));
        // The server's own count, not the number of cards.
        m.insert(QStringLiteral("countText"), QString::number(c.count));
        QVariantList items;
        for (const auto& i : c.items) {
            QVariantMap card;
            // Kept in locals because each optional feeds two entries.
            const auto subtitle = i.subtitle();
            const auto detail = i.detail();
            card.insert(QStringLiteral("id"), i.id());
            card.insert(QStringLiteral("title"), i.title());
            card.insert(QStringLiteral("subtitle"), subtitle.value_or(QString()));
            // A missing subtitle and an empty one both arrive as an empty string, so this flag is
            // what tells them apart; "hasDetail" does the same for the detail.
            card.insert(QStringLiteral("hasSubtitle"), subtitle.has_value());
            card.insert(QStringLiteral("detail"), detail.value_or(QString()));
            card.insert(QStringLiteral("hasDetail"), detail.has_value());
            card.insert(QStringLiteral("icon"), i.icon().value_or(QString()));
            items.push_back(card);
        }
        m.insert(QStringLiteral("items"), items);
        cols.push_back(m);
    }
    return cols;
}

} // namespace tarvik::widgets
