#pragma once

#include "api/wire/PermissionRecords.h"
#include "model/workspace/User.h"
#include "services/ServerAccount.h"
#include "settings/profile/ProfileServices.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::settings::personal {
class PersonRulesModel;
class SecretsModel;
} // namespace tarvik::settings::personal

namespace tarvik::settings::profile {

// The rules of the account page that hold without a page.
namespace accountpage {
// Trims spaces and tabs (not line breaks), drops one leading "@", lower-cases.
QString normalizedHandle(const QString& draft);
// The normalized draft is not empty and differs from the current handle lower-cased.
bool isHandleDirty(const QString& draft, const QString& currentHandle);
// With an auth type: exactly "github"; without one: a GitHub id is present.
bool isGitHubAccount(const model::User& user);
// The first 8 and the last 4 user-perceived characters around "..." (they overlap when short).
QString maskedAPIKey(const QString& key);
// `base` + `path` + "?handoff=<token, percent-encoded>" + "#<fragment>" when one is given.
QUrl handoffAddress(const QString& base, const QString& path, const QString& handoff,
                    const QString& fragment = {});
} // namespace accountpage

// The page of one signed-in account, which need not be the active one: its header, handle,
// reading language, writing rules and secrets, API key, GitHub permissions, web pages of its
// sign-in methods, sign-out and deletion. Calls that the API client or the sign-in service send to
// the active account make the page's account active for the call and the earlier one active again
// afterwards (after a deletion only when it failed). Main thread.
class AccountDetailModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the profile sheet")
    Q_PROPERTY(QString accountId READ accountId CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool isCloud READ isCloud CONSTANT)
    Q_PROPERTY(bool hasUser READ hasUser CONSTANT)
    // Header lines: the main line, the line under it (may be empty), and the avatar address.
    Q_PROPERTY(QString headerTitle READ headerTitle CONSTANT)
    Q_PROPERTY(QString headerDetail READ headerDetail CONSTANT)
    Q_PROPERTY(QString avatarUrl READ avatarUrl CONSTANT)
    // Handle.
    Q_PROPERTY(QString handleDraft READ handleDraft WRITE setHandleDraft NOTIFY handleChanged)
    Q_PROPERTY(bool handleDirty READ handleDirty NOTIFY handleChanged)
    Q_PROPERTY(bool isSavingHandle READ isSavingHandle NOTIFY handleChanged)
    Q_PROPERTY(QString handleError READ handleError NOTIFY handleChanged)
    // Language.
    Q_PROPERTY(QVariantList languages READ languages NOTIFY languageChanged)
    Q_PROPERTY(int languageIndex READ languageIndex NOTIFY languageChanged)
    Q_PROPERTY(bool hasOverrides READ hasOverrides NOTIFY languageChanged)
    // Personal sections.
    Q_PROPERTY(tarvik::settings::personal::PersonRulesModel* rules READ rules CONSTANT)
    Q_PROPERTY(tarvik::settings::personal::SecretsModel* secrets READ secrets CONSTANT)
    // Developer.
    Q_PROPERTY(bool hasAPIKey READ hasAPIKey CONSTANT)
    Q_PROPERTY(QString maskedAPIKey READ maskedAPIKey CONSTANT)
    Q_PROPERTY(bool apiKeyCopied READ apiKeyCopied NOTIFY apiKeyCopiedChanged)
    // GitHub permissions: [{id, name, description, required, granted}].
    Q_PROPERTY(bool isGitHubAccount READ isGitHubAccount CONSTANT)
    Q_PROPERTY(QVariantList permissions READ permissions NOTIFY permissionsChanged)
    Q_PROPERTY(bool isLoadingPermissions READ isLoadingPermissions NOTIFY permissionsChanged)
    Q_PROPERTY(QString permissionError READ permissionError NOTIFY permissionsChanged)
    Q_PROPERTY(bool showsReauthorize READ showsReauthorize NOTIFY permissionsChanged)
    Q_PROPERTY(bool showsPermissionWarning READ showsPermissionWarning NOTIFY permissionsChanged)
    // Account, sign-out, deletion.
    Q_PROPERTY(bool showsChangePassword READ showsChangePassword CONSTANT)
    Q_PROPERTY(QString deleteFooter READ deleteFooter CONSTANT)
    Q_PROPERTY(QString deleteMessage READ deleteMessage CONSTANT)
    Q_PROPERTY(bool showingDeleteConfirm READ showingDeleteConfirm NOTIFY deleteChanged)
    Q_PROPERTY(bool isDeletingAccount READ isDeletingAccount NOTIFY deleteChanged)
    Q_PROPERTY(QString deleteAccountError READ deleteAccountError NOTIFY deleteChanged)

  public:
    static constexpr std::chrono::milliseconds kCopyMarkDuration{2000};

    AccountDetailModel(const ProfileServices& services, const services::ServerAccount& account,
                       bool confirmDeleteOnAppear, QObject* parent = nullptr);
    ~AccountDetailModel() override;

    QString accountId() const { return m_account.id(); }
    QString title() const { return m_account.displayHost(); }
    bool isCloud() const { return m_account.url.isEmpty(); }
    bool hasUser() const { return m_user.has_value(); }
    const std::optional<model::User>& user() const { return m_user; }
    QString headerTitle() const;
    QString headerDetail() const;
    QString avatarUrl() const;

    QString currentHandle() const;
    QString handleDraft() const { return m_handleDraft; }
    void setHandleDraft(const QString& draft);
    bool handleDirty() const { return accountpage::isHandleDirty(m_handleDraft, currentHandle()); }
    bool isSavingHandle() const { return m_savingHandle; }
    QString handleError() const { return m_handleError.value_or(QString()); }

    QVariantList languages() const;
    int languageIndex() const;
    bool hasOverrides() const;

    personal::PersonRulesModel* rules() const { return m_rules; }
    personal::SecretsModel* secrets() const { return m_secrets; }

    bool hasAPIKey() const { return m_user && m_user->apiKey.has_value(); }
    QString maskedAPIKey() const;
    bool apiKeyCopied() const { return m_apiKeyCopied; }

    bool isGitHubAccount() const { return m_user && accountpage::isGitHubAccount(*m_user); }
    QVariantList permissions() const;
    bool allRequiredGranted() const { return m_allRequiredGranted; }
    bool isLoadingPermissions() const { return m_loadingPermissions; }
    QString permissionError() const { return m_permissionError.value_or(QString()); }
    bool showsReauthorize() const;
    bool showsPermissionWarning() const { return !m_allRequiredGranted && !m_loadingPermissions; }

    bool showsChangePassword() const { return !isGitHubAccount(); }
    QString deleteFooter() const;
    QString deleteMessage() const;
    bool showingDeleteConfirm() const { return m_showingDeleteConfirm; }
    bool isDeletingAccount() const { return m_deleting; }
    QString deleteAccountError() const { return m_deleteError.value_or(QString()); }

    // The page came on screen: fills an empty handle field, loads the permissions of a GitHub
    // account and opens the delete confirmation when asked to.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void saveHandle();
    // Return in the field: saves a dirty draft when no save runs.
    Q_INVOKABLE void submitHandle();
    // Index into `languages` (0: "Original").
    Q_INVOKABLE void setReadingLanguage(int index);
    Q_INVOKABLE void resetOverrides();
    Q_INVOKABLE void copyAPIKey();
    Q_INVOKABLE void openReauthorize();
    Q_INVOKABLE void openSignInMethods();
    Q_INVOKABLE void openChangePassword();
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void requestDelete();
    Q_INVOKABLE void cancelDelete();
    Q_INVOKABLE void confirmDelete();

    // The awaitable bodies (tests wait on them).
    QCoro::Task<void> loadPermissions();
    QCoro::Task<void> saveHandleTask(QString handle);
    QCoro::Task<void> setReadingLanguageTask(std::optional<QString> code);
    QCoro::Task<void> deleteAccountTask();
    QCoro::Task<void> openWebPage(QString path, QString fragment);

    void switchToPageAccount();
    void restorePreviousAccount();

  Q_SIGNALS:
    void handleChanged();
    void languageChanged();
    void apiKeyCopiedChanged();
    void permissionsChanged();
    void deleteChanged();
    // Back to the profile sheet's list.
    void leaveRequested();
    // Close the whole profile sheet (no account left).
    void closeSheetRequested();

  private:
    // The end of one call made as the page's account. Calls may overlap (a deletion confirmed while
    // the permissions load): the earlier account comes back only when the last of them ends, and
    // only while it is still signed in. Safe to call after the page went away.
    static void finishSwitch(QPointer<AccountDetailModel> self, QPointer<services::ServerConfig> config,
                             QPointer<services::AuthService> auth, std::optional<QString> previous,
                             const QString& pageAccount, bool restore);
    QCoro::Task<void> resetCopyMark();
    void afterAccountGone();

    ProfileServices m_services;
    services::ServerAccount m_account;
    std::optional<model::User> m_user;
    bool m_confirmDeleteOnAppear;
    std::optional<QString> m_previousAccountId;
    int m_switches = 0;

    std::optional<QString> m_savedHandle;
    QString m_handleDraft;
    std::optional<QString> m_handleError;
    bool m_savingHandle = false;

    personal::PersonRulesModel* m_rules = nullptr;
    personal::SecretsModel* m_secrets = nullptr;

    bool m_apiKeyCopied = false;

    std::vector<api::Permission> m_permissions;
    bool m_allRequiredGranted = true;
    std::optional<QString> m_reauthUrl;
    bool m_loadingPermissions = true;
    std::optional<QString> m_permissionError;

    bool m_showingDeleteConfirm = false;
    std::optional<QString> m_deleteError;
    bool m_deleting = false;
};

} // namespace tarvik::settings::profile
