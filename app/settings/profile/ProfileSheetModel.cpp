/*
 * Feeds the profile sheet: the account list, the active account, the appearance setting and the
 * pages of single accounts. Changes in the server configuration lead to reload, which rebuilds the
 * rows from the stored accounts and their cached users and hands them to the list model. The
 * appearance is read from the shared settings at each call and not kept here. Without services the
 * list is empty, the appearance is 0 and no page can be made.
 */
#include "settings/profile/ProfileSheetModel.h"

#include "kit/theme/Theme.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "settings/profile/AccountDetailModel.h"
#include "settings/profile/ProfilePages.h"

#include <QQmlEngine>

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::profile {

// With a cached user the subtitle is the first of a non-empty name, an email that is set, and the
// username. A user with name "" and no email thus shows the username. Without a cached user the
// account's own email is used, or its user name when that is empty.
AccountRow AccountRow::of(const services::ServerAccount& account, const std::optional<model::User>& user) {
    AccountRow row;
    row.id = account.id();
    row.host = account.displayHost();
    row.isCloud = account.url.isEmpty();
    if (user) {
        row.subtitleFromRecord = true;
        if (user->name && !user->name->isEmpty())
            row.subtitle = *user->name;
        else if (user->email)
            row.subtitle = *user->email;
        else
            row.subtitle = user->username;
        if (user->avatarUrl) {
            // Strict parsing plus the scheme and host tests leave the row's avatar address unset
            // for anything but a full web address, such as a relative path.
            const QUrl url(*user->avatarUrl, QUrl::StrictMode);
            if (url.isValid() && (url.scheme() == u"https"_s || url.scheme() == u"http"_s) &&
                !url.host().isEmpty())
                row.avatarUrl = url.toString();
        }
    } else {
        row.subtitle = account.userEmail.isEmpty() ? account.userName : account.userEmail;
    }
    return row;
}

int AccountListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AccountListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AccountRow& row = m_rows[std::size_t(index.row())];
    switch (role) {
    case IdRole:
        return row.id;
    case HostRole:
        return row.host;
    case SubtitleRole:
        return row.subtitle;
    case SubtitleFromRecordRole:
        return row.subtitleFromRecord;
    case IsCloudRole:
        return row.isCloud;
    case AvatarUrlRole:
        return row.avatarUrl;
    default:
        return {};
    }
}

QHash<int, QByteArray> AccountListModel::roleNames() const {
    return {{IdRole, "accountId"},      {HostRole, "host"},
            {SubtitleRole, "subtitle"}, {SubtitleFromRecordRole, "subtitleFromRecord"},
            {IsCloudRole, "isCloud"},   {AvatarUrlRole, "avatarUrl"}};
}

// The comparison names the fields one by one: a field added to AccountRow must be added here too,
// or a change in it alone would not reach the view.
void AccountListModel::setRows(std::vector<AccountRow> rows) {
    const auto same = [](const AccountRow& a, const AccountRow& b) {
        return a.id == b.id && a.host == b.host && a.subtitle == b.subtitle &&
               a.subtitleFromRecord == b.subtitleFromRecord && a.isCloud == b.isCloud &&
               a.avatarUrl == b.avatarUrl;
    };
    // Equal rows cause no reset, so views keep their delegates and scroll position. The sizes are
    // compared first because this form of std::equal reads as many elements from m_rows as rows
    // has.
    if (rows.size() == m_rows.size() && std::equal(rows.begin(), rows.end(), m_rows.begin(), same))
        return;
    // A handful of accounts: a reset is cheaper than working out the moves.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

ProfileSheetModel::ProfileSheetModel(QObject* parent)
    : QObject(parent)
    , m_accounts(new AccountListModel(this)) {
    if (const auto& services = ProfilePages::instance().services())
        attach(*services);
}

ProfileSheetModel::ProfileSheetModel(const ProfileServices& services, QObject* parent)
    : QObject(parent)
    , m_accounts(new AccountListModel(this)) {
    attach(services);
}

// Needs non-null config and shared, which are connected here. Called once, from a constructor; a
// second call would connect the signals twice.
void ProfileSheetModel::attach(const ProfileServices& services) {
    m_services = services;
    connect(services.config, &services::ServerConfig::accountsChanged, this, &ProfileSheetModel::reload);
    connect(services.config, &services::ServerConfig::activeAccountIdChanged, this,
            &ProfileSheetModel::reload);
    connect(services.shared, &model::Settings::keyChanged, this, [this](const QString& key) {
        if (key == appearanceKey)
            Q_EMIT appearanceChanged();
    });
    reload();
}

void ProfileSheetModel::reload() {
    std::vector<AccountRow> rows;
    if (m_services) {
        for (const auto& account : m_services->config->accounts())
            rows.push_back(AccountRow::of(account, m_services->auth->tokens().loadCachedUser(account.id())));
    }
    m_accounts->setRows(std::move(rows));
    // Sent even when the rows stayed the same, since the active account may have changed without
    // altering any row.
    Q_EMIT changed();
}

QString ProfileSheetModel::accountsFooter() const {
    return accountCount() >= 2 ? tr("Worlds") + tr(" from all servers appear in one list.") : QString();
}

QString ProfileSheetModel::activeAccountId() const {
    if (!m_services)
        return {};
    const auto active = m_services->config->activeAccountId();
    // An active id whose account is no longer stored counts as none, which also makes showsDelete
    // false.
    return active && m_services->config->account(*active) ? *active : QString();
}

bool ProfileSheetModel::showsDelete() const {
    return !activeAccountId().isEmpty();
}

int ProfileSheetModel::appearance() const {
    if (!m_services)
        return 0;
    return int(kit::Theme::appearanceFromText(m_services->shared->text(appearanceKey).value_or(QString())));
}

void ProfileSheetModel::setAppearance(int value) {
    // The range test comes before the cast to the enum below. Choosing the current value again
    // writes nothing and sends no signal.
    if (!m_services || value < 0 || value > 2 || value == appearance())
        return;
    m_services->shared->setText(appearanceKey, kit::Theme::appearanceText(kit::Theme::Appearance(value)));
    Q_EMIT appearanceChanged();
}

void ProfileSheetModel::signOutAll() {
    if (m_services)
        m_services->auth->signOutAll();
    // The sheet is asked to close even when there are no services to sign out from.
    Q_EMIT closeRequested();
}

// Returns null for an unknown account id. The page is a child of this model, so it lives until
// releasePage or until the model itself is destroyed.
AccountDetailModel* ProfileSheetModel::makeAccountPage(const QString& accountId, bool confirmDelete) {
    if (!m_services)
        return nullptr;
    const auto account = m_services->config->account(accountId);
    if (!account)
        return nullptr;
    auto* page = new AccountDetailModel(*m_services, *account, confirmDelete, this);
    // Stated explicitly so that the QML engine does not garbage-collect a page returned to script.
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    return page;
}

void ProfileSheetModel::releasePage(QObject* page) {
    // Null and objects that are not children of this model are ignored. Deletion waits for the
    // event loop, so a handler of the page that is still running can finish first.
    if (page && page->parent() == this)
        page->deleteLater();
}

} // namespace tarvik::settings::profile
