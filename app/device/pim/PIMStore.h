#pragma once

#include "device/pim/PIMRecords.h"

#include <optional>
#include <vector>

namespace tarvik::device {

// The person's reminders, calendars and contacts. Every member is a blocking call made on the
// tools' one worker thread (never the GUI thread); a store that cannot be reached throws an error
// whose description says why.
class PIMStore {
  public:
    virtual ~PIMStore() = default;

    // Throws when the store cannot be reached (its service is not running).
    virtual void ensureAvailable() = 0;

    virtual std::vector<ReminderList> reminderLists() = 0;
    // The reminders of one list, or of every list when none is given.
    virtual std::vector<Reminder> reminders(const std::optional<QString>& listId, bool includeCompleted) = 0;
    // The saved reminder.
    virtual Reminder createReminder(const NewReminder& reminder) = 0;
    // Sets or clears the completion (and its date); none when no reminder has the id.
    virtual std::optional<Reminder> setReminderCompleted(const QString& id, bool completed,
                                                         model::TKDate now) = 0;

    virtual std::vector<CalendarInfo> calendars() = 0;
    // The occurrences that overlap [start, end) in one calendar, or in every calendar.
    virtual std::vector<CalendarEvent> events(const std::optional<QString>& calendarId, model::TKDate start,
                                              model::TKDate end) = 0;
    // The saved event's id.
    virtual QString createEvent(const NewEvent& event) = 0;

    // Contacts any of whose fields contain `query`, at most `limit`.
    virtual std::vector<Contact> searchContacts(const QString& query, int limit) = 0;
    virtual std::optional<Contact> contact(const QString& id) = 0;
};

} // namespace tarvik::device
