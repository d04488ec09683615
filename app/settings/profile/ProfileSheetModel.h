#pragma once

#include "services/ServerAccount.h"
#include "settings/profile/ProfileServices.h"

#include <QAbstractListModel>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::model {
struct User;
}

namespace tarvik::settings::profile {

class AccountDetailModel;

// One account row's texts, from the account and its cached user record (which may be missing).
struct AccountRow {
    QString id;
    QString host;
    QString subtitle;
    // The subtitle comes from the cached record (secondary colour) rather than the account.
    bool subtitleFromRecord = false;
    bool isCloud = false;
    // An http(s) picture address of the cached record; empty: the placeholder.
    QString avatarUrl;

    static AccountRow of(const services::ServerAccount& account, const std::optional<model::User>& user);
};

// The accounts signed in on this computer, in stored order, keyed by account id.
class AccountListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // "<url>|<userId>"
        HostRole,                  // "Tarvik Cloud" or the server's host
        SubtitleRole,              // name, e-mail or handle
        SubtitleFromRecordRole,    // bool
        IsCloudRole,               // bool: an account of the built-in server
        AvatarUrlRole,             // text, empty for the placeholder
    };
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void setRows(std::vector<AccountRow> rows);
    const std::vector<AccountRow>& rows() const { return m_rows; }

  private:
    std::vector<AccountRow> m_rows;
};

// The profile sheet: the account list with its footer, the appearance choice, the delete entry of
// the active account and "Sign Out From All Accounts". It keeps no list of its own: every change of
// the stored accounts or of the active one redraws it. Main thread.
class ProfileSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel* accounts READ accounts CONSTANT)
    Q_PROPERTY(int accountCount READ accountCount NOTIFY changed)
    Q_PROPERTY(QString accountsFooter READ accountsFooter NOTIFY changed)
    Q_PROPERTY(bool showsDelete READ showsDelete NOTIFY changed)
    Q_PROPERTY(QString activeAccountId READ activeAccountId NOTIFY changed)
    Q_PROPERTY(bool showsSignOutAll READ showsSignOutAll NOTIFY changed)
    // 0 system, 1 light, 2 dark.
    Q_PROPERTY(int appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)

  public:
    static constexpr QLatin1String appearanceKey{"tarvik_appearance"};

    explicit ProfileSheetModel(QObject* parent = nullptr);
    // Tests build it on their own services; QML gets the installed ones.
    ProfileSheetModel(const ProfileServices& services, QObject* parent = nullptr);

    AccountListModel* accounts() const { return m_accounts; }
    int accountCount() const { return int(m_accounts->rows().size()); }
    QString accountsFooter() const;
    bool showsDelete() const;
    QString activeAccountId() const;
    bool showsSignOutAll() const { return accountCount() >= 2; }
    int appearance() const;
    void setAppearance(int value);

    // Signs every account out, then asks the sheet to close.
    Q_INVOKABLE void signOutAll();
    // The page of a listed account (owned by this model until released); null for another id.
    Q_INVOKABLE tarvik::settings::profile::AccountDetailModel* makeAccountPage(const QString& accountId,
                                                                               bool confirmDelete);
    Q_INVOKABLE void releasePage(QObject* page);

  Q_SIGNALS:
    void changed();
    void appearanceChanged();
    void closeRequested();

  private:
    void attach(const ProfileServices& services);
    void reload();

    std::optional<ProfileServices> m_services;
    AccountListModel* m_accounts;
};

} // namespace tarvik::settings::profile
