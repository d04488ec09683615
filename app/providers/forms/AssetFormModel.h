#pragma once

#include "FormRules.h"

#include "providers/config/ConfigRowList.h"
#include "providers/connections/ProviderSheetModel.h"
#include "providers/connections/ProviderSignIn.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <map>
#include <optional>

namespace tarvik::providers {

// What one showing of the item form is given.
struct AssetFormInputs {
    api::Provider provider;
    api::ProviderAssetType assetType;
    QString orgId;
    std::optional<QString> sceneId;
    std::optional<QString> contextAccountId;
    std::optional<QString> contextParentId;
    forms::AssetFormMode mode;
};

// The item form: creates or edits one item of a provider's asset type, or one of its accounts
// (the type "account"), from the type's server-defined fields. It holds every value as text, signs
// in through the provider's route in the browser when the type asks for that, uploads files picked
// for file fields, and sends the values to the provider's item endpoint or the world's accounts.
class AssetFormModel : public ProviderSheetModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString formTitle READ formTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString providerName READ providerName NOTIFY inputsChanged)
    Q_PROPERTY(QString providerIcon READ providerIcon NOTIFY inputsChanged)
    Q_PROPERTY(QString providerColor READ providerColor NOTIFY inputsChanged)
    Q_PROPERTY(QVariant providerLogoUrl READ providerLogoUrl NOTIFY inputsChanged)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY inputsChanged)
    // [{kind: "badge" | "icon" | "text", title, subtitle, symbol, color}]
    Q_PROPERTY(QVariantList headerRows READ headerRows NOTIFY inputsChanged)
    Q_PROPERTY(bool showsAudience READ showsAudience NOTIFY inputsChanged)
    Q_PROPERTY(QString audience READ effectiveAudience NOTIFY stateChanged)
    Q_PROPERTY(bool hasOAuthSection READ hasOAuthSection NOTIFY inputsChanged)
    Q_PROPERTY(QString oauthHeader READ oauthHeader NOTIFY inputsChanged)
    Q_PROPERTY(QString oauthFooter READ oauthFooter NOTIFY inputsChanged)
    Q_PROPERTY(QString connectedLine READ connectedLine NOTIFY stateChanged)
    Q_PROPERTY(QString signInText READ signInText NOTIFY stateChanged)
    Q_PROPERTY(QString signInSymbol READ signInSymbol NOTIFY stateChanged)
    Q_PROPERTY(bool showsDashboard READ showsDashboard NOTIFY inputsChanged)
    Q_PROPERTY(QString dashboardText READ dashboardText NOTIFY inputsChanged)
    // [{id, kind, label, labelLine, prompt, description, options: [{value, label}], provider, assetType,
    //   accept, offersMedia, value, checked, uploading, progress, percent, fileIcon, fileName}]
    Q_PROPERTY(QVariantList fields READ fields NOTIFY fieldsChanged)
    // The ids of the fields that show: changes only when a field comes or goes, so the drawn rows
    // (and the one being typed in) stay while values change. Each row reads field(id), again
    // whenever `revision` moves.
    Q_PROPERTY(QStringList fieldIds READ fieldIds NOTIFY fieldIdsChanged)
    // The same ids as a list model whose rows come and go one by one (what the sheet draws from).
    Q_PROPERTY(QAbstractItemModel* fieldList READ fieldList CONSTANT)
    Q_PROPERTY(int revision READ revision NOTIFY fieldsChanged)
    Q_PROPERTY(bool hasConfirm READ hasConfirm NOTIFY inputsChanged)
    Q_PROPERTY(QString confirmText READ confirmText NOTIFY inputsChanged)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isAuthenticating READ isAuthenticating NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

  public:
    explicit AssetFormModel(QObject* parent = nullptr);
    AssetFormModel(std::optional<ProviderSheetServices> services, QObject* parent);

    // A fresh showing: the prefill runs, and for an edited account the audience loads.
    void begin(AssetFormInputs inputs);
    // From the records the presenter holds: create mode, or edit mode when `itemId` is given (with
    // `values`, field id → text).
    Q_INVOKABLE void openFor(const QVariant& provider, const QVariant& assetType, const QString& orgId,
                             const QVariant& sceneId = {}, const QVariant& accountId = {},
                             const QVariant& parentId = {}, const QVariant& itemId = {},
                             const QVariantMap& values = {});

    QString formTitle() const;
    QString providerName() const { return m_in.provider.name; }
    QString providerIcon() const { return m_in.provider.icon; }
    QString providerColor() const { return m_in.provider.color; }
    QVariant providerLogoUrl() const;
    bool isEdit() const { return m_in.mode.isEdit; }
    QVariantList headerRows() const;
    bool showsAudience() const;
    QString effectiveAudience() const;
    bool hasOAuthSection() const;
    QString oauthHeader() const;
    QString oauthFooter() const;
    QString connectedLine() const;
    QString signInText() const;
    QString signInSymbol() const;
    bool showsDashboard() const;
    QString dashboardText() const;
    QVariantList fields() const;
    QStringList fieldIds() const;
    QAbstractItemModel* fieldList() const { return m_fieldList; }
    int revision() const { return m_revision; }
    Q_INVOKABLE QVariantMap field(const QString& fieldId) const;
    bool hasConfirm() const;
    QString confirmText() const { return isEdit() ? QStringLiteral("Save") : QStringLiteral("Add"); }
    bool canConfirm() const;
    bool isLoading() const { return m_isLoading; }
    bool isAuthenticating() const { return m_isAuthenticating; }
    QString error() const { return m_error.value_or(QString()); }

    const forms::Values& fieldValues() const { return m_values; }
    const std::map<QString, double>& uploadProgress() const { return m_progress; }
    const std::optional<QString>& loadedAudience() const { return m_loadedAudience; }
    bool isValid() const;

    Q_INVOKABLE void setText(const QString& fieldId, const QString& text);
    Q_INVOKABLE void setChecked(const QString& fieldId, bool on);
    Q_INVOKABLE void selectAudience(const QString& audience);
    // The confirm button.
    Q_INVOKABLE void submit();
    // The sign-in button of the account section.
    Q_INVOKABLE void startOAuth();
    Q_INVOKABLE void openDashboard();
    // "Choose File": the form asks its presenter for a file (`filePickRequested`); the answer comes
    // back through `fileChosen`.
    Q_INVOKABLE void pickFile(const QString& fieldId);
    Q_INVOKABLE void fileChosen(const QUrl& file);
    // "Choose Media": a picture or a film through the presenter's file dialog, filtered.
    Q_INVOKABLE void pickMedia(const QString& fieldId);
    Q_INVOKABLE void mediaChosen(const QString& fieldId, const QUrl& file);
    Q_INVOKABLE void clearFile(const QString& fieldId);
    Q_INVOKABLE void setFileURL(const QString& fieldId, const QString& text);
    // Cancel: closes at once; a submission or upload still running goes on.
    Q_INVOKABLE void cancel();

    // Runs the upload steps for bytes already in memory (a converted picture), for `fieldId`.
    QCoro::Task<void> uploadBytes(QByteArray bytes, QString fileName, QString contentType, QString fieldId);
    // The same for a file on disk: hashed on a worker and sent from the file as it is read.
    QCoro::Task<void> uploadFile(QString path, QString fileName, QString contentType, QString fieldId);

  Q_SIGNALS:
    void inputsChanged();
    void stateChanged();
    void fieldsChanged();
    void fieldIdsChanged();
    void filePickRequested(const QString& fieldId);
    void mediaPickRequested(const QString& fieldId, const QStringList& nameFilters);
    // The sheet closes; `succeeded` after a save or a sign-in.
    void finished(bool succeeded);

  private:
    QCoro::Task<void> runSubmit(std::uint64_t showing);
    QCoro::Task<void> loadAccountAudience(std::uint64_t showing);
    QCoro::Task<void> runUpload(QString fieldId, QString fileName, QString contentType,
                                std::optional<QByteArray> bytes, std::optional<QString> path,
                                QString cleanup);
    QCoro::Task<void> prepareMedia(QString fieldId, QString path);
    void setProgress(const QString& fieldId, std::uint64_t upload, double fraction);
    void endUpload(const QString& fieldId, std::uint64_t upload);
    void succeed();
    void onProviderLinked();
    void notify();
    forms::Fields formFields() const;

    AssetFormInputs m_in;
    forms::Values m_values;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    bool m_isAuthenticating = false;
    std::map<QString, double> m_progress;
    std::map<QString, std::uint64_t> m_uploadOf; // the latest upload of each field
    std::uint64_t m_nextUpload = 0;
    std::optional<QString> m_activeFileFieldId;
    QString m_audience;
    std::optional<QString> m_loadedAudience;
    bool m_open = false;
    std::uint64_t m_showing = 0;
    int m_revision = 0;
    QStringList m_fieldIds;
    ConfigRowList* m_fieldList = new ConfigRowList(this);
};

} // namespace tarvik::providers
