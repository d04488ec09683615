/*
 * Runs the reminder, calendar and contact tools against a FakePIMStore and compares their JSON
 * replies and failure texts word for word. A call goes from the executor that DeviceServices
 * builds, past the consent for its kind, to the store, which records what reached it so that tests
 * can check both ends. PIMToolsTest writes the three allowances into the settings and then looks
 * at input and output. The PIMConsentTest cases begin without allowances, start calls with probe,
 * wait until a consent is asking and then answer it.
 */
#include "FakePIMStore.h"
#include "device/common/TaskProbe.h"

#include "device/DeviceServices.h"
#include "device/common/Agreement.h"
#include "device/pim/PIMTools.h"
#include "device/pim/PrivacyConsent.h"
#include "device/tools/LocalToolExecutor.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::finish;
using tarvik::testing::probe;

namespace tarvik::device {
namespace {

using model::TKDate;

// Builds the moment in UTC, so that expected dates do not depend on the time zone of the machine.
// utc(2030, 3, 10, 8) is 2030-03-10T08:00:00Z.
TKDate utc(int y, int mo, int d, int h = 0, int mi = 0) {
    return TKDate::fromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc()));
}

// Malformed text throws, which ends the test instead of passing a half-read value on. The object
// is returned by value, so it outlives the temporary that was parsed.
JSONObject parse(std::string_view text) {
    return boost::json::parse(text).as_object();
}

// The tools run through the program's own composition (the executor's table) over a fake store,
// with every consent already given unless a test takes it back.
class PIMToolsTest : public ::testing::Test {
  protected:
    // The members are built before this body runs, so the allowances reach the settings after the
    // device already exists. The keys must match PrivacyConsent::settingsKey(), which a consent
    // test below spells out for the calendar.
    PIMToolsTest() {
        for (const char* kind : {"reminders", "calendar", "contacts"})
            settings.setFlag(u"PrivacyConsent."_s + QLatin1String(kind) + u".allowed"_s, true);
    }

    // Waits for the tool's task and returns its result, so a test reads as a plain sequence of
    // calls. It suits calls that need no answer on the way; those that stop at a consent question
    // use probe instead.
    LocalToolResult run(const QString& name, JSONObject input = {}) {
        return finish(device.executor().execute(name, std::move(input), u"call"_s));
    }
    // Takes JSON text for tests that care about the exact input. A call without input goes to the
    // overload above, since only that one has a default.
    LocalToolResult run(const QString& name, std::string_view input) { return run(name, parse(input)); }

    // The order of these members matters: settings needs the folder's path, and device takes the
    // addresses of clock and settings. Destruction runs the other way, so the device goes before
    // what it points to.
    QTemporaryDir home;
    model::Settings settings{home.path(), model::Settings::Kind::app};
    // Stands still at 08:00 UTC on 10 March 2030, so moments that the tools take from the clock
    // can be compared exactly.
    model::ManualClock clock{utc(2030, 3, 10, 8)};
    // Points into the device without owning the store. It has to stand before device: declared
    // after it, the nullptr here would overwrite the pointer that makePIMStore had set.
    FakePIMStore* store = nullptr;
    DeviceServices device{[this] {
        DeviceDependencies deps;
        deps.clock = &clock;
        deps.settings = &settings;
        deps.makePIMStore = [this] {
            auto owned = std::make_unique<FakePIMStore>();
            // The raw pointer is taken before ownership leaves with the return; afterwards the
            // tests reach the fake through it alone.
            store = owned.get();
            return owned;
        };
        return deps;
    }()};
    // A member only so that its initialiser runs after device is built and before a test body
    // starts.
    const bool agreed = [this] {
        tarvik::testing::agreeToAI(device);
        return true;
    }();
};

TEST_F(PIMToolsTest, ReminderListsShowTheirColoursInOneForm) {
    // One list for each form a colour can arrive in: six digits are put in capitals, #abc has each
    // digit doubled to #AABBCC, and a missing or unreadable colour becomes the grey #808080.
    store->lists = {{u"work"_s, u"Work"_s, u"#62a0ea"_s},
                    {u"home"_s, u"Home"_s, std::nullopt},
                    {u"short"_s, u"Short"_s, u"#abc"_s},
                    {u"named"_s, u"Named"_s, u"not a colour"_s}};
    EXPECT_EQ(
        run(u"list_reminder_lists"_s),
        LocalToolResult::success(
            uR"({"lists":[{"id":"work","title":"Work","color":"#62A0EA"},{"id":"home","title":"Home","color":"#808080"},)"
            uR"({"id":"short","title":"Short","color":"#AABBCC"},{"id":"named","title":"Named","color":"#808080"}],"count":4})"_s));
    // With no lists the reply is still a success with an empty array and a count of 0.
    store->lists.clear();
    EXPECT_EQ(run(u"list_reminder_lists"_s), LocalToolResult::success(uR"({"lists":[],"count":0})"_s));
}

TEST_F(PIMToolsTest, RemindersKeepOptionalKeysOutAndHonourLimitAndList) {
    // Only "work" is a known list. The reminder r2 names a list the store does not offer, and
    // still counts when no listId is asked for.
    store->lists = {{u"work"_s, u"Work"_s, std::nullopt}};
    store->allReminders = {
        {u"r1"_s, u"File taxes"_s, false, u"work"_s, u"Work"_s, u"By April"_s, 1, utc(2030, 4, 15, 12)},
        {u"r2"_s, u"Water plants"_s, false, u"home"_s, u"Home"_s, std::nullopt, std::nullopt, std::nullopt},
        {u"r3"_s, u"Old"_s, true, u"work"_s, u"Work"_s, std::nullopt, std::nullopt, std::nullopt},
    };
    // Of the three reminders just r1 is left: r2 belongs to another list, and r3 is completed,
    // which leaves it out by default.
    EXPECT_EQ(
        run(u"list_reminders"_s, R"({"listId":"work"})").output,
        uR"({"reminders":[{"id":"r1","title":"File taxes","isCompleted":false,"listId":"work","listTitle":"Work",)"
        uR"("notes":"By April","priority":1,"dueDate":"2030-04-15T12:00:00Z"}],"count":1})"_s);

    struct Case {
        const char* input;
        int count;
    };
    // Values of the wrong type count as not given: "yes" leaves the completed reminder out, and
    // the limit "1" still returns both open ones. A limit of 0 or -4 returns none, not everything.
    // The limit 2.0 is taken as 2, which shows because three reminders would otherwise come back.
    for (const Case& c :
         {Case{"{}", 2}, Case{R"({"includeCompleted":true})", 3}, Case{R"({"includeCompleted":"yes"})", 2},
          Case{R"({"limit":1,"includeCompleted":true})", 1}, Case{R"({"limit":0})", 0},
          Case{R"({"limit":-4})", 0}, Case{R"({"limit":2.0,"includeCompleted":true})", 2},
          Case{R"({"limit":"1"})", 2}}) {
        const LocalToolResult r = run(u"list_reminders"_s, c.input);
        // Stops here on a failure, because its text is not JSON and parse would throw without
        // naming the case.
        ASSERT_FALSE(r.isError) << c.input;
        EXPECT_EQ(parse(r.output.toStdString()).at("count").as_int64(), c.count) << c.input;
    }
    // An unknown list is a failure, so the caller can tell it from a list that has no reminders.
    EXPECT_EQ(run(u"list_reminders"_s, R"({"listId":"gone"})"),
              LocalToolResult::failure(u"Reminder list not found: gone"_s));
}

TEST_F(PIMToolsTest, CreateAndCompleteReminders) {
    EXPECT_EQ(
        run(u"create_reminder"_s,
            R"({"title":"Buy milk","notes":"2 l","listId":"home","dueDate":"2030-03-11T17:00:00Z","priority":5})"),
        LocalToolResult::success(uR"({"success":true,"id":"new-reminder","title":"Buy milk"})"_s));
    // An assertion that ends the test, since reading created[0] from an empty list would be
    // undefined.
    ASSERT_EQ(store->created.size(), 1u);
    const NewReminder& made = store->created[0];
    EXPECT_EQ(made.notes, u"2 l"_s);
    EXPECT_EQ(made.listId, u"home"_s);
    EXPECT_EQ(made.dueDate, utc(2030, 3, 11, 17));
    EXPECT_EQ(made.priority, 5);

    // Uses the id that creating returned, then sets completed both ways: the tool takes the wanted
    // state and does not toggle.
    EXPECT_EQ(run(u"complete_reminder"_s, R"({"reminderId":"new-reminder","completed":true})"),
              LocalToolResult::success(uR"({"success":true,"id":"new-reminder","isCompleted":true})"_s));
    // The completion moment comes from the injected clock, not the system's, which is why it can
    // be compared for equality.
    EXPECT_EQ(store->completedAt, clock.now());
    EXPECT_EQ(run(u"complete_reminder"_s, R"({"reminderId":"new-reminder","completed":false})").output,
              uR"({"success":true,"id":"new-reminder","isCompleted":false})"_s);
    EXPECT_EQ(run(u"complete_reminder"_s, R"({"reminderId":"nope","completed":true})"),
              LocalToolResult::failure(u"Reminder not found: nope"_s));
}

TEST_F(PIMToolsTest, BadInputIsRefusedBeforeTheStoreIsTouched) {
    // The output is the whole failure text, so a changed wording shows up here as well as a
    // changed rule.
    struct Case {
        const char* tool;
        const char* input;
        const char* output;
    };
    // A required field of the wrong type is reported as missing, as with the title 7. An optional
    // date that is present but unreadable is refused, not skipped. create_event has one message
    // for a missing and an unreadable date, because it needs both dates. A date must carry a time
    // and a zone: "2030-03-11" and "2030-03-11T10:00:00" both fail, as does month 13.
    for (const Case& c : {
             Case{"create_reminder", "{}", "Missing required field: title"},
             Case{"create_reminder", R"({"title":7})", "Missing required field: title"},
             Case{"create_reminder", R"({"title":"x","dueDate":"tomorrow"})",
                  "Invalid dueDate: expected an ISO 8601 date and time"},
             // Fractions of a second are not taken.
             Case{"create_reminder", R"({"title":"x","dueDate":"2030-03-11T17:00:00.5Z"})",
                  "Invalid dueDate: expected an ISO 8601 date and time"},
             Case{"complete_reminder", R"({"completed":true})", "Missing required field: reminderId"},
             Case{"complete_reminder", R"({"reminderId":"r"})", "Missing required field: completed"},
             Case{"complete_reminder", R"({"reminderId":"r","completed":"yes"})",
                  "Missing required field: completed"},
             Case{"create_event", R"({"startDate":"2030-03-11T10:00:00Z","endDate":"2030-03-11T11:00:00Z"})",
                  "Missing required field: title"},
             Case{"create_event", R"({"title":"x","endDate":"2030-03-11T11:00:00Z"})",
                  "Missing or invalid startDate"},
             Case{"create_event",
                  R"({"title":"x","startDate":"2030-03-11","endDate":"2030-03-11T11:00:00Z"})",
                  "Missing or invalid startDate"},
             Case{"create_event", R"({"title":"x","startDate":"2030-03-11T10:00:00Z"})",
                  "Missing or invalid endDate"},
             Case{"create_event",
                  R"({"title":"x","startDate":"2030-03-11T10:00:00Z","endDate":"2030-03-11T11:00:00.250Z"})",
                  "Missing or invalid endDate"},
             Case{"list_events", R"({"startDate":"2030-13-01T00:00:00Z"})",
                  "Invalid startDate: expected an ISO 8601 date and time"},
             Case{"list_events", R"({"endDate":"2030-03-11T10:00:00"})",
                  "Invalid endDate: expected an ISO 8601 date and time"},
             Case{"search_contacts", "{}", "Missing required field: query"},
             Case{"search_contacts", R"({"query":null})", "Missing required field: query"},
             Case{"get_contact", "{}", "Missing required field: contactId"},
         }) {
        EXPECT_EQ(run(QString::fromLatin1(c.tool), c.input),
                  LocalToolResult::failure(QString::fromLatin1(c.output)))
            << c.tool << " " << c.input;
    }
    // One total over the whole table, so a single case that reached the store would break it.
    // Checks of availability are counted apart from these calls.
    EXPECT_EQ(store->calls, 0);
}

TEST_F(PIMToolsTest, CalendarsAreListedAsRecords) {
    // A key the tool does not know is ignored, and an empty store gives an empty array.
    EXPECT_EQ(run(u"list_calendars"_s, R"({"anything":1})"),
              LocalToolResult::success(uR"({"calendars":[],"count":0})"_s));
    // The kinds come out as numbers: local as 0, calDAV as 1 and birthday as 4. Colours follow the
    // same form as those of the reminder lists.
    store->calendarList = {{u"system-calendar"_s, u"Personal"_s, u"#ff7800"_s, CalendarKind::local, true},
                           {u"team"_s, u"Team"_s, std::nullopt, CalendarKind::calDAV, false},
                           {u"birthdays"_s, u"Birthdays"_s, u"#3465A4"_s, CalendarKind::birthday, false}};
    EXPECT_EQ(
        run(u"list_calendars"_s).output,
        uR"({"calendars":[{"id":"system-calendar","title":"Personal","color":"#FF7800","type":0,"allowsModifications":true},)"
        uR"({"id":"team","title":"Team","color":"#808080","type":1,"allowsModifications":false},)"
        uR"({"id":"birthdays","title":"Birthdays","color":"#3465A4","type":4,"allowsModifications":false}],"count":3})"_s);
}

TEST_F(PIMToolsTest, EventsCoverTheAskedRangeOrAWeekFromNow) {
    store->calendarList = {{u"system-calendar"_s, u"Personal"_s, std::nullopt, CalendarKind::local, true}};
    store->eventList = {
        {u"e1"_s, u"Budget"_s, utc(2030, 3, 10, 14), utc(2030, 3, 10, 15), false, u"system-calendar"_s,
         u"Personal"_s, u"Room 4"_s, QString()},
        {u"e2"_s, u"Stand-up"_s, utc(2030, 3, 11, 9), utc(2030, 3, 11, 9, 15), false, u"system-calendar"_s,
         u"Personal"_s, QString(), QString()},
    };
    // No input at all, so the range comes from the clock. Empty locations and notes stay in the
    // reply as empty strings.
    const LocalToolResult week = run(u"list_events"_s);
    EXPECT_EQ(
        week.output,
        uR"({"events":[{"id":"e1","title":"Budget","startDate":"2030-03-10T14:00:00Z","endDate":"2030-03-10T15:00:00Z",)"
        uR"("isAllDay":false,"calendarId":"system-calendar","calendarTitle":"Personal","location":"Room 4","notes":""},)"
        uR"({"id":"e2","title":"Stand-up","startDate":"2030-03-11T09:00:00Z","endDate":"2030-03-11T09:15:00Z",)"
        uR"("isAllDay":false,"calendarId":"system-calendar","calendarTitle":"Personal","location":"","notes":""}],"count":2})"_s);
    ASSERT_EQ(store->eventsCalls.size(), 1u);
    EXPECT_EQ(store->eventsCalls[0].start, clock.now());
    // The week is seven calendar days in local time, not 168 hours. In Los Angeles, where summer
    // time starts on 10 March 2030, the range runs from 08:00Z to 07:00Z on 17 March, an hour
    // less. Adding the days in UTC would make this check fail in such a zone.
    EXPECT_EQ(store->eventsCalls[0].end,
              TKDate::fromDateTime(clock.now().toDateTime().toLocalTime().addDays(7)));
    EXPECT_FALSE(store->eventsCalls[0].calendarId);

    EXPECT_EQ(parse(run(u"list_events"_s, R"({"limit":1})").output.toStdString()).at("count").as_int64(), 1);
    // The reply is not looked at; what counts is the range passed to the store. The end has an
    // offset of two hours, so midnight on 2 May becomes 22:00Z on 1 May.
    run(u"list_events"_s,
        R"({"calendarId":"system-calendar","startDate":"2030-05-01T00:00:00Z","endDate":"2030-05-02T00:00:00+02:00"})");
    EXPECT_EQ(store->eventsCalls.back().calendarId, u"system-calendar"_s);
    EXPECT_EQ(store->eventsCalls.back().start, utc(2030, 5, 1));
    EXPECT_EQ(store->eventsCalls.back().end, utc(2030, 5, 1, 22));
    // The end before the start: nothing, without asking the store.
    const auto asked = store->eventsCalls.size();
    EXPECT_EQ(
        run(u"list_events"_s, R"({"startDate":"2030-05-02T00:00:00Z","endDate":"2030-05-01T00:00:00Z"})")
            .output,
        uR"({"events":[],"count":0})"_s);
    EXPECT_EQ(store->eventsCalls.size(), asked);
    // As with reminder lists, an unknown calendar fails instead of giving an empty range.
    EXPECT_EQ(run(u"list_events"_s, R"({"calendarId":"gone"})"),
              LocalToolResult::failure(u"Calendar not found: gone"_s));
}

TEST_F(PIMToolsTest, CreateEventPassesItsFieldsAndRefusesAnEndBeforeItsStart) {
    EXPECT_EQ(run(u"create_event"_s,
                  R"({"title":"Lunch","startDate":"2030-03-12T12:00:00Z","endDate":"2030-03-12T13:00:00Z",)"
                  R"("calendarId":"team","location":"Canteen","notes":"Book a table","isAllDay":true})"),
              LocalToolResult::success(uR"({"success":true,"id":"new-event","title":"Lunch"})"_s));
    ASSERT_EQ(store->createdEvents.size(), 1u);
    const NewEvent& made = store->createdEvents[0];
    // The times are passed on as given even though the event is marked as lasting all day; they
    // are not rounded to whole days.
    EXPECT_EQ(made.startDate, utc(2030, 3, 12, 12));
    EXPECT_EQ(made.endDate, utc(2030, 3, 12, 13));
    EXPECT_EQ(made.calendarId, u"team"_s);
    EXPECT_EQ(made.location, u"Canteen"_s);
    EXPECT_EQ(made.notes, u"Book a table"_s);
    EXPECT_TRUE(made.isAllDay);
    // Both dates are readable here, so this is refused for their order, and the message carries
    // the prefix "Tool execution failed:" that the messages for unreadable fields do not have.
    EXPECT_EQ(
        run(u"create_event"_s,
            R"({"title":"Back","startDate":"2030-03-12T13:00:00Z","endDate":"2030-03-12T12:00:00Z"})"),
        LocalToolResult::failure(u"Tool execution failed: The start date must be before the end date."_s));
    // Still the one event from above, so the refused one was not saved.
    EXPECT_EQ(store->createdEvents.size(), 1u);
}

TEST_F(PIMToolsTest, ContactsAreSearchedAndReadWhole) {
    // The first contact fills nearly every field and the second leaves out what it can, so the
    // replies cover both present and absent values.
    store->contactList = {
        Contact{u"ada-1"_s,
                u"Ada"_s,
                u"Lovelace"_s,
                u"Augusta"_s,
                u"Ada Lovelace"_s,
                u"Analytical Engines"_s,
                u"Programmer"_s,
                {{u"work"_s, u"ada@engines.example"_s}},
                {{u"mobile"_s, u"+44 20 7946 0000"_s}},
                {{u"home"_s, u"12 St James's Square"_s, u"London"_s, QString(), u"SW1Y 4JH"_s, u"UK"_s}},
                u"1815-12-10"_s,
                u"First program"_s,
                {u"https://engines.example/ada"_s}},
        Contact{u"charles-1"_s,
                u"Charles"_s,
                u"Babbage"_s,
                {},
                u"Charles Babbage"_s,
                {},
                {},
                {},
                {},
                {},
                std::nullopt,
                {},
                {}}};
    // Search gives a short record: emails and phones are plain values without labels, and the
    // middle name, job title, addresses, birthday, note and urls are left for get_contact.
    EXPECT_EQ(
        run(u"search_contacts"_s, R"({"query":"ada"})").output,
        uR"({"contacts":[{"id":"ada-1","givenName":"Ada","familyName":"Lovelace","fullName":"Ada Lovelace",)"
        uR"("organization":"Analytical Engines","emails":["ada@engines.example"],"phones":["+44 20 7946 0000"]}],"count":1})"_s);
    // Without a limit the store is asked for at most 20 contacts.
    EXPECT_EQ(store->searches.back(), (std::pair<QString, int>{u"ada"_s, 20}));
    // The limit is handed to the store itself, so its search can stop early.
    run(u"search_contacts"_s, R"({"query":"a","limit":1})");
    EXPECT_EQ(store->searches.back().second, 1);
    EXPECT_EQ(run(u"search_contacts"_s, R"({"query":"a","limit":0})").output,
              uR"({"contacts":[],"count":0})"_s);

    // The whole record keeps the label beside each email, phone and address, and writes the empty
    // state as an empty string.
    EXPECT_EQ(
        run(u"get_contact"_s, R"({"contactId":"ada-1"})").output,
        uR"({"contact":{"id":"ada-1","givenName":"Ada","familyName":"Lovelace","middleName":"Augusta",)"
        uR"("fullName":"Ada Lovelace","organization":"Analytical Engines","jobTitle":"Programmer",)"
        uR"("emails":[{"label":"work","value":"ada@engines.example"}],"phones":[{"label":"mobile","value":"+44 20 7946 0000"}],)"
        uR"("addresses":[{"label":"home","street":"12 St James's Square","city":"London","state":"","postalCode":"SW1Y 4JH","country":"UK"}],)"
        uR"("birthday":"1815-12-10","note":"First program","urls":["https://engines.example/ada"]}})"_s);
    // A missing birthday is written as null. The key has to be there, since at() throws for a key
    // that is absent.
    EXPECT_EQ(parse(run(u"get_contact"_s, R"({"contactId":"charles-1"})").output.toStdString())
                  .at("contact")
                  .at("birthday"),
              boost::json::value(nullptr));
    EXPECT_EQ(run(u"get_contact"_s, R"({"contactId":"nobody"})"),
              LocalToolResult::failure(u"Contact not found: nobody"_s));
}

// Each tool and the words it refuses with.
struct Refusal {
    const char* tool;
    // Carries the fields its tool requires, so that a call gets as far as the consent question and
    // is not refused for its input.
    const char* input;
    // Must be one of the words consentOf knows.
    const char* kind;
    const char* output;
};
// Shared by two tests: one refuses each row, the other runs the rows without a reachable store and
// does not use the output column. A new tool needs a row here to be covered by both.
const Refusal kRefusals[] = {
    {"list_reminder_lists", "{}", "reminders", "Reminders access denied"},
    {"list_reminders", "{}", "reminders", "Reminders access denied"},
    {"create_reminder", R"({"title":"x"})", "reminders", "Reminders access denied"},
    {"complete_reminder", R"({"reminderId":"r","completed":true})", "reminders", "Reminders access denied"},
    {"list_calendars", R"({"calendarId":"x"})", "calendar", "Calendar access denied"},
    {"list_events", "{}", "calendar", "Calendar access denied"},
    {"create_event", R"({"title":"x","startDate":"2030-03-11T10:00:00Z","endDate":"2030-03-11T11:00:00Z"})",
     "calendar", "Calendar access denied"},
    {"search_contacts", R"({"query":"a"})", "contacts", "Contacts access denied"},
    {"get_contact", R"({"contactId":"a"})", "contacts", "Contacts access denied"},
};

// Any word other than "reminders" and "calendar" leads to contacts, so a misspelt kind is not
// caught here; the check of consent.kind() in the refusal test would show it. The reference is
// good as long as the device lives.
PrivacyConsent& consentOf(DeviceServices& device, const QString& kind) {
    if (kind == u"reminders"_s)
        return device.remindersConsent();
    if (kind == u"calendar"_s)
        return device.calendarConsent();
    return device.contactsConsent();
}

TEST(PIMConsentTest, EachToolAsksItsOwnKindAndARefusalTouchesNothing) {
    // Every row gets its own device and settings, because a refusal holds for the run and would
    // otherwise answer for the next tool of the same kind.
    for (const Refusal& c : kRefusals) {
        QTemporaryDir home;
        model::Settings settings{home.path(), model::Settings::Kind::app};
        model::ManualClock clock;
        FakePIMStore* store = nullptr;
        DeviceDependencies deps;
        deps.clock = &clock;
        deps.settings = &settings;
        deps.makePIMStore = [&store] {
            auto owned = std::make_unique<FakePIMStore>();
            store = owned.get();
            return owned;
        };
        DeviceServices device(std::move(deps));
        tarvik::testing::agreeToAI(device);
        PrivacyConsent& consent = consentOf(device, QString::fromLatin1(c.kind));
        EXPECT_EQ(consent.kind(), QString::fromLatin1(c.kind));
        // Started without waiting for its end: the call stays open until the answer below, and the
        // probe shows when it is done and with what value.
        auto first = probe(device.executor().execute(QString::fromLatin1(c.tool), parse(c.input), u"1"_s));
        testing::waitUntil([&] { return consent.asking(); });
        ASSERT_TRUE(consent.asking()) << c.tool;
        // Only the tool's own kind is asked.
        for (const char* other : {"reminders", "calendar", "contacts"}) {
            if (QLatin1String(other) != QLatin1String(c.kind)) {
                EXPECT_FALSE(consentOf(device, QString::fromLatin1(other)).asking()) << c.tool;
            }
        }
        // A second call meanwhile waits for the same answer.
        auto second = probe(device.executor().execute(QString::fromLatin1(c.tool), parse(c.input), u"2"_s));
        // Two availability checks mean that the second call has entered the tool as well.
        // Answering earlier could let it start after the answer, and the shared question would go
        // untested.
        testing::waitUntil([&] { return store->availabilityChecks == 2; });
        EXPECT_FALSE(first->done);
        // A single answer has to end both calls.
        consent.answer(false);
        testing::waitUntil([&] { return first->done && second->done; });
        EXPECT_EQ(first->value, LocalToolResult::failure(QString::fromLatin1(c.output))) << c.tool;
        EXPECT_EQ(second->value, LocalToolResult::failure(QString::fromLatin1(c.output))) << c.tool;
        // The refusal holds for the run, without asking again, and is not kept.
        EXPECT_EQ(finish(device.executor().execute(QString::fromLatin1(c.tool), parse(c.input), u"3"_s)),
                  LocalToolResult::failure(QString::fromLatin1(c.output)));
        // The third call has finished with nobody answering, and no question is open.
        EXPECT_FALSE(consent.asking());
        // The flag has no value at all, which differs from a stored false: a refusal leaves no
        // trace in the settings.
        EXPECT_FALSE(settings.flag(consent.settingsKey()).has_value());
        EXPECT_EQ(store->calls, 0) << c.tool;
    }
}

TEST(PIMConsentTest, AnAllowanceIsKeptAndAnAbsentStoreFailsWithoutAsking) {
    QTemporaryDir home;
    model::Settings settings{home.path(), model::Settings::Kind::app};
    model::ManualClock clock;
    FakePIMStore* store = nullptr;
    DeviceDependencies deps;
    deps.clock = &clock;
    deps.settings = &settings;
    deps.makePIMStore = [&store] {
        auto owned = std::make_unique<FakePIMStore>();
        store = owned.get();
        return owned;
    };
    DeviceServices device(std::move(deps));
    tarvik::testing::agreeToAI(device);
    // An empty input is enough, since list_calendars requires no field.
    auto call = probe(device.executor().execute(u"list_calendars"_s, {}, u"1"_s));
    testing::waitUntil([&] { return device.calendarConsent().asking(); });
    device.calendarConsent().answer(true);
    testing::waitUntil([&] { return call->done; });
    EXPECT_EQ(call->value, LocalToolResult::success(uR"({"calendars":[],"count":0})"_s));
    // Unlike a refusal, the allowance is written to the settings.
    EXPECT_EQ(settings.flag(device.calendarConsent().settingsKey()), true);
    // Spelled out in full because the key is the stored name; a change would lose allowances
    // already kept and break the fixture's constructor.
    EXPECT_EQ(device.calendarConsent().settingsKey(), u"PrivacyConsent.calendar.allowed"_s);

    // Switched off on a device already in use, so the tools have to check the store on each call
    // and not just once.
    store->available = false;
    for (const Refusal& c : kRefusals) {
        // Watches from before the call, so that even a question opened and closed again would be
        // counted. The calendar is already allowed here; it is the reminder and contact rows that
        // show the store is checked before anyone is asked.
        QSignalSpy asked(&consentOf(device, QString::fromLatin1(c.kind)), &PrivacyConsent::askingChanged);
        EXPECT_EQ(finish(device.executor().execute(QString::fromLatin1(c.tool), parse(c.input), u"2"_s)),
                  LocalToolResult::failure(u"Tool execution failed: "_s + FakePIMStore::kAbsent))
            << c.tool;
        EXPECT_EQ(asked.count(), 0) << c.tool;
    }
}

// Saving a connection of this computer asks for each chosen kind in turn; a refusal does not stop
// the next question, and a kind that was not chosen is not asked.
TEST(PIMConsentTest, SavingAConnectionAsksForEachChosenKindInTurn) {
    QTemporaryDir home;
    model::Settings settings{home.path(), model::Settings::Kind::app};
    model::ManualClock clock;
    DeviceDependencies deps;
    deps.clock = &clock;
    deps.settings = &settings;
    deps.makePIMStore = [] { return std::make_unique<FakePIMStore>(); };
    DeviceServices device(std::move(deps));
    // The flags stand for reminders, calendar and contacts, in that order. This calls
    // requestAccess directly, without going through a tool.
    auto saving = probe(device.pimTools().requestAccess(true, false, true));
    ASSERT_TRUE(testing::waitUntil([&] { return device.remindersConsent().asking(); }));
    // The questions come one at a time: contacts has to wait until reminders is answered.
    EXPECT_FALSE(device.contactsConsent().asking());
    device.remindersConsent().answer(false);
    ASSERT_TRUE(testing::waitUntil([&] { return device.contactsConsent().asking(); }));
    // The refusal alone does not end the task, as the second chosen kind is still open.
    EXPECT_FALSE(saving->done);
    device.contactsConsent().answer(true);
    ASSERT_TRUE(testing::waitUntil([&] { return saving->done; }));
    EXPECT_FALSE(device.calendarConsent().asking());
    // A kind that was not chosen is left without a stored value, neither allowed nor refused.
    EXPECT_FALSE(settings.flag(device.calendarConsent().settingsKey()).has_value());
    EXPECT_EQ(settings.flag(device.contactsConsent().settingsKey()), true);

    // A store that cannot be reached asks nothing and ends the save's questions quietly.
    DeviceDependencies offline;
    // Shares the settings of the first device. The refusal of reminders was not kept there, so
    // nothing stored would explain why reminders is not asked below.
    offline.clock = &clock;
    offline.settings = &settings;
    offline.makePIMStore = [] {
        auto owned = std::make_unique<FakePIMStore>();
        owned->available = false;
        return owned;
    };
    DeviceServices without(std::move(offline));
    QSignalSpy asked(&without.remindersConsent(), &PrivacyConsent::askingChanged);
    auto quiet = probe(without.pimTools().requestAccess(true, true, false));
    // The task must end by itself, since no answer is given to it.
    ASSERT_TRUE(testing::waitUntil([&] { return quiet->done; }));
    EXPECT_EQ(asked.count(), 0);
}

TEST(PIMConsentTest, AConsentGoneWhileAskingRefuses) {
    // Works without settings, so the null pointer is allowed here. Held by a unique_ptr so that
    // the test chooses the moment it goes.
    auto consent = std::make_unique<PrivacyConsent>(PrivacyConsent::Kind::contacts, nullptr);
    auto waiting = probe(consent->request());
    // Checked without waiting: the request opens its question at once.
    EXPECT_TRUE(consent->asking());
    // Destroying the consent has to finish the pending request, or its caller would wait for an
    // answer that can no longer come.
    consent.reset();
    // No waiting here either, as the request must be done by the time the destructor returns.
    ASSERT_TRUE(waiting->done);
    EXPECT_EQ(waiting->value, false);
}

} // namespace
} // namespace tarvik::device
