// GLib's headers come first: they use names that Qt's may define.
#include <libebook/libebook.h>

#include "PrivateEDS.h"

#include "device/pim/EDSModule.h"
#include "device/pim/EDSStore.h"
#include "model/core/DescribedError.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {
namespace {

using model::TKDate;

// Month and day count from 1, and the time is midnight UTC unless given. Fixed UTC moments keep
// the expected values the same in any time zone of the machine.
TKDate utc(int y, int mo, int d, int h = 0, int mi = 0) {
    return TKDate::fromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc()));
}

// The local calendar as the service finds it on its first start: a single meeting, a daily
// stand-up on three days, and an all-day holiday.
constexpr const char* kCalendar = "BEGIN:VCALENDAR\r\n"
                                  "VERSION:2.0\r\n"
                                  "PRODID:-//Tarvik tests//EN\r\n"
                                  "BEGIN:VEVENT\r\n"
                                  "UID:meeting-1\r\n"
                                  "DTSTAMP:20300101T000000Z\r\n"
                                  "DTSTART:20300310T140000Z\r\n"
                                  "DTEND:20300310T150000Z\r\n"
                                  "SUMMARY:Budget review\r\n"
                                  "LOCATION:Room 4\r\n"
                                  "DESCRIPTION:Bring the numbers\r\n"
                                  "END:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\n"
                                  "UID:standup-1\r\n"
                                  "DTSTAMP:20300101T000000Z\r\n"
                                  "DTSTART:20300311T090000Z\r\n"
                                  "DTEND:20300311T091500Z\r\n"
                                  "RRULE:FREQ=DAILY;COUNT=3\r\n"
                                  "SUMMARY:Stand-up\r\n"
                                  "END:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\n"
                                  "UID:holiday-1\r\n"
                                  "DTSTAMP:20300101T000000Z\r\n"
                                  "DTSTART;VALUE=DATE:20300320\r\n"
                                  "DTEND;VALUE=DATE:20300321\r\n"
                                  "SUMMARY:Spring holiday\r\n"
                                  "END:VEVENT\r\n"
                                  "END:VCALENDAR\r\n";

// One private service lives for the whole suite, while each test gets a store of its own. What a
// test saves therefore stays for the tests after it, and each has to use dates, lists or contacts
// that the others leave alone for its exact counts to hold.
class EDSStoreTest : public ::testing::Test {
  protected:
    // The calendar file has to be in place before SetUp first calls the store, because the service
    // reads it when it starts. It lies under the home of the private service, so the user's own
    // calendar is not touched.
    static void SetUpTestSuite() {
        eds = new testing::PrivateEDS;
        const QString folder = eds->home() + u"/data/evolution/calendar/system"_s;
        QDir().mkpath(folder);
        QFile file(folder + u"/calendar.ics"_s);
        if (file.open(QIODevice::WriteOnly))
            file.write(kCalendar);
    }
    // Deleted here and not at the end of the program, so that the private service lasts no longer
    // than the tests that need it.
    static void TearDownTestSuite() {
        delete eds;
        eds = nullptr;
    }
    // A machine that cannot run the service skips these tests instead of failing them. There are
    // two stages: the private environment may report a problem, and the store may throw when it
    // first reaches for the service.
    void SetUp() override {
        if (!eds->problem().isEmpty())
            GTEST_SKIP() << eds->problem().toStdString();
        try {
            store.ensureAvailable();
        } catch (const std::exception& e) {
            GTEST_SKIP() << "Evolution Data Server does not start here: " << e.what();
        }
    }

    // Adds a contact to the local address book, as another program would.
    static void addContact(const char* vcard) {
        // Goes to the address book through libebook and not through the store, so the contact
        // tests do not depend on the code they check. The nulls stand for no cancellable and no
        // error wanted.
        ESourceRegistry* registry = e_source_registry_new_sync(nullptr, nullptr);
        ASSERT_TRUE(registry);
        ESource* source = e_source_registry_ref_builtin_address_book(registry);
        GError* error = nullptr;
        // The 1 is the number of seconds to wait for the backend to be connected.
        EClient* client = e_book_client_connect_sync(source, 1, nullptr, &error);
        ASSERT_TRUE(client) << (error ? error->message : "");
        EContact* contact = e_contact_new_from_vcard(vcard);
        gchar* uid = nullptr;
        // On success the library hands over a newly allocated uid, which is not needed here but
        // must be freed with g_free.
        EXPECT_TRUE(e_book_client_add_contact_sync(E_BOOK_CLIENT(client), contact, E_BOOK_OPERATION_FLAG_NONE,
                                                   &uid, nullptr, &error))
            << (error ? error->message : "");
        g_free(uid);
        // Each of these objects came with a reference that belongs to the caller, so each is given
        // back once.
        g_object_unref(contact);
        g_object_unref(client);
        g_object_unref(source);
        g_object_unref(registry);
    }

    // Static because SetUpTestSuite runs before any test object exists.
    static testing::PrivateEDS* eds;
    // The store as the program has it: through the module, loaded on the first call.
    std::unique_ptr<PIMStore> loaded = makeEDSStore();
    // Members are set up in the order they are declared, so loaded must stand above this
    // reference, which lets the tests write store.call() without the pointer.
    PIMStore& store = *loaded;
};

testing::PrivateEDS* EDSStoreTest::eds = nullptr;

TEST_F(EDSStoreTest, RemindersAreCreatedListedAndCompleted) {
    const std::vector<ReminderList> lists = store.reminderLists();
    ASSERT_FALSE(lists.empty());
    // Looked up by id, since the title is what the service chooses to show. The title is only
    // compared with the one that the reminders carry.
    const auto personal = std::find_if(lists.begin(), lists.end(),
                                       [](const ReminderList& l) { return l.id == u"system-task-list"_s; });
    ASSERT_NE(personal, lists.end());

    NewReminder buy{u"Buy milk"_s, u"Two litres"_s, u"no-such-list"_s, utc(2030, 5, 1, 17), 1};
    const Reminder saved = store.createReminder(buy); // an unknown list falls back to the default
    EXPECT_EQ(saved.listId, u"system-task-list"_s);
    EXPECT_FALSE(saved.id.isEmpty());
    store.createReminder(
        {u"Call the plumber"_s, std::nullopt, u"system-task-list"_s, std::nullopt, std::nullopt});

    std::vector<Reminder> open = store.reminders(u"system-task-list"_s, false);
    // The two just created and no others: this holds as long as no other test in the suite adds
    // reminders.
    ASSERT_EQ(open.size(), 2u);
    // Due ones first.
    EXPECT_EQ(open[0].id, saved.id);
    EXPECT_EQ(open[0].title, u"Buy milk"_s);
    EXPECT_EQ(open[0].notes, u"Two litres"_s);
    EXPECT_EQ(open[0].priority, 1);
    EXPECT_EQ(open[0].dueDate, utc(2030, 5, 1, 17));
    EXPECT_EQ(open[0].listTitle, personal->title);
    EXPECT_FALSE(open[0].isCompleted);
    EXPECT_EQ(open[1].title, u"Call the plumber"_s);
    // Fields that were not given come back as empty optionals, not as empty strings or a priority
    // of 0.
    EXPECT_FALSE(open[1].dueDate);
    EXPECT_FALSE(open[1].notes);
    EXPECT_FALSE(open[1].priority);

    // The moment of completion is passed in, so the test does not depend on the real clock.
    const auto done = store.setReminderCompleted(saved.id, true, utc(2030, 4, 1));
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->isCompleted);
    // With no list id all lists are read. Of the two reminders only the open one is left here, and
    // the next call, which includes completed ones, finds both.
    EXPECT_EQ(store.reminders(std::nullopt, false).size(), 1u);
    const std::vector<Reminder> all = store.reminders(std::nullopt, true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                            [&](const Reminder& r) { return r.id == saved.id && r.isCompleted; }));

    // Completing can be undone: the reminder counts as open again and the list without completed
    // ones is back at two.
    const auto reopened = store.setReminderCompleted(saved.id, false, utc(2030, 4, 2));
    ASSERT_TRUE(reopened);
    EXPECT_FALSE(reopened->isCompleted);
    EXPECT_EQ(store.reminders(std::nullopt, false).size(), 2u);

    // An unknown id gives an empty optional and does not throw.
    EXPECT_FALSE(store.setReminderCompleted(u"no-such-reminder"_s, true, utc(2030, 4, 1)));
    // An unknown list has no reminders (the tools check the id first).
    EXPECT_TRUE(store.reminders(u"no-such-list"_s, true).empty());
}

TEST_F(EDSStoreTest, CalendarsSayTheirKindAndWhetherTheyAreWritable) {
    const std::vector<CalendarInfo> calendars = store.calendars();
    const auto personal = std::find_if(calendars.begin(), calendars.end(),
                                       [](const CalendarInfo& c) { return c.id == u"system-calendar"_s; });
    ASSERT_NE(personal, calendars.end());
    EXPECT_EQ(personal->kind, CalendarKind::local);
    EXPECT_TRUE(personal->allowsModifications);
    EXPECT_FALSE(personal->title.isEmpty());
    // Only event calendars: no task list.
    EXPECT_TRUE(std::none_of(calendars.begin(), calendars.end(),
                             [](const CalendarInfo& c) { return c.id == u"system-task-list"_s; }));

    // The mapping is a static function on the backend's name, so kinds with no such calendar on
    // this machine can be checked too. A name without a kind of its own, such as google, and an
    // empty name both count as local.
    struct Case {
        QString backend;
        CalendarKind kind;
    };
    for (const Case& c :
         {Case{u"local"_s, CalendarKind::local}, Case{u"caldav"_s, CalendarKind::calDAV},
          Case{u"ews"_s, CalendarKind::exchange}, Case{u"webcal"_s, CalendarKind::subscription},
          Case{u"contacts"_s, CalendarKind::birthday}, Case{u"google"_s, CalendarKind::local},
          Case{QString(), CalendarKind::local}})
        EXPECT_EQ(EDSStore::kindOfBackend(c.backend), c.kind) << c.backend.toStdString();
}

TEST_F(EDSStoreTest, EventsOverARangeExpandRepeatsAndNewEventsAreSaved) {
    // The meeting on the 10th and the stand-ups on the 11th, 12th and 13th make four, ordered by
    // their start. The holiday on the 20th lies outside the range.
    const std::vector<CalendarEvent> march =
        store.events(u"system-calendar"_s, utc(2030, 3, 10), utc(2030, 3, 17));
    ASSERT_EQ(march.size(), 4u);
    EXPECT_EQ(march[0].id, u"meeting-1"_s);
    EXPECT_EQ(march[0].title, u"Budget review"_s);
    EXPECT_EQ(march[0].startDate, utc(2030, 3, 10, 14));
    EXPECT_EQ(march[0].endDate, utc(2030, 3, 10, 15));
    EXPECT_EQ(march[0].location, u"Room 4"_s);
    EXPECT_EQ(march[0].notes, u"Bring the numbers"_s);
    EXPECT_EQ(march[0].calendarId, u"system-calendar"_s);
    EXPECT_FALSE(march[0].isAllDay);
    for (int day = 0; day < 3; ++day) {
        // All occurrences of a repeating event share its id and differ only in their dates, so an
        // id alone does not name one occurrence.
        EXPECT_EQ(march[1 + day].id, u"standup-1"_s);
        EXPECT_EQ(march[1 + day].startDate, utc(2030, 3, 11 + day, 9));
        EXPECT_EQ(march[1 + day].endDate, utc(2030, 3, 11 + day, 9, 15));
    }
    // A range that cuts the repeats keeps only the occurrences inside it.
    const auto middle = store.events(std::nullopt, utc(2030, 3, 12), utc(2030, 3, 12, 23));
    ASSERT_EQ(middle.size(), 1u);
    EXPECT_EQ(middle[0].startDate, utc(2030, 3, 12, 9));

    // An all-day event begins at local midnight, which can lie hours to either side of midnight
    // UTC. The range leaves a day or more on both sides so that the holiday is found in any time
    // zone.
    const auto holiday = store.events(u"system-calendar"_s, utc(2030, 3, 19), utc(2030, 3, 22));
    ASSERT_EQ(holiday.size(), 1u);
    EXPECT_TRUE(holiday[0].isAllDay);
    // A date without a time belongs to no zone, so the start is compared with the beginning of
    // that day in local time and not with utc().
    EXPECT_EQ(holiday[0].startDate, TKDate::fromDateTime(QDate(2030, 3, 20).startOfDay()));

    // The first nullopt is the calendar, which leaves the choice to the store. The checks below
    // find the event in the default one.
    NewEvent lunch{u"Lunch"_s,   utc(2030, 6, 1, 12), utc(2030, 6, 1, 13),
                   std::nullopt, u"Canteen"_s,        std::nullopt,
                   false};
    const QString id = store.createEvent(lunch);
    EXPECT_FALSE(id.isEmpty());
    const auto june = store.events(std::nullopt, utc(2030, 6, 1), utc(2030, 6, 2));
    ASSERT_EQ(june.size(), 1u);
    EXPECT_EQ(june[0].id, id);
    EXPECT_EQ(june[0].calendarId, u"system-calendar"_s); // the default calendar
    EXPECT_EQ(june[0].location, u"Canteen"_s);
    EXPECT_EQ(june[0].startDate, utc(2030, 6, 1, 12));

    // An all-day event given one day covers that whole day.
    NewEvent trip{u"Trip"_s,
                  TKDate::fromDateTime(QDateTime(QDate(2030, 7, 4), QTime(10, 0))),
                  TKDate::fromDateTime(QDateTime(QDate(2030, 7, 4), QTime(11, 0))),
                  u"system-calendar"_s,
                  std::nullopt,
                  std::nullopt,
                  true};
    // The given times of 10:00 and 11:00 are dropped. The saved event runs from the start of 4
    // July to the start of 5 July, so the end is the first moment after the event.
    store.createEvent(trip);
    const auto july = store.events(std::nullopt, utc(2030, 7, 1), utc(2030, 7, 10));
    ASSERT_EQ(july.size(), 1u);
    EXPECT_TRUE(july[0].isAllDay);
    EXPECT_EQ(july[0].startDate, TKDate::fromDateTime(QDate(2030, 7, 4).startOfDay()));
    EXPECT_EQ(july[0].endDate, TKDate::fromDateTime(QDate(2030, 7, 5).startOfDay()));
}

TEST_F(EDSStoreTest, ContactsAreFoundByAnyFieldAndReadWhole) {
    // The two contacts share the domain of their mail addresses and nothing else that is searched
    // for, so one query can find both and another just one.
    addContact(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ada-1\r\nFN:Ada Lovelace\r\nN:Lovelace;Ada;Augusta;;\r\n"
        "ORG:Analytical Engines\r\nTITLE:Programmer\r\nEMAIL;TYPE=WORK:ada@engines.example\r\n"
        "TEL;TYPE=CELL:+44 20 7946 0000\r\nADR;TYPE=HOME:;;12 St James's Square;London;;SW1Y 4JH;UK\r\n"
        "BDAY:1815-12-10\r\nNOTE:First program\r\nURL:https://engines.example/ada\r\nEND:VCARD\r\n");
    addContact("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:charles-1\r\nFN:Charles Babbage\r\nN:Babbage;Charles;;;\r\n"
               "EMAIL:charles@engines.example\r\nEND:VCARD\r\n");

    // The query is in lower case while the card has a capital, so the search ignores case.
    const auto byName = store.searchContacts(u"lovelace"_s, 20);
    ASSERT_EQ(byName.size(), 1u);
    EXPECT_EQ(byName[0].id, u"ada-1"_s);
    EXPECT_EQ(store.searchContacts(u"engines.example"_s, 20).size(), 2u);
    // The same query matches two contacts, and the limit of 1 cuts the result.
    EXPECT_EQ(store.searchContacts(u"engines.example"_s, 1).size(), 1u);
    EXPECT_TRUE(store.searchContacts(u"nobody"_s, 20).empty());
    // Quotes and brackets in the text are searched for, not read as part of the query.
    EXPECT_TRUE(store.searchContacts(u"\") (or (exists \"uid\""_s, 20).empty());

    // The N line is ordered family, given, middle, so "Lovelace;Ada;Augusta" must be spread over
    // three fields and not taken in reading order.
    const auto ada = store.contact(u"ada-1"_s);
    ASSERT_TRUE(ada);
    EXPECT_EQ(ada->givenName, u"Ada"_s);
    EXPECT_EQ(ada->familyName, u"Lovelace"_s);
    EXPECT_EQ(ada->middleName, u"Augusta"_s);
    EXPECT_EQ(ada->fullName, u"Ada Lovelace"_s);
    EXPECT_EQ(ada->organization, u"Analytical Engines"_s);
    EXPECT_EQ(ada->jobTitle, u"Programmer"_s);
    // Labels come from the TYPE parameter in the store's own words: WORK becomes work, and CELL
    // becomes mobile.
    EXPECT_EQ(ada->emails, (std::vector<LabeledValue>{{u"work"_s, u"ada@engines.example"_s}}));
    EXPECT_EQ(ada->phones, (std::vector<LabeledValue>{{u"mobile"_s, u"+44 20 7946 0000"_s}}));
    ASSERT_EQ(ada->addresses.size(), 1u);
    // ADR has seven parts: post box, extended address, street, city, region, postal code and
    // country. The card leaves the region empty, which gives the empty string between the city and
    // the code.
    EXPECT_EQ(ada->addresses[0], (PostalAddress{u"home"_s, u"12 St James's Square"_s, u"London"_s, QString(),
                                                u"SW1Y 4JH"_s, u"UK"_s}));
    // The birthday stays text in year-month-day form, so no time zone can move it to another day.
    EXPECT_EQ(ada->birthday, u"1815-12-10"_s);
    EXPECT_EQ(ada->note, u"First program"_s);
    EXPECT_EQ(ada->urls, (std::vector<QString>{u"https://engines.example/ada"_s}));

    EXPECT_FALSE(store.contact(u"nobody-1"_s));
}

// A module that is missing or does not link would only make the store's tests skip, as on a
// machine without the service.
TEST(EDSModuleTest, TheProgramsModuleLoads) {
    // Stands outside the EDSStoreTest fixture, so it does not skip when the service cannot start,
    // and a broken module shows as a failure.
    EXPECT_TRUE(edsModuleLoads());
}

TEST(EDSStoreAbsentTest, AStoreWithoutItsServiceThrows) {
    // No session bus at all: an address that no daemon serves.
    QTemporaryDir nowhere;
    // The variable is changed for the whole process and is not put back, so this test belongs
    // after those that need the private service's bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (nowhere.path() + u"/no-bus"_s).toUtf8());
    // Making the store does not throw even without a bus. The error comes from the calls, and from
    // each of the two below, so a caller that leaves out ensureAvailable still gets a
    // DescribedError.
    const std::unique_ptr<PIMStore> store = makeEDSStore();
    EXPECT_THROW(store->ensureAvailable(), model::DescribedError);
    EXPECT_THROW(store->reminderLists(), model::DescribedError);
}

} // namespace
} // namespace tarvik::device
