/*
 * Drives the settings page of one account, which need not be the active one: its handle, reading
 * language, API key, GitHub permissions, web pages, sign-out and deletion. Calls that take an
 * account id are given the page's own. Those that take none run between switchToPageAccount() and
 * finishSwitch(), which make the page's account active for a while and count overlapping uses.
 * Tasks copy what they need before awaiting and check a QPointer to the model afterwards, since
 * the page may close meanwhile.
 */
#include "settings/profile/AccountDetailModel.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/endpoints/Membership.h"
#include "api/endpoints/Sharing.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "settings/personal/PersonRulesModel.h"
#include "settings/personal/SecretsModel.h"
#include "widgets/web/stores/TranslationStore.h"

#include <QPointer>
#include <QTextBoundaryFinder>
#include <QUrlQuery>
#include <QVariantMap>

#include <boost/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::profile {

namespace accountpage {

// Trims spaces and tabs, drops one leading "@" and lowercases, so " @Ada " becomes "ada". A second
// "@" stays, as do spaces after the first one.
QString normalizedHandle(const QString& draft) {
    qsizetype start = 0;
    qsizetype end = draft.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(draft[start]))
        ++start;
    while (end > start && blank(draft[end - 1]))
        --end;
    QString handle = draft.mid(start, end - start);
    if (handle.startsWith(u'@'))
        handle.remove(0, 1);
    return handle.toLower();
}

// A blank draft, or a lone "@", does not count as a change, and neither does a difference in case
// alone.
bool isHandleDirty(const QString& draft, const QString& currentHandle) {
    const QString normalized = normalizedHandle(draft);
    return !normalized.isEmpty() && normalized != currentHandle.toLower();
}

// The explicit authType decides when present; the GitHub id is consulted only for records without
// one.
bool isGitHubAccount(const model::User& user) {
    if (user.authType)
        return *user.authType == u"github"_s;
    return user.githubId.has_value();
}

// Shows the first eight and last four characters around "...". Characters are graphemes, so a
// letter with a combining accent counts as one and is not cut in half.
QString maskedAPIKey(const QString& key) {
    std::vector<qsizetype> bounds; // the start of every character, then the end
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, key);
    // For "abc" the loop collects 0, 1, 2 and the line after it adds 3, giving four bounds for
    // three characters. An empty key skips the loop, leaving the single bound 0 and a count of 0.
    for (qsizetype at = 0; at >= 0 && at < key.size(); at = finder.toNextBoundary())
        bounds.push_back(at);
    bounds.push_back(key.size());
    const qsizetype count = qsizetype(bounds.size()) - 1;
    // Limiting both ends to the count keeps the indexes into `bounds` in range for short keys.
    const qsizetype head = std::min<qsizetype>(8, count);
    const qsizetype tail = std::min<qsizetype>(4, count);
    return key.left(bounds[std::size_t(head)]) + u"..."_s + key.mid(bounds[std::size_t(count - tail)]);
}

// Returns an empty QUrl unless base and path form a strict http or https address with a host;
// openWebPage() tests the result with isValid() before opening it.
QUrl handoffAddress(const QString& base, const QString& path, const QString& handoff,
                    const QString& fragment) {
    QUrl url(base + path, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"https"_s && url.scheme() != u"http"_s) || url.host().isEmpty())
        return {};
    QUrlQuery query;
    // QUrlQuery expects its values already percent-encoded. Without this a "+" in the value would
    // stay a bare "+", which many servers read as a space; encoded it travels as "%2B".
    query.addQueryItem(u"handoff"_s, QString::fromUtf8(QUrl::toPercentEncoding(handoff)));
    url.setQuery(query);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    return url;
}

} // namespace accountpage

AccountDetailModel::AccountDetailModel(const ProfileServices& services,
                                       const services::ServerAccount& account, bool confirmDeleteOnAppear,
                                       QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_account(account)
    , m_confirmDeleteOnAppear(confirmDeleteOnAppear) {
    // Empty when no user is stored for this account; the header and the handle have fallbacks for
    // that.
    m_user = services.auth->tokens().loadCachedUser(account.id());
    // The stored copy never holds the API key: the signed-in record of the active account does.
    const auto& current = services.auth->currentUser();
    // The user id alone is not enough, because accounts on two servers can share one, so the
    // active account must match as well.
    if (m_user && current && current->id == m_user->id && services.config->activeAccountId() == account.id())
        m_user->apiKey = current->apiKey;
    // Both child models are parented to this one, so they are destroyed with it.
    m_rules = new personal::PersonRulesModel(*services.auth, account.id(),
                                             m_user ? m_user->rules : std::optional<QString>(), this);
    m_secrets = new personal::SecretsModel(*services.api, *services.auth, account.id(), services.clock, this);
    if (services.translation)
        connect(services.translation, &widgets::web::TranslationStore::changed, this,
                &AccountDetailModel::languageChanged);
}

AccountDetailModel::~AccountDetailModel() = default;

// With a user record the order is name, email, username; without one, the account entry's email
// and then its name stand in.
QString AccountDetailModel::headerTitle() const {
    if (!m_user)
        return m_account.userEmail.isEmpty() ? m_account.userName : m_account.userEmail;
    if (m_user->name && !m_user->name->isEmpty())
        return *m_user->name;
    if (m_user->email)
        return *m_user->email;
    return m_user->username;
}

// The email is shown here only when the name holds the title, so it does not appear twice.
QString AccountDetailModel::headerDetail() const {
    if (m_user && m_user->name && !m_user->name->isEmpty() && m_user->email)
        return *m_user->email;
    return {};
}

QString AccountDetailModel::avatarUrl() const {
    if (!m_user || !m_user->avatarUrl)
        return {};
    const QUrl url(*m_user->avatarUrl, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"https"_s && url.scheme() != u"http"_s) || url.host().isEmpty())
        return {};
    return url.toString();
}

// --- handle -----------------------------------------------------------------------------------

QString AccountDetailModel::currentHandle() const {
    // m_user is a copy taken when the page was made, so a handle saved since then has to take
    // precedence over it.
    if (m_savedHandle)
        return *m_savedHandle;
    return m_user ? m_user->username : QString();
}

void AccountDetailModel::setHandleDraft(const QString& draft) {
    if (draft == m_handleDraft)
        return;
    m_handleDraft = draft;
    // The error belonged to the earlier text, so any edit clears it.
    m_handleError.reset();
    Q_EMIT handleChanged();
}

void AccountDetailModel::saveHandle() {
    if (m_savingHandle || !handleDirty())
        return;
    model::launch(this, saveHandleTask(accountpage::normalizedHandle(m_handleDraft)), u"save handle"_s);
}

void AccountDetailModel::submitHandle() {
    saveHandle();
}

// Takes the handle by value, so typing during the save does not alter what is sent.
QCoro::Task<void> AccountDetailModel::saveHandleTask(QString handle) {
    QPointer<AccountDetailModel> self(this);
    m_savingHandle = true;
    Q_EMIT handleChanged();
    services::AuthService* auth = m_services.auth;
    const QString accountId = m_account.id();
    std::optional<QString> saved;
    std::optional<QString> failure;
    try {
        saved = co_await auth->updateUsername(handle, accountId);
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    if (!self)
        co_return;
    if (saved) {
        // The name the server returned is kept, not the one that was sent. On failure the draft
        // stays as typed, beside the error.
        m_savedHandle = *saved;
        m_handleDraft = *saved;
    } else {
        m_handleError = failure;
    }
    m_savingHandle = false;
    Q_EMIT handleChanged();
}

// --- language ---------------------------------------------------------------------------------

QVariantList AccountDetailModel::languages() const {
    // Row 0 is "Original" with an empty code, so offered language n sits at row n + 1.
    // languageIndex() and setReadingLanguage() rely on this shift.
    QVariantList list{QVariantMap{{u"code"_s, QString()}, {u"name"_s, tr("Original")}}};
    if (!m_services.translation)
        return list;
    for (const QString& code : m_services.translation->offeredLanguages())
        list.push_back(
            QVariantMap{{u"code"_s, code}, {u"name"_s, widgets::web::TranslationStore::languageName(code)}});
    return list;
}

int AccountDetailModel::languageIndex() const {
    if (!m_services.translation)
        return 0;
    const auto current = m_services.translation->defaultLanguage();
    if (!current)
        return 0;
    const QStringList offered = m_services.translation->offeredLanguages();
    const auto at = offered.indexOf(*current);
    // With de and fr offered and fr as the default, indexOf gives 1 and the row is 2. A default
    // that is no longer offered falls back to row 0.
    return at < 0 ? 0 : int(at) + 1;
}

bool AccountDetailModel::hasOverrides() const {
    return m_services.translation && !m_services.translation->overrides().empty();
}

// Index 0 means the original language and passes on an empty code. With two languages offered,
// index 3 is past the end and is ignored.
void AccountDetailModel::setReadingLanguage(int index) {
    std::optional<QString> code;
    if (m_services.translation && index > 0) {
        const QStringList offered = m_services.translation->offeredLanguages();
        if (index - 1 >= offered.size())
            return;
        code = offered[index - 1];
    }
    model::launch(this, setReadingLanguageTask(code), u"reading language"_s);
}

QCoro::Task<void> AccountDetailModel::setReadingLanguageTask(std::optional<QString> code) {
    // The local default changes before the request is sent and is not rolled back if the request
    // fails; the failure is only logged.
    if (m_services.translation)
        m_services.translation->setDefaultLanguage(code);
    // The page's own account, whichever one is active.
    boost::json::object fields;
    // "Original" is sent as an explicit null, so the field is present in the request either way.
    if (code)
        fields["language"] = code->toStdString();
    else
        fields["language"] = nullptr;
    services::AuthService* auth = m_services.auth;
    const QString accountId = m_account.id();
    try {
        // No member is used from here on, which is why this task needs no QPointer to the model.
        co_await auth->patchMe(std::move(fields), accountId);
    } catch (const std::exception& error) {
        model::logError(u"Failed to save reading language: "_s + api::describeError(error), std::nullopt,
                        u"AccountDetailView"_s);
    }
}

void AccountDetailModel::resetOverrides() {
    if (m_services.translation)
        m_services.translation->clearOverrides();
}

// --- developer --------------------------------------------------------------------------------

QString AccountDetailModel::maskedAPIKey() const {
    return hasAPIKey() ? accountpage::maskedAPIKey(*m_user->apiKey) : QString();
}

void AccountDetailModel::copyAPIKey() {
    if (!hasAPIKey())
        return;
    if (m_services.copyText)
        m_services.copyText(*m_user->apiKey);
    // The mark is set at once and resetCopyMark() takes it back after kCopyMarkDuration.
    m_apiKeyCopied = true;
    Q_EMIT apiKeyCopiedChanged();
    model::launch(this, resetCopyMark(), u"copy mark"_s);
}

QCoro::Task<void> AccountDetailModel::resetCopyMark() {
    QPointer<AccountDetailModel> self(this);
    co_await m_services.clock->sleep(kCopyMarkDuration);
    if (!self)
        co_return;
    m_apiKeyCopied = false;
    Q_EMIT apiKeyCopiedChanged();
}

// --- switching accounts -----------------------------------------------------------------------

void AccountDetailModel::switchToPageAccount() {
    // Records the previous account only when the count was 0.
    if (m_switches++ == 0)
        m_previousAccountId = m_services.config->activeAccountId();
    if (m_services.config->activeAccountId() != m_account.id()) {
        m_services.config->setActiveAccount(m_account.id());
        // The current user must follow the active account, so it is replaced in the same step from
        // the stored copy.
        m_services.auth->setCurrentUser(m_services.auth->tokens().loadCachedUser(m_account.id()));
    }
}

// Works from its arguments alone, because the model may already be gone. While the model lives,
// its count decides: with two uses open the first to finish returns early and the second restores.
// Without the model there is no count, and the caller's copy of `previous` is used.
void AccountDetailModel::finishSwitch(QPointer<AccountDetailModel> self,
                                      QPointer<services::ServerConfig> config,
                                      QPointer<services::AuthService> auth, std::optional<QString> previous,
                                      const QString& pageAccount, bool restore) {
    if (self) {
        if (--self->m_switches > 0)
            return;
        previous = self->m_previousAccountId;
    }
    // The services go before the network client when the program ends, which ends its calls.
    if (!config || !auth)
        return;
    // The earlier account is brought back only if it differs from the page's and is still
    // configured; it may have been removed during the call.
    if (restore && previous && *previous != pageAccount && config->account(*previous)) {
        config->setActiveAccount(*previous);
        auth->setCurrentUser(auth->tokens().loadCachedUser(*previous));
    }
}

// Goes through the same count as the tasks, so while another use is still open it does not change
// the active account.
void AccountDetailModel::restorePreviousAccount() {
    finishSwitch(this, m_services.config, m_services.auth, m_previousAccountId, m_account.id(), true);
}

// --- GitHub permissions -----------------------------------------------------------------------

void AccountDetailModel::appear() {
    // Fills the field only when it is empty, so text already typed survives the page appearing
    // again.
    if (m_handleDraft.isEmpty() && !currentHandle().isEmpty()) {
        m_handleDraft = currentHandle();
        Q_EMIT handleChanged();
    }
    if (m_user && isGitHubAccount())
        model::launch(this, loadPermissions(), u"permissions"_s);
    if (m_confirmDeleteOnAppear && !m_showingDeleteConfirm) {
        m_showingDeleteConfirm = true;
        Q_EMIT deleteChanged();
    }
}

QCoro::Task<void> AccountDetailModel::loadPermissions() {
    QPointer<AccountDetailModel> self(this);
    switchToPageAccount();
    m_loadingPermissions = true;
    m_permissionError.reset();
    Q_EMIT permissionsChanged();
    api::APIService* api = m_services.api;
    QPointer<services::ServerConfig> config = m_services.config;
    QPointer<services::AuthService> auth = m_services.auth;
    // Copied after switchToPageAccount(), which sets it, and before the await, so that the restore
    // still works once the model is gone.
    const auto previous = m_previousAccountId;
    const QString pageAccount = m_account.id();
    std::optional<api::PermissionsResponse> answer;
    QString failure;
    try {
        answer = co_await api::fetchPermissions(*api);
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    // Runs before the check of `self`: the earlier account has to come back even when the page has
    // closed. The exception is caught above, so a failed request gets here too.
    finishSwitch(self, config, auth, previous, pageAccount, true);
    if (!self)
        co_return;
    if (answer) {
        m_permissions = answer->permissions;
        m_allRequiredGranted = answer->allRequiredGranted;
        m_reauthUrl = answer->reauthUrl;
    } else {
        // The permissions from an earlier answer stay in place beside the error.
        m_permissionError = failure;
    }
    m_loadingPermissions = false;
    Q_EMIT permissionsChanged();
}

QVariantList AccountDetailModel::permissions() const {
    QVariantList list;
    for (const auto& p : m_permissions)
        list.push_back(QVariantMap{{u"id"_s, p.id},
                                   {u"name"_s, p.name},
                                   {u"description"_s, p.description},
                                   {u"required"_s, p.required},
                                   {u"granted"_s, p.granted}});
    return list;
}

// Needs a required permission still missing and a strict http or https address with a host;
// otherwise the button would have nothing it could open.
bool AccountDetailModel::showsReauthorize() const {
    if (m_allRequiredGranted || !m_reauthUrl)
        return false;
    const QUrl url(*m_reauthUrl, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"https"_s || url.scheme() == u"http"_s) &&
           !url.host().isEmpty();
}

void AccountDetailModel::openReauthorize() {
    // showsReauthorize() has to be tested first, as it also proves that m_reauthUrl holds a value.
    if (showsReauthorize() && m_services.openURL)
        m_services.openURL(QUrl(*m_reauthUrl, QUrl::StrictMode));
}

// --- web pages of the account -----------------------------------------------------------------

void AccountDetailModel::openSignInMethods() {
    model::launch(this, openWebPage(u"/account"_s, u"sign-in"_s), u"sign-in methods"_s);
}

void AccountDetailModel::openChangePassword() {
    model::launch(this, openWebPage(u"/auth/change-password"_s, QString()), u"change password"_s);
}

QCoro::Task<void> AccountDetailModel::openWebPage(QString path, QString fragment) {
    QPointer<AccountDetailModel> self(this);
    const QString base = m_account.url.isEmpty() ? services::ServerConfig::defaultServerURL() : m_account.url;
    // Leaves before the switch, so the count of uses is untouched when there is no token for this
    // server.
    if (!m_services.auth->tokens().tokenForServer(base))
        co_return;
    // The page opens signed in through a one-time hand-off, never with the long-lived token.
    switchToPageAccount();
    api::APIService* api = m_services.api;
    QPointer<services::ServerConfig> config = m_services.config;
    QPointer<services::AuthService> auth = m_services.auth;
    const auto previous = m_previousAccountId;
    const QString pageAccount = m_account.id();
    std::optional<QString> handoff;
    try {
        // The request names no account, so it runs while the page's account is active.
        handoff = co_await api::mintBrowserHandoff(*api);
    } catch (const std::exception& error) {
        model::logError(u"[Profile] Could not open the account page: "_s + api::describeError(error),
                        std::nullopt, u"AccountDetailView"_s);
    }
    // The account is given back before the address is built and opened, and also when no hand-off
    // was obtained.
    finishSwitch(self, config, auth, previous, pageAccount, true);
    if (!self)
        co_return;
    if (!handoff)
        co_return;
    const QUrl url = accountpage::handoffAddress(base, path, *handoff, fragment);
    if (url.isValid() && m_services.openURL)
        m_services.openURL(url);
}

// --- sign-out and deletion --------------------------------------------------------------------

void AccountDetailModel::afterAccountGone() {
    if (!m_services.config->accounts().empty())
        Q_EMIT leaveRequested();
    else
        Q_EMIT closeSheetRequested();
}

void AccountDetailModel::signOut() {
    m_services.auth->signOut(m_account.id());
    afterAccountGone();
}

QString AccountDetailModel::deleteFooter() const {
    return tr("Permanently deletes your account on ") + title() +
           tr(" and all associated data. This cannot be undone.");
}

QString AccountDetailModel::deleteMessage() const {
    return tr("This will permanently delete your account on ") + title() +
           tr(" and all associated data. This action cannot be undone.");
}

void AccountDetailModel::requestDelete() {
    if (m_showingDeleteConfirm)
        return;
    m_showingDeleteConfirm = true;
    Q_EMIT deleteChanged();
}

void AccountDetailModel::cancelDelete() {
    if (!m_showingDeleteConfirm)
        return;
    m_showingDeleteConfirm = false;
    Q_EMIT deleteChanged();
}

// A second confirmation during a running deletion just hides the question. Otherwise no signal is
// sent here, since the task emits deleteChanged when it starts.
void AccountDetailModel::confirmDelete() {
    m_showingDeleteConfirm = false;
    if (m_deleting) {
        Q_EMIT deleteChanged();
        return;
    }
    model::launch(this, deleteAccountTask(), u"delete account"_s);
}

QCoro::Task<void> AccountDetailModel::deleteAccountTask() {
    QPointer<AccountDetailModel> self(this);
    m_deleting = true;
    m_deleteError.reset();
    Q_EMIT deleteChanged();
    // deleteAccount() takes no account id, so the page's account has to be the active one before
    // it is called.
    switchToPageAccount();
    QPointer<services::AuthService> auth = m_services.auth;
    QPointer<services::ServerConfig> config = m_services.config;
    const auto previous = m_previousAccountId;
    const QString pageAccount = m_account.id();
    std::optional<QString> failure;
    try {
        co_await auth->deleteAccount();
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    // A failed deletion leaves the account: the earlier active one comes back.
    if (failure)
        finishSwitch(self, config, auth, previous, pageAccount, true);
    if (!self)
        co_return;
    m_deleting = false;
    if (!failure) {
        Q_EMIT deleteChanged();
        // Comes last because its signals ask for the page to go away; no member is touched after
        // it.
        afterAccountGone();
        co_return;
    }
    // The page stays open with the error, and m_deleting is already false, so the deletion can be
    // tried again.
    m_deleteError = failure;
    Q_EMIT deleteChanged();
}

} // namespace tarvik::settings::profile
