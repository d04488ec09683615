/*
 * Stands in for the real calendar and contacts store and forwards each call to it. The first
 * forwarded call makes store() ask moduleEntry() for the module's factory function, and the store
 * it returns is kept for later calls. Without an entry or a store the call throws a
 * UserFacingError. makeEDSStore() itself loads nothing, while edsModuleLoads() goes through the
 * same process-wide module object as the stores do.
 */
#include "device/pim/EDSModule.h"

#include "device/ProgramModule.h"
#include "model/core/DescribedError.h"

#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

#ifdef TARVIK_BUILD_TREE_EDS_MODULE
const QString buildTreeModule = QStringLiteral(TARVIK_BUILD_TREE_EDS_MODULE);
#else
// Without the build definition the path stays empty, and ProgramModule still gets both arguments.
const QString buildTreeModule;
#endif

// The module's one entry: a new store, owned by the caller.
using MakeStore = PIMStore* (*)();

// Loaded once for the process; a failed load is tried again on the next call.
MakeStore moduleEntry() {
    // A function-local static is set up once even when several threads arrive together.
    static ProgramModule module(TARVIK_INSTALLED_EDS_MODULE, buildTreeModule, "tarvik_make_eds_store",
                                "The calendar and contacts module");
    // The cast holds only while the exported function takes no arguments and returns a PIMStore
    // pointer; the compiler cannot check this against the module.
    return reinterpret_cast<MakeStore>(module.entry());
}

class LoadedEDSStore : public PIMStore {
  public:
    void ensureAvailable() override { store().ensureAvailable(); }
    std::vector<ReminderList> reminderLists() override { return store().reminderLists(); }
    std::vector<Reminder> reminders(const std::optional<QString>& listId, bool includeCompleted) override {
        return store().reminders(listId, includeCompleted);
    }
    Reminder createReminder(const NewReminder& reminder) override { return store().createReminder(reminder); }
    std::optional<Reminder> setReminderCompleted(const QString& id, bool completed,
                                                 model::TKDate now) override {
        return store().setReminderCompleted(id, completed, now);
    }
    std::vector<CalendarInfo> calendars() override { return store().calendars(); }
    std::vector<CalendarEvent> events(const std::optional<QString>& calendarId, model::TKDate start,
                                      model::TKDate end) override {
        return store().events(calendarId, start, end);
    }
    QString createEvent(const NewEvent& event) override { return store().createEvent(event); }
    std::vector<Contact> searchContacts(const QString& query, int limit) override {
        return store().searchContacts(query, limit);
    }
    std::optional<Contact> contact(const QString& id) override { return store().contact(id); }

  private:
    // The module's store, made on the first call (tools call from worker threads).
    PIMStore& store() {
        // Two threads making their first call together must end up with one store, so the check
        // and the creation share one lock.
        const std::lock_guard lock(m_mutex);
        if (!m_store) {
            // A null entry leaves m_store empty, so this call throws below and the next one tries
            // the load again.
            if (MakeStore make = moduleEntry())
                m_store.reset(make());
        }
        if (!m_store)
            throw model::UserFacingError(u"The calendar and contacts service is not available"_s);
        return *m_store;
    }

    std::mutex m_mutex;
    std::unique_ptr<PIMStore> m_store;
};

} // namespace

std::unique_ptr<PIMStore> makeEDSStore() {
    return std::make_unique<LoadedEDSStore>();
}

bool edsModuleLoads() {
    return moduleEntry() != nullptr;
}

} // namespace tarvik::device
