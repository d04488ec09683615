#pragma once

#include "api/wire/CredentialRequestDescription.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>
#include <vector>

namespace tarvik::api {
class APIService;
}

namespace tarvik::jobs {

// The sheet that fills in a credential request of an agent: loads the request, holds the values
// (hidden fields never start with one), the audiences of the forms that offer the choice, and posts
// them. A save runs to its end even when the sheet closes first; `saved` then still comes. Entered
// values never reach a log line. Main thread.
class CredentialRequestModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the conversation view")
    Q_PROPERTY(QString token READ token CONSTANT)
    // "loading", "form", "filled", "expired" or "failed".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString why READ why NOTIFY changed)
    Q_PROPERTY(QString sceneName READ sceneName NOTIFY changed)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY valuesChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // One map per form: title, header (shown only with two or more forms), why, hasAudience and
    // fields (maps of key, label, hidden, required, placeholder).
    Q_PROPERTY(QVariantList forms READ forms NOTIFY changed)

  public:
    CredentialRequestModel(QString token, api::APIService& api, QObject* parent = nullptr);

    QString token() const { return m_token; }
    QString phase() const;
    QString message() const { return m_message; }
    QString title() const;
    QString why() const;
    QString sceneName() const;
    QString saveLabel() const;
    bool canSave() const;
    bool isSaving() const { return m_isSaving; }
    QString error() const { return m_error.value_or(QString()); }
    QVariantList forms() const;

    Q_INVOKABLE void load();
    // Shows a request already at hand, as a load would (and a save's failure text, if any).
    void present(api::CredentialRequestDescription request, std::optional<QString> error = {});
    Q_INVOKABLE QString value(int form, const QString& key) const;
    Q_INVOKABLE void setValue(int form, const QString& key, const QString& text);
    Q_INVOKABLE QString audience(int form) const;
    Q_INVOKABLE void setAudience(int form, const QString& audience);
    Q_INVOKABLE void save();
    // Return in a field: saves when every required field is filled.
    Q_INVOKABLE void submitIfComplete();

  Q_SIGNALS:
    void changed();
    void valuesChanged();
    // The request was saved; the sheet closes after this.
    void saved(const QString& token);

  private:
    enum class Phase { loading, ready, failed };
    QCoro::Task<void> fetch();
    QCoro::Task<void> submit();
    bool requiredBlank() const;

    QString m_token;
    api::APIService& m_api;
    Phase m_phase = Phase::loading;
    QString m_message;
    std::optional<api::CredentialRequestDescription> m_request;
    std::vector<std::map<QString, QString>> m_values;
    std::vector<std::optional<QString>> m_audiences;
    std::optional<QString> m_error;
    bool m_isSaving = false;
    bool m_loading = false;
};

} // namespace tarvik::jobs
