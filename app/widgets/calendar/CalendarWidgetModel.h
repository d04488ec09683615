#pragma once

#include "widgets/common/WidgetViewModel.h"

#include "widgets/calendar/CalendarEvent.h"

#include <QObject>
#include <QTimeZone>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// The calendar view's days: the payload's events grouped by their day in the user's time zone,
// as many as the size class shows, times in that zone.
class CalendarWidgetModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString title READ title NOTIFY changed)
    // Each a map: label, isToday, events (each a map: title, time, location, color).
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)

  public:
    explicit CalendarWidgetModel(QObject* parent = nullptr);

    // The user's zone (the system's unless set) and today's date in it (the kit's clock unless set).
    void setTimeZone(const QTimeZone& zone);
    void setToday(const QDate& today);

    QString title() const { return m_title; }
    QVariantList days() const { return m_dayList; }
    const std::vector<CalendarDay>& dayValues() const { return m_days; }
    int hiddenCount() const { return m_hidden; }
    bool isEmpty() const { return m_days.empty(); }

    // How many events a size class shows.
    static int eventLimit(int size);

  private:
    void readPayload(const WidgetPayload& payload) override;
    void recompute() override;

    QTimeZone m_zone = QTimeZone::systemTimeZone();
    std::optional<QDate> m_today;
    std::vector<CalendarEvent> m_events;
    QString m_title;
    std::vector<CalendarDay> m_days;
    QVariantList m_dayList;
    int m_hidden = 0;
};

} // namespace tarvik::widgets
