#pragma once

#include "PermissionRules.h"
#include "ProviderSheetModel.h"
#include "ProviderSignIn.h"

#include "api/wire/ProviderRecords.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace tarvik::providers {

// What one showing of the OAuth sheet is given.
struct OAuthSheetInputs {
    QString oauthProvider; // the key after "/auth/"
    QString orgId;
    QString providerName;
    QString providerIcon;
    QString providerColor;
    std::optional<QString> providerLogoUrl;
    std::optional<QString> service;
    std::optional<QString> defaultAudience;
    std::optional<int> teamSize;
    std::optional<QString> providerId; // for the permissions request
    std::optional<api::ProviderPermissions> permissions;
};

// The OAuth sheet: the permission sets to allow, who may use the account, and the connect button
// that opens the server's sign-in route in the browser and then waits. When the shell announces a
// linked provider while it waits, the sheet reports success and closes.
class ProviderOAuthModel : public ProviderSheetModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString providerName READ providerName NOTIFY inputsChanged)
    Q_PROPERTY(QString providerIcon READ providerIcon NOTIFY inputsChanged)
    Q_PROPERTY(QString providerColor READ providerColor NOTIFY inputsChanged)
    Q_PROPERTY(QVariant providerLogoUrl READ providerLogoUrl NOTIFY inputsChanged)
    Q_PROPERTY(bool showsPermissions READ showsPermissions NOTIFY inputsChanged)
    Q_PROPERTY(bool showsAudience READ showsAudience NOTIFY inputsChanged)
    Q_PROPERTY(QString permissionTitle READ permissionTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString accountsLine READ accountsLine NOTIFY stateChanged)
    // [{id, label, ticked, mark, accent, comesWith, needsAdmin, approvalUrl}]
    Q_PROPERTY(QVariantList rows READ rows NOTIFY stateChanged)
    Q_PROPERTY(QString audience READ effectiveAudience NOTIFY stateChanged)
    Q_PROPERTY(QString audienceDescription READ audienceDescription NOTIFY stateChanged)
    Q_PROPERTY(bool isAuthenticating READ isAuthenticating NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool canConnect READ canConnect NOTIFY stateChanged)

  public:
    explicit ProviderOAuthModel(QObject* parent = nullptr);
    ProviderOAuthModel(std::optional<ProviderSheetServices> services, QObject* parent);

    // A fresh showing with these inputs; the permissions load starts at once.
    void begin(OAuthSheetInputs inputs);
    // From the provider record the item browser holds (its "oauthProvider", else its id).
    Q_INVOKABLE void openFor(const QVariant& provider, const QString& orgId, const QVariant& service = {});

    QString providerName() const { return m_inputs.providerName; }
    QString providerIcon() const { return m_inputs.providerIcon; }
    QString providerColor() const { return m_inputs.providerColor; }
    QVariant providerLogoUrl() const;
    bool showsPermissions() const { return m_inputs.permissions.has_value(); }
    bool showsAudience() const { return m_inputs.teamSize.value_or(0) != 1 || !m_inputs.teamSize; }
    QString permissionTitle() const;
    QString accountsLine() const;
    QVariantList rows() const;
    QString effectiveAudience() const;
    QString audienceDescription() const { return permissions::audienceDescription(effectiveAudience()); }
    bool isAuthenticating() const { return m_isAuthenticating; }
    QString error() const { return m_error.value_or(QString()); }
    bool canConnect() const;

    const permissions::Chosen& chosen() const { return m_chosen; }
    // The permissions request of this showing is on its way.
    bool isLoadingPermissions() const { return m_loadingPermissions; }
    std::optional<std::vector<QString>> accessSetIds() const;

    Q_INVOKABLE void toggleSet(const QString& setId);
    Q_INVOKABLE void selectAudience(const QString& audience);
    // The connect button: builds the sign-in address, opens it and waits.
    Q_INVOKABLE void connectAccount();
    Q_INVOKABLE void copyText(const QString& text);
    // Opens a mail to the administrator with an approval link (a web address only).
    Q_INVOKABLE void mailLink(const QString& link);
    // Cancel, or the presenter closing the sheet: nothing is reported.
    Q_INVOKABLE void dismiss();

  Q_SIGNALS:
    void inputsChanged();
    void stateChanged();
    // The sheet closes; `succeeded` after the provider was linked while it waited.
    void finished(bool succeeded);

  private:
    QCoro::Task<void> loadPermissions(std::uint64_t showing);
    void onProviderLinked();

    OAuthSheetInputs m_inputs;
    bool m_isAuthenticating = false;
    std::optional<QString> m_error;
    QString m_audience;
    permissions::Chosen m_chosen;
    std::vector<api::ProviderPermissionsResponse::AccountPermissions> m_accounts;
    std::uint64_t m_showing = 0;
    bool m_open = false;
    bool m_loadingPermissions = false;
};

} // namespace tarvik::providers
