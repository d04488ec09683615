#pragma once

#include "model/core/Clock.h"
#include "services/auth/SignInOptions.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <functional>
#include <optional>

namespace tarvik::services {

class AuthService;
class ServerConfig;

// What the sign-in screen needs of the platform. Every member may be left empty: the defaults open
// nothing and read the system locale.
struct LoginEnvironment {
    // Opens an address in the person's default browser; false when it could not.
    std::function<bool(const QUrl&)> openURL;
    // The locale's region code ("TH") and the preferred languages, first first.
    std::function<QString()> region;
    std::function<QStringList()> preferredLanguages;
    // The program was started for automated interface tests ("-UITESTING").
    bool uiTesting = false;
};

// The state and rules of the sign-in screen: which sign-in options the server in use offers, the
// server chooser, the e-mail form with its two modes, and the check-your-e-mail page with its
// verification poll. The screen learns of a finished sign-in only through AuthService and the
// account list.
//
// The server chosen here becomes the active one only when a sign-in on it completes: until then
// requests keep going to the previous server with its token.
class LoginViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY busyChanged)
    Q_PROPERTY(QString serverURL READ serverURL WRITE setServerURL NOTIFY serverChanged)
    Q_PROPERTY(QString targetServerURL READ targetServerURL CONSTANT)
    Q_PROPERTY(bool hasTargetServer READ hasTargetServer CONSTANT)
    Q_PROPERTY(QString serverInUse READ serverInUse NOTIFY serverChanged)
    Q_PROPERTY(bool isCustomServer READ isCustomServer NOTIFY serverChanged)
    Q_PROPERTY(bool isUnencryptedServer READ isUnencryptedServer NOTIFY serverChanged)
    Q_PROPERTY(bool showServerField READ showServerField NOTIFY showServerFieldChanged)
    Q_PROPERTY(Content content READ content NOTIFY contentChanged)
    // The content's name for QML: "verificationSent", "emailForm", "formOnly" or "options".
    Q_PROPERTY(QString page READ page NOTIFY contentChanged)
    Q_PROPERTY(QStringList providers READ providers NOTIFY contentChanged)
    Q_PROPERTY(bool showDivider READ showDivider NOTIFY contentChanged)
    Q_PROPERTY(bool showEmailButton READ showEmailButton NOTIFY contentChanged)
    Q_PROPERTY(bool showInlineForm READ showInlineForm NOTIFY contentChanged)
    Q_PROPERTY(bool isRegisterMode READ isRegisterMode NOTIFY formChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY formChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY formChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY formChanged)
    Q_PROPERTY(bool maskPassword READ maskPassword CONSTANT)
    Q_PROPERTY(bool isPolling READ isPolling NOTIFY contentChanged)
    Q_PROPERTY(QString verificationMessage READ verificationMessage NOTIFY formChanged)

  public:
    // Which page fills the main column, in this order of precedence.
    enum class Content {
        verificationSent, // the check-your-e-mail page
        emailForm,        // the e-mail form, opened from "Continue with Email" (test runs)
        formOnly,         // the e-mail form: the server offers nothing else
        options,          // the list of sign-in options
    };
    Q_ENUM(Content)

    static constexpr model::Clock::Duration kVerificationInterval{3000};

    // `targetServer` fixes the server (adding an account on a given server); `onAuthSuccess` is
    // then called whenever a sign-in adds an account.
    LoginViewModel(AuthService& auth, ServerConfig& config, LoginEnvironment environment,
                   std::optional<QString> targetServer = std::nullopt,
                   std::function<void()> onAuthSuccess = {}, model::Clock& clock = model::Clock::system(),
                   QObject* parent = nullptr);
    ~LoginViewModel() override;

    QString error() const { return m_error.value_or(QString()); }
    bool hasError() const { return m_error.has_value(); }
    // A web sign-in is being opened or a sign-in request runs: every sign-in button is off.
    bool busy() const;
    // A sign-in request of AuthService runs (the submit button's spinner).
    bool loading() const;

    QString serverURL() const { return m_serverURL; }
    void setServerURL(const QString& url);
    QString targetServerURL() const { return m_targetServer.value_or(QString()); }
    bool hasTargetServer() const { return m_targetServer.has_value(); }
    // The target server, else the one chosen here, as text exactly as stored.
    QString serverInUse() const { return m_targetServer.value_or(m_serverURL); }
    bool isCustomServer() const;
    // The server in use is a plain-http address: passwords and tokens would travel in the clear.
    // Allowed (a self-hosted server on a local network), but the server row says so.
    bool isUnencryptedServer() const;
    bool showServerField() const { return m_showServerField; }
    // "Reset to Default" is offered while the chosen server is not the built-in one.
    Q_INVOKABLE bool canResetServer() const;

    Content content() const;
    QString page() const;
    SignInOptions options() const;
    QStringList providers() const;
    bool showDivider() const { return options().divider; }
    bool showEmailButton() const { return options().emailButton; }
    bool showInlineForm() const { return options().inlineForm; }
    const std::optional<AppConfig>& serverConfig() const { return m_serverConfig; }

    bool isRegisterMode() const { return m_isRegisterMode; }
    QString email() const { return m_email; }
    void setEmail(const QString& value);
    QString password() const { return m_password; }
    void setPassword(const QString& value);
    QString name() const { return m_name; }
    void setName(const QString& value);
    // Both fields hold something (spaces count) and no request runs.
    bool canSubmit() const;
    bool maskPassword() const { return !m_environment.uiTesting; }
    bool isPolling() const { return m_polling; }
    QString verificationMessage() const;

    // --- actions --------------------------------------------------------------------------------
    // Reads the sign-in configuration of the server in use; a failed load keeps what was there.
    Q_INVOKABLE void loadConfig();
    QCoro::Task<void> loadConfigTask();
    // The provider buttons ("apple", "tarvik", "line", "google", "microsoft", "github").
    Q_INVOKABLE void continueWith(const QString& provider);
    Q_INVOKABLE void continueWithEmail();
    Q_INVOKABLE void openServerField();
    Q_INVOKABLE void resetServer();
    Q_INVOKABLE void serverDone();
    // The e-mail form.
    Q_INVOKABLE void back();
    Q_INVOKABLE void toggleMode();
    Q_INVOKABLE void submit();
    QCoro::Task<void> submitTask();
    Q_INVOKABLE void forgotPassword();
    // The check-your-e-mail page.
    Q_INVOKABLE void resendVerification();
    QCoro::Task<void> resendTask();
    Q_INVOKABLE void backToSignIn();

  Q_SIGNALS:
    void errorChanged();
    void busyChanged();
    void serverChanged();
    void showServerFieldChanged();
    void contentChanged();
    void formChanged();

  private:
    void setError(std::optional<QString> error);
    void setAuthenticating(bool value);
    // Makes the server in use the active one before a sign-in starts, so that everything the
    // program and the share program load from then on goes to the server being signed in to.
    void applyServerChoice();
    // Opens one web sign-in route of the server in use.
    void openSignInURL(const QString& providerName, const QString& path, const QString& queryName,
                       const QString& queryValue);
    void startPolling();
    void stopPolling();
    void endPolling(); // stops and tells the screen
    QCoro::Task<void> pollVerification(quint64 generation);
    QCoro::Task<void> checkVerification(quint64 generation);
    void onAccountsChanged();
    QString region() const;
    QStringList preferredLanguages() const;

    AuthService& m_auth;
    ServerConfig& m_config;
    LoginEnvironment m_environment;
    std::optional<QString> m_targetServer;
    std::function<void()> m_onAuthSuccess;
    model::Clock& m_clock;

    bool m_isAuthenticating = false;
    std::optional<QString> m_error;
    bool m_googleEnabled = false;
    bool m_lineEnabled = false;
    std::optional<AppConfig> m_serverConfig;
    QString m_serverURL;
    bool m_showServerField = false;
    bool m_showEmailAuth = false;
    bool m_isRegisterMode = true;
    QString m_email;
    QString m_password;
    QString m_name;
    bool m_showVerificationSent = false;
    bool m_polling = false;
    quint64 m_pollGeneration = 0;         // a new value stops the loops of older polls
    std::optional<QString> m_pollAccount; // the account whose address the checks wait for
    std::size_t m_accountCount = 0;
};

} // namespace tarvik::services
