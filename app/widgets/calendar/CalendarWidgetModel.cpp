/*
 * Turns a calendar payload into the list of days that QML shows. readPayload refills the title and
 * the events, and recompute derives the grouped days, the hidden count and the QML maps from them,
 * together with the zone, today's date and the size. The setters store their value and leave the
 * rest to notifyChanged.
 */
#include "widgets/calendar/CalendarWidgetModel.h"

#include "kit/KitServices.h"
#include "model/core/Clock.h"
#include "model/widgets/CalendarWidgetData.h"

#include <QLocale>
#include <QVariantMap>

namespace tarvik::widgets {

CalendarWidgetModel::CalendarWidgetModel(QObject* parent)
    : WidgetViewModel(parent) {
    // The base constructor cannot dispatch to this class's override, so the first state is built
    // here, from an empty event list.
    recompute();
}

// An icon's limit of 0 leaves no days, so isEmpty() is true even when the payload has events; they
// all count as hidden.
int CalendarWidgetModel::eventLimit(int size) {
    switch (widgetSize(size)) {
    case model::WidgetSize::icon:
        return 0;
    case model::WidgetSize::row:
        return 1;
    case model::WidgetSize::small:
        return 3;
    case model::WidgetSize::medium:
        return 4;
    case model::WidgetSize::large:
    case model::WidgetSize::xlarge:
        return 10;
    }
    return 4;
}

void CalendarWidgetModel::setTimeZone(const QTimeZone& zone) {
    m_zone = zone;
    notifyChanged();
}

void CalendarWidgetModel::setToday(const QDate& today) {
    m_today = today;
    notifyChanged();
}

void CalendarWidgetModel::readPayload(const WidgetPayload& payload) {
    // Clearing first means a payload of another type leaves an empty calendar instead of the
    // previous one's events.
    m_events.clear();
    m_title.clear();
    if (const auto* record = payload.as<model::CalendarWidgetData>()) {
        m_title = record->title.value_or(QString());
        for (const auto& raw : record->events)
            if (auto event = CalendarEvent::read(raw.json()))
                m_events.push_back(std::move(*event));
    }
}

void CalendarWidgetModel::recompute() {
    const int limit = eventLimit(size());
    m_days = groupByDay(m_events, m_zone, limit);
    // Six readable events at a limit of 3 give 3 hidden; two events would give -1, which becomes
    // 0. Events that could not be read are not counted.
    m_hidden = qMax(0, static_cast<int>(m_events.size()) - limit);

    const QDate today =
        m_today.value_or(kit::KitServices::installedClock().now().toDateTime().toTimeZone(m_zone).date());
    const QLocale locale;
    // The locale's short time, without seconds where its short form has them.
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    timeFormat.remove(QStringLiteral(":ss"));
    const auto timeText = [&](const model::TKDate& d) {
        return locale.toString(d.toDateTime().toTimeZone(m_zone).time(), timeFormat);
    };
    m_dayList.clear();
    for (const auto& day : m_days) {
        QVariantMap map;
        const bool isToday = day.date == today;
        map[QStringLiteral("isToday")] = isToday;
        map[QStringLiteral("label")] = isToday ? tr("Today")
                                       : day.date == today.addDays(1)
                                           ? tr("Tomorrow")
                                           : locale.toString(day.date, QStringLiteral("ddd d MMM"));
        QVariantList events;
        for (const auto& e : day.events) {
            QVariantMap event;
            event[QStringLiteral("title")] = e.title.isEmpty() ? tr("Untitled event") : e.title;
            QString time = tr("All day");
            // The end is added only when it is later than the start, so an event from 10:00 to
            // 10:00 shows a single time.
            if (!e.allDay && e.start) {
                time = timeText(*e.start);
                if (e.end && *e.end > *e.start)
                    time += u"–" + timeText(*e.end);
            }
            event[QStringLiteral("time")] = time;
            event[QStringLiteral("location")] = e.location;
            event[QStringLiteral("color")] = e.color;
            events.push_back(event);
        }
        map[QStringLiteral("events")] = events;
        m_dayList.push_back(map);
    }
}

} // namespace tarvik::widgets
