#pragma once

#include "ProviderSheetModel.h"

#include "api/wire/ProviderRecords.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace tarvik::providers {

// The credentials sheet: an API key (never shown again, never logged), an optional name and who may
// use the account, saved as the world's account asset of the provider. For the local provider the
// sheet picks the computer's data sources instead, asks the system for access to them, and saves
// which ones are on as the account's fields.
class AddConnectionModel : public ProviderSheetModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString providerName READ providerName NOTIFY inputsChanged)
    Q_PROPERTY(QString providerIcon READ providerIcon NOTIFY inputsChanged)
    Q_PROPERTY(QString providerColor READ providerColor NOTIFY inputsChanged)
    Q_PROPERTY(QVariant providerLogoUrl READ providerLogoUrl NOTIFY inputsChanged)
    Q_PROPERTY(QString instructionText READ instructionText NOTIFY inputsChanged)
    Q_PROPERTY(bool isLocal READ isLocal NOTIFY inputsChanged)
    Q_PROPERTY(bool showsAudience READ showsAudience NOTIFY inputsChanged)
    Q_PROPERTY(QString apiKey READ apiKey WRITE setApiKey NOTIFY fieldsChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString audience READ effectiveAudience NOTIFY fieldsChanged)
    Q_PROPERTY(bool reminders READ reminders WRITE setReminders NOTIFY fieldsChanged)
    Q_PROPERTY(bool calendar READ calendar WRITE setCalendar NOTIFY fieldsChanged)
    Q_PROPERTY(bool contacts READ contacts WRITE setContacts NOTIFY fieldsChanged)
    Q_PROPERTY(bool health READ health WRITE setHealth NOTIFY fieldsChanged)
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY fieldsChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY stateChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

  public:
    using ProviderSheetModel::ProviderSheetModel;

    void begin(api::Provider provider, QString orgId);
    Q_INVOKABLE void openFor(const QVariant& provider, const QString& orgId);

    QString providerName() const { return m_provider.name; }
    QString providerIcon() const { return m_provider.icon; }
    QString providerColor() const { return m_provider.color; }
    QVariant providerLogoUrl() const;
    QString instructionText() const { return m_provider.instructionText.value_or(QString()); }
    bool isLocal() const { return m_provider.id == QLatin1String("local"); }
    bool showsAudience() const { return m_teamSize != 1; }
    QString apiKey() const { return m_apiKey; }
    void setApiKey(const QString& key);
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString effectiveAudience() const;
    Q_INVOKABLE void selectAudience(const QString& audience);
    bool reminders() const { return m_reminders; }
    void setReminders(bool on);
    bool calendar() const { return m_calendar; }
    void setCalendar(bool on);
    bool contacts() const { return m_contacts; }
    void setContacts(bool on);
    bool health() const { return m_health; }
    void setHealth(bool on);
    // The Files folder (a local path); empty for none.
    QString folder() const { return m_folder; }
    void setFolder(const QString& path);
    Q_INVOKABLE void setFolderUrl(const QUrl& url);
    bool canSave() const;
    bool isSaving() const { return m_isSaving; }
    QString error() const { return m_error.value_or(QString()); }

    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();

  Q_SIGNALS:
    void inputsChanged();
    void fieldsChanged();
    void stateChanged();
    void finished(bool succeeded);

  private:
    QCoro::Task<void> runSave(std::uint64_t showing);
    void clearSecrets();

    api::Provider m_provider;
    QString m_orgId;
    int m_teamSize = 0;
    QString m_apiKey;
    QString m_name;
    QString m_audience;
    bool m_reminders = false;
    bool m_calendar = false;
    bool m_contacts = false;
    bool m_health = false;
    QString m_folder;
    bool m_isSaving = false;
    std::optional<QString> m_error;
    bool m_open = false;
    std::uint64_t m_showing = 0;
};

} // namespace tarvik::providers
