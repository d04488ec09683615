// GLib's headers come first: they use names that Qt's may define.
#include <libebook/libebook.h>
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

#include "device/pim/EDSStore.h"

#include "model/core/DescribedError.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <functional>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

using model::TKDate;

// How long opening a book waits for its backend to come online (a local one is at once).
constexpr guint32 kConnectSeconds = 5;

// A null pointer becomes an empty string, so library getters can be passed in unchecked. The bytes
// are copied and the caller still owns them.
QString text(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// For strings the caller must free: the text is copied before g_free. Null is fine and gives an
// empty string. Never pass a borrowed pointer here; use text() for those.
QString takeText(gchar* s) {
    QString result = text(s);
    g_free(s);
    return result;
}

// Null and "" both count as absent, so an empty description or colour is reported as no value and
// not as an empty one.
std::optional<QString> optionalText(const char* s) {
    if (!s || !*s)
        return std::nullopt;
    return QString::fromUtf8(s);
}

// An owned GObject reference.
template <class T> class Ref {
  public:
    Ref() = default;
    // Takes over a reference the caller already owns and adds none. A borrowed pointer must get
    // its own g_object_ref before it is wrapped, or the object is released once too often.
    explicit Ref(T* p)
        : m_p(p) {}
    // A copy takes a reference of its own, so both wrappers release independently.
    Ref(const Ref& other)
        : m_p(other.m_p ? static_cast<T*>(g_object_ref(other.m_p)) : nullptr) {}
    Ref(Ref&& other) noexcept
        : m_p(std::exchange(other.m_p, nullptr)) {}
    // The argument is taken by value, so this serves copies and moves alike. After the swap
    // `other` holds the old object and releases it on return, which also makes self-assignment
    // harmless.
    Ref& operator=(Ref other) noexcept {
        std::swap(m_p, other.m_p);
        return *this;
    }
    ~Ref() {
        if (m_p)
            g_object_unref(m_p);
    }
    // The pointer is borrowed and lasts only as long as some Ref or other owner holds the object.
    T* get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

  private:
    T* m_p = nullptr;
};

// A GLib failure as the error the tools report.
[[noreturn]] void fail(GError* error, const QString& fallback) {
    // The message is copied out before the error is freed. The fallback is used when there is no
    // error at all or when it has no message.
    QString message = error && error->message ? QString::fromUtf8(error->message) : fallback;
    if (error)
        g_error_free(error);
    throw model::UserFacingError(std::move(message));
}

// The calling thread uses `context` as its default while this lives.
class ContextScope {
  public:
    explicit ContextScope(GMainContext* context)
        : m_context(context) {
        // Asynchronous GIO calls deliver their callbacks to the context that is the thread's
        // default when they start. The registry and the books must therefore be made and used
        // inside a scope, or their news would go to another context.
        g_main_context_push_thread_default(m_context);
    }
    ~ContextScope() {
        // Signals the registry and the books queued meanwhile are handled (and dropped) here.
        while (g_main_context_iteration(m_context, FALSE)) {
        }
        g_main_context_pop_thread_default(m_context);
    }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

  private:
    GMainContext* m_context;
};

// Takes over both the list and the reference each entry carries. Sorting by name makes results
// come out in a steady order, and the uid decides between sources of the same name.
std::vector<Ref<ESource>> takeSources(GList* list) {
    std::vector<Ref<ESource>> sources;
    for (GList* l = list; l; l = l->next)
        sources.emplace_back(static_cast<ESource*>(l->data)); // the list's references move here
    // Only the list cells are freed, because the references now belong to the vector.
    g_list_free(list);
    std::stable_sort(sources.begin(), sources.end(), [](const Ref<ESource>& a, const Ref<ESource>& b) {
        const int byName = QString::localeAwareCompare(text(e_source_get_display_name(a.get())),
                                                       text(e_source_get_display_name(b.get())));
        if (byName != 0)
            return byName < 0;
        return qstrcmp(e_source_get_uid(a.get()), e_source_get_uid(b.get())) < 0;
    });
    return sources;
}

QString uidOf(ESource* source) {
    return text(e_source_get_uid(source));
}

QString titleOf(ESource* source) {
    return text(e_source_get_display_name(source));
}

// The extension is checked first because e_source_get_extension would create a missing one. The
// cast needs an extension of the selectable kind, which calendars and task lists have.
std::optional<QString> colorOf(ESource* source, const char* extension) {
    if (!e_source_has_extension(source, extension))
        return std::nullopt;
    auto* selectable = static_cast<ESourceSelectable*>(e_source_get_extension(source, extension));
    return optionalText(e_source_selectable_get_color(selectable));
}

// A moment of an iCalendar time: a date is its local midnight, a time with a zone is read in that
// zone, a floating time is local.
TKDate moment(const ICalTime* time, ECalClient* client) {
    // The order of the checks below matters: a date has no clock time to read, an attached zone is
    // better than a zone name, and local time is the last resort.
    int year = 0, month = 0, day = 0;
    i_cal_time_get_date(time, &year, &month, &day);
    const QDate date(year, month, day);
    // startOfDay() gives the first valid moment of the day, even where a clock change skips
    // midnight.
    if (i_cal_time_is_date(time))
        return TKDate::fromDateTime(date.startOfDay());
    if (ICalTimezone* zone = i_cal_time_get_timezone(time)) {
        return TKDate::fromUnix(static_cast<double>(i_cal_time_as_timet_with_zone(time, zone)));
    }
    int hour = 0, minute = 0, second = 0;
    i_cal_time_get_time(time, &hour, &minute, &second);
    const QTime clock(hour, minute, second);
    if (i_cal_time_is_utc(time))
        return TKDate::fromDateTime(QDateTime(date, clock, QTimeZone::utc()));
    // A time may carry just a zone's name. The calendar is asked first, since it can hold its own
    // definition under that name; a null client skips this step.
    if (const char* tzid = i_cal_time_get_tzid(time)) {
        ICalTimezone* zone = nullptr;
        if (client && e_cal_client_get_timezone_sync(client, tzid, &zone, nullptr, nullptr) && zone)
            return TKDate::fromUnix(static_cast<double>(i_cal_time_as_timet_with_zone(time, zone)));
        // Qt's zone database is the second try. A name such as Europe/Paris is found there, while
        // a private name is not valid and falls through to local time.
        const QTimeZone named{QByteArray(tzid)};
        if (named.isValid())
            return TKDate::fromDateTime(QDateTime(date, clock, named));
    }
    return TKDate::fromDateTime(QDateTime(date, clock));
}

// A UTC time of a moment, or the local date of it.
ICalTime* icalTime(TKDate when, bool asDate) {
    // The caller owns the returned time and must unref it, because the i_cal_component_set_ calls
    // used in this file do not take it over.
    if (asDate) {
        // The date is the one on the local calendar: 23:30 UTC on 4 March is 5 March on a machine
        // one hour ahead of UTC.
        const QDate date = when.toDateTime().toLocalTime().date();
        ICalTime* time = i_cal_time_new_null_time();
        i_cal_time_set_date(time, date.year(), date.month(), date.day());
        i_cal_time_set_is_date(time, TRUE);
        return time;
    }
    // The cast to time_t drops any fraction of a second, as iCalendar times hold whole seconds.
    return i_cal_time_new_from_timet_with_zone(static_cast<time_t>(when.unixSeconds()), FALSE,
                                               i_cal_timezone_get_utc_timezone());
}

// iCalendar priorities run from 1 (highest) to 9, and 0 means undefined. So 0, a negative number
// or 10 gives no value, just as a missing property does.
std::optional<int> priorityOf(ICalComponent* component) {
    ICalProperty* property = i_cal_component_get_first_property(component, I_CAL_PRIORITY_PROPERTY);
    if (!property)
        return std::nullopt;
    const int priority = i_cal_property_get_priority(property);
    g_object_unref(property);
    if (priority <= 0 || priority > 9)
        return std::nullopt;
    return priority;
}

// Either sign is enough, since a task can carry a completion time without the matching status.
// Reopening a task must therefore clear the COMPLETED property as well as the status.
bool isCompleted(ICalComponent* component) {
    if (i_cal_component_get_status(component) == I_CAL_STATUS_COMPLETED)
        return true;
    ICalProperty* completed = i_cal_component_get_first_property(component, I_CAL_COMPLETED_PROPERTY);
    if (completed) {
        g_object_unref(completed);
        return true;
    }
    return false;
}

// Takes over the list: the components and the cells are released after the loop. fn gets a
// borrowed component and must take its own reference to keep it.
template <class Fn> void forEachComponent(GSList* components, Fn fn) {
    for (GSList* l = components; l; l = l->next)
        fn(static_cast<ECalComponent*>(l->data));
    g_slist_free_full(components, g_object_unref);
}

// The label of a vCard attribute as the tools show it: its first TYPE that is not a preference.
QString labelOf(EVCardAttribute* attribute) {
    // An empty word marks a type that says nothing to the person, and the loop below skips it.
    static const QHash<QString, QString> kLabels = {
        {u"HOME"_s, u"home"_s},  {u"WORK"_s, u"work"_s},   {u"CELL"_s, u"mobile"_s},
        {u"FAX"_s, u"fax"_s},    {u"PAGER"_s, u"pager"_s}, {u"OTHER"_s, u"other"_s},
        {u"MAIN"_s, u"main"_s},  {u"CAR"_s, u"car"_s},     {u"INTERNET"_s, QString()},
        {u"VOICE"_s, QString()}, {u"PREF"_s, QString()},   {u"X-EVOLUTION-UI-SLOT"_s, QString()},
    };
    QString label;
    // With the types INTERNET and HOME the first maps to an empty word and is passed over, so the
    // label is "home". With VOICE alone no word is left and the label is empty.
    for (GList* l = e_vcard_attribute_get_param(attribute, EVC_TYPE); l; l = l->next) {
        // vCard types are case-insensitive, so they are compared in upper case. A type missing
        // from the table is shown in lower case.
        const QString type = text(static_cast<const char*>(l->data)).toUpper();
        const auto known = kLabels.constFind(type);
        const QString word = known != kLabels.constEnd() ? *known : type.toLower();
        if (!word.isEmpty())
            return word;
    }
    return label;
}

// Keeps the order the contact has them in and drops attributes whose value is empty. The attribute
// list belongs to this function and is freed with its attributes at the end.
std::vector<LabeledValue> labeledValues(EContact* contact, EContactField field) {
    std::vector<LabeledValue> values;
    GList* attributes = e_contact_get_attributes(contact, field);
    for (GList* l = attributes; l; l = l->next) {
        auto* attribute = static_cast<EVCardAttribute*>(l->data);
        const QString value = takeText(e_vcard_attribute_get_value(attribute));
        if (!value.isEmpty())
            values.push_back({labelOf(attribute), value});
    }
    g_list_free_full(attributes, reinterpret_cast<GDestroyNotify>(e_vcard_attribute_free));
    return values;
}

// For text fields only: the pointer is borrowed from the contact, so it is copied and not freed.
QString stringField(EContact* contact, EContactField field) {
    return text(static_cast<const char*>(e_contact_get_const(contact, field)));
}

// Everything is copied into Qt types, so the record stays usable after the contact is released.
// Structured fields (name, addresses, birthday) come from e_contact_get as new structures, and
// each has its own free function.
Contact contactRecord(EContact* contact) {
    Contact c;
    c.id = stringField(contact, E_CONTACT_UID);
    if (auto* name = static_cast<EContactName*>(e_contact_get(contact, E_CONTACT_NAME))) {
        c.givenName = text(name->given);
        c.familyName = text(name->family);
        c.middleName = text(name->additional);
        e_contact_name_free(name);
    }
    c.fullName = stringField(contact, E_CONTACT_FULL_NAME);
    // A contact without a full name gets one from its parts. Blank parts are filtered out first so
    // that they leave no double spaces: "Ann", "" and "Lee" give "Ann Lee".
    if (c.fullName.isEmpty())
        c.fullName = QStringList{c.givenName, c.middleName, c.familyName}
                         .filter(QRegularExpression(u"\\S"_s))
                         .join(u' ');
    c.organization = stringField(contact, E_CONTACT_ORG);
    c.jobTitle = stringField(contact, E_CONTACT_TITLE);
    c.emails = labeledValues(contact, E_CONTACT_EMAIL);
    c.phones = labeledValues(contact, E_CONTACT_TEL);
    // The three address slots have a field each, so the label comes from the field and not from
    // labelOf(). An empty slot returns null and is left out.
    const std::pair<EContactField, QString> addressFields[] = {{E_CONTACT_ADDRESS_HOME, u"home"_s},
                                                               {E_CONTACT_ADDRESS_WORK, u"work"_s},
                                                               {E_CONTACT_ADDRESS_OTHER, u"other"_s}};
    for (const auto& [field, label] : addressFields) {
        if (auto* address = static_cast<EContactAddress*>(e_contact_get(contact, field))) {
            c.addresses.push_back({label, text(address->street), text(address->locality),
                                   text(address->region), text(address->code), text(address->country)});
            e_contact_address_free(address);
        }
    }
    // Year, month and day are checked as a whole, so an impossible or incomplete date leaves the
    // birthday unset. 7 April 1990 is stored as "1990-04-07".
    if (auto* birthday = static_cast<EContactDate*>(e_contact_get(contact, E_CONTACT_BIRTH_DATE))) {
        const QDate date(static_cast<int>(birthday->year), static_cast<int>(birthday->month),
                         static_cast<int>(birthday->day));
        if (date.isValid())
            c.birthday = date.toString(Qt::ISODate);
        e_contact_date_free(birthday);
    }
    c.note = stringField(contact, E_CONTACT_NOTE);
    // The order of these fields is the order of the addresses in the record, and empty ones are
    // skipped.
    for (EContactField field : {E_CONTACT_HOMEPAGE_URL, E_CONTACT_BLOG_URL, E_CONTACT_VIDEO_URL}) {
        const QString url = stringField(contact, field);
        if (!url.isEmpty())
            c.urls.push_back(url);
    }
    return c;
}

} // namespace

// The match is exact and case-sensitive. Any other name, an empty one included, counts as local.
CalendarKind EDSStore::kindOfBackend(const QString& backend) {
    if (backend == u"caldav"_s)
        return CalendarKind::calDAV;
    if (backend == u"ews"_s)
        return CalendarKind::exchange;
    if (backend == u"webcal"_s)
        return CalendarKind::subscription;
    if (backend == u"contacts"_s) // the birthdays and anniversaries of the address books
        return CalendarKind::birthday;
    return CalendarKind::local;
}

// The connections shared by the store's methods. A method that touches them first puts a
// ContextScope on `context`; the registry and the books are then opened when first needed and kept
// for later calls.
struct EDSStore::State {
    // The store's own context, so its events do not depend on a main loop running in the program.
    GMainContext* context = g_main_context_new();
    Ref<ESourceRegistry> registry;
    // Opened books by source uid.
    std::map<QString, Ref<EClient>> clients;

    // Releasing the books and the registry may queue last events. The inner block lets the scope
    // handle them and leave the context before the context itself is released.
    ~State() {
        {
            ContextScope scope(context);
            clients.clear();
            registry = {};
        }
        g_main_context_unref(context);
    }

    // Connects on the first call. A failure throws and leaves the registry empty, so the next call
    // tries again. The returned pointer is borrowed from this state.
    ESourceRegistry* sources() {
        if (!registry) {
            GError* error = nullptr;
            ESourceRegistry* made = e_source_registry_new_sync(nullptr, &error);
            if (!made)
                fail(error, u"The calendar and contacts service is not available"_s);
            registry = Ref<ESourceRegistry>(made);
        }
        return registry.get();
    }

    // The enabled sources that have the extension, in takeSources() order. Callers hold the
    // returned references while they work with the sources.
    std::vector<Ref<ESource>> enabled(const char* extension) {
        return takeSources(e_source_registry_list_enabled(sources(), extension));
    }

    // An unknown uid and a source of another kind both give an empty Ref. That way a calendar's
    // uid is not taken for a task list. Unlike enabled(), this does not look at whether the source
    // is enabled.
    Ref<ESource> source(const QString& uid, const char* extension) {
        Ref<ESource> found(e_source_registry_ref_source(sources(), uid.toUtf8().constData()));
        if (!found || !e_source_has_extension(found.get(), extension))
            return {};
        return found;
    }

    // A book is opened with the asynchronous call while this thread runs the store's context: the
    // news that its backend is online comes through that context, so a blocking open would always
    // wait out its whole time.
    struct Opening {
        EClient* client = nullptr;
        GError* error = nullptr;
        bool done = false;
        // Calendars and address books end their connect calls with different functions. This must
        // be set before the call starts, as opened() calls it without a check.
        EClient* (*finish)(GAsyncResult*, GError**) = nullptr;
    };
    // Runs from the loop in open(), on the same thread, so the plain `done` flag needs no lock.
    static void opened(GObject*, GAsyncResult* result, gpointer data) {
        auto* opening = static_cast<Opening*>(data);
        opening->client = opening->finish(result, &opening->error);
        opening->done = true;
    }

    // Returns a borrowed client which the map owns. `start` must set the finish function and begin
    // the asynchronous connect. The caller must be inside a ContextScope, or the loop below would
    // wait on a context that never gets the answer.
    EClient* open(ESource* source, const std::function<void(Opening*)>& start) {
        const QString uid = uidOf(source);
        // A book opened earlier is reused without asking its backend again.
        const auto known = clients.find(uid);
        if (known != clients.end())
            return known->second.get();
        Opening opening;
        start(&opening);
        // TRUE makes each turn sleep until there is an event. The loop may not be left early,
        // because `opening` lives on this stack frame and the callback writes to it.
        while (!opening.done)
            g_main_context_iteration(context, TRUE);
        if (!opening.client)
            fail(opening.error, u"Could not open "_s + titleOf(source));
        // The finish call handed over a reference, and the Ref in the map adopts it. Only a
        // successful open is remembered, so a failed one is tried again next time.
        return clients.emplace(uid, Ref<EClient>(opening.client)).first->second.get();
    }

    // The lambda is called before open() returns, so capturing the bare source pointer is enough.
    ECalClient* calendar(ESource* source, ECalClientSourceType type) {
        return E_CAL_CLIENT(open(source, [source, type](Opening* opening) {
            opening->finish = e_cal_client_connect_finish;
            e_cal_client_connect(source, type, kConnectSeconds, nullptr, opened, opening);
        }));
    }

    // Works like calendar(), with the address book's connect and finish functions.
    EBookClient* book(ESource* source) {
        return E_BOOK_CLIENT(open(source, [source](Opening* opening) {
            opening->finish = e_book_client_connect_finish;
            e_book_client_connect(source, kConnectSeconds, nullptr, opened, opening);
        }));
    }

    // A failed operation drops the book, so the next call opens it again (its backend may have
    // gone away).
    [[noreturn]] void failOn(ESource* source, GError* error) {
        // This releases the cached client, so the caller's client pointer must not be used
        // afterwards. The source itself is still held by the caller. fail() then frees the error
        // and throws.
        clients.erase(uidOf(source));
        fail(error, u"The operation failed"_s);
    }

    // Shared by the listing and the completion change, so both report a task in the same form. The
    // component and the list are borrowed.
    Reminder reminder(ECalComponent* component, ESource* list) {
        ICalComponent* ical = e_cal_component_get_icalcomponent(component);
        Reminder r;
        r.id = text(i_cal_component_get_uid(ical));
        r.title = text(i_cal_component_get_summary(ical));
        r.isCompleted = isCompleted(ical);
        r.listId = uidOf(list);
        r.listTitle = titleOf(list);
        r.notes = optionalText(i_cal_component_get_description(ical));
        r.priority = priorityOf(ical);
        // The property is looked for first, so only a task that states a due date gets one. The
        // property is needed just for this check and is released at once.
        ICalProperty* due = i_cal_component_get_first_property(ical, I_CAL_DUE_PROPERTY);
        if (due) {
            g_object_unref(due);
            ICalTime* time = i_cal_component_get_due(ical);
            // An unreadable due date can come back as a null time, which must not be turned into a
            // moment. The list's client is passed along so that zone names can be looked up in it.
            if (time && !i_cal_time_is_null_time(time))
                r.dueDate = moment(time, calendar(list, E_CAL_CLIENT_SOURCE_TYPE_TASKS));
            if (time)
                g_object_unref(time);
        }
        return r;
    }
};

EDSStore::EDSStore()
    : d(std::make_unique<State>()) {}

EDSStore::~EDSStore() = default;

void EDSStore::ensureAvailable() {
    ContextScope scope(d->context);
    // Connecting the registry is the whole test. No book is opened, so a single unreachable one
    // does not matter here.
    d->sources();
}

// Reads only the source descriptions and opens no task list, so it stays quick when a server is
// slow.
std::vector<ReminderList> EDSStore::reminderLists() {
    ContextScope scope(d->context);
    std::vector<ReminderList> lists;
    for (const Ref<ESource>& source : d->enabled(E_SOURCE_EXTENSION_TASK_LIST))
        lists.push_back({uidOf(source.get()), titleOf(source.get()),
                         colorOf(source.get(), E_SOURCE_EXTENSION_TASK_LIST)});
    return lists;
}

// An unknown list id gives an empty result and no error. Without an id the enabled lists are read
// one after another, and the first that fails ends the call with an exception.
std::vector<Reminder> EDSStore::reminders(const std::optional<QString>& listId, bool includeCompleted) {
    ContextScope scope(d->context);
    std::vector<Ref<ESource>> lists;
    if (listId) {
        if (Ref<ESource> one = d->source(*listId, E_SOURCE_EXTENSION_TASK_LIST))
            lists.push_back(std::move(one));
    } else {
        lists = d->enabled(E_SOURCE_EXTENSION_TASK_LIST);
    }
    std::vector<Reminder> result;
    for (const Ref<ESource>& list : lists) {
        ECalClient* client = d->calendar(list.get(), E_CAL_CLIENT_SOURCE_TYPE_TASKS);
        GSList* components = nullptr;
        GError* error = nullptr;
        // The query "#t" is true for every object. Completed tasks are sorted out afterwards by
        // isCompleted(), so that both signs of completion count.
        if (!e_cal_client_get_object_list_as_comps_sync(client, "#t", &components, nullptr, &error))
            d->failOn(list.get(), error);
        std::vector<Reminder> ofList;
        forEachComponent(components, [&](ECalComponent* component) {
            Reminder r = d->reminder(component, list.get());
            if (includeCompleted || !r.isCompleted)
                ofList.push_back(std::move(r));
        });
        // Due first (soonest first), then those without a due date, each by title.
        std::stable_sort(ofList.begin(), ofList.end(), [](const Reminder& a, const Reminder& b) {
            if (a.dueDate.has_value() != b.dueDate.has_value())
                return a.dueDate.has_value();
            // Both have a due date or both have none at this point, so testing one of them is
            // enough before reading the two values.
            if (a.dueDate && *a.dueDate != *b.dueDate)
                return *a.dueDate < *b.dueDate;
            return QString::localeAwareCompare(a.title, b.title) < 0;
        });
        // Sorting is done within a list, so the result stays grouped by list: a task due tomorrow
        // in the second list comes after undated ones of the first.
        std::move(ofList.begin(), ofList.end(), std::back_inserter(result));
    }
    return result;
}

// Writes a new task and answers with a record built from the request, without reading the task
// back from the service.
Reminder EDSStore::createReminder(const NewReminder& reminder) {
    ContextScope scope(d->context);
    Ref<ESource> list;
    if (reminder.listId)
        list = d->source(*reminder.listId, E_SOURCE_EXTENSION_TASK_LIST);
    // A list id that is unknown or not a task list falls back to the default list, and the
    // answer's listId shows where the task went.
    if (!list)
        list = Ref<ESource>(e_source_registry_ref_default_task_list(d->sources()));
    if (!list)
        throw model::UserFacingError(u"There is no task list for new reminders"_s);
    ECalClient* client = d->calendar(list.get(), E_CAL_CLIENT_SOURCE_TYPE_TASKS);

    // The new component has one owner, so the Ref releases it on every way out, exceptions
    // included.
    Ref<ICalComponent> ical(i_cal_component_new_vtodo());
    gchar* uid = e_util_generate_uid();
    i_cal_component_set_uid(ical.get(), uid);
    g_free(uid);
    i_cal_component_set_summary(ical.get(), reminder.title.toUtf8().constData());
    if (reminder.notes)
        i_cal_component_set_description(ical.get(), reminder.notes->toUtf8().constData());
    if (reminder.dueDate) {
        // The due moment is written as a UTC time and not as a date, so its time of day is kept.
        ICalTime* due = icalTime(*reminder.dueDate, false);
        i_cal_component_set_due(ical.get(), due);
        g_object_unref(due);
    }
    // Values outside 1 to 9 are not written. The take call hands the new property over to the
    // component, so it is not released here.
    if (reminder.priority && *reminder.priority > 0 && *reminder.priority <= 9)
        i_cal_component_take_property(ical.get(), i_cal_property_new_priority(*reminder.priority));
    ICalTime* stamp = icalTime(TKDate::systemNow(), false);
    i_cal_component_set_dtstamp(ical.get(), stamp);
    g_object_unref(stamp);

    gchar* savedUid = nullptr;
    GError* error = nullptr;
    if (!e_cal_client_create_object_sync(client, ical.get(), E_CAL_OPERATION_FLAG_NONE, &savedUid, nullptr,
                                         &error))
        d->failOn(list.get(), error);
    Reminder saved;
    saved.id = takeText(savedUid);
    // The service may store the object under another uid, so its answer comes first. The uid
    // generated above serves when it reports none.
    if (saved.id.isEmpty())
        saved.id = text(i_cal_component_get_uid(ical.get()));
    saved.title = reminder.title;
    saved.listId = uidOf(list.get());
    saved.listTitle = titleOf(list.get());
    saved.notes = reminder.notes;
    saved.priority = reminder.priority;
    saved.dueDate = reminder.dueDate;
    return saved;
}

// Searches the enabled lists in order and changes the first task with this id. The answer is made
// from the component as it was sent, and no value means that no enabled list has the task.
std::optional<Reminder> EDSStore::setReminderCompleted(const QString& id, bool completed, TKDate now) {
    ContextScope scope(d->context);
    const QByteArray uid = id.toUtf8();
    for (const Ref<ESource>& list : d->enabled(E_SOURCE_EXTENSION_TASK_LIST)) {
        ECalClient* client = d->calendar(list.get(), E_CAL_CLIENT_SOURCE_TYPE_TASKS);
        ICalComponent* found = nullptr;
        GError* error = nullptr;
        if (!e_cal_client_get_object_sync(client, uid.constData(), nullptr, &found, nullptr, &error)) {
            // Not being in this list is the normal case while searching and moves on to the next
            // one. Any other error stops the search, since the task might be in the list that
            // failed.
            const bool missing =
                error && g_error_matches(error, E_CAL_CLIENT_ERROR, E_CAL_CLIENT_ERROR_OBJECT_NOT_FOUND);
            if (missing) {
                g_error_free(error);
                continue;
            }
            d->failOn(list.get(), error);
        }
        Ref<ICalComponent> ical(found);
        // Old completion marks go first in both directions: completing again must not leave two
        // timestamps, and a reopened task must not still look completed to isCompleted(). Each
        // turn starts from the first property again because the previous one was removed.
        while (ICalProperty* old = i_cal_component_get_first_property(ical.get(), I_CAL_COMPLETED_PROPERTY)) {
            i_cal_component_remove_property(ical.get(), old);
            g_object_unref(old);
        }
        while (ICalProperty* old =
                   i_cal_component_get_first_property(ical.get(), I_CAL_PERCENTCOMPLETE_PROPERTY)) {
            i_cal_component_remove_property(ical.get(), old);
            g_object_unref(old);
        }
        // Status, completion time and percentage are set together so that programs reading any one
        // of them agree. `now` comes from the caller and is written in UTC, as iCalendar requires
        // for COMPLETED.
        if (completed) {
            ICalTime* at = icalTime(now, false);
            i_cal_component_take_property(ical.get(), i_cal_property_new_completed(at));
            g_object_unref(at);
            i_cal_component_take_property(ical.get(), i_cal_property_new_percentcomplete(100));
            i_cal_component_set_status(ical.get(), I_CAL_STATUS_COMPLETED);
        } else {
            i_cal_component_set_status(ical.get(), I_CAL_STATUS_NEEDSACTION);
        }
        // MOD_ALL applies the change to the whole series if the task repeats.
        if (!e_cal_client_modify_object_sync(client, ical.get(), E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE,
                                             nullptr, &error))
            d->failOn(list.get(), error);
        // The new ECalComponent takes over the component it is given, so it gets a clone and
        // `ical` keeps its own.
        Ref<ECalComponent> component(
            e_cal_component_new_from_icalcomponent(i_cal_component_clone(ical.get())));
        return d->reminder(component.get(), list.get());
    }
    return std::nullopt;
}

// Unlike reminderLists(), this opens each calendar, because only the opened client knows whether
// it can be written to. One that cannot be opened ends the call with an exception.
std::vector<CalendarInfo> EDSStore::calendars() {
    ContextScope scope(d->context);
    std::vector<CalendarInfo> result;
    for (const Ref<ESource>& source : d->enabled(E_SOURCE_EXTENSION_CALENDAR)) {
        auto* backend =
            static_cast<ESourceBackend*>(e_source_get_extension(source.get(), E_SOURCE_EXTENSION_CALENDAR));
        // The final `true` only fills the field until the client's answer replaces it just below.
        CalendarInfo info{uidOf(source.get()), titleOf(source.get()),
                          colorOf(source.get(), E_SOURCE_EXTENSION_CALENDAR),
                          kindOfBackend(text(e_source_backend_get_backend_name(backend))), true};
        info.allowsModifications =
            !e_client_is_readonly(E_CLIENT(d->calendar(source.get(), E_CAL_CLIENT_SOURCE_TYPE_EVENTS)));
        result.push_back(std::move(info));
    }
    return result;
}

namespace {

// What addInstance() needs for one calendar, passed through the callback's untyped pointer.
// `events` points to the result that the calendars share; the client is borrowed.
struct Instances {
    ECalClient* client;
    QString calendarId;
    QString calendarTitle;
    std::vector<CalendarEvent>* events;
};

// Called once for each occurrence, so a weekly meeting in a four-week range adds four events.
gboolean addInstance(ICalComponent* ical, ICalTime* start, ICalTime* end, gpointer data, GCancellable*,
                     GError**) {
    auto* into = static_cast<Instances*>(data);
    CalendarEvent event;
    // The occurrences of a repeating event share this uid, so it does not identify a single one of
    // them.
    event.id = text(i_cal_component_get_uid(ical));
    event.title = text(i_cal_component_get_summary(ical));
    event.startDate = moment(start, into->client);
    // An occurrence without an end is treated as a moment: it ends when it starts, and the range
    // check in events() has a case for that.
    event.endDate = end ? moment(end, into->client) : event.startDate;
    event.isAllDay = i_cal_time_is_date(start);
    event.calendarId = into->calendarId;
    event.calendarTitle = into->calendarTitle;
    event.location = text(i_cal_component_get_location(ical));
    event.notes = text(i_cal_component_get_description(ical));
    into->events->push_back(std::move(event));
    // TRUE asks for the next occurrence; FALSE would end the run early.
    return TRUE;
}

} // namespace

// Collects the occurrences from one calendar or from the enabled ones, trims them to the range and
// sorts them together. An unknown calendar id gives an empty result.
std::vector<CalendarEvent> EDSStore::events(const std::optional<QString>& calendarId, TKDate start,
                                            TKDate end) {
    ContextScope scope(d->context);
    std::vector<Ref<ESource>> sources;
    if (calendarId) {
        if (Ref<ESource> one = d->source(*calendarId, E_SOURCE_EXTENSION_CALENDAR))
            sources.push_back(std::move(one));
    } else {
        sources = d->enabled(E_SOURCE_EXTENSION_CALENDAR);
    }
    std::vector<CalendarEvent> result;
    for (const Ref<ESource>& source : sources) {
        ECalClient* client = d->calendar(source.get(), E_CAL_CLIENT_SOURCE_TYPE_EVENTS);
        // The call below is synchronous, so `into` and `result` outlive its callbacks.
        Instances into{client, uidOf(source.get()), titleOf(source.get()), &result};
        e_cal_client_generate_instances_sync(client, static_cast<time_t>(start.unixSeconds()),
                                             static_cast<time_t>(end.unixSeconds()), nullptr, addInstance,
                                             &into);
    }
    // The store answers occurrences that touch the range; only those that overlap it count.
    std::erase_if(result, [&](const CalendarEvent& e) {
        // The range includes its start and excludes its end. For 9:00 to 10:00, an event from 8:00
        // to 9:00 and one from 10:00 to 11:00 are both dropped. One of no length at exactly 9:00
        // is kept by the second case, which the plain overlap test would lose.
        return !(e.startDate < end &&
                 (e.endDate > start || (e.endDate == e.startDate && e.startDate >= start)));
    });
    // Events that start together keep the order of their calendars, because the sort is stable.
    std::stable_sort(result.begin(), result.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
        return a.startDate < b.startDate;
    });
    return result;
}

// Follows the same steps as createReminder() and returns the id of the stored event.
QString EDSStore::createEvent(const NewEvent& event) {
    ContextScope scope(d->context);
    Ref<ESource> source;
    if (event.calendarId)
        source = d->source(*event.calendarId, E_SOURCE_EXTENSION_CALENDAR);
    // As with reminders, an unusable calendar id leads to the default calendar and not to an
    // error.
    if (!source)
        source = Ref<ESource>(e_source_registry_ref_default_calendar(d->sources()));
    if (!source)
        throw model::UserFacingError(u"There is no calendar for new events"_s);
    ECalClient* client = d->calendar(source.get(), E_CAL_CLIENT_SOURCE_TYPE_EVENTS);

    Ref<ICalComponent> ical(i_cal_component_new_vevent());
    gchar* uid = e_util_generate_uid();
    i_cal_component_set_uid(ical.get(), uid);
    g_free(uid);
    i_cal_component_set_summary(ical.get(), event.title.toUtf8().constData());
    // All-day events are written as plain local dates, others as UTC times. The end must have the
    // same form as the start.
    ICalTime* start = icalTime(event.startDate, event.isAllDay);
    ICalTime* end = icalTime(event.endDate, event.isAllDay);
    // Start and end both on 5 March compare as 0, so the end becomes 6 March; an end before the
    // start is replaced in the same way. An end on 7 March is already later and stays as it is.
    if (event.isAllDay && i_cal_time_compare_date_only(end, start) <= 0) {
        // An all-day event covers whole days: its end is the day after its last one.
        g_object_unref(end);
        end = i_cal_time_clone(start);
        // The numbers are days, hours, minutes and seconds. The adjustment carries over month
        // ends, so 31 March becomes 1 April.
        i_cal_time_adjust(end, 1, 0, 0, 0);
    }
    i_cal_component_set_dtstart(ical.get(), start);
    i_cal_component_set_dtend(ical.get(), end);
    g_object_unref(start);
    g_object_unref(end);
    if (event.location)
        i_cal_component_set_location(ical.get(), event.location->toUtf8().constData());
    if (event.notes)
        i_cal_component_set_description(ical.get(), event.notes->toUtf8().constData());
    ICalTime* stamp = icalTime(TKDate::systemNow(), false);
    i_cal_component_set_dtstamp(ical.get(), stamp);
    g_object_unref(stamp);

    gchar* savedUid = nullptr;
    GError* error = nullptr;
    if (!e_cal_client_create_object_sync(client, ical.get(), E_CAL_OPERATION_FLAG_NONE, &savedUid, nullptr,
                                         &error))
        d->failOn(source.get(), error);
    QString id = takeText(savedUid);
    return id.isEmpty() ? text(i_cal_component_get_uid(ical.get())) : id;
}

// Fills the result book by book until the limit is reached. A limit of zero or less gives an empty
// result without opening a book.
std::vector<Contact> EDSStore::searchContacts(const QString& query, int limit) {
    ContextScope scope(d->context);
    std::vector<Contact> result;
    // The library builds the expression, so quotes in the person's text are escaped. Each step
    // returns something to release: the query first, then the string once it has been copied.
    EBookQuery* q = e_book_query_any_field_contains(query.toUtf8().constData());
    gchar* sexp = e_book_query_to_string(q);
    e_book_query_unref(q);
    const QByteArray expression(sexp);
    g_free(sexp);
    for (const Ref<ESource>& source : d->enabled(E_SOURCE_EXTENSION_ADDRESS_BOOK)) {
        // Checked before the book is opened, so that a full result does not wait for further
        // connections.
        if (static_cast<int>(result.size()) >= limit)
            break;
        EBookClient* client = d->book(source.get());
        GSList* contacts = nullptr;
        GError* error = nullptr;
        if (!e_book_client_get_contacts_sync(client, expression.constData(), &contacts, nullptr, &error))
            d->failOn(source.get(), error);
        // With a limit of 5 and 3 contacts so far, a book with 4 matches adds only 2. The whole
        // list is released afterwards, including the contacts that were not used.
        for (GSList* l = contacts; l && static_cast<int>(result.size()) < limit; l = l->next)
            result.push_back(contactRecord(E_CONTACT(l->data)));
        g_slist_free_full(contacts, g_object_unref);
    }
    return result;
}

// Tries the enabled address books in order and returns the first match, or no value when none has
// the id.
std::optional<Contact> EDSStore::contact(const QString& id) {
    ContextScope scope(d->context);
    const QByteArray uid = id.toUtf8();
    for (const Ref<ESource>& source : d->enabled(E_SOURCE_EXTENSION_ADDRESS_BOOK)) {
        EBookClient* client = d->book(source.get());
        EContact* found = nullptr;
        GError* error = nullptr;
        if (!e_book_client_get_contact_sync(client, uid.constData(), &found, nullptr, &error)) {
            // Only a contact missing from this book continues the search; other failures drop the
            // book and throw through failOn().
            if (error && g_error_matches(error, E_BOOK_CLIENT_ERROR, E_BOOK_CLIENT_ERROR_CONTACT_NOT_FOUND)) {
                g_error_free(error);
                continue;
            }
            d->failOn(source.get(), error);
        }
        Ref<EContact> owned(found);
        // The record is a full copy, so the contact can be released as the function returns.
        return contactRecord(owned.get());
    }
    return std::nullopt;
}

} // namespace tarvik::device

// The module's entry (see EDSModule.h): a new store, owned by the caller.
extern "C" Q_DECL_EXPORT tarvik::device::PIMStore* tarvik_make_eds_store() {
    // C linkage keeps the exported name exactly as moduleEntry() looks it up, so renaming one
    // means renaming both.
    return new tarvik::device::EDSStore;
}
