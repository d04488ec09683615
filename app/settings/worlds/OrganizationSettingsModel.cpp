/*
 * Backs the settings page of one world. Edits change the local fields first, so the page answers
 * at once, and the server call follows in a coroutine. Name, description, icon, tint, theme and
 * flags go through one queue that sends a single save at a time; switches, rule removals,
 * deletion, links and billing run outside it. When a theme or flag save fails, generation counters
 * tell whether the local value is still the one that save was for, and only then is it put back.
 * The coroutines here check a guarded pointer to the model after waiting, because the page can
 * close meanwhile.
 */
#include "settings/worlds/OrganizationSettingsModel.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/content/AgentCalls.h"
#include "api/endpoints/Sharing.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "model/core/Settings.h"
#include "settings/frame/SettingsShellModel.h"
#include "settings/links/InviteLinksModel.h"
#include "settings/members/MembersSectionModel.h"
#include "settings/scene/SceneAddresses.h"
#include "settings/scene/SceneSettingsModel.h"
#include "settings/usage/UsageModel.h"
#include "settings/worlds/WorldNames.h"
#include "settings/worlds/WorldSettingsTexts.h"
#include "store/DataStore.h"

#include <QPointer>
#include <QVariantMap>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::worlds {

namespace {

const QString kSource = u"OrganizationSettingsView"_s;
const QString kHintKey = u"hasSeenOrgSettingsHint"_s;
// The mark appears half a second after the page does and leaves by itself 5.5 seconds later,
// unless dismissed before.
constexpr std::chrono::milliseconds kCoachMarkDelay{500};
constexpr std::chrono::milliseconds kCoachMarkShown{5500};

} // namespace

// Copies the world's values into editable fields and keeps `m_savedName` and `m_savedDescription`
// beside them, so a commit can tell whether anything is left to send. `m_world` itself is the copy
// that the store calls are given.
OrganizationSettingsModel::OrganizationSettingsModel(WorldSheetServices services, model::TKScene world,
                                                     QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_world(std::move(world))
    , m_name(m_world.name)
    , m_description(m_world.description)
    , m_iconName(m_world.iconName)
    , m_tint(m_world.tint)
    , m_savedName(m_world.name)
    , m_savedDescription(m_world.description)
    , m_notify(m_world.notifyOnComplete)
    , m_requireApproval(m_world.requireApproval)
    , m_themeId(m_world.theme.value_or(u"cesium"_s))
    , m_flags(m_world.featureFlags) {
    const SettingsServices& s = m_services.settings;
    m_frame = new SettingsShellModel(s.api, this);
    m_frame->setPlace(m_world.id, true);
    m_members = new MembersSectionModel(s, this);
    m_members->setScene(m_world);
    m_links = new InviteLinksModel(s, this);
    m_links->setPlace(m_world.id, true);
    // Asked only after the members model has its world, as the right to invite is read from there.
    m_links->setAllowed(m_members->canInvite());
    m_usage = new UsageModel(s, this);
    m_usage->setPlace(model::UsageScope::org, m_world.id, m_world.name);
    m_design = new design::DesignPageModel(s, m_world.id, true, this);
    m_shownRules = heldRules();
    // Both callbacks capture `this`, and `save` needs a store, which `removeRule` checks for
    // before it starts a removal.
    m_ruleRemovals.held = [this] { return heldRules(); };
    m_ruleRemovals.save = [this](RuleRemovals::Rules rules) {
        return m_services.settings.store->setApprovalRules(m_world, std::move(rules));
    };
    // A failed removal leaves the row (the store's copy is unchanged), so Remove can be pressed again.
    if (s.store)
        connect(s.store, &store::DataStore::revisionChanged, this,
                &OrganizationSettingsModel::onStoreChanged);
}

OrganizationSettingsModel::~OrganizationSettingsModel() = default;

// --- reads ---------------------------------------------------------------------------------------

QString OrganizationSettingsModel::address() const {
    const auto full = worldAddress(m_services.publicWorldBase, m_world.slug);
    return full ? displayAddress(*full) : QString();
}

bool OrganizationSettingsModel::isOwner() const {
    const auto* store = m_services.settings.store;
    // Without a store nobody counts as owner, so `deleteWorld` stays blocked.
    return store && store->myRole(m_world.id) == model::MemberRole::owner;
}

bool OrganizationSettingsModel::isOnlyWorld() const {
    const auto* store = m_services.settings.store;
    return worlds::isOnlyWorld(store ? store->worlds(false) : std::vector<model::TKScene>{}, m_world.id);
}

QString OrganizationSettingsModel::deleteCaption() const {
    return worlds::deleteCaption(isOnlyWorld());
}

// Prefers the store's copy, which follows later changes; the copy from construction serves when
// the store is missing or does not hold the world.
std::vector<model::ApprovalRule> OrganizationSettingsModel::heldRules() const {
    if (const auto* store = m_services.settings.store) {
        if (auto held = store->scene(m_world.id))
            return held->approvalRules;
    }
    return m_world.approvalRules;
}

// The rows come from `m_shownRules`, the same list `removeRule` indexes, so a row's position is
// the index of its rule.
QVariantList OrganizationSettingsModel::rules() const {
    QVariantList list;
    for (const auto& rule : m_shownRules)
        list.push_back(QVariantMap{{u"title"_s, SceneSettingsModel::ruleTitle(rule)},
                                   {u"sub"_s, SceneSettingsModel::ruleSub(rule)}});
    return list;
}

QVariantList OrganizationSettingsModel::flagRows() const {
    QVariantList rows;
    // Until the definitions have loaded, the built-in flags are held back too, so the list appears
    // as a whole.
    if (m_flagDefinitions.empty())
        return rows;
    auto add = [&](const model::FeatureFlagDefinition& d) {
        const auto it = m_flags.flags.find(d.key);
        rows.push_back(QVariantMap{{u"key"_s, d.key},
                                   {u"name"_s, d.name},
                                   {u"description"_s, d.description},
                                   {u"on"_s, it != m_flags.flags.end() && it->second}});
    };
    for (const auto& d : builtInFlagDefinitions())
        add(d);
    for (const auto& d : m_flagDefinitions)
        add(d);
    return rows;
}

QString OrganizationSettingsModel::linksSubtitle() const {
    return m_linksMoved ? linksOffSummary(*m_linksMoved)
                        : u"The world's public page and every cell link it handed out, at once."_s;
}

QString OrganizationSettingsModel::billingSubtitle() const {
    return worlds::billingSubtitle(m_billing);
}

// Runs for each store revision, whatever changed, so the rules are replaced only when they differ,
// and the right to invite is read again because a role may have changed.
void OrganizationSettingsModel::onStoreChanged() {
    auto next = heldRules();
    if (next != m_shownRules)
        m_shownRules = std::move(next);
    m_links->setAllowed(m_members->canInvite());
    Q_EMIT storeChanged();
}

// --- name and description ------------------------------------------------------------------------

void OrganizationSettingsModel::editName(const QString& text) {
    if (text == m_name)
        return;
    m_name = text;
    Q_EMIT fieldsChanged();
}

void OrganizationSettingsModel::editDescription(const QString& text) {
    if (text == m_description)
        return;
    m_description = text;
    Q_EMIT fieldsChanged();
}

void OrganizationSettingsModel::commitName() {
    // Compared after trimming: with "Base" saved, "Base" plus a trailing space sends nothing, and
    // a blank name is not committed.
    const QString trimmed = trimmedWorldName(m_name);
    if (trimmed.isEmpty() || trimmed == m_savedName)
        return;
    enqueue({SaveKind::name, trimmed, {}, {}, 0});
}

void OrganizationSettingsModel::commitDescription() {
    // Unlike the name, an emptied description counts as a change and is sent.
    if (m_description == m_savedDescription)
        return;
    // Carries no text, since `runSave` reads the field when its turn comes.
    enqueue({SaveKind::description, {}, {}, {}, 0});
}

// Closing the page is also a commit, so text typed but not yet committed is still sent.
void OrganizationSettingsModel::disappear() {
    commitName();
    commitDescription();
    m_frame->disappear();
}

// --- icon and tint -------------------------------------------------------------------------------

void OrganizationSettingsModel::chooseIcon(const QString& iconName) {
    if (iconName.isEmpty() || iconName == m_iconName)
        return;
    m_iconName = iconName;
    Q_EMIT fieldsChanged();
    // The text is the message `saveFailed` shows; the icon itself is read from its field when the
    // save runs.
    enqueue({SaveKind::identity, tr("Failed to update icon"), {}, {}, 0});
}

void OrganizationSettingsModel::chooseTint(const QVariant& hex) {
    // Invalid, null and empty values all mean no tint.
    std::optional<QString> next;
    if (hex.isValid() && !hex.isNull() && !hex.toString().isEmpty())
        next = hex.toString();
    if (next == m_tint)
        return;
    m_tint = next;
    Q_EMIT fieldsChanged();
    enqueue({SaveKind::identity, tr("Failed to update color"), {}, {}, 0});
}

// --- theme and flags -----------------------------------------------------------------------------

void OrganizationSettingsModel::selectTheme(const QString& themeId) {
    if (themeId.isEmpty() || themeId == m_themeId)
        return;
    // Kept with the save, so a failure can bring this theme back.
    const QString previous = m_themeId;
    m_themeId = themeId;
    // Lets `saveFailed` see whether another theme was chosen since.
    const std::uint64_t generation = ++m_themeGeneration;
    Q_EMIT themeChanged();
    // Applied before the server answers; a failed save can apply the previous theme again.
    if (m_services.applyTheme)
        m_services.applyTheme(themeId);
    enqueue({SaveKind::theme, {}, previous, {}, generation});
}

void OrganizationSettingsModel::setFlag(const QString& key, bool on) {
    // A missing entry is not the same as off here: switching such a flag off stores and sends an
    // explicit false.
    const auto it = m_flags.flags.find(key);
    if (it != m_flags.flags.end() && it->second == on)
        return;
    m_flags.flags[key] = on;
    const std::uint64_t generation = ++m_flagCounter;
    m_flagGenerations[key] = generation;
    Q_EMIT flagsChanged();
    Save save{SaveKind::flags, {}, {}, {}, 0};
    // Only the changed key goes into the save, with its own generation, so a failure puts back
    // this flag and leaves the others.
    save.flags[key] = {on, generation};
    enqueue(std::move(save));
}

void OrganizationSettingsModel::loadFlagDefinitions() {
    // A filled list or a running request stops a second one. An empty answer or a failure leaves
    // the list empty, so a later call asks again.
    if (!m_flagDefinitions.empty() || m_loadingFlags || !m_services.settings.api)
        return;
    m_loadingFlags = true;
    // The model and the API come in as parameters, which the coroutine frame keeps; the lambda
    // itself is gone when the function returns.
    auto run = [](QPointer<OrganizationSettingsModel> self, api::APIService& api) -> QCoro::Task<void> {
        std::vector<model::FeatureFlagDefinition> definitions;
        QString failure;
        bool failed = false;
        try {
            definitions = co_await api::fetchFeatureFlags(api);
        } catch (...) {
            failed = true;
            failure = api::describeError(std::current_exception());
        }
        if (failed)
            model::logError(u"[Settings] Failed to load feature flag definitions: "_s + failure, std::nullopt,
                            kSource);
        if (!self)
            co_return;
        self->m_loadingFlags = false;
        if (!failed && !definitions.empty()) {
            self->m_flagDefinitions = std::move(definitions);
            Q_EMIT self->flagsChanged();
        }
    };
    model::launch(this, run(this, *m_services.settings.api), u"feature flag definitions"_s);
}

// --- the save queue ------------------------------------------------------------------------------

void OrganizationSettingsModel::enqueue(Save save) {
    // Without a store nothing is queued, though the local field keeps the change.
    if (!m_services.settings.store)
        return;
    // A waiting save of the same kind takes the change: it sends the newest values anyway.
    for (Save& waiting : m_saves) {
        // At most one save of each kind waits. The one being sent has already left the queue, so a
        // change made meanwhile gets an entry of its own.
        if (waiting.kind != save.kind)
            continue;
        switch (save.kind) {
        case SaveKind::name:
        case SaveKind::identity:
            // For a name this is the text to send, for an icon or tint the error message, so the
            // last change decides it.
            waiting.text = save.text;
            break;
        case SaveKind::description:
            break;
        case SaveKind::theme:
            // `previousTheme` is left as it was: going from A to B to C while one save waits keeps
            // A with the generation of C, so a failure goes back to A and not to B, which was
            // never sent.
            waiting.generation = save.generation;
            break;
        case SaveKind::flags:
            for (const auto& [key, change] : save.flags)
                waiting.flags[key] = change;
            break;
        }
        return;
    }
    m_saves.push_back(std::move(save));
    // A running `runSaves` loop picks the new entry up by itself.
    if (!m_saving)
        model::launch(this, runSaves(), u"world settings save"_s);
}

// Sends one save after another, so two queued updates of the world do not overlap and a later one
// cannot be overtaken by an earlier one.
QCoro::Task<void> OrganizationSettingsModel::runSaves() {
    QPointer<OrganizationSettingsModel> self(this);
    m_saving = true;
    while (self && !m_saves.empty()) {
        // A copy in this coroutine's frame: `runSave` holds a reference to it across its wait,
        // after the entry has left the queue.
        const Save save = m_saves.front();
        m_saves.pop_front();
        co_await runSave(save);
    }
    if (!self)
        co_return;
    m_saving = false;
    Q_EMIT savesEnded();
}

// Sends the values as they are when the save's turn comes, not as they were when it was queued;
// only the text of a name save is taken from the entry itself.
QCoro::Task<void> OrganizationSettingsModel::runSave(const Save& save) {
    QPointer<OrganizationSettingsModel> self(this);
    store::DataStore* store = m_services.settings.store;
    const store::ClearableText tint = m_tint ? store::ClearableText(m_tint) : store::ClearableText();
    std::exception_ptr failure;
    QString sentName;
    QString sentDescription;
    try {
        switch (save.kind) {
        case SaveKind::name:
            sentName = save.text;
            co_await store->updateOrganization(m_world, sentName, m_iconName, tint, std::nullopt, {});
            break;
        case SaveKind::description:
            // Remembered as sent: text typed during the wait then still differs from
            // `m_savedDescription`, and the next commit sends it.
            sentDescription = m_description;
            co_await store->updateScene(m_world, std::nullopt, sentDescription, std::nullopt, {});
            break;
        case SaveKind::identity: {
            // The name field as it stands, trimmed; the saved name while it is blank.
            const QString typed = trimmedWorldName(m_name);
            sentName = typed.isEmpty() ? m_savedName : typed;
            co_await store->updateOrganization(m_world, sentName, m_iconName, tint, std::nullopt, {});
            break;
        }
        case SaveKind::theme:
            co_await store->updateOrganization(m_world, std::nullopt, std::nullopt, {}, std::nullopt,
                                               store::ClearableText(std::optional<QString>(m_themeId)));
            break;
        case SaveKind::flags:
            // The whole flag set goes out, not only the changed keys; `save.flags` serves the
            // undo.
            co_await store->updateOrganization(m_world, std::nullopt, std::nullopt, {}, m_flags, {});
            break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        saveFailed(save, failure);
        co_return;
    }
    if (save.kind == SaveKind::name || save.kind == SaveKind::identity)
        m_savedName = sentName;
    if (save.kind == SaveKind::description)
        m_savedDescription = sentDescription;
    // An icon or tint change also sends the name but does not announce `saved`.
    if (save.kind == SaveKind::name)
        Q_EMIT saved();
}

void OrganizationSettingsModel::saveFailed(const Save& save, const std::exception_ptr&) {
    switch (save.kind) {
    case SaveKind::name:
        // `m_savedName` still holds the old name, so the next commit sends the text again.
        m_toast.show(tr("Failed to save the name"), kit::ToastState::Style::Error);
        break;
    case SaveKind::description:
        break; // the field keeps the text; the store put its own copy back
    case SaveKind::identity:
        m_toast.show(save.text, kit::ToastState::Style::Error);
        break;
    case SaveKind::theme:
        // Only the newest choice is undone: if the save of generation 3 fails after the user chose
        // again as 4, the newer theme stays and has its own save.
        if (save.generation == m_themeGeneration) {
            m_themeId = save.previousTheme;
            Q_EMIT themeChanged();
            if (m_services.applyTheme)
                m_services.applyTheme(save.previousTheme);
        }
        m_toast.show(tr("Failed to update theme"), kit::ToastState::Style::Error);
        break;
    case SaveKind::flags: {
        bool changed = false;
        for (const auto& [key, change] : save.flags) {
            // Checked per key, as one save can carry several: a flag switched again since then has
            // a higher generation and keeps its newer value.
            if (m_flagGenerations[key] == change.second) {
                m_flags.flags[key] = !change.first;
                changed = true;
            }
        }
        if (changed)
            Q_EMIT flagsChanged();
        m_toast.show(tr("Failed to update setting"), kit::ToastState::Style::Error);
        break;
    }
    }
}

// --- switches and rules --------------------------------------------------------------------------

void OrganizationSettingsModel::setNotify(bool on) {
    changeSwitch(false, on);
}

void OrganizationSettingsModel::setApproval(bool on) {
    changeSwitch(true, on);
}

void OrganizationSettingsModel::changeSwitch(bool approval, bool on) {
    bool& local = approval ? m_requireApproval : m_notify;
    if (local == on || !m_services.settings.store)
        return;
    local = on;
    Q_EMIT switchesChanged();
    auto run = [](QPointer<OrganizationSettingsModel> self, store::DataStore* store, model::TKScene world,
                  bool approval, bool on) -> QCoro::Task<void> {
        bool failed = false;
        try {
            if (approval)
                co_await store->setRequireApproval(world, on);
            else
                co_await store->setNotifyOnComplete(world, on);
        } catch (...) {
            failed = true;
        }
        if (!self || !failed)
            co_return;
        // Back to the store's value while the switch still shows this change.
        bool& local = approval ? self->m_requireApproval : self->m_notify;
        if (local == on) {
            const auto held = store->scene(world.id);
            // When the store no longer holds the world, the opposite of the failed value is used.
            local = held ? (approval ? held->requireApproval : held->notifyOnComplete) : !on;
            Q_EMIT self->switchesChanged();
        }
        self->m_toast.show(tr("Failed to update setting"), kit::ToastState::Style::Error);
    };
    model::launch(this, run(this, m_services.settings.store, m_world, approval, on),
                  u"world settings switch"_s);
}

void OrganizationSettingsModel::removeRule(int index) {
    // The index comes from a row the page drew, and the list may have shrunk since.
    if (index < 0 || static_cast<std::size_t>(index) >= m_shownRules.size() || !m_services.settings.store)
        return;
    m_ruleRemovals.remove(this, m_shownRules[static_cast<std::size_t>(index)]);
}

// --- deleting ------------------------------------------------------------------------------------

void OrganizationSettingsModel::deleteWorld() {
    // Only an owner gets past this, and not with the only world; `m_deleting` stops a second
    // press.
    if (!m_services.settings.store || m_deleting || !isOwner() || isOnlyWorld())
        return;
    m_deleting = true;
    auto run = [](QPointer<OrganizationSettingsModel> self, store::DataStore* store,
                  model::TKScene world) -> QCoro::Task<void> {
        QString failure;
        bool failed = false;
        try {
            co_await store->deleteOrganization(world);
        } catch (...) {
            failed = true;
            failure = api::describeError(std::current_exception());
        }
        if (!self)
            co_return;
        // Cleared before the outcome is handled, so a refused delete can be tried again.
        self->m_deleting = false;
        if (failed) {
            self->m_toast.show(failure, kit::ToastState::Style::Error);
            co_return;
        }
        Q_EMIT self->archived();
    };
    model::launch(this, run(this, m_services.settings.store, m_world), u"world delete"_s);
}

// --- links off -----------------------------------------------------------------------------------

void OrganizationSettingsModel::disableAllLinks() {
    if (!canDisableLinks() || !m_services.settings.api)
        return;
    m_disablingLinks = true;
    Q_EMIT linksChanged();
    auto run = [](QPointer<OrganizationSettingsModel> self, api::APIService& api,
                  QString id) -> QCoro::Task<void> {
        // Empty means the call failed; a count of zero is still a success.
        std::optional<qint64> moved;
        try {
            moved = co_await api::unpublishScene(api, id);
        } catch (...) {
        }
        if (!self)
            co_return;
        if (moved)
            self->m_linksMoved = moved;
        else
            self->m_toast.show(tr("Couldn't turn the links off"), kit::ToastState::Style::Error);
        self->m_disablingLinks = false;
        Q_EMIT self->linksChanged();
    };
    model::launch(this, run(this, *m_services.settings.api, m_world.id), u"world links off"_s);
}

// --- billing -------------------------------------------------------------------------------------

void OrganizationSettingsModel::loadBilling() {
    if (!m_services.settings.api)
        return;
    auto run = [](QPointer<OrganizationSettingsModel> self, api::APIService& api,
                  QString id) -> QCoro::Task<void> {
        std::optional<api::BillingSummary> billing;
        QString failure;
        try {
            billing = co_await api::fetchBilling(api, id);
        } catch (...) {
            failure = api::describeError(std::current_exception());
        }
        if (!billing)
            model::logError(u"[Settings] Failed to load billing: "_s + failure, std::nullopt, kSource);
        // A failed load keeps the billing summary shown earlier.
        if (!self || !billing)
            co_return;
        self->m_billing = std::move(billing);
        Q_EMIT self->billingChanged();
    };
    model::launch(this, run(this, *m_services.settings.api, m_world.id), u"world billing"_s);
}

void OrganizationSettingsModel::openBillingPage() {
    if (!m_services.settings.api)
        return;
    auto run = [](QPointer<OrganizationSettingsModel> self, api::APIService& api,
                  QString id) -> QCoro::Task<void> {
        // A one-time hand-off signs the browser in; the app's own token never goes into an address.
        std::optional<QString> handoff;
        // A failure leaves `handoff` empty, and no page opens without it.
        try {
            handoff = co_await api::mintBrowserHandoff(api);
        } catch (...) {
        }
        if (!self)
            co_return;
        if (!handoff) {
            self->m_toast.show(tr("Couldn't open the billing page"), kit::ToastState::Style::Error);
            co_return;
        }
        const auto url = billingPageURL(api.environment().currentServerURL(), id, *handoff);
        if (url && self->m_services.settings.openURL)
            self->m_services.settings.openURL(*url);
    };
    model::launch(this, run(this, *m_services.settings.api, m_world.id), u"world billing page"_s);
}

void OrganizationSettingsModel::openPage(const QUrl& url) {
    // Only web addresses are handed on; a URL with another scheme, such as file, is dropped
    // without a message.
    if (url.isValid() && (url.scheme() == u"https"_s || url.scheme() == u"http"_s) &&
        m_services.settings.openURL)
        m_services.settings.openURL(url);
}

// --- the coach mark ------------------------------------------------------------------------------

void OrganizationSettingsModel::appear() {
    m_frame->appear();
    model::Settings* settings = m_services.appSettings;
    // A missing flag counts as not seen yet. Without a clock the flag is not written either, so
    // the mark can still come at a later opening.
    if (!settings || settings->flag(kHintKey).value_or(false) || !m_services.settings.clock)
        return;
    // Written before the mark shows, so it never shows twice.
    settings->setFlag(kHintKey, true);
    model::launch(this, runCoachMark(), u"world settings coach mark"_s);
}

QCoro::Task<void> OrganizationSettingsModel::runCoachMark() {
    QPointer<OrganizationSettingsModel> self(this);
    model::Clock* clock = m_services.settings.clock;
    try {
        // A stopped clock ends the wait early, and the code goes on as if the time had passed.
        co_await clock->sleep(kCoachMarkDelay);
    } catch (const model::ClockStopped&) {
    }
    if (!self || m_coachMarkDismissed)
        co_return;
    m_showCoachMark = true;
    Q_EMIT coachMarkChanged();
    try {
        co_await clock->sleep(kCoachMarkShown);
    } catch (const model::ClockStopped&) {
    }
    if (!self || !m_showCoachMark)
        co_return;
    m_showCoachMark = false;
    Q_EMIT coachMarkChanged();
}

void OrganizationSettingsModel::dismissCoachMark() {
    // Set even when the mark is not visible yet: `runCoachMark` looks at it after its delay and
    // then shows nothing.
    m_coachMarkDismissed = true;
    if (!m_showCoachMark)
        return;
    m_showCoachMark = false;
    Q_EMIT coachMarkChanged();
}

} // namespace tarvik::settings::worlds
