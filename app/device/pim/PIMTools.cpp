/*
 * Turns JSON tool calls on reminders, calendars and contacts into calls on a PIMStore, and the
 * records it returns into JSON results. The tools are coroutines that share one path: ask for
 * access, check the input fields, run the blocking store call on m_worker, then build the result.
 * An unreachable store surfaces as an exception while a refused consent becomes a failure result.
 * The worker has a single thread, so store calls started here run one after another, as the store
 * requires. Work sent to it captures the store pointer and copies of the fields, not references to
 * a coroutine's locals.
 */
#include "device/pim/PIMTools.h"

#include "device/pim/PIMStore.h"
#include "device/pim/PrivacyConsent.h"
#include "device/tools/LocalToolExecutor.h"
#include "model/async/Worker.h"
#include "model/core/Clock.h"
#include "model/core/DescribedError.h"

#include <QColor>
#include <QDateTime>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

using model::TKDate;

// The length is passed explicitly, so text holding a NUL character is kept whole instead of being
// cut there. A null QString gives an empty JSON string, not a JSON null.
boost::json::string jsonString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// A value of another type counts as absent: {"listId": 5} reads the same as no listId at all. An
// empty text does count as present.
std::optional<QString> textField(const JSONObject& input, std::string_view key) {
    const auto* value = input.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    const auto& s = value->get_string();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Accepts only JSON true and false; 1 or "true" give none, and the caller then applies its default
// or reports the field as missing.
std::optional<bool> boolField(const JSONObject& input, std::string_view key) {
    const auto* value = input.if_contains(key);
    if (!value || !value->is_bool())
        return std::nullopt;
    return value->get_bool();
}

// A whole number (also one written with a fraction of zero); none for anything else.
std::optional<qint64> integerField(const JSONObject& input, std::string_view key) {
    const auto* value = input.if_contains(key);
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return value->get_int64();
    // Clamped rather than cast directly, since a value above the signed range would turn negative:
    // 18446744073709551615 becomes 9223372036854775807, not -1.
    if (value->is_uint64())
        return static_cast<qint64>(
            std::min<std::uint64_t>(value->get_uint64(), std::numeric_limits<qint64>::max()));
    if (value->is_double()) {
        const double d = value->get_double();
        // The finite test comes first because infinity equals its own truncation. The bound keeps
        // the cast within the range of qint64 and below 2^53, where a double still holds each
        // whole number exactly. So 20.0 gives 20, while 20.5 gives none.
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15)
            return static_cast<qint64>(d);
    }
    return std::nullopt;
}

// How many items a "limit" lets through: its default when absent, none when below one.
std::size_t limitOf(const JSONObject& input, qint64 fallback) {
    // A limit that is not a whole number, such as 12.5 or "12", falls back to the default just as
    // a missing one does.
    const qint64 limit = integerField(input, "limit").value_or(fallback);
    // Zero and negative limits both become 0 before the conversion to an unsigned type, where -1
    // would otherwise turn into a huge count. The upper cap lets searchContacts pass the result on
    // as an int: 5000000000 becomes 2147483647.
    return limit <= 0 ? 0
                      : static_cast<std::size_t>(std::min<qint64>(limit, std::numeric_limits<int>::max()));
}

// A date given as an ISO 8601 text with a zone and without fractional seconds.
struct DateField {
    // True for a value that was given but could not be read, which lets a caller tell "not given,
    // use the default" from "given but wrong, refuse".
    bool present = false;
    std::optional<TKDate> date;
};

// There are three outcomes: an absent or null field gives {false, none}, a readable text gives
// {true, date}, and anything else, such as a number or a malformed text, gives {true, none}.
DateField dateField(const JSONObject& input, std::string_view key) {
    const auto* value = input.if_contains(key);
    if (!value || value->is_null())
        return {};
    const auto text = textField(input, key);
    return {true, text ? model::parseISO8601(*text, false) : std::nullopt};
}

QString isoText(TKDate date) {
    return model::formatISO8601(date, false);
}

LocalToolResult success(const boost::json::object& object) {
    return LocalToolResult::success(jsonText(object));
}

LocalToolResult missing(const char* key) {
    return LocalToolResult::failure(u"Missing required field: "_s + QLatin1String(key));
}

// Unset notes, priority and dueDate are left out of the object instead of being written as null,
// so a reader must test for the key.
boost::json::object reminderJSON(const Reminder& r) {
    boost::json::object o;
    o["id"] = jsonString(r.id);
    o["title"] = jsonString(r.title);
    o["isCompleted"] = r.isCompleted;
    o["listId"] = jsonString(r.listId);
    o["listTitle"] = jsonString(r.listTitle);
    if (r.notes)
        o["notes"] = jsonString(*r.notes);
    if (r.priority)
        o["priority"] = *r.priority;
    if (r.dueDate)
        o["dueDate"] = jsonString(isoText(*r.dueDate));
    return o;
}

// Every key is written, even when location or notes are empty. Occurrences of a repeating event
// share one id, so only their dates tell them apart in the result.
boost::json::object eventJSON(const CalendarEvent& e) {
    boost::json::object o;
    o["id"] = jsonString(e.id);
    o["title"] = jsonString(e.title);
    o["startDate"] = jsonString(isoText(e.startDate));
    o["endDate"] = jsonString(isoText(e.endDate));
    o["isAllDay"] = e.isAllDay;
    o["calendarId"] = jsonString(e.calendarId);
    o["calendarTitle"] = jsonString(e.calendarTitle);
    o["location"] = jsonString(e.location);
    o["notes"] = jsonString(e.notes);
    return o;
}

boost::json::array labeledJSON(const std::vector<LabeledValue>& values) {
    boost::json::array a;
    for (const LabeledValue& v : values)
        a.push_back(boost::json::object{{"label", jsonString(v.label)}, {"value", jsonString(v.value)}});
    return a;
}

// Drops the labels and keeps the order; used for the short form of a contact.
boost::json::array valuesJSON(const std::vector<LabeledValue>& values) {
    boost::json::array a;
    for (const LabeledValue& v : values)
        a.push_back(jsonString(v.value));
    return a;
}

// Here emails and phones are arrays of plain texts, while contactJSON writes arrays of label and
// value objects under the same keys. A change to one form does not carry over to the other.
boost::json::object contactSummaryJSON(const Contact& c) {
    boost::json::object o;
    o["id"] = jsonString(c.id);
    o["givenName"] = jsonString(c.givenName);
    o["familyName"] = jsonString(c.familyName);
    o["fullName"] = jsonString(c.fullName);
    o["organization"] = jsonString(c.organization);
    o["emails"] = valuesJSON(c.emails);
    o["phones"] = valuesJSON(c.phones);
    return o;
}

boost::json::object contactJSON(const Contact& c) {
    boost::json::object o;
    o["id"] = jsonString(c.id);
    o["givenName"] = jsonString(c.givenName);
    o["familyName"] = jsonString(c.familyName);
    o["middleName"] = jsonString(c.middleName);
    o["fullName"] = jsonString(c.fullName);
    o["organization"] = jsonString(c.organization);
    o["jobTitle"] = jsonString(c.jobTitle);
    o["emails"] = labeledJSON(c.emails);
    o["phones"] = labeledJSON(c.phones);
    boost::json::array addresses;
    for (const PostalAddress& a : c.addresses)
        addresses.push_back(boost::json::object{{"label", jsonString(a.label)},
                                                {"street", jsonString(a.street)},
                                                {"city", jsonString(a.city)},
                                                {"state", jsonString(a.state)},
                                                {"postalCode", jsonString(a.postalCode)},
                                                {"country", jsonString(a.country)}});
    o["addresses"] = std::move(addresses);
    // Unlike the optional fields of a reminder, birthday keeps its key and is null when unset.
    if (c.birthday)
        o["birthday"] = jsonString(*c.birthday);
    else
        o["birthday"] = nullptr;
    o["note"] = jsonString(c.note);
    boost::json::array urls;
    for (const QString& url : c.urls)
        urls.push_back(jsonString(url));
    o["urls"] = std::move(urls);
    return o;
}

// Wraps converted items under `key` with their number beside them. Callers shorten the list first,
// so count is the number of items returned and not how many the store had: 80 reminders under a
// limit of 50 report 50.
template <class Items, class Make>
boost::json::object listJSON(const char* key, const Items& items, Make make) {
    boost::json::array a;
    for (const auto& item : items)
        a.push_back(make(item));
    // Must be read before the array is moved into the object, because the moved-from array no
    // longer holds the items.
    const auto count = static_cast<std::int64_t>(a.size());
    boost::json::object o;
    o[key] = std::move(a);
    o["count"] = count;
    return o;
}

// Keeps the store's order, so that order decides which items survive. Erasing the tail, unlike
// resize, does not require T to be default constructible.
template <class T> void keepFirst(std::vector<T>& items, std::size_t limit) {
    if (items.size() > limit)
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(limit), items.end());
}

} // namespace

// Brings whatever QColor can parse to upper-case "#RRGGBB": " #3584e4 " gives "#3584E4" and "red"
// gives "#FF0000". Any alpha part is dropped. An unset or unreadable colour gives the grey below,
// so callers can count on a usable text.
QString colorText(const std::optional<QString>& color) {
    if (color) {
        const QColor parsed = QColor::fromString(color->trimmed());
        if (parsed.isValid())
            return parsed.name(QColor::HexRgb).toUpper();
    }
    return u"#808080"_s;
}

boost::json::object calendarRecord(const CalendarInfo& calendar) {
    boost::json::object o;
    o["id"] = jsonString(calendar.id);
    o["title"] = jsonString(calendar.title);
    o["color"] = jsonString(colorText(calendar.color));
    // The enum's number itself goes into the result (a subscription gives 3), so renumbering
    // CalendarKind would change what readers of the JSON see.
    o["type"] = static_cast<int>(calendar.kind);
    o["allowsModifications"] = calendar.allowsModifications;
    return o;
}

// The store is held by reference and used from the worker thread, so it must outlive this object.
PIMTools::PIMTools(PIMStore& store, PrivacyConsent& reminders, PrivacyConsent& calendar,
                   PrivacyConsent& contacts, model::Clock& clock)
    : m_store(store)
    , m_reminders(reminders)
    , m_calendar(calendar)
    , m_contacts(contacts)
    , m_clock(clock) {
    // With a second thread, two tools in flight could enter the store at the same time.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1); // the store's thread stays the same for the whole run
}

PIMTools::~PIMTools() {
    // Queued work holds a raw pointer to the store, so it has to finish before the caller may
    // destroy the store. This blocks the destroying thread until the current store call returns.
    m_worker.waitForDone();
}

// The handlers capture `this`, so the executor must not call them once this object is gone.
void PIMTools::install(LocalToolExecutor& executor) {
    using Member = QCoro::Task<LocalToolResult> (PIMTools::*)(JSONObject);
    // A new tool needs one row here and a member of this exact signature.
    const std::pair<QString, Member> tools[] = {
        {u"list_reminder_lists"_s, &PIMTools::listReminderLists},
        {u"list_reminders"_s, &PIMTools::listReminders},
        {u"create_reminder"_s, &PIMTools::createReminder},
        {u"complete_reminder"_s, &PIMTools::completeReminder},
        {u"list_calendars"_s, &PIMTools::listCalendars},
        {u"list_events"_s, &PIMTools::listEvents},
        {u"create_event"_s, &PIMTools::createEvent},
        {u"search_contacts"_s, &PIMTools::searchContacts},
        {u"get_contact"_s, &PIMTools::getContact},
    };
    // The lambda is not a coroutine itself; it only starts the member, so the running task never
    // reads the lambda's captures. The input is moved into a by-value parameter, which lives in
    // the member's coroutine frame and stays valid across its suspensions.
    for (const auto& [name, member] : tools)
        executor.setBuiltin(name,
                            [this, member](JSONObject input) { return (this->*member)(std::move(input)); });
}

QCoro::Task<bool> PIMTools::request(PrivacyConsent& consent) {
    // A store that is not there throws before anybody is asked.
    PIMStore* store = &m_store;
    // ensureAvailable may block, so it runs on the worker like the other store calls. It is
    // repeated for each request, which means a store that has gone away since the last call is
    // noticed before consent is looked at.
    auto check = [store] { store->ensureAvailable(); };
    co_await model::onWorker(&m_worker, std::move(check));
    const bool granted = co_await consent.request();
    co_return granted;
}

QCoro::Task<bool> PIMTools::requestRemindersAccess() {
    return request(m_reminders);
}

QCoro::Task<bool> PIMTools::requestCalendarAccess() {
    return request(m_calendar);
}

QCoro::Task<bool> PIMTools::requestContactsAccess() {
    return request(m_contacts);
}

// Asks for the chosen kinds one after another, in the order reminders, calendar, contacts. The
// answers are not returned; each tool makes its own request when it is called.
QCoro::Task<void> PIMTools::requestAccess(bool reminders, bool calendar, bool contacts) {
    PrivacyConsent* const chosen[] = {reminders ? &m_reminders : nullptr, calendar ? &m_calendar : nullptr,
                                      contacts ? &m_contacts : nullptr};
    for (PrivacyConsent* consent : chosen) {
        if (!consent)
            continue;
        // Caught inside the loop, so a failure for one kind does not keep the remaining ones from
        // being asked.
        try {
            auto asking = request(*consent);
            co_await std::move(asking);
        } catch (const std::exception&) {
        }
    }
}

QCoro::Task<LocalToolResult> PIMTools::listReminderLists(JSONObject) {
    const bool granted = co_await requestRemindersAccess();
    if (!granted)
        co_return LocalToolResult::failure(u"Reminders access denied"_s);
    PIMStore* store = &m_store;
    auto read = [store] { return store->reminderLists(); };
    const std::vector<ReminderList> lists = co_await model::onWorker(&m_worker, std::move(read));
    // Each list gets a color key, since colorText fills in grey where the store has none.
    co_return success(listJSON("lists", lists, [](const ReminderList& l) {
        return boost::json::object{{"id", jsonString(l.id)},
                                   {"title", jsonString(l.title)},
                                   {"color", jsonString(colorText(l.color))}};
    }));
}

QCoro::Task<LocalToolResult> PIMTools::listReminders(JSONObject input) {
    const bool granted = co_await requestRemindersAccess();
    if (!granted)
        co_return LocalToolResult::failure(u"Reminders access denied"_s);
    const std::optional<QString> listId = textField(input, "listId");
    const std::size_t limit = limitOf(input, 50);
    const bool includeCompleted = boolField(input, "includeCompleted").value_or(false);
    PIMStore* store = &m_store;
    // Reading the lists and their reminders is one step on the worker, so a list cannot go between.
    struct Found {
        // Stays true when no listId was given, because there is then nothing to look up.
        bool listKnown = true;
        std::vector<Reminder> reminders;
    };
    auto read = [store, listId, includeCompleted] {
        Found found;
        if (listId) {
            // Looking the id up first lets an unknown list be reported as an error instead of
            // looking like an empty one.
            const auto lists = store->reminderLists();
            found.listKnown = std::any_of(lists.begin(), lists.end(),
                                          [&](const ReminderList& l) { return l.id == *listId; });
            if (!found.listKnown)
                return found;
        }
        found.reminders = store->reminders(listId, includeCompleted);
        return found;
    };
    Found found = co_await model::onWorker(&m_worker, std::move(read));
    // listKnown can only be false when a listId was given, which is what makes *listId valid here.
    if (!found.listKnown)
        co_return LocalToolResult::failure(u"Reminder list not found: "_s + *listId);
    // Applied after the read: the limit shortens the answer but not the work done by the store.
    keepFirst(found.reminders, limit);
    co_return success(listJSON("reminders", found.reminders, reminderJSON));
}

QCoro::Task<LocalToolResult> PIMTools::createReminder(JSONObject input) {
    const bool granted = co_await requestRemindersAccess();
    if (!granted)
        co_return LocalToolResult::failure(u"Reminders access denied"_s);
    NewReminder reminder;
    const auto title = textField(input, "title");
    if (!title)
        co_return missing("title");
    reminder.title = *title;
    reminder.notes = textField(input, "notes");
    // An unknown id is not refused here as it is in listReminders; by the contract of NewReminder
    // it means the default list.
    reminder.listId = textField(input, "listId");
    const DateField due = dateField(input, "dueDate");
    // An absent or null dueDate passes and leaves the reminder without one. An unreadable date
    // stops the call before anything is saved.
    if (due.present && !due.date)
        co_return LocalToolResult::failure(u"Invalid dueDate: expected an ISO 8601 date and time"_s);
    reminder.dueDate = due.date;
    // A priority outside 1 to 9 does not fail the call: with 0 or 12 the reminder is saved with no
    // priority set.
    if (const auto priority = integerField(input, "priority"); priority && *priority > 0 && *priority <= 9)
        reminder.priority = static_cast<int>(*priority);
    PIMStore* store = &m_store;
    auto save = [store, reminder] { return store->createReminder(reminder); };
    const Reminder saved = co_await model::onWorker(&m_worker, std::move(save));
    co_return success(boost::json::object{
        {"success", true}, {"id", jsonString(saved.id)}, {"title", jsonString(saved.title)}});
}

QCoro::Task<LocalToolResult> PIMTools::completeReminder(JSONObject input) {
    const bool granted = co_await requestRemindersAccess();
    if (!granted)
        co_return LocalToolResult::failure(u"Reminders access denied"_s);
    const auto id = textField(input, "reminderId");
    if (!id)
        co_return missing("reminderId");
    // Required rather than defaulted, because both values act: true completes the reminder and
    // false reopens it.
    const auto completed = boolField(input, "completed");
    if (!completed)
        co_return missing("completed");
    PIMStore* store = &m_store;
    // The time is taken when the work is built, not when it runs. The completion date is thus
    // unaffected by waiting in the queue, and the clock is not read from the worker thread.
    auto save = [store, id = *id, completed = *completed, now = m_clock.now()] {
        return store->setReminderCompleted(id, completed, now);
    };
    const std::optional<Reminder> saved = co_await model::onWorker(&m_worker, std::move(save));
    if (!saved)
        co_return LocalToolResult::failure(u"Reminder not found: "_s + *id);
    // Reports the state of the record the store returned, not the value that was asked for.
    co_return success(boost::json::object{
        {"success", true}, {"id", jsonString(saved->id)}, {"isCompleted", saved->isCompleted}});
}

QCoro::Task<LocalToolResult> PIMTools::listCalendars(JSONObject) {
    const bool granted = co_await requestCalendarAccess();
    if (!granted)
        co_return LocalToolResult::failure(u"Calendar access denied"_s);
    PIMStore* store = &m_store;
    auto read = [store] { return store->calendars(); };
    const std::vector<CalendarInfo> calendars = co_await model::onWorker(&m_worker, std::move(read));
    co_return success(listJSON("calendars", calendars, calendarRecord));
}

QCoro::Task<LocalToolResult> PIMTools::listEvents(JSONObject input) {
    const bool granted = co_await requestCalendarAccess();
    if (!granted)
        co_return LocalToolResult::failure(u"Calendar access denied"_s);
    const std::optional<QString> calendarId = textField(input, "calendarId");
    const DateField startField = dateField(input, "startDate");
    if (startField.present && !startField.date)
        co_return LocalToolResult::failure(u"Invalid startDate: expected an ISO 8601 date and time"_s);
    const DateField endField = dateField(input, "endDate");
    if (endField.present && !endField.date)
        co_return LocalToolResult::failure(u"Invalid endDate: expected an ISO 8601 date and time"_s);
    // Without a startDate the window opens now. The default end counts from this start, even a
    // given one, and keeps its local time of day: from 09:00 on the Friday before clocks go
    // forward an hour, it ends at 09:00 the next Friday, 167 hours later.
    const TKDate start = startField.date.value_or(m_clock.now());
    // A week in the person's own calendar: across a change of summer time it is not 7 × 24 hours.
    const TKDate end =
        endField.date.value_or(TKDate::fromDateTime(start.toDateTime().toLocalTime().addDays(7)));
    const std::size_t limit = limitOf(input, 50);
    PIMStore* store = &m_store;
    struct Found {
        bool calendarKnown = true;
        std::vector<CalendarEvent> events;
    };
    auto read = [store, calendarId, start, end] {
        Found found;
        // Checked before the window, so an unknown calendar is reported even when the dates would
        // select nothing.
        if (calendarId) {
            const auto calendars = store->calendars();
            found.calendarKnown = std::any_of(calendars.begin(), calendars.end(),
                                              [&](const CalendarInfo& c) { return c.id == *calendarId; });
            if (!found.calendarKnown)
                return found;
        }
        // An empty or reversed window is not an error; the store is not asked for events and the
        // answer is a list with count 0.
        if (start < end)
            found.events = store->events(calendarId, start, end);
        return found;
    };
    Found found = co_await model::onWorker(&m_worker, std::move(read));
    if (!found.calendarKnown)
        co_return LocalToolResult::failure(u"Calendar not found: "_s + *calendarId);
    keepFirst(found.events, limit);
    co_return success(listJSON("events", found.events, eventJSON));
}

QCoro::Task<LocalToolResult> PIMTools::createEvent(JSONObject input) {
    const bool granted = co_await requestCalendarAccess();
    if (!granted)
        co_return LocalToolResult::failure(u"Calendar access denied"_s);
    const auto title = textField(input, "title");
    if (!title)
        co_return missing("title");
    const DateField start = dateField(input, "startDate");
    // Both dates are required, so testing the date alone is enough: absent, null and unreadable
    // values all leave it empty and share one message.
    if (!start.date)
        co_return LocalToolResult::failure(u"Missing or invalid startDate"_s);
    const DateField end = dateField(input, "endDate");
    if (!end.date)
        co_return LocalToolResult::failure(u"Missing or invalid endDate"_s);
    NewEvent event;
    event.title = *title;
    event.startDate = *start.date;
    event.endDate = *end.date;
    event.calendarId = textField(input, "calendarId");
    event.location = textField(input, "location");
    event.notes = textField(input, "notes");
    event.isAllDay = boolField(input, "isAllDay").value_or(false);
    // Compared as moments, so texts in different zones are ordered correctly. A reversed pair
    // leaves as an exception, not as a failure result like the checks above, and nothing has been
    // saved by then.
    if (event.endDate < event.startDate)
        throw model::UserFacingError(u"The start date must be before the end date."_s);
    PIMStore* store = &m_store;
    auto save = [store, event] { return store->createEvent(event); };
    // The store returns only the id, so the title in the answer is the one from the input, whereas
    // createReminder answers with the saved title.
    const QString id = co_await model::onWorker(&m_worker, std::move(save));
    co_return success(
        boost::json::object{{"success", true}, {"id", jsonString(id)}, {"title", jsonString(event.title)}});
}

QCoro::Task<LocalToolResult> PIMTools::searchContacts(JSONObject input) {
    const bool granted = co_await requestContactsAccess();
    if (!granted)
        co_return LocalToolResult::failure(u"Contacts access denied"_s);
    const auto query = textField(input, "query");
    if (!query)
        co_return missing("query");
    const std::size_t limit = limitOf(input, 20);
    std::vector<Contact> contacts;
    // A limit of zero or less is answered with an empty list without calling the store, which
    // therefore never receives a limit below 1.
    if (limit > 0) {
        PIMStore* store = &m_store;
        auto read = [store, query = *query, limit] {
            return store->searchContacts(query, static_cast<int>(limit));
        };
        contacts = co_await model::onWorker(&m_worker, std::move(read));
        // Cuts again on this side, so the limit holds even if a store returns more than it was
        // asked for.
        keepFirst(contacts, limit);
    }
    co_return success(listJSON("contacts", contacts, contactSummaryJSON));
}

QCoro::Task<LocalToolResult> PIMTools::getContact(JSONObject input) {
    const bool granted = co_await requestContactsAccess();
    if (!granted)
        co_return LocalToolResult::failure(u"Contacts access denied"_s);
    const auto id = textField(input, "contactId");
    if (!id)
        co_return missing("contactId");
    PIMStore* store = &m_store;
    auto read = [store, id = *id] { return store->contact(id); };
    const std::optional<Contact> found = co_await model::onWorker(&m_worker, std::move(read));
    // An id without a contact becomes a failure result, while errors thrown by the store pass
    // through as exceptions.
    if (!found)
        co_return LocalToolResult::failure(u"Contact not found: "_s + *id);
    co_return success(boost::json::object{{"contact", contactJSON(*found)}});
}

} // namespace tarvik::device
