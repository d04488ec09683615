#pragma once

#include "settings/profile/ProfileServices.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace tarvik::settings::profile {

// The add-account sheet: the cloud row, or a typed self-hosted address that is normalised and
// checked (GET "<address>/api/config", no token, any answer accepted) before the sign-in screen
// for it shows. The sheet closes when the sign-in adds an account, and the world list is loaded
// again. "Cancel" in the sign-in state ends the web sign-in and makes the earlier account active
// again. Main thread.
class AddServerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverURL READ serverURL WRITE setServerURL NOTIFY changed)
    Q_PROPERTY(QString validationError READ validationError NOTIFY changed)
    Q_PROPERTY(bool isValidating READ isValidating NOTIFY changed)
    Q_PROPERTY(bool canConnect READ canConnect NOTIFY changed)
    Q_PROPERTY(bool showLogin READ showLogin NOTIFY changed)
    Q_PROPERTY(QString targetURL READ targetURL NOTIFY changed)
    Q_PROPERTY(QObject* login READ login NOTIFY changed)

  public:
    static constexpr std::chrono::seconds kCheckTimeout{60};

    explicit AddServerModel(QObject* parent = nullptr);
    AddServerModel(const ProfileServices& services, QObject* parent = nullptr);
    ~AddServerModel() override;

    // Trims white space and line breaks, every trailing "/", and puts "https://" before an
    // address without "://".
    static QString normalizedURL(const QString& typed);

    QString serverURL() const { return m_serverURL; }
    void setServerURL(const QString& text);
    QString validationError() const { return m_validationError.value_or(QString()); }
    bool isValidating() const { return m_validating; }
    bool canConnect() const;
    bool showLogin() const { return m_showLogin; }
    QString targetURL() const { return m_targetURL.value_or(QString()); }
    QObject* login() const;

    // The sheet opens afresh: empty field, no message, the form.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void connectToServer();
    QCoro::Task<void> validateServer();
    Q_INVOKABLE void chooseCloud();
    Q_INVOKABLE void cancel();
    // The sign-in added an account.
    void finishSignIn();

  Q_SIGNALS:
    void changed();
    void closeRequested();

  private:
    void openSignIn(const QString& target);

    std::optional<ProfileServices> m_services;
    QString m_serverURL;
    std::optional<QString> m_validationError;
    bool m_validating = false;
    bool m_showLogin = false;
    std::optional<QString> m_targetURL;
    std::unique_ptr<services::LoginViewModel> m_login;
    // What was active before the sign-in screen showed.
    std::optional<QString> m_previousAccountId;
    QString m_previousServerURL;
    quint64 m_generation = 0;
};

} // namespace tarvik::settings::profile
