/*
 * Turns the store's members and pending invitations of one place into two row lists for QML, and
 * sends what the user does to a row back through the store. storeChanged rebuilds the rows after a
 * store revision, a new place, a load or an action, so an action looks its row up by id and reads
 * the permission from there. appear and disappear bracket a load, and a generation counter ends
 * one that was replaced. Actions on a member share act, which turns an exception into the notice.
 * setScene comes before appear, because the load reads its place from m_scene.
 */
#include "settings/members/MembersSectionModel.h"

#include "settings/members/MemberRules.h"

#include "api/APIError.h"
#include "api/endpoints/Membership.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "store/DataStore.h"

#include <QPointer>
#include <QQmlEngine>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings {

MembersSectionModel::MembersSectionModel(SettingsServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_joined(new MemberListModel(this))
    , m_invited(new MemberListModel(this)) {
    // No rows are built here: the first come with setScene or with the store's next revision.
    if (m_services.store)
        connect(m_services.store, &store::DataStore::revisionChanged, this,
                &MembersSectionModel::storeChanged);
}

void MembersSectionModel::setScene(const model::TKScene& scene) {
    // Compared before m_scene is overwritten. A new record of the same place only rebuilds the
    // rows and leaves a running load alone.
    const bool newId = scene.id != m_scene.id;
    m_scene = scene;
    storeChanged();
    // For another place on screen the load starts over. The disappear call is needed because
    // appear returns at once while m_shown is set.
    if (newId && m_shown) {
        disappear();
        appear();
    }
}

QString MembersSectionModel::placeNoun() const {
    // A place without a parent is a world, and the same test tells worlds from scenes throughout
    // this class.
    return m_scene.parentId ? u"Scene"_s : u"World"_s;
}

std::optional<model::MemberRole> MembersSectionModel::myRole() const {
    // No value means that the role is unknown or that there is no store; canInvite and
    // canManageWorld then answer false.
    return m_services.store ? m_services.store->myRole(m_scene.id) : std::nullopt;
}

bool MembersSectionModel::canInvite() const {
    const auto role = myRole();
    // Ranks are compared inclusively, so an admin passes as well as anyone ranked above.
    return role && model::memberRole::rank(*role) >= model::memberRole::rank(model::MemberRole::admin);
}

QString MembersSectionModel::accessText() const {
    // The store's record wins because m_scene is a copy from the last setScene and may be older;
    // the copy serves when the store holds none.
    const auto held = m_services.store ? m_services.store->scene(m_scene.id) : std::nullopt;
    const bool visible = held ? held->isVisibleToOrg : m_scene.isVisibleToOrg;
    return members::accessText(m_scene.parentId.has_value(), visible, myRole());
}

bool MembersSectionModel::canManageWorld() const {
    // Asks about the parent world, so it is false when the place is itself a world, even for that
    // world's owner.
    if (!m_scene.parentId || !m_services.store)
        return false;
    const auto role = m_services.store->myRole(m_scene.worldId());
    return role && model::memberRole::rank(*role) >= model::memberRole::rank(model::MemberRole::admin);
}

void MembersSectionModel::storeChanged() {
    if (!m_services.store)
        return;
    const store::DataStore& store = *m_services.store;
    const bool isScene = m_scene.parentId.has_value();
    auto joined = store.members(m_scene.id);
    auto pending = store.pendingMembers(m_scene.id);
    // Only a scene can have guests, so a world needs no second list and isGuest gets an empty one.
    const auto worldMembers = isScene ? store.members(m_scene.worldId()) : std::vector<model::SceneMember>{};
    const auto role = myRole();
    const bool manageWorld = canManageWorld();
    members::sortMembers(joined);
    members::sortMembers(pending);
    auto rowsOf = [&](const std::vector<model::SceneMember>& list) {
        std::vector<MemberRowData> rows;
        rows.reserve(list.size());
        for (const auto& m : list) {
            MemberRowData row;
            row.member = m;
            // The joined list is passed for invitation rows too, since sole ownership is judged
            // among joined members only. That is why both lists are read before any row is built.
            row.changes = m.roleChanges(role, members::isSoleOwner(m, joined));
            row.isGuest = members::isGuest(m, isScene, worldMembers);
            row.canBlock = !m.isPending();
            // Needs both rights and reason: the user manages the parent world, and this member is
            // not in it yet.
            row.canAddToWorld = manageWorld && row.isGuest;
            rows.push_back(std::move(row));
        }
        return rows;
    };
    m_joined->setRows(rowsOf(joined));
    m_invited->setRows(rowsOf(pending));
    // Emitted after both lists are replaced, so a binding that reads canInvite or accessText again
    // finds matching rows.
    Q_EMIT changed();
}

void MembersSectionModel::appear() {
    if (m_shown || !m_services.store)
        return;
    m_shown = true;
    // The load remembers its own number. If it starts as 1 and the place changes, disappear makes
    // the counter 2 and appear makes it 3; the old load resumes, finds 1 against 3 and ends
    // without loadEnded.
    const quint64 generation = ++m_loadGeneration;
    QPointer<MembersSectionModel> self(this);
    // The coroutine captures nothing and takes its values as parameters: parameters are copied
    // into its frame, while captures would die with the temporary lambda at the first suspension.
    model::launch(
        this,
        [](QPointer<MembersSectionModel> self, quint64 generation) -> QCoro::Task<void> {
            // QCoro starts a task at the call, so self is still alive here and needs a check only
            // after a co_await. The scene is copied so that both loads concern the same place even
            // if setScene runs meanwhile.
            store::DataStore* store = self->m_services.store;
            const model::TKScene scene = self->m_scene;
            co_await store->loadMembers(scene.id);
            if (!self || generation != self->m_loadGeneration)
                co_return;
            // The world's members serve only the guest marks, so they are loaded just when the
            // store holds none. If the world's record is absent too, the load still goes ahead.
            if (scene.parentId && store->members(scene.worldId()).empty()) {
                const auto world = store->scene(scene.worldId());
                // A guest of the world is not shown who its members are.
                if (!(world && world->viewerIsGuest)) {
                    co_await store->loadMembers(scene.worldId());
                    if (!self)
                        co_return;
                }
            }
            self->storeChanged();
            Q_EMIT self->loadEnded();
        }(self, generation),
        u"members load"_s);
}

void MembersSectionModel::disappear() {
    m_shown = false;
    // A running load is not cancelled but finds a different number when it resumes. The rows stay
    // as they are.
    ++m_loadGeneration;
}

const model::SceneMember* MembersSectionModel::findMember(const QString& memberId) const {
    // The pointer reaches into a list model's row, so use it at once and copy the member before
    // anything can rebuild the rows.
    if (const auto* row = m_joined->find(memberId))
        return &row->member;
    if (const auto* row = m_invited->find(memberId))
        return &row->member;
    return nullptr;
}

void MembersSectionModel::setNotice(const QString& title, const QString& message) {
    // Title and message are replaced together, so a new notice takes the place of one not yet
    // dismissed.
    m_notice = std::make_pair(title, message);
    Q_EMIT noticeChanged();
}

void MembersSectionModel::dismissNotice() {
    if (!m_notice)
        return;
    m_notice.reset();
    Q_EMIT noticeChanged();
}

void MembersSectionModel::setShowingInviteSheet(bool on) {
    if (on == m_showingInviteSheet)
        return;
    m_showingInviteSheet = on;
    Q_EMIT showingInviteSheetChanged();
}

void MembersSectionModel::act(const QString& memberId,
                              std::function<QCoro::Task<void>(model::SceneMember)> call,
                              std::function<QString(const model::SceneMember&)> failureTitle,
                              std::function<void(const model::SceneMember&)> done) {
    // An unknown id or a missing store ends here silently, with neither a notice nor actionEnded.
    const model::SceneMember* found = findMember(memberId);
    if (!found || !m_services.store)
        return;
    QPointer<MembersSectionModel> self(this);
    model::launch(
        this,
        [](QPointer<MembersSectionModel> self, model::SceneMember member,
           std::function<QCoro::Task<void>(model::SceneMember)> call,
           std::function<QString(const model::SceneMember&)> failureTitle,
           std::function<void(const model::SceneMember&)> done) -> QCoro::Task<void> {
            std::exception_ptr failure;
            try {
                // The member is the coroutine's own copy, as the row may be rebuilt while the call
                // runs. The frame also holds `call`, which keeps the captures of a coroutine
                // lambda alive until it has finished.
                co_await call(member);
            } catch (...) {
                failure = std::current_exception();
            }
            // The page may have closed during the call. The store's work is then done, but there
            // is no one left to tell.
            if (!self)
                co_return;
            if (failure)
                self->setNotice(failureTitle(member), api::describeError(failure));
            else if (done)
                done(member);
            // Runs after a failure too, so the rows return to what the store holds, for instance
            // when a role picker already shows the refused choice.
            self->storeChanged();
            Q_EMIT self->actionEnded();
        }(self, *found, std::move(call), std::move(failureTitle), std::move(done)),
        u"member action"_s);
}

void MembersSectionModel::changeRole(const QString& memberId, const QString& role) {
    const auto chosen = model::memberRole::fromRawValue(role);
    const model::SceneMember* found = findMember(memberId);
    // An unreadable role name, a vanished member and the role already held all end without a
    // request.
    if (!chosen || !found || found->role == *chosen)
        return;
    // Only roles this user may give are taken.
    const auto* row = m_joined->find(memberId) ? m_joined->find(memberId) : m_invited->find(memberId);
    // The row cannot be null here, because findMember has just found the id in one of the same two
    // lists.
    if (std::find(row->changes.roles.begin(), row->changes.roles.end(), *chosen) == row->changes.roles.end())
        return;
    store::DataStore* store = m_services.store;
    act(
        memberId,
        [store, r = *chosen](model::SceneMember m) { return store->changeMemberRole(std::move(m), r); },
        [](const model::SceneMember&) { return tr("Couldn't change the role"); });
}

void MembersSectionModel::remove(const QString& memberId) {
    const auto* row = m_joined->find(memberId) ? m_joined->find(memberId) : m_invited->find(memberId);
    // The permission is tested again here and not left to the button, since the row may have
    // changed after a confirmation was opened.
    if (!row || !row->changes.canRemove)
        return;
    store::DataStore* store = m_services.store;
    act(
        memberId, [store](model::SceneMember m) { return store->removeMember(std::move(m)); },
        [](const model::SceneMember& m) { return members::removeFailureTitle(m); });
}

void MembersSectionModel::block(const QString& memberId) {
    const auto* row = m_joined->find(memberId);
    // Blocking needs the same right as removing. Only the joined list is searched, so the id of an
    // invitation does nothing.
    if (!row || !row->changes.canRemove || !row->canBlock)
        return;
    store::DataStore* store = m_services.store;
    act(
        memberId, [store](model::SceneMember m) { return store->blockMember(std::move(m)); },
        [](const model::SceneMember& m) { return members::blockFailureTitle(m); });
}

void MembersSectionModel::resend(const QString& memberId) {
    const auto* row = m_invited->find(memberId);
    // Having at least one role to give stands for the right to manage the invitation; with none,
    // nothing is sent.
    if (!row || row->changes.roles.empty())
        return;
    store::DataStore* store = m_services.store;
    api::APIService* api = m_services.api;
    QPointer<MembersSectionModel> self(this);
    act(
        memberId,
        [store, api](model::SceneMember m) -> QCoro::Task<void> {
            store->activateAccountForScene(m.sceneId);
            co_await api::resendInvite(*api, m.sceneId, m.id);
        },
        [](const model::SceneMember&) { return tr("Couldn't resend the invite"); },
        [self](const model::SceneMember& m) {
            if (self)
                self->setNotice(tr("Invite resent"), tr("Sent again to %1.").arg(members::addressOf(m)));
        });
}

void MembersSectionModel::addToWorld(const QString& memberId) {
    const auto* row = m_joined->find(memberId);
    if (!row || !row->canAddToWorld)
        return;
    store::DataStore* store = m_services.store;
    // World and time are fixed before the call starts, so a later setScene cannot redirect the new
    // membership.
    const QString worldId = m_scene.worldId();
    const model::TKDate now = m_services.clock ? m_services.clock->now() : model::TKDate::systemNow();
    act(
        memberId,
        [store, worldId, now](model::SceneMember m) -> QCoro::Task<void> {
            co_await store->addMember(members::worldMemberFor(m, worldId, now));
        },
        [](const model::SceneMember& m) { return members::addToWorldFailureTitle(m); });
}

SceneInviteModel* MembersSectionModel::makeInvite(QObject* owner) {
    if (!canInvite())
        return nullptr;
    const auto held = m_services.store ? m_services.store->scene(m_scene.id) : std::nullopt;
    auto* model = new SceneInviteModel(m_services, held.value_or(m_scene), owner);
    // With this ownership the QML engine deletes an object only when it has neither a parent nor
    // JavaScript references left.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}

void MembersSectionModel::openRolesGuide() const {
    const QUrl& url = m_services.rolesGuide;
    // An unset, malformed or non-https address opens nothing.
    if (m_services.openURL && url.isValid() && url.scheme() == u"https"_s)
        m_services.openURL(url);
}

QVariantMap MembersSectionModel::removeConfirmation(const QString& memberId) const {
    const auto* m = findMember(memberId);
    // The row may have gone since the menu opened; the caller then gets an empty map without the
    // three keys.
    if (!m)
        return {};
    const auto c = members::removeConfirmation(*m, placeNoun());
    return {{u"title"_s, c.title}, {u"message"_s, c.message}, {u"button"_s, c.button}};
}

QVariantMap MembersSectionModel::blockConfirmation(const QString& memberId) const {
    const auto* m = findMember(memberId);
    if (!m)
        return {};
    const auto c = members::blockConfirmation(*m, placeNoun());
    return {{u"title"_s, c.title}, {u"message"_s, c.message}, {u"button"_s, c.button}};
}

} // namespace tarvik::settings
