#pragma once

#include "device/pim/PIMRecords.h"
#include "device/tools/LocalToolResult.h"
#include "device/tools/ToolRecords.h"

#include <QCoro/QCoroTask>
#include <QThreadPool>

#include <optional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::device {

class LocalToolExecutor;
class PIMStore;
class PrivacyConsent;

// The reminders, calendar and contacts tools of the executor's table. Each asks its kind's consent
// first (refused: "… access denied"; a store that cannot be reached makes the request throw, which
// the executor reports as a failed execution), then reads or writes the store on one worker thread
// of its own. Nothing a tool reads or writes is logged. GUI thread.
class PIMTools {
  public:
    PIMTools(PIMStore& store, PrivacyConsent& reminders, PrivacyConsent& calendar, PrivacyConsent& contacts,
             model::Clock& clock);
    ~PIMTools();
    PIMTools(const PIMTools&) = delete;
    PIMTools& operator=(const PIMTools&) = delete;

    // Installs the nine tools in the executor's table.
    void install(LocalToolExecutor& executor);

    // The access requests: true when granted; throw when the store cannot be reached.
    QCoro::Task<bool> requestRemindersAccess();
    QCoro::Task<bool> requestCalendarAccess();
    QCoro::Task<bool> requestContactsAccess();
    // The requests of the chosen kinds, in this order, as a connection of this computer is saved. A
    // refusal, or a store that cannot be reached, is left for the tools to report when they run.
    QCoro::Task<void> requestAccess(bool reminders, bool calendar, bool contacts);

    QCoro::Task<LocalToolResult> listReminderLists(JSONObject input);
    QCoro::Task<LocalToolResult> listReminders(JSONObject input);
    QCoro::Task<LocalToolResult> createReminder(JSONObject input);
    QCoro::Task<LocalToolResult> completeReminder(JSONObject input);
    QCoro::Task<LocalToolResult> listCalendars(JSONObject input);
    QCoro::Task<LocalToolResult> listEvents(JSONObject input);
    QCoro::Task<LocalToolResult> createEvent(JSONObject input);
    QCoro::Task<LocalToolResult> searchContacts(JSONObject input);
    QCoro::Task<LocalToolResult> getContact(JSONObject input);

  private:
    QCoro::Task<bool> request(PrivacyConsent& consent);

    PIMStore& m_store;
    PrivacyConsent& m_reminders;
    PrivacyConsent& m_calendar;
    PrivacyConsent& m_contacts;
    model::Clock& m_clock;
    QThreadPool m_worker; // one thread: the store's calls in order
};

// A store colour as the tools show it: "#" and six upper-case hex digits, "#808080" when unset or
// not a colour.
QString colorText(const std::optional<QString>& color);

// The JSON record of a calendar: "id", "title", "color", "type", "allowsModifications".
boost::json::object calendarRecord(const CalendarInfo& calendar);

} // namespace tarvik::device
