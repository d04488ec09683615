#pragma once

#include "model/coding/TKDate.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::device {

// What the reminders, calendar and contacts tools read and write of the person's own stores, in the
// store's own terms: ids are the store's identifiers, colours its "#rrggbb" texts (none when unset),
// times moments in UTC.

struct ReminderList {
    QString id;
    QString title;
    std::optional<QString> color;
    friend bool operator==(const ReminderList&, const ReminderList&) = default;
};

struct Reminder {
    QString id;
    QString title;
    bool isCompleted = false;
    QString listId;
    QString listTitle;
    std::optional<QString> notes;
    std::optional<int> priority; // 1 (highest) to 9; none when unset
    std::optional<model::TKDate> dueDate;
    friend bool operator==(const Reminder&, const Reminder&) = default;
};

struct NewReminder {
    QString title;
    std::optional<QString> notes;
    std::optional<QString> listId; // the default list when none or unknown
    std::optional<model::TKDate> dueDate;
    std::optional<int> priority;
};

// The kinds of calendars, numbered as the agents know them.
enum class CalendarKind { local = 0, calDAV = 1, exchange = 2, subscription = 3, birthday = 4 };

struct CalendarInfo {
    QString id;
    QString title;
    std::optional<QString> color;
    CalendarKind kind = CalendarKind::local;
    bool allowsModifications = true;
    friend bool operator==(const CalendarInfo&, const CalendarInfo&) = default;
};

// One occurrence of an event (a repeating event gives one per occurrence, all with its id).
struct CalendarEvent {
    QString id;
    QString title;
    model::TKDate startDate;
    model::TKDate endDate;
    bool isAllDay = false;
    QString calendarId;
    QString calendarTitle;
    QString location;
    QString notes;
    friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;
};

struct NewEvent {
    QString title;
    model::TKDate startDate;
    model::TKDate endDate;
    std::optional<QString> calendarId; // the default calendar when none or unknown
    std::optional<QString> location;
    std::optional<QString> notes;
    bool isAllDay = false;
};

struct LabeledValue {
    QString label;
    QString value;
    friend bool operator==(const LabeledValue&, const LabeledValue&) = default;
};

struct PostalAddress {
    QString label;
    QString street;
    QString city;
    QString state;
    QString postalCode;
    QString country;
    friend bool operator==(const PostalAddress&, const PostalAddress&) = default;
};

struct Contact {
    QString id;
    QString givenName;
    QString familyName;
    QString middleName;
    QString fullName;
    QString organization;
    QString jobTitle;
    std::vector<LabeledValue> emails;
    std::vector<LabeledValue> phones;
    std::vector<PostalAddress> addresses;
    std::optional<QString> birthday; // "YYYY-MM-DD"
    QString note;
    std::vector<QString> urls;
    friend bool operator==(const Contact&, const Contact&) = default;
};

} // namespace tarvik::device
