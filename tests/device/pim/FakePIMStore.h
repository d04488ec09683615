/*
 * Stands in for the real store by answering from public lists that a test fills in beforehand.
 * Every operation except the availability check first passes through check(), which counts the
 * call and throws if the store is marked unavailable. Only then is the request noted or a list
 * read, so a refused call raises the count but leaves no other trace. Created reminders join the
 * stored ones and can be listed or completed later, whereas created events are only noted.
 */
#pragma once

// A store of reminders, calendars and contacts held in memory, with what the tools asked of it.

#include "device/pim/PIMStore.h"
#include "model/core/DescribedError.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace tarvik::device {

class FakePIMStore : public PIMStore {
  public:
    struct EventsCall {
        std::optional<QString> calendarId;
        model::TKDate start;
        model::TKDate end;
    };

    // Has its own counter and does not go through check(), so calls stays 0 when a tool asks only
    // for availability.
    void ensureAvailable() override {
        ++availabilityChecks;
        if (!available)
            throw model::UserFacingError(kAbsent);
    }
    std::vector<ReminderList> reminderLists() override {
        check();
        return lists;
    }
    std::vector<Reminder> reminders(const std::optional<QString>& listId, bool includeCompleted) override {
        check();
        std::vector<Reminder> out;
        // No list id means all lists. The order is that of allReminders: nothing is sorted by due
        // date.
        for (const Reminder& r : allReminders)
            if ((!listId || r.listId == *listId) && (includeCompleted || !r.isCompleted))
                out.push_back(r);
        return out;
    }
    Reminder createReminder(const NewReminder& reminder) override {
        check();
        created.push_back(reminder);
        // The id is the same for every new reminder, so after two creations setReminderCompleted
        // finds only the first.
        Reminder r{u"new-reminder"_qs,
                   reminder.title,
                   false,
                   reminder.listId.value_or(u"default"_qs),
                   {},
                   reminder.notes,
                   reminder.priority,
                   reminder.dueDate};
        allReminders.push_back(r);
        return r;
    }
    std::optional<Reminder> setReminderCompleted(const QString& id, bool completed,
                                                 model::TKDate now) override {
        check();
        // Noted before the search, so it is set for an unknown id and for reopening too.
        completedAt = now;
        for (Reminder& r : allReminders)
            if (r.id == id) {
                r.isCompleted = completed;
                return r;
            }
        return std::nullopt;
    }
    std::vector<CalendarInfo> calendars() override {
        check();
        return calendarList;
    }
    std::vector<CalendarEvent> events(const std::optional<QString>& calendarId, model::TKDate start,
                                      model::TKDate end) override {
        check();
        // The range is noted but not applied: eventList comes back whole, whatever the dates or
        // the calendar.
        eventsCalls.push_back({calendarId, start, end});
        return eventList;
    }
    QString createEvent(const NewEvent& event) override {
        check();
        createdEvents.push_back(event);
        return u"new-event"_qs;
    }
    std::vector<Contact> searchContacts(const QString& query, int limit) override {
        check();
        searches.push_back({query, limit});
        std::vector<Contact> out;
        // Only the full name is searched, without regard to case. An empty query matches every
        // contact, and a limit of 0 gives none.
        for (const Contact& c : contactList)
            if (c.fullName.contains(query, Qt::CaseInsensitive) && static_cast<int>(out.size()) < limit)
                out.push_back(c);
        return out;
    }
    std::optional<Contact> contact(const QString& id) override {
        check();
        for (const Contact& c : contactList)
            if (c.id == id)
                return c;
        return std::nullopt;
    }

    // One text for both places that throw, so a test can compare a tool's answer with it.
    static inline const QString kAbsent =
        u"The name org.gnome.evolution.dataserver.Sources5 was not provided by any .service files"_qs;
    // Every call but the availability check counts, so a test sees that a refused tool touched
    // nothing.
    std::atomic<int> calls{0};
    std::atomic<int> availabilityChecks{0};
    bool available = true;
    std::vector<ReminderList> lists;
    std::vector<Reminder> allReminders;
    std::vector<NewReminder> created;
    std::optional<model::TKDate> completedAt;
    std::vector<CalendarInfo> calendarList;
    std::vector<CalendarEvent> eventList;
    std::vector<EventsCall> eventsCalls;
    std::vector<NewEvent> createdEvents;
    std::vector<Contact> contactList;
    std::vector<std::pair<QString, int>> searches;

  private:
    void check() {
        // Counted before the throw, so an attempt on an unavailable store is seen as well.
        ++calls;
        if (!available)
            throw model::UserFacingError(kAbsent);
    }
};

} // namespace tarvik::device
