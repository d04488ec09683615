/*
 * Loads the invite links and waiting join requests of one place and sends changes to them to the
 * server. The lists are loaded only while the user is allowed to manage them, and loads start when
 * the view appears, the place changes or permission arrives. Changes go through perform(), which
 * runs one at a time and then loads again, so the view shows the server's state and not a local
 * guess. m_generation is raised to make a running load drop its answer.
 */
#include "settings/links/InviteLinksModel.h"

#include "settings/links/InviteLinkTexts.h"
#include "settings/scene/SceneAddresses.h"

#include "api/APIError.h"
#include "api/endpoints/InviteLinks.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"

#include <QPointer>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace tarvik::settings {

InviteLinksModel::InviteLinksModel(SettingsServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {}

// Only a new id on screen starts a load; off screen, appear() does it later. A change of isWorld
// alone just switches the hint.
void InviteLinksModel::setPlace(const QString& sceneId, bool isWorld) {
    const bool newId = sceneId != m_sceneId;
    m_sceneId = sceneId;
    m_isWorld = isWorld;
    Q_EMIT changed();
    if (newId && m_shownOnScreen)
        startLoad();
}

void InviteLinksModel::setAllowed(bool allowed) {
    if (allowed == m_allowed)
        return;
    m_allowed = allowed;
    // Raising the generation before clearing matters: otherwise a load still under way could bring
    // the lists back after permission was withdrawn.
    if (!allowed) {
        ++m_generation;
        m_links.reset();
        m_waiting.clear();
    } else if (m_shownOnScreen) {
        startLoad();
    }
    Q_EMIT changed();
}

QString InviteLinksModel::hint() const {
    return m_isWorld
               ? u"Post it where your people are, a LINE group say. Whoever opens it signs up, with LINE if "
                 u"they like, and asks to join this world."_s
               : u"Whoever opens it signs up and asks to join this scene only, not the rest of the world. "
                 u"Right for staff or outsiders."_s;
}

QVariantList InviteLinksModel::waiting() const {
    QVariantList list;
    // Read at each call, so "asked" times are relative to the moment the view last fetched the
    // list.
    const model::TKDate now = m_services.clock ? m_services.clock->now() : model::TKDate::systemNow();
    for (const auto& r : m_waiting)
        list.push_back(
            QVariantMap{{u"id"_s, r.id}, {u"name"_s, r.name}, {u"line"_s, links::requestLine(r, now)}});
    return list;
}

bool InviteLinksModel::hasLink() const {
    return m_links && links::currentLink(*m_links);
}

QString InviteLinksModel::linkAddress() const {
    const auto* link = m_links ? links::currentLink(*m_links) : nullptr;
    return link ? displayAddress(link->url) : QString();
}

QString InviteLinksModel::linkDetails() const {
    const auto* link = m_links ? links::currentLink(*m_links) : nullptr;
    return link ? links::linkDetails(*link) : QString();
}

bool InviteLinksModel::requiresApproval() const {
    const auto* link = m_links ? links::currentLink(*m_links) : nullptr;
    return link && link->requiresApproval;
}

// m_links without a value means not loaded yet and gives no text; a loaded but empty list gives
// the advice to make a first link.
QString InviteLinksModel::noLinkReason() const {
    return m_links ? links::noLinkReason(*m_links) : QString();
}

void InviteLinksModel::appear() {
    if (m_shownOnScreen)
        return;
    m_shownOnScreen = true;
    startLoad();
}

// Makes a running load drop its answer but keeps the lists, which are shown again until the load
// from the next appear() replaces them.
void InviteLinksModel::disappear() {
    m_shownOnScreen = false;
    ++m_generation;
}

void InviteLinksModel::startLoad() {
    if (!m_allowed || !m_services.api || m_sceneId.isEmpty())
        return;
    model::launch(this, load(), u"invite links load"_s);
}

QCoro::Task<void> InviteLinksModel::load() {
    // Repeated from startLoad() because perform() awaits this method directly, and permission may
    // have gone during the change.
    if (!m_allowed || !m_services.api)
        co_return;
    QPointer<InviteLinksModel> self(this);
    const quint64 generation = ++m_generation;
    api::APIService& api = *m_services.api;
    const QString id = m_sceneId;
    // QCoro tasks start when called, so both requests are under way before the first wait.
    auto linksTask = api::fetchInviteLinks(api, id);
    auto waitingTask = api::fetchJoinRequests(api, id);
    std::optional<std::vector<api::InviteLink>> links;
    std::optional<std::vector<api::JoinRequest>> waiting;
    try {
        links = co_await std::move(linksTask);
    } catch (...) {
    }
    // A separate try, so the second request is awaited even when the first has failed.
    try {
        waiting = co_await std::move(waitingTask);
    } catch (...) {
    }
    // If load 4 is still waiting when load 5 starts, 4 finds 5 in m_generation and leaves the
    // lists alone.
    if (!self || generation != self->m_generation)
        co_return;
    // Both answers or neither: if one request fails, the earlier links and requests stay as they
    // were and m_hidden is set.
    if (!links || !waiting) {
        self->m_hidden = true;
    } else {
        self->m_links = std::move(links);
        self->m_waiting = std::move(*waiting);
        self->m_hidden = false;
    }
    Q_EMIT self->changed();
    Q_EMIT self->loadEnded();
}

// The key tells which control is busy: "new", "off", "approval" or the id of a join request. While
// it is set, every further change is ignored, not queued.
void InviteLinksModel::perform(const QString& key, std::function<QCoro::Task<void>()> call) {
    if (!m_busy.isEmpty() || !m_allowed || !m_services.api)
        return;
    m_busy = key;
    m_error.clear();
    Q_EMIT changed();
    QPointer<InviteLinksModel> self(this);
    model::launch(
        this,
        [](QPointer<InviteLinksModel> self, std::function<QCoro::Task<void>()> call) -> QCoro::Task<void> {
            std::exception_ptr failure;
            try {
                // The function object is a parameter of this coroutine and so lives through the
                // wait; the call may be a coroutine itself that still reads its captures.
                co_await call();
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self)
                co_return;
            if (failure) {
                self->m_error = api::describeError(failure);
            } else {
                // m_busy stays set during the reload, so no change can be made from the old list.
                // The model may be destroyed in this wait as well, hence the second check.
                co_await self->load();
                if (!self)
                    co_return;
            }
            self->m_busy.clear();
            Q_EMIT self->changed();
            Q_EMIT self->changeEnded();
        }(self, std::move(call)),
        u"invite link change"_s);
}

void InviteLinksModel::makeLink() {
    api::APIService* api = m_services.api;
    const QString id = m_sceneId;
    // The API pointer may be null at this point; perform() returns before running the call in that
    // case.
    perform(u"new"_s, [api, id]() -> QCoro::Task<void> { co_await api::createInviteLink(*api, id); });
}

void InviteLinksModel::turnOff() {
    const auto* link = m_links ? links::currentLink(*m_links) : nullptr;
    if (!link)
        return;
    api::APIService* api = m_services.api;
    // The ids are copied into the lambda because link points into m_links, which a load can
    // replace.
    perform(u"off"_s,
            [api, id = m_sceneId, linkId = link->id]() { return api::deleteInviteLink(*api, id, linkId); });
}

void InviteLinksModel::setApproval(bool on) {
    const auto* link = m_links ? links::currentLink(*m_links) : nullptr;
    if (!link)
        return;
    api::APIService* api = m_services.api;
    perform(u"approval"_s, [api, id = m_sceneId, linkId = link->id, on]() {
        return api::updateInviteLink(*api, id, linkId, on);
    });
    // The switch shows the server's value: the reload after the change brings the new one.
    Q_EMIT changed();
}

// The request's own id serves as the busy key, so the view can mark the one row being answered.
void InviteLinksModel::letIn(const QString& requestId) {
    api::APIService* api = m_services.api;
    perform(requestId,
            [api, id = m_sceneId, requestId]() { return api::answerJoinRequest(*api, id, requestId, true); });
}

void InviteLinksModel::decline(const QString& requestId) {
    api::APIService* api = m_services.api;
    perform(requestId, [api, id = m_sceneId, requestId]() {
        return api::answerJoinRequest(*api, id, requestId, false);
    });
}

void InviteLinksModel::copyLink() {
    const auto* link = m_links ? links::currentLink(*m_links) : nullptr;
    if (!link)
        return;
    // Copies the full address, not the form that linkAddress() prepares for display.
    if (m_services.copyText)
        m_services.copyText(link->url);
    ++m_copiedMarks;
    Q_EMIT changed();
    if (!m_services.clock)
        return;
    QPointer<InviteLinksModel> self(this);
    model::Clock* clock = m_services.clock;
    model::launch(
        this,
        [](QPointer<InviteLinksModel> self, model::Clock* clock) -> QCoro::Task<void> {
            try {
                // With copies at 0 s and 1 s, the mark ends at 1.6 s, when the first wait is over.
                // A failed sleep ends it at once.
                co_await clock->sleep(1600ms);
            } catch (...) {
            }
            if (!self)
                co_return;
            // The first of several quick copies ends the mark.
            self->m_copiedMarks = 0;
            Q_EMIT self->changed();
        }(self, clock),
        u"invite link copy mark"_s);
}

} // namespace tarvik::settings
