/*
 * Holds the sheet's state and takes it from typed text to a chosen person to a sent member record.
 * setSearchText() forgets the earlier choice and may start a delayed GitHub search. The select
 * methods go through select(), which stores one Invitee and, for a GitHub account, loads its
 * profile; sendInvite() turns that choice into a record for the store. The waiting is done in
 * coroutines that reach the model through a QPointer afterwards and stop if it is gone. A
 * generation counter keeps late search answers out, and a comparison with the current choice does
 * the same for late profiles.
 */
#include "settings/invite/SceneInviteModel.h"

#include "api/APIError.h"
#include "api/content/AgentCalls.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "services/github/GitHubService.h"
#include "store/DataStore.h"

#include <QPointer>
#include <QUuid>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace tarvik::settings {

using invite::Invitee;

SceneInviteModel::SceneInviteModel(SettingsServices services, model::TKScene scene, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_scene(std::move(scene)) {}

QString SceneInviteModel::placeholder() const {
    return m_scene.parentId ? tr("Name, email or GitHub username") : tr("Email or GitHub username");
}

// Without a parent there are no inherited members to offer, which is why placeholder() mentions a
// name only when parentId is set. The list is worked out anew on each call, so it follows both the
// store and the text.
std::vector<model::SceneMember> SceneInviteModel::matchingWorldMembers() const {
    if (!m_scene.parentId || !m_services.store)
        return {};
    return invite::matchingWorldMembers(m_services.store->inheritedMembers(m_scene.id), m_searchText);
}

QVariantList SceneInviteModel::worldMembers() const {
    QVariantList list;
    for (const auto& m : matchingWorldMembers()) {
        list.push_back(QVariantMap{{u"id"_s, m.id},
                                   {u"handle"_s, m.handle()},
                                   {u"detail"_s, m.detailLine().value_or(QString())},
                                   {u"initials"_s, m.initials()},
                                   {u"avatarUrl"_s, m.avatarUrl.value_or(QString())}});
    }
    return list;
}

QVariantList SceneInviteModel::githubHits() const {
    QVariantList list;
    for (std::size_t i = 0; i < m_results.size(); ++i) {
        const auto& u = m_results[i];
        // The index is the position in m_results and comes back through selectGitHubHit(), so it
        // holds only until the next search replaces the list.
        list.push_back(QVariantMap{{u"index"_s, static_cast<int>(i)},
                                   {u"login"_s, u.login},
                                   {u"avatarUrl"_s, u.avatarUrl},
                                   {u"initials"_s, invite::loginInitials(u.login)}});
    }
    return list;
}

QVariantList SceneInviteModel::suggestions() const {
    QVariantList list;
    if (!m_searchText.isEmpty())
        return list;
    for (std::size_t i = 0; i < m_suggestions.size(); ++i) {
        const auto& s = m_suggestions[i];
        list.push_back(QVariantMap{{u"index"_s, static_cast<int>(i)},
                                   {u"login"_s, s.login},
                                   {u"avatarUrl"_s, s.avatarUrl},
                                   {u"initials"_s, invite::loginInitials(s.login)},
                                   {u"relation"_s, invite::relationLabel(s.source)},
                                   {u"relationSymbol"_s, invite::relationSymbol(s.source)}});
    }
    return list;
}

// "start" waits until the suggestions have finished loading, so the hint does not flash up before
// them. "noMatch" needs all three readings of the text to come up empty and no search running. A
// single letter "b" starts no search, so it gives "noMatch" at once if no member matches; "bo"
// gives nothing until GitHub has answered.
QString SceneInviteModel::emptyState() const {
    if (m_searchText.isEmpty()) {
        if (matchingWorldMembers().empty() && m_suggestions.empty() && !m_loadingSuggestions)
            return u"start"_s;
        return {};
    }
    if (!emailCandidate() && matchingWorldMembers().empty() && m_results.empty() && !m_searching)
        return u"noMatch"_s;
    return {};
}

QString SceneInviteModel::emptyTitle() const {
    const QString state = emptyState();
    if (state == u"start"_s)
        return tr("Type an email address");
    // A search error shows only in the "noMatch" state: if a member of the world matches the text,
    // a failed GitHub search stays silent.
    if (state == u"noMatch"_s)
        return m_searchError ? tr("GitHub search failed: ") + *m_searchError : tr("No results found");
    return {};
}

void SceneInviteModel::setSearchText(const QString& text) {
    if (text == m_searchText)
        return;
    m_searchText = text;
    // The running search is dropped; the choice goes with the text it was made from.
    ++m_searchGeneration;
    // Read before the resets below, which would make it false. It also counts a send error without
    // an invitee, so that the error text disappears from the view too.
    const bool hadInvitee = m_invitee.has_value() || !m_sendError.isEmpty();
    m_invitee.reset();
    m_details.reset();
    m_sendError.clear();
    m_searchError.reset();
    // While a new search runs, the earlier hits stay in m_results and are replaced when it
    // answers. A text that asks nothing of GitHub drops them here, since no answer will come to do
    // it.
    if (invite::searchesGitHub(text) && m_services.gitHub) {
        m_searching = true;
        model::launch(this, searchGitHub(text, m_searchGeneration), u"GitHub search"_s);
    } else {
        m_results.clear();
        m_searching = false;
    }
    Q_EMIT searchChanged();
    if (hadInvitee) {
        Q_EMIT inviteeChanged();
        Q_EMIT sendChanged();
    }
}

// The text and generation are taken by value, as the caller's text may change during the waits.
// After each wait the code uses self, not this, because the model may have been destroyed
// meanwhile.
QCoro::Task<void> SceneInviteModel::searchGitHub(QString query, quint64 generation) {
    QPointer<SceneInviteModel> self(this);
    model::Clock* clock = m_services.clock ? m_services.clock : &model::Clock::system();
    try {
        co_await clock->sleep(300ms);
    } catch (...) {
        co_return;
    }
    // This makes the pause work as a debounce. Typing "an" and then "ann" within 300 ms starts
    // generations 1 and 2; the first wakes, sees 1 against 2 and ends without asking GitHub.
    if (!self || generation != self->m_searchGeneration)
        co_return;
    std::optional<std::vector<services::GitHubSearchUser>> hits;
    std::optional<QString> error;
    // Only a GitHubError leaves a text for the user. After any other exception both hits and error
    // are empty, and the view reads as an ordinary search without results.
    try {
        hits = co_await self->m_services.gitHub->searchUsers(query, 5);
    } catch (const services::GitHubError& e) {
        error = e.errorDescription();
    } catch (...) {
    }
    // Checked again because the text may have changed during the request itself; an old answer
    // must not replace the hits of a newer text.
    if (!self || generation != self->m_searchGeneration)
        co_return;
    self->m_results = hits.value_or(std::vector<services::GitHubSearchUser>{});
    self->m_searchError = error;
    self->m_searching = false;
    Q_EMIT self->searchChanged();
    Q_EMIT self->searchEnded();
}

// The invitee is reset before setSearchText() runs, so that method sees no earlier choice and
// leaves inviteeChanged to this one. With the text already empty it would return at once, so the
// signals are sent here instead.
void SceneInviteModel::clearSearch() {
    m_results.clear();
    m_invitee.reset();
    m_details.reset();
    m_sendError.clear();
    if (m_searchText.isEmpty()) {
        Q_EMIT searchChanged();
        Q_EMIT inviteeChanged();
        return;
    }
    setSearchText(QString());
    Q_EMIT inviteeChanged();
}

void SceneInviteModel::appear() {
    if (m_appeared || !m_services.api)
        return;
    // Set before the request starts, so showing the sheet again neither loads twice nor retries
    // after a failure; a failed request just leaves the list empty.
    m_appeared = true;
    m_loadingSuggestions = true;
    Q_EMIT searchChanged();
    QPointer<SceneInviteModel> self(this);
    // The lambda captures nothing and takes its values as parameters. Parameters are kept in the
    // coroutine's frame across the wait, while captures would vanish with the temporary lambda.
    model::launch(
        this,
        [](QPointer<SceneInviteModel> self, api::APIService* api) -> QCoro::Task<void> {
            std::vector<api::GitHubUserSuggestion> list;
            try {
                list = co_await api::fetchGitHubSuggestions(*api);
            } catch (...) {
            }
            if (!self)
                co_return;
            self->m_suggestions = std::move(list);
            self->m_loadingSuggestions = false;
            Q_EMIT self->searchChanged();
        }(self, m_services.api),
        u"GitHub suggestions"_s);
}

void SceneInviteModel::select(Invitee invitee) {
    m_invitee = std::move(invitee);
    m_details.reset();
    m_sendError.clear();
    // One id per choice, not per send: memberToAdd() passes the same id each time canSend() asks
    // and when a failed send is repeated. Choosing again, even the same person, makes a new one.
    m_newId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (m_invitee->kind == Invitee::Kind::github && m_services.gitHub) {
        m_loadingDetails = true;
        // A copy to compare with later, since m_invitee may name someone else or nobody by the
        // time the profile arrives.
        const Invitee chosen = *m_invitee;
        QPointer<SceneInviteModel> self(this);
        model::launch(
            this,
            [](QPointer<SceneInviteModel> self, services::GitHubService* gitHub,
               Invitee chosen) -> QCoro::Task<void> {
                std::optional<services::GitHubUser> profile;
                // A failed request leaves the profile empty. A search hit keeps the data it came
                // with, but a suggestion keeps id 0 and so cannot be sent.
                try {
                    profile = co_await gitHub->fetchUser(chosen.account.login);
                } catch (...) {
                }
                if (!self)
                    co_return;
                // Only while the same account is still chosen.
                if (self->m_invitee == chosen)
                    self->m_details = std::move(profile);
                self->m_loadingDetails = false;
                Q_EMIT self->inviteeChanged();
                Q_EMIT self->detailsEnded();
            }(self, m_services.gitHub, chosen),
            u"GitHub profile"_s);
    }
    Q_EMIT inviteeChanged();
    Q_EMIT sendChanged();
}

void SceneInviteModel::selectEmail() {
    if (const auto e = emailCandidate()) {
        Invitee i;
        i.kind = Invitee::Kind::email;
        i.email = *e;
        select(i);
    }
}

// Looks only among the members that match the current text, so an id that the filter has since
// removed is ignored.
void SceneInviteModel::selectWorldMember(const QString& memberId) {
    for (const auto& m : matchingWorldMembers()) {
        if (m.id == memberId) {
            Invitee i;
            i.kind = Invitee::Kind::worldMember;
            i.member = m;
            select(i);
            return;
        }
    }
}

void SceneInviteModel::selectGitHubHit(int index) {
    // Rejects an index outside the current list, such as one kept from a longer list; with 5 hits,
    // 0 to 4 pass.
    if (index < 0 || static_cast<std::size_t>(index) >= m_results.size())
        return;
    Invitee i;
    i.kind = Invitee::Kind::github;
    i.account = m_results[static_cast<std::size_t>(index)];
    select(i);
}

void SceneInviteModel::selectSuggestion(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_suggestions.size())
        return;
    const auto& s = m_suggestions[static_cast<std::size_t>(index)];
    Invitee i;
    i.kind = Invitee::Kind::github;
    // A suggestion is turned into the same record as a search hit, with 0 in place of its id.
    // Until select() has fetched the profile, memberToAdd() gives none and canSend() stays false.
    i.account = services::GitHubSearchUser{0, s.login, s.avatarUrl, u"User"_s};
    select(i);
}

// Goes back to the search with the text, hits and selected role kept, so another person can be
// picked from the same list.
void SceneInviteModel::changeInvitee() {
    m_invitee.reset();
    m_details.reset();
    m_sendError.clear();
    Q_EMIT inviteeChanged();
    Q_EMIT sendChanged();
}

QString SceneInviteModel::inviteeKind() const {
    if (!m_invitee)
        return {};
    switch (m_invitee->kind) {
    case Invitee::Kind::worldMember:
        return u"worldMember"_s;
    case Invitee::Kind::github:
        return u"github"_s;
    case Invitee::Kind::email:
        break;
    }
    return u"email"_s;
}

QString SceneInviteModel::inviteeTitle() const {
    return m_invitee ? invite::inviteeTitle(*m_invitee, m_details) : QString();
}

QString SceneInviteModel::inviteeSubtitle() const {
    return m_invitee ? invite::inviteeSubtitle(*m_invitee, m_details) : QString();
}

// Taken from the chosen record and not from m_details, so the picture is there before the profile
// has loaded. An e-mail address has neither picture nor initials.
QString SceneInviteModel::inviteeAvatar() const {
    if (!m_invitee)
        return {};
    if (m_invitee->kind == Invitee::Kind::worldMember)
        return m_invitee->member.avatarUrl.value_or(QString());
    if (m_invitee->kind == Invitee::Kind::github)
        return m_invitee->account.avatarUrl;
    return {};
}

QString SceneInviteModel::inviteeInitials() const {
    if (!m_invitee)
        return {};
    if (m_invitee->kind == Invitee::Kind::worldMember)
        return m_invitee->member.initials();
    if (m_invitee->kind == Invitee::Kind::github)
        return invite::loginInitials(m_invitee->account.login);
    return {};
}

QVariantList SceneInviteModel::roles() const {
    QVariantList list;
    // Without a store the role is unknown, which assignableRoles() treats as not being an owner.
    const auto mine = m_services.store ? m_services.store->myRole(m_scene.id) : std::nullopt;
    for (auto r : invite::assignableRoles(mine)) {
        QString name = model::memberRole::rawValue(r);
        // Changes a copy for display; "role" keeps the raw value that setSelectedRole() reads
        // back. Indexing the first character requires a raw value that is not empty.
        name[0] = name[0].toUpper();
        list.push_back(QVariantMap{{u"role"_s, model::memberRole::rawValue(r)},
                                   {u"name"_s, name},
                                   {u"detail"_s, model::memberRole::detail(r)}});
    }
    return list;
}

void SceneInviteModel::setSelectedRole(const QString& role) {
    const auto r = model::memberRole::fromRawValue(role);
    if (!r || *r == m_role)
        return;
    // Checks against the role held now, so a value that is not on offer to this user is ignored
    // even if it is a valid role name.
    const auto mine = m_services.store ? m_services.store->myRole(m_scene.id) : std::nullopt;
    const auto offered = invite::assignableRoles(mine);
    if (std::find(offered.begin(), offered.end(), *r) == offered.end())
        return;
    m_role = *r;
    Q_EMIT inviteeChanged();
}

std::optional<model::SceneMember> SceneInviteModel::memberToAdd() const {
    const model::TKDate now = m_services.clock ? m_services.clock->now() : model::TKDate::systemNow();
    return invite::memberToAdd(m_invitee, m_details, m_role, m_scene.id, now, m_newId);
}

QString SceneInviteModel::sendTitle() const {
    if (m_invitee && m_invitee->kind != Invitee::Kind::email)
        return tr("Add");
    return tr("Invite");
}

// Return works in two steps for an address: the first press chooses it, the second sends. Editing
// the text in between clears the invitee and starts again at the first step.
void SceneInviteModel::submit() {
    if (m_invitee) {
        sendInvite();
        return;
    }
    selectEmail();
}

// A record exists only when somebody is chosen, which is what allows m_invitee to be read below
// without a check. m_sending turns away a second press while the first is under way.
void SceneInviteModel::sendInvite() {
    const auto member = memberToAdd();
    if (!member || m_sending || !m_services.store)
        return;
    m_sending = true;
    m_sendError.clear();
    // Both signals are needed: isSending and sendError are announced by sendChanged, canSend by
    // inviteeChanged.
    Q_EMIT sendChanged();
    Q_EMIT inviteeChanged();
    // Noted before the wait, because the choice can change while the request runs and the outcome
    // must fit the person who was sent.
    const bool isEmail = m_invitee->kind == Invitee::Kind::email;
    QPointer<SceneInviteModel> self(this);
    model::launch(
        this,
        [](QPointer<SceneInviteModel> self, store::DataStore* store, model::SceneMember member,
           bool isEmail) -> QCoro::Task<void> {
            std::optional<model::SceneMember> added;
            QString failure;
            try {
                added = co_await store->addMember(member);
            } catch (...) {
                failure = api::describeError(std::current_exception());
            }
            if (!self)
                co_return;
            self->m_sending = false;
            // After a failure the invitee stays chosen, so the user can read the error and send
            // again.
            if (!added) {
                self->m_sendError = failure;
            } else if (isEmail) {
                self->m_emailed = added;
            }
            Q_EMIT self->sendChanged();
            Q_EMIT self->inviteeChanged();
            // Comes last, when the state is settled and announced. An e-mail invitation skips it,
            // since m_emailed now feeds the outcome view.
            if (added && !isEmail)
                Q_EMIT self->closeRequested();
        }(self, m_services.store, *member, isEmail),
        u"invite send"_s);
}

} // namespace tarvik::settings
