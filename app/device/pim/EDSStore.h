#pragma once

#include "device/pim/PIMStore.h"

#include <memory>

namespace tarvik::device {

// The person's stores in Evolution Data Server (the desktop's shared calendar, task and address
// book service, reached over the session bus): reminder lists are its task lists, calendars its
// event calendars, contacts its address books. Every call runs with a GLib main context of the
// store's own made the thread's default, so one worker thread may use it at a time; the source
// registry and the opened books are kept between calls.
class EDSStore : public PIMStore {
  public:
    EDSStore();
    ~EDSStore() override;
    EDSStore(const EDSStore&) = delete;
    EDSStore& operator=(const EDSStore&) = delete;

    void ensureAvailable() override;
    std::vector<ReminderList> reminderLists() override;
    std::vector<Reminder> reminders(const std::optional<QString>& listId, bool includeCompleted) override;
    Reminder createReminder(const NewReminder& reminder) override;
    std::optional<Reminder> setReminderCompleted(const QString& id, bool completed,
                                                 model::TKDate now) override;
    std::vector<CalendarInfo> calendars() override;
    std::vector<CalendarEvent> events(const std::optional<QString>& calendarId, model::TKDate start,
                                      model::TKDate end) override;
    QString createEvent(const NewEvent& event) override;
    std::vector<Contact> searchContacts(const QString& query, int limit) override;
    std::optional<Contact> contact(const QString& id) override;

    // The calendar kind of a backend name ("local", "caldav", ...).
    static CalendarKind kindOfBackend(const QString& backend);

  private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace tarvik::device
