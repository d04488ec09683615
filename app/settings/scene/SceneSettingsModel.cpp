/*
 * Holds the editable copy of one scene's settings and moves it to and from the store. Text and
 * icon edits change local fields and go through `saveNow` into a single save loop, while each
 * switch starts its own store call and shows the new value at once. Rule removals pass through the
 * queue, and the list shown is refreshed only by the store's revision signal. `m_scene` stays the
 * copy given at construction, so its id and name don't follow later edits. Coroutines hold the
 * model through a QPointer and check it after each wait.
 */
#include "settings/scene/SceneSettingsModel.h"

#include "settings/frame/SettingsShellModel.h"
#include "settings/links/InviteLinksModel.h"
#include "settings/members/MembersSectionModel.h"
#include "settings/scene/SceneAddresses.h"
#include "settings/scene/SceneSharingModel.h"
#include "settings/usage/UsageModel.h"

#include "api/APIError.h"
#include "model/async/Launch.h"
#include "store/DataStore.h"

#include <QPointer>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings {

SceneSettingsModel::SceneSettingsModel(SettingsServices services, model::TKScene scene, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_scene(std::move(scene))
    , m_name(m_scene.name)
    , m_description(m_scene.description)
    , m_iconName(m_scene.iconName)
    , m_tint(m_scene.tint)
    , m_visibleToOrg(m_scene.isVisibleToOrg)
    , m_notifyOnComplete(m_scene.notifyOnComplete)
    , m_requireApproval(m_scene.requireApproval) {
    m_frame = new SettingsShellModel(m_services.api, this);
    m_frame->setPlace(m_scene.id, false);
    m_members = new MembersSectionModel(m_services, this);
    m_members->setScene(m_scene);
    m_links = new InviteLinksModel(m_services, this);
    m_links->setPlace(m_scene.id, false);
    m_usage = new UsageModel(m_services, this);
    m_usage->setPlace(model::UsageScope::scene, m_scene.id, m_scene.name);
    m_sharing = new SceneSharingModel(m_services, m_scene, this);
    m_design = new design::DesignPageModel(m_services, m_scene.id, m_scene.isWorld(), this);
    m_shownRules = heldRules();
    // The callbacks capture `this` without a guard: the queue is a member of this model and its
    // run stops touching it once the owner is gone.
    m_ruleRemovals.held = [this] { return heldRules(); };
    m_ruleRemovals.save = [this](RuleRemovals::Rules rules) {
        return m_services.store->setApprovalRules(m_scene, std::move(rules));
    };
    m_ruleRemovals.saved = [this](std::exception_ptr failure) {
        setError(m_approvalsError, failure ? api::describeError(failure) : QString());
    };
    m_ruleRemovals.finished = [this] { Q_EMIT rulesWorkEnded(); };
    // Set once here because `storeChanged` repeats it only on later revisions.
    m_links->setAllowed(m_members->canInvite());
    if (m_services.store)
        connect(m_services.store, &store::DataStore::revisionChanged, this,
                &SceneSettingsModel::storeChanged);
}

SceneSettingsModel::~SceneSettingsModel() = default;

QString SceneSettingsModel::fullAddress() const {
    auto world = [this](const QString& id) -> std::optional<model::TKScene> {
        return m_services.store ? m_services.store->scene(id) : std::nullopt;
    };
    return sceneFullAddress(m_scene, world).value_or(QString());
}

std::vector<model::ApprovalRule> SceneSettingsModel::heldRules() const {
    if (m_services.store) {
        // A held scene with no rules gives an empty list; the sheet's own copy counts only when
        // the store or its scene is missing.
        if (auto held = m_services.store->scene(m_scene.id))
            return held->approvalRules;
    }
    return m_scene.approvalRules;
}

QString SceneSettingsModel::ruleTitle(const model::ApprovalRule& rule) {
    if (rule.prefix)
        return rule.tool + u" · "_s + *rule.prefix + u" …"_s;
    return rule.tool;
}

QString SceneSettingsModel::ruleSub(const model::ApprovalRule& rule) {
    if (rule.prefix)
        return u"Commands starting with “"_s + *rule.prefix + u"”"_s;
    return u"Any call"_s;
}

QVariantList SceneSettingsModel::rules() const {
    QVariantList list;
    for (const auto& rule : m_shownRules)
        list.push_back(QVariantMap{{u"title"_s, ruleTitle(rule)}, {u"sub"_s, ruleSub(rule)}});
    return list;
}

void SceneSettingsModel::storeChanged() {
    auto next = heldRules();
    // A revision can concern anything in the store, so the rules are compared first and the list
    // is announced only when it differs.
    if (next != m_shownRules) {
        m_shownRules = std::move(next);
        Q_EMIT rulesChanged();
    }
    // Sent on every revision, since the full address also depends on the world's slug, which this
    // model keeps no copy of to compare.
    Q_EMIT addressesChanged();
    m_links->setAllowed(m_members->canInvite());
}

void SceneSettingsModel::setError(QString& slot, const QString& text) {
    // Every error line goes through here; setting the same text again, such as clearing an empty
    // line, sends no signal.
    if (slot == text)
        return;
    slot = text;
    Q_EMIT errorsChanged();
}

// --- name, description, icon -----------------------------------------------------------------------

void SceneSettingsModel::editName(const QString& text) {
    if (text == m_name)
        return;
    m_name = text;
    m_hasChanges = true;
    Q_EMIT fieldsChanged();
}

void SceneSettingsModel::editDescription(const QString& text) {
    if (text == m_description)
        return;
    m_description = text;
    m_hasChanges = true;
    Q_EMIT fieldsChanged();
}

void SceneSettingsModel::submitName() {
    saveNow();
}

void SceneSettingsModel::descriptionFocusLost() {
    saveIfChanged();
}

void SceneSettingsModel::chooseIcon(const QString& iconName, const QString& tint) {
    // An empty tint means no tint. It is converted before the comparison, so choosing the same
    // icon with an empty tint when none is set saves nothing.
    const std::optional<QString> newTint = tint.isEmpty() ? std::nullopt : std::optional<QString>(tint);
    if (iconName == m_iconName && newTint == m_tint)
        return;
    m_iconName = iconName;
    m_tint = newTint;
    Q_EMIT fieldsChanged();
    saveNow();
}

void SceneSettingsModel::saveIfChanged() {
    if (m_hasChanges)
        saveNow();
}

// The close request doesn't wait for the save, so the save's outcome may arrive after it.
void SceneSettingsModel::closeAfterSaving() {
    saveIfChanged();
    Q_EMIT closeRequested();
}

void SceneSettingsModel::saveNow() {
    if (m_hasChanges) {
        // Cleared when the save is asked for, not when it ends, so an edit typed during the save
        // marks the fields as changed again.
        m_hasChanges = false;
        Q_EMIT fieldsChanged();
    }
    if (m_saving) {
        // The running save is followed by one with the values of that moment.
        m_saveQueued = true;
        return;
    }
    runSaves();
}

void SceneSettingsModel::runSaves() {
    if (!m_services.store)
        return;
    // From here until the loop ends, `saveNow` only sets `m_saveQueued`, so two saves never
    // overlap and an older value cannot land after a newer one.
    m_saving = true;
    QPointer<SceneSettingsModel> self(this);
    // The lambda captures nothing and takes its state as a parameter: the coroutine keeps its
    // parameters, while captures would die with the temporary lambda at the first suspension.
    model::launch(
        this,
        [](QPointer<SceneSettingsModel> self) -> QCoro::Task<void> {
            while (self) {
                // Reset before the fields are read, so a commit during the wait asks for another
                // round. If "A" is being saved while "AB" and then "ABC" are committed, one more
                // save follows, with "ABC".
                self->m_saveQueued = false;
                std::exception_ptr failure;
                try {
                    co_await self->m_services.store->updateScene(self->m_scene, self->m_name,
                                                                 self->m_description, self->m_iconName,
                                                                 store::ClearableText(self->m_tint));
                } catch (...) {
                    failure = std::current_exception();
                }
                if (!self)
                    co_return;
                if (failure) {
                    // The typed values stay, unsaved: the next commit or Escape sends them again.
                    self->setError(self->m_saveError, api::describeError(failure));
                    // An edit made during the save may have set the flag already; then there is
                    // nothing to announce.
                    if (!self->m_hasChanges) {
                        self->m_hasChanges = true;
                        Q_EMIT self->fieldsChanged();
                    }
                } else {
                    self->setError(self->m_saveError, QString());
                }
                // A queued commit is sent even when the save before it failed, and its own result
                // then replaces the error line.
                if (!self->m_saveQueued)
                    break;
            }
            if (!self)
                co_return;
            self->m_saving = false;
            Q_EMIT self->saveEnded();
        }(self),
        u"scene settings save"_s);
}

// --- switches --------------------------------------------------------------------------------------

bool& SceneSettingsModel::flagRef(Flag flag) {
    // Approval leaves the switch and is answered by the last return, which also gives the function
    // a value on every path.
    switch (flag) {
    case Flag::notify:
        return m_notifyOnComplete;
    case Flag::visible:
        return m_visibleToOrg;
    case Flag::approval:
        break;
    }
    return m_requireApproval;
}

QString& SceneSettingsModel::flagError(Flag flag) {
    switch (flag) {
    case Flag::notify:
        return m_notificationsError;
    case Flag::visible:
        return m_visibilityError;
    case Flag::approval:
        break;
    }
    // This line is shared with rule removals, whose `saved` callback writes it too, so it shows
    // the latest outcome of either.
    return m_approvalsError;
}

void SceneSettingsModel::changeFlag(Flag flag, bool on) {
    if (!m_services.store)
        return;
    // The switch shows the new value before the store has answered; only a failure can take it
    // back.
    flagRef(flag) = on;
    setError(flagError(flag), QString());
    Q_EMIT flagsChanged();
    QPointer<SceneSettingsModel> self(this);
    model::launch(
        this,
        [](QPointer<SceneSettingsModel> self, store::DataStore* store, model::TKScene scene, Flag flag,
           bool on) -> QCoro::Task<void> {
            std::exception_ptr failure;
            try {
                switch (flag) {
                case Flag::notify:
                    co_await store->setNotifyOnComplete(scene, on);
                    break;
                case Flag::visible:
                    co_await store->setVisibleToOrg(scene, on);
                    break;
                case Flag::approval:
                    co_await store->setRequireApproval(scene, on);
                    break;
                }
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self || !failure)
                co_return;
            // Back to the store's value, only while the switch still shows this change: a later flip
            // is its own.
            bool& local = self->flagRef(flag);
            // If turning on fails while the switch is still on, it goes back. If the user has
            // turned it off meanwhile, `local` is false, differs from `on`, and is left alone.
            if (local == on) {
                const auto held = self->m_services.store->scene(scene.id);
                // Without a held scene the opposite of the failed value is used, which is what the
                // switch showed before a real flip.
                bool stored = !on;
                if (held) {
                    stored = flag == Flag::notify    ? held->notifyOnComplete
                             : flag == Flag::visible ? held->isVisibleToOrg
                                                     : held->requireApproval;
                }
                local = stored;
                Q_EMIT self->flagsChanged();
            }
            self->setError(self->flagError(flag), api::describeError(failure));
        }(self, m_services.store, m_scene, flag, on),
        u"scene settings switch"_s);
}

void SceneSettingsModel::setNotify(bool on) {
    changeFlag(Flag::notify, on);
}

void SceneSettingsModel::setVisible(bool on) {
    changeFlag(Flag::visible, on);
}

void SceneSettingsModel::setApproval(bool on) {
    changeFlag(Flag::approval, on);
}

// --- approval rules --------------------------------------------------------------------------------

void SceneSettingsModel::removeRule(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_shownRules.size() || !m_services.store)
        return;
    // The rule itself is queued, not its index, because the shown list can shift before its turn
    // comes. It stays visible until the store reports a list without it.
    m_ruleRemovals.remove(this, m_shownRules[static_cast<std::size_t>(index)]);
}

// --- archive ---------------------------------------------------------------------------------------

void SceneSettingsModel::archive() {
    // A second call while one archive runs is ignored; the flag drops again on failure, so
    // archiving can be retried.
    if (!m_services.store || m_archiving)
        return;
    m_archiving = true;
    Q_EMIT archivingChanged();
    setError(m_archiveError, QString());
    QPointer<SceneSettingsModel> self(this);
    model::launch(
        this,
        [](QPointer<SceneSettingsModel> self) -> QCoro::Task<void> {
            std::exception_ptr failure;
            try {
                co_await self->m_services.store->deleteScene(self->m_scene);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self)
                co_return;
            self->m_archiving = false;
            Q_EMIT self->archivingChanged();
            // On failure neither `closeRequested` nor `archived` is sent, which keeps the sheet
            // open to show the error.
            if (failure) {
                self->setError(self->m_archiveError, api::describeError(failure));
                co_return;
            }
            Q_EMIT self->closeRequested();
            Q_EMIT self->archived();
        }(self),
        u"scene archive"_s);
}

} // namespace tarvik::settings
