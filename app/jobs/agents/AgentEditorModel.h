#pragma once

#include "api/wire/CatalogRecords.h"
#include "jobs/agents/AgentEditorRules.h"
#include "model/assets/Agent.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tarvik::api {
class APIService;
}

namespace tarvik::jobs::agents {

enum class AgentEditorMode { edit, customize, create };

// The server calls of the editor; `through` sends them with the API client. Each throws on failure.
struct AgentEditorCalls {
    std::function<QCoro::Task<model::ModelCatalogResponse>(QString rootSceneId)> fetchModels;
    std::function<QCoro::Task<std::vector<AccountOption>>(QString rootSceneId, QString assetType)>
        fetchAccounts;
    std::function<QCoro::Task<void>(QString rootSceneId, api::CreateAgentRequest)> createAgent;
    std::function<QCoro::Task<void>(QString rootSceneId, QString assetId, api::UpdateAgentRequest)>
        updateAgent;
    std::function<QCoro::Task<void>(QString rootSceneId, QString assetId)> deleteAgent;

    static AgentEditorCalls through(api::APIService& api);
};

// The editor of a world's custom agents: a new agent, a new one that starts from another agent,
// or changes to (and the removal of) a custom agent, each an asset of the world's root scene. It
// loads the model catalogue (falling back to the built-in agents' models) and, once per provider,
// the accounts that can pay; the chosen account is dropped when the model's provider changes, so
// an account is never sent for another provider's model. Saves and deletes finish even after the
// sheet closed. Main thread.
class AgentEditorModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the agent picker")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString confirmText READ confirmText CONSTANT)
    Q_PROPERTY(bool showsDelete READ showsDelete CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    Q_PROPERTY(QString systemPrompt READ systemPrompt WRITE setSystemPrompt NOTIFY changed)
    Q_PROPERTY(QString iconName READ iconName WRITE setIconName NOTIFY changed)
    // The tint's hex, or the fallback "8B5CF6" while none is set.
    Q_PROPERTY(QString tintHex READ tintHex NOTIFY changed)
    Q_PROPERTY(QVariant tint READ tintValue NOTIFY changed)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)
    Q_PROPERTY(bool isDeleting READ isDeleting NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY changed)
    Q_PROPERTY(QString customModelId READ customModelId WRITE setCustomModelId NOTIFY changed)
    Q_PROPERTY(bool useCustomModel READ useCustomModel NOTIFY changed)
    Q_PROPERTY(bool isLoadingModels READ isLoadingModels NOTIFY changed)
    Q_PROPERTY(bool isLoadingAccounts READ isLoadingAccounts NOTIFY changed)
    // Groups of {providerId, name, color, icon, models: [{id, label, vision, context, selected}]}.
    Q_PROPERTY(QVariantList modelGroups READ modelGroupRows NOTIFY changed)
    Q_PROPERTY(bool showsAccounts READ showsAccounts NOTIFY changed)
    // Rows of {id, name, managed, selected} of the selected provider.
    Q_PROPERTY(QVariantList accounts READ accountRows NOTIFY changed)

  public:
    static constexpr QLatin1String fallbackTint{"8B5CF6"};

    AgentEditorModel(AgentEditorCalls calls, QString rootSceneId, std::vector<model::Agent> builtInAgents,
                     AgentEditorMode mode, std::optional<model::Agent> agent, QObject* parent = nullptr);
    ~AgentEditorModel() override;

    // Called after a successful save or delete, before `closed`.
    void setOnSaved(std::function<void()> onSaved) { m_onSaved = std::move(onSaved); }

    AgentEditorMode mode() const { return m_mode; }
    QString title() const;
    QString confirmText() const;
    bool showsDelete() const { return m_mode == AgentEditorMode::edit; }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QString systemPrompt() const { return m_systemPrompt; }
    QString iconName() const { return m_iconName; }
    const std::optional<QString>& tint() const { return m_tint; }
    QString tintHex() const { return m_tint.value_or(fallbackTint); }
    QVariant tintValue() const { return m_tint ? QVariant(*m_tint) : QVariant(); }
    bool isSaving() const { return m_isSaving; }
    bool isDeleting() const { return m_isDeleting; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    QString errorText() const { return m_errorMessage.value_or(QString()); }
    const std::optional<QString>& selectedModelId() const { return m_selectedModelId; }
    QString customModelId() const { return m_customModelId; }
    bool useCustomModel() const { return m_useCustomModel; }
    bool isLoadingModels() const { return m_isLoadingModels; }
    bool isLoadingAccounts() const { return m_isLoadingAccounts; }
    const std::optional<QString>& selectedAccountId() const { return m_selectedAccountId; }
    const std::vector<model::ModelCatalogEntry>& modelCatalog() const { return m_catalog; }
    const std::map<QString, std::vector<AccountOption>>& accountsForProvider() const { return m_accounts; }

    // Derived values.
    std::optional<QString> effectiveModelId() const;
    bool canSave() const;
    std::optional<QString> selectedProvider() const;
    std::vector<ModelGroup> modelGroups() const;
    bool isAccountSelected(const AccountOption& option) const;
    QVariantList modelGroupRows() const;
    bool showsAccounts() const { return selectedProvider().has_value(); }
    QVariantList accountRows() const;

    void setName(const QString& value);
    void setDescription(const QString& value);
    void setSystemPrompt(const QString& value);
    Q_INVOKABLE void setIconName(const QString& value);
    Q_INVOKABLE void setTint(const QVariant& hex);
    // The custom model field's text; a non-blank text makes it the model in force.
    void setCustomModelId(const QString& value);
    Q_INVOKABLE void selectModel(const QString& modelId);
    Q_INVOKABLE void selectAccount(const QString& accountId, bool managed);
    Q_INVOKABLE void clearError();

    // The sheet came on screen: prefill, then the catalogue, then the accounts of its provider.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void save();
    Q_INVOKABLE void remove();
    Q_INVOKABLE void cancel();

    void prefillFromMode();
    QCoro::Task<void> loadModels();
    QCoro::Task<void> loadAccounts(QString provider);
    QCoro::Task<void> saveTask();
    QCoro::Task<void> deleteTask();

  Q_SIGNALS:
    void changed();
    // The sheet ends: "Cancel", or after a successful save or delete.
    void closed();
    // A save or delete ended, successfully or not (tests wait on it).
    void finished();

  private:
    // After the model in force may have changed: drops an account of another provider and loads
    // the accounts of the new one.
    void modelChanged(bool loadAccountsToo = true);
    void setError(std::optional<QString> message);

    AgentEditorCalls m_calls;
    QString m_rootSceneId;
    std::vector<model::Agent> m_builtIns;
    AgentEditorMode m_mode;
    std::optional<model::Agent> m_agent;
    std::function<void()> m_onSaved;

    QString m_name;
    QString m_description;
    QString m_systemPrompt;
    QString m_iconName = QStringLiteral("sparkles");
    std::optional<QString> m_tint;
    bool m_isSaving = false;
    bool m_isDeleting = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_selectedModelId;
    QString m_customModelId;
    bool m_useCustomModel = false;
    std::vector<model::ModelCatalogEntry> m_catalog;
    std::map<QString, model::ModelProviderMeta> m_providerMeta;
    bool m_isLoadingModels = false;
    std::optional<QString> m_selectedAccountId;
    std::map<QString, std::vector<AccountOption>> m_accounts;
    bool m_isLoadingAccounts = false;
    std::optional<QString> m_accountProvider; // the provider the chosen account was picked for
    bool m_appeared = false;
};

} // namespace tarvik::jobs::agents
