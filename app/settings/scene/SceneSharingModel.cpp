/*
 * Reads a scene's share link and publishes, revokes or unpublishes it, keeping the page's state in
 * one object that announces its changes with `changed`. appear() starts load(), which fills
 * m_link. copyLink() makes a dry run, then either copies or sets m_prompt, and publishAndCopy(),
 * justCopy() or cancelPrompt() takes that prompt away again. The requests run as coroutines that
 * hold the model through a QPointer and test it after a wait, since the model may be destroyed
 * while a request runs.
 */
#include "settings/scene/SceneSharingModel.h"

#include "settings/scene/SceneAddresses.h"

#include "api/APIError.h"
#include "api/endpoints/Sharing.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "store/DataStore.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace tarvik::settings {

namespace {

// The callers here deal with counts below 1 themselves, so this sees 1 or more: 1 gives "1 item",
// 3 gives "3 items".
QString items(qint64 n) {
    return QString::number(n) + (n == 1 ? u" item"_s : u" items"_s);
}

} // namespace

QString linksOffSummary(qint64 moved) {
    if (moved < 1)
        return u"Done: every link is off."_s;
    return u"Done: "_s + items(moved) + u" back in Shared."_s;
}

// No count and a count below 1 share the plain title, so the button never reads "Publish 0 items";
// 3 gives "Publish 3 items & copy link".
QString publishButtonTitle(std::optional<qint64> moved) {
    if (!moved || *moved < 1)
        return u"Publish & copy link"_s;
    return u"Publish "_s + items(*moved) + u" & copy link"_s;
}

QString publishPromptMessage(std::optional<qint64> moved) {
    // No count means no dialog, while 0 is a real dry-run answer that still gets a message, so the
    // two must stay apart.
    if (!moved)
        return {};
    if (*moved < 1)
        return QObject::tr(
            "The link will show exactly what the Public section holds. Move things up anytime — or "
            "disable the link here.");
    return QObject::tr(
               "Move %1 into the Public section. The link shows exactly what Public holds — move anything "
               "back down anytime, or disable the link here.")
        .arg(items(*moved));
}

SceneSharingModel::SceneSharingModel(SettingsServices services, model::TKScene scene, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_scene(std::move(scene)) {}

// For showing only: copyLink() and justCopy() hand on m_link itself, not this form.
QString SceneSharingModel::linkAddress() const {
    return m_link ? displayAddress(*m_link) : QString();
}

std::optional<QString> SceneSharingModel::fullMCPAddress() const {
    // sceneMCPAddress() looks scenes up by id through this; without a store each lookup finds
    // nothing.
    auto world = [this](const QString& id) -> std::optional<model::TKScene> {
        return m_services.store ? m_services.store->scene(id) : std::nullopt;
    };
    return sceneMCPAddress(m_scene, world);
}

QString SceneSharingModel::mcpAddress() const {
    const auto full = fullMCPAddress();
    return full ? displayAddress(*full) : QString();
}

QString SceneSharingModel::turnOffSub() const {
    // m_disabledMoved is set only by a successful turnOffAll(): 3 reads "Done: 3 items back in
    // Shared.", and 0 still counts as done. A successful publish or revoke resets it and brings
    // the plain description back.
    return m_disabledMoved ? linksOffSummary(*m_disabledMoved)
                           : u"The scene's public page and every cell link it handed out, at once."_s;
}

void SceneSharingModel::activate() {
    if (m_services.store)
        m_services.store->activateAccountForScene(m_scene.id);
}

void SceneSharingModel::setError(const QString& text) {
    m_error = text;
    Q_EMIT changed();
}

void SceneSharingModel::appear() {
    // Repeated calls while the page is shown load once; disappear() clears the flag, so the next
    // showing loads the link again.
    if (m_shown)
        return;
    m_shown = true;
    model::launch(this, load(), u"share link load"_s);
}

void SceneSharingModel::disappear() {
    m_shown = false;
}

QCoro::Task<void> SceneSharingModel::load() {
    if (!m_services.api)
        co_return;
    // Taken before the first wait, because `this` may be gone when the answer arrives; after the
    // wait the members are reached through `self`.
    QPointer<SceneSharingModel> self(this);
    m_loading = true;
    Q_EMIT changed();
    activate();
    std::optional<api::ShareLink> link;
    QString failure;
    try {
        link = co_await api::fetchSceneShare(*m_services.api, m_scene.id);
    } catch (...) {
        failure = api::describeError(std::current_exception());
    }
    if (!self)
        co_return;
    // A failed load leaves m_link alone, so an address loaded earlier stays beside the error. A
    // successful one leaves m_error alone, which lets the message of a refused revoke outlast the
    // reload in makeNewLink().
    if (link) {
        self->m_link = link->url;
    } else {
        model::logError(u"[Settings] Failed to load share link: "_s + failure, std::nullopt,
                        u"SceneSettingsSheet"_s);
        self->m_error = failure;
    }
    self->m_loading = false;
    Q_EMIT self->changed();
}

// `mark` must be m_copied or m_mcpCopied itself, not a copy: its address decides below which flag
// is cleared again.
void SceneSharingModel::copyText(const QString& text, bool& mark) {
    if (m_services.copyText)
        m_services.copyText(text);
    mark = true;
    Q_EMIT changed();
    // Without a clock there is nothing to time the mark, so it stays set.
    if (!m_services.clock)
        return;
    // Kept as a plain bool because a reference to the member would dangle if the model went away
    // during the sleep.
    const bool isLink = &mark == &m_copied;
    QPointer<SceneSharingModel> self(this);
    // The lambda captures nothing and takes its values as parameters. Parameters are copied into
    // the coroutine frame, while captures live in the lambda object, which is destroyed at the end
    // of this statement, before the coroutine resumes. The other launches here follow the same
    // rule.
    model::launch(
        this,
        [](QPointer<SceneSharingModel> self, model::Clock* clock, bool isLink) -> QCoro::Task<void> {
            try {
                // A sleep that ends with an exception counts as finished, so the mark is still
                // cleared.
                co_await clock->sleep(2000ms);
            } catch (...) {
            }
            if (!self)
                co_return;
            (isLink ? self->m_copied : self->m_mcpCopied) = false;
            Q_EMIT self->changed();
        }(self, m_services.clock, isLink),
        u"share copy mark"_s);
}

void SceneSharingModel::copyLink() {
    if (!m_link || !m_services.api)
        return;
    // Copied before the wait, so the clipboard gets the link that was there at the press even if a
    // reload replaces m_link meanwhile.
    const QString shown = *m_link;
    QPointer<SceneSharingModel> self(this);
    activate();
    model::launch(
        this,
        [](QPointer<SceneSharingModel> self, QString shown) -> QCoro::Task<void> {
            std::optional<api::SharePublishResult> dry;
            try {
                dry = co_await api::publishScene(*self->m_services.api, self->m_scene.id, true);
            } catch (...) {
            }
            if (!self)
                co_return;
            // A failed dry run leaves `dry` empty and copies as well: the check only decides
            // whether to ask first and must not block copying.
            if (!dry || dry->scope == u"public"_s) {
                self->copyText(shown, self->m_copied);
            } else {
                // A count of 0 also opens the dialog, since `prompting` tests whether a value is
                // present and not its size.
                self->m_prompt = dry->moved;
                Q_EMIT self->changed();
            }
            Q_EMIT self->workEnded();
        }(self, shown),
        u"share dry run"_s);
}

void SceneSharingModel::copyMCP() {
    if (const auto full = fullMCPAddress())
        copyText(*full, m_mcpCopied);
}

// The dialog's confirming action: the same request as in copyLink(), but with the last argument
// false, so it is no dry run.
void SceneSharingModel::publishAndCopy() {
    if (!m_services.api)
        return;
    QPointer<SceneSharingModel> self(this);
    activate();
    model::launch(
        this,
        [](QPointer<SceneSharingModel> self) -> QCoro::Task<void> {
            QString failure;
            bool ok = false;
            try {
                co_await api::publishScene(*self->m_services.api, self->m_scene.id, false);
                ok = true;
            } catch (...) {
                failure = api::describeError(std::current_exception());
            }
            if (!self)
                co_return;
            // Reset before the outcome is looked at, so the dialog closes on failure too and the
            // error line can be seen.
            self->m_prompt.reset();
            if (ok) {
                // After a publish the "Done" line under "Turn off every link" would no longer be
                // true.
                self->m_disabledMoved.reset();
                self->m_error.clear();
                if (self->m_link)
                    self->copyText(*self->m_link, self->m_copied);
            } else {
                model::logError(u"[Settings] Failed to publish to link: "_s + failure, std::nullopt,
                                u"SceneSettingsSheet"_s);
                self->m_error = failure;
            }
            Q_EMIT self->changed();
            Q_EMIT self->workEnded();
        }(self),
        u"share publish"_s);
}

// Copies without publishing, then closes the dialog; it makes no request.
void SceneSharingModel::justCopy() {
    if (m_link)
        copyText(*m_link, m_copied);
    cancelPrompt();
}

void SceneSharingModel::cancelPrompt() {
    if (!m_prompt)
        return;
    m_prompt.reset();
    Q_EMIT changed();
}

void SceneSharingModel::makeNewLink() {
    if (!m_services.api)
        return;
    QPointer<SceneSharingModel> self(this);
    activate();
    model::launch(
        this,
        [](QPointer<SceneSharingModel> self) -> QCoro::Task<void> {
            bool revoked = false;
            QString failure;
            try {
                co_await api::revokeSceneShare(*self->m_services.api, self->m_scene.id);
                revoked = true;
            } catch (...) {
                failure = api::describeError(std::current_exception());
            }
            if (!self)
                co_return;
            // A refused revoke keeps the line under "Turn off every link", so the old link does not look
            // replaced.
            if (revoked)
                self->m_disabledMoved.reset();
            // `failure` is empty after a successful revoke, so this one assignment either shows
            // the new error or clears an old one.
            self->m_error = failure;
            Q_EMIT self->changed();
            // Reads the link again even after a refused revoke, so the page shows what the server
            // now holds. The model can go away during this second wait, hence the second test of
            // `self`.
            co_await self->load();
            if (self)
                Q_EMIT self->workEnded();
        }(self),
        u"share revoke"_s);
}

void SceneSharingModel::turnOffAll() {
    // m_disabling blocks a second press until the unpublish and the reload after it are both over.
    if (!m_services.api || m_disabling)
        return;
    m_disabling = true;
    m_error.clear();
    Q_EMIT changed();
    QPointer<SceneSharingModel> self(this);
    activate();
    model::launch(
        this,
        [](QPointer<SceneSharingModel> self) -> QCoro::Task<void> {
            std::optional<qint64> moved;
            QString failure;
            try {
                moved = co_await api::unpublishScene(*self->m_services.api, self->m_scene.id);
            } catch (...) {
                failure = api::describeError(std::current_exception());
            }
            if (!self)
                co_return;
            if (moved) {
                self->m_disabledMoved = moved;
                // m_disabledMoved is set first, so the `changed` sent by load() already shows the
                // summary. load() catches a failed fetch itself, so m_disabling is still cleared
                // below.
                co_await self->load();
                if (!self)
                    co_return;
            } else {
                model::logError(u"[Settings] Failed to disable share link: "_s + failure, std::nullopt,
                                u"SceneSettingsSheet"_s);
                self->m_error = failure;
            }
            self->m_disabling = false;
            Q_EMIT self->changed();
            Q_EMIT self->workEnded();
        }(self),
        u"share unpublish"_s);
}

} // namespace tarvik::settings
