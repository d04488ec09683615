/*
 * Holds the state of a form that creates, edits or deletes an agent, and reaches the server
 * through a set of replaceable calls. appear() prefills the fields, loads the model catalogue and
 * then the accounts of the chosen model's provider. Model, provider and account depend on each
 * other: effectiveModelId() decides the model, selectedProvider() derives the provider from it,
 * and modelChanged() drops an account that no longer fits. save() and remove() shut each other out
 * through m_isSaving and m_isDeleting. The coroutines hold a QPointer to the model and test it
 * after a wait, because the model may be gone by then.
 */
#include "jobs/agents/AgentEditorModel.h"

#include "api/APIError.h"
#include "api/content/AgentCalls.h"
#include "api/content/ProviderCalls.h"
#include "api/content/WorldAssetCalls.h"
#include "model/async/Launch.h"

#include <QPointer>
#include <QVariantMap>

#include <utility>

namespace tarvik::jobs::agents {

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes a new value of an edited field; false when it is the value already held.
template <typename T, typename V> bool take(T& field, V&& value) {
    // For an equal value the setters emit nothing, so a listener that writes the same value back
    // causes no further round.
    if (field == value)
        return false;
    field = std::forward<V>(value);
    return true;
}

} // namespace

// The lambdas keep a reference to `api`, which must outlive the returned calls and their copies.
AgentEditorCalls AgentEditorCalls::through(api::APIService& api) {
    AgentEditorCalls calls;
    calls.fetchModels = [&api](QString rootSceneId) { return api::fetchModels(api, std::move(rootSceneId)); };
    calls.fetchAccounts = [&api](QString rootSceneId,
                                 QString assetType) -> QCoro::Task<std::vector<AccountOption>> {
        const auto assets = co_await api::fetchOrgAssets(api, std::move(rootSceneId), std::move(assetType));
        std::vector<AccountOption> options;
        for (const auto& asset : assets) {
            const bool managed = asset.isManaged.value_or(false);
            options.push_back({asset.id, managed ? u"Tarvik Managed"_s : asset.name, managed});
        }
        co_return options;
    };
    calls.createAgent = [&api](QString sceneId, api::CreateAgentRequest request) {
        return api::createAgent(api, std::move(sceneId), std::move(request));
    };
    calls.updateAgent = [&api](QString sceneId, QString assetId, api::UpdateAgentRequest request) {
        return api::updateAgent(api, std::move(sceneId), std::move(assetId), std::move(request));
    };
    calls.deleteAgent = [&api](QString sceneId, QString assetId) {
        return api::deleteAgent(api, std::move(sceneId), std::move(assetId));
    };
    return calls;
}

// Without an agent the mode becomes create, whatever was asked for. Edit mode therefore implies
// m_agent, which saveTask() relies on when it reads m_agent->id.
AgentEditorModel::AgentEditorModel(AgentEditorCalls calls, QString rootSceneId,
                                   std::vector<model::Agent> builtInAgents, AgentEditorMode mode,
                                   std::optional<model::Agent> agent, QObject* parent)
    : QObject(parent)
    , m_calls(std::move(calls))
    , m_rootSceneId(std::move(rootSceneId))
    , m_builtIns(std::move(builtInAgents))
    , m_mode(agent ? mode : AgentEditorMode::create)
    , m_agent(std::move(agent)) {}

AgentEditorModel::~AgentEditorModel() = default;

QString AgentEditorModel::title() const {
    return m_mode == AgentEditorMode::edit ? u"Edit Agent"_s : u"New Agent"_s;
}

QString AgentEditorModel::confirmText() const {
    return m_mode == AgentEditorMode::edit ? u"Save"_s : u"Create"_s;
}

// In custom mode only the trimmed text counts: " m-1 " gives "m-1", and blank text gives no model
// instead of falling back to a catalogue pick.
std::optional<QString> AgentEditorModel::effectiveModelId() const {
    if (m_useCustomModel) {
        const QString typed = m_customModelId.trimmed();
        if (typed.isEmpty())
            return std::nullopt;
        return typed;
    }
    return m_selectedModelId;
}

// save() itself tests only the two busy flags; saveTask() checks the name and the model again and
// reports what is missing.
bool AgentEditorModel::canSave() const {
    return !editor::trimSpaces(m_name).isEmpty() && effectiveModelId() && !m_isSaving && !m_isDeleting;
}

std::optional<QString> AgentEditorModel::selectedProvider() const {
    const auto modelId = effectiveModelId();
    if (!modelId)
        return std::nullopt;
    return editor::providerOf(*modelId, m_catalog, m_providerMeta);
}

std::vector<ModelGroup> AgentEditorModel::modelGroups() const {
    return editor::modelGroups(m_catalog, m_providerMeta);
}

// No stored account id stands for the managed account, so a managed option is selected when
// m_selectedAccountId is empty, and its own id is not compared.
bool AgentEditorModel::isAccountSelected(const AccountOption& option) const {
    if (option.isManaged)
        return !m_selectedAccountId;
    return m_selectedAccountId == option.id;
}

QVariantList AgentEditorModel::modelGroupRows() const {
    QVariantList groups;
    for (const auto& group : modelGroups()) {
        QVariantList models;
        for (const auto& entry : group.models)
            models.push_back(QVariantMap{
                {u"id"_s, entry.id},
                {u"label"_s, entry.shortName.value_or(entry.name)},
                {u"vision"_s, entry.vision.value_or(false)},
                {u"context"_s,
                 entry.contextWindow ? editor::formatContextWindow(*entry.contextWindow) : QString()},
                {u"selected"_s, !m_useCustomModel && m_selectedModelId == entry.id}});
        groups.push_back(QVariantMap{{u"providerId"_s, group.providerId},
                                     {u"name"_s, group.meta.name},
                                     {u"color"_s, group.meta.color},
                                     {u"icon"_s, group.meta.icon},
                                     {u"models"_s, models}});
    }
    return groups;
}

QVariantList AgentEditorModel::accountRows() const {
    QVariantList rows;
    const auto provider = selectedProvider();
    if (!provider)
        return rows;
    // A provider without an entry has no loaded accounts yet, and one whose fetch failed has an
    // empty entry; both give no rows.
    const auto it = m_accounts.find(*provider);
    if (it == m_accounts.end())
        return rows;
    for (const auto& option : it->second)
        rows.push_back(QVariantMap{{u"id"_s, option.id},
                                   {u"name"_s, option.name},
                                   {u"managed"_s, option.isManaged},
                                   {u"selected"_s, isAccountSelected(option)}});
    return rows;
}

void AgentEditorModel::setName(const QString& value) {
    if (take(m_name, value))
        Q_EMIT changed();
}

void AgentEditorModel::setDescription(const QString& value) {
    if (take(m_description, value))
        Q_EMIT changed();
}

void AgentEditorModel::setSystemPrompt(const QString& value) {
    if (take(m_systemPrompt, value))
        Q_EMIT changed();
}

void AgentEditorModel::setIconName(const QString& value) {
    if (take(m_iconName, value))
        Q_EMIT changed();
}

void AgentEditorModel::setTint(const QVariant& hex) {
    // An invalid or null variant and an empty text all mean no tint; a save then uses
    // fallbackTint.
    const std::optional<QString> value = hex.isValid() && !hex.isNull() && !hex.toString().isEmpty()
                                             ? std::optional(hex.toString())
                                             : std::nullopt;
    if (take(m_tint, value))
        Q_EMIT changed();
}

void AgentEditorModel::setCustomModelId(const QString& value) {
    if (!take(m_customModelId, value))
        return;
    // Typed text switches to custom mode and drops the catalogue pick, but clearing it does not
    // switch back. After "m-1" and then "", custom mode stays on without a model, and canSave() is
    // false until text is typed again or selectModel() runs.
    if (!value.trimmed().isEmpty()) {
        m_useCustomModel = true;
        m_selectedModelId = std::nullopt;
    }
    Q_EMIT changed();
    modelChanged();
}

void AgentEditorModel::selectModel(const QString& modelId) {
    // Must be worked out before the fields are overwritten. Picking the same model again still
    // emits changed() but skips the account check and load.
    const bool same = m_selectedModelId == modelId && !m_useCustomModel && m_customModelId.isEmpty();
    m_selectedModelId = modelId;
    m_useCustomModel = false;
    m_customModelId.clear();
    Q_EMIT changed();
    if (!same)
        modelChanged();
}

void AgentEditorModel::selectAccount(const QString& accountId, bool managed) {
    m_selectedAccountId = managed ? std::nullopt : std::optional(accountId);
    // Records which provider the account belongs to, so that modelChanged() can tell when a later
    // model needs a different one.
    m_accountProvider = selectedProvider();
    Q_EMIT changed();
}

void AgentEditorModel::clearError() {
    setError(std::nullopt);
}

void AgentEditorModel::setError(std::optional<QString> message) {
    if (take(m_errorMessage, std::move(message)))
        Q_EMIT changed();
}

// Keeps the account in step with the model. If the stored account belongs to "p1", another "p1"
// model leaves it alone, while a "p2" model, or one whose provider is unknown, clears the account
// and so selects the managed one.
void AgentEditorModel::modelChanged(bool loadAccountsToo) {
    const auto provider = selectedProvider();
    if (m_selectedAccountId) {
        if (!m_accountProvider) {
            m_accountProvider = provider; // a prefilled account learns its provider with the catalogue
        } else if (provider != m_accountProvider) {
            m_selectedAccountId = std::nullopt;
            m_accountProvider = std::nullopt;
            Q_EMIT changed();
        }
    }
    // Before appear() has finished loading the catalogue, a pick starts no load here; appear()
    // then loads the accounts for whatever is selected by that time.
    if (provider && loadAccountsToo && m_appeared)
        model::launch(this, loadAccounts(*provider), u"agent editor accounts"_s);
}

// Runs before the catalogue load, so that the agent's own model is already in place and
// loadModels() does not put the default over it. Create mode leaves the fields untouched.
void AgentEditorModel::prefillFromMode() {
    if (!m_agent || m_mode == AgentEditorMode::create)
        return;
    const model::Agent& a = *m_agent;
    const auto params = a.executor && !a.executor->params.empty() ? &a.executor->params : nullptr;
    const auto modelParam = [&]() -> std::optional<QString> {
        if (!params)
            return std::nullopt;
        const auto it = params->find(u"model"_s);
        return it == params->end() ? std::nullopt : std::optional(it->second);
    }();
    m_iconName = a.icon;
    m_tint = a.color;
    if (m_mode == AgentEditorMode::edit) {
        m_name = a.displayName;
        m_description = a.description.value_or(QString());
        m_systemPrompt = a.systemPrompt.value_or(QString());
        if (modelParam)
            m_selectedModelId = modelParam;
        std::optional<QString> account;
        if (params) {
            // An id that starts with "default_" is not taken as a choice: the account stays empty,
            // which marks the managed option as selected.
            const auto it = params->find(u"account_asset_id"_s);
            if (it != params->end() && !it->second.isEmpty() && !it->second.startsWith(u"default_"_s))
                account = it->second;
        }
        m_selectedAccountId = account;
        m_accountProvider = std::nullopt;
    } else {
        // The remaining case starts a new agent from this one: "Writer" becomes "My Writer" with
        // its icon, tint and model, while description and prompt start blank and the account is
        // not taken over.
        m_name = u"My "_s + a.displayName;
        m_description.clear();
        m_systemPrompt.clear();
        if (modelParam)
            m_selectedModelId = modelParam;
    }
    Q_EMIT changed();
}

void AgentEditorModel::appear() {
    QPointer<AgentEditorModel> self(this);
    prefillFromMode();
    // The pointer is passed as a parameter, which lives in the coroutine's frame. A capture would
    // live in the lambda, a temporary that is destroyed after this statement while the coroutine
    // may still be suspended.
    model::launch(
        this,
        [](QPointer<AgentEditorModel> self) -> QCoro::Task<void> {
            co_await self->loadModels();
            if (!self)
                co_return;
            self->m_appeared = true;
            self->modelChanged(false); // the task loads the accounts itself, just below
            if (const auto provider = self->selectedProvider())
                co_await self->loadAccounts(*provider);
        }(self),
        u"agent editor"_s);
}

QCoro::Task<void> AgentEditorModel::loadModels() {
    QPointer<AgentEditorModel> self(this);
    m_isLoadingModels = true;
    Q_EMIT changed();
    std::optional<model::ModelCatalogResponse> response;
    try {
        if (m_calls.fetchModels)
            response = co_await m_calls.fetchModels(m_rootSceneId);
    } catch (...) {
        // A failed fetch is treated like an unset call: a catalogue already held stays, and an
        // empty one is filled from the built-in agents.
        response.reset();
    }
    if (!self)
        co_return;
    if (response) {
        m_catalog = std::move(response->models);
        m_providerMeta = std::move(response->providers);
        // The server's default yields to a prefilled model and to a pick made during the wait.
        if (!m_selectedModelId && !m_useCustomModel)
            m_selectedModelId = response->defaultModel;
    } else if (m_catalog.empty()) {
        m_catalog = editor::fallbackCatalog(m_builtIns);
        // Here the first built-in agent supplies the default. If it names no model, the selection
        // stays empty and saveTask() asks for one.
        if (!m_selectedModelId && !m_useCustomModel && !m_builtIns.empty()) {
            const auto& first = m_builtIns.front();
            if (first.executor) {
                const auto it = first.executor->params.find(u"model"_s);
                if (it != first.executor->params.end())
                    m_selectedModelId = it->second;
            }
        }
    }
    m_isLoadingModels = false;
    Q_EMIT changed();
}

QCoro::Task<void> AgentEditorModel::loadAccounts(QString provider) {
    QPointer<AgentEditorModel> self(this);
    // A list is kept per provider once its fetch has ended. A failure is stored as an empty list,
    // so this model does not ask for that provider again.
    if (m_accounts.contains(provider))
        co_return;
    m_isLoadingAccounts = true;
    Q_EMIT changed();
    std::vector<AccountOption> options;
    try {
        if (m_calls.fetchAccounts) {
            options = co_await m_calls.fetchAccounts(m_rootSceneId, provider + u"/account"_s);
            editor::sortAccounts(options);
        }
    } catch (...) {
        options.clear();
    }
    if (!self)
        co_return;
    m_accounts[provider] = std::move(options);
    m_isLoadingAccounts = false;
    Q_EMIT changed();
}

void AgentEditorModel::save() {
    if (m_isSaving || m_isDeleting)
        return;
    // Not tied to the sheet: the save finishes when the sheet has closed.
    model::launch(parent() ? parent() : this, saveTask(), u"agent save"_s);
}

// Copies what the request needs into locals before the wait, so that later edits don't reach it
// and the task can finish without the model. As long as the model exists, each way out emits
// finished(), and closed() follows only a success.
QCoro::Task<void> AgentEditorModel::saveTask() {
    QPointer<AgentEditorModel> self(this);
    const QString name = editor::trimSpaces(m_name);
    if (name.isEmpty()) {
        setError(u"Name is required"_s);
        Q_EMIT finished();
        co_return;
    }
    const auto modelId = effectiveModelId();
    if (!modelId) {
        setError(u"Pick a base model before saving (current selection couldn't be resolved)"_s);
        Q_EMIT finished();
        co_return;
    }
    m_isSaving = true;
    m_errorMessage = std::nullopt;
    Q_EMIT changed();

    api::AgentFields fields;
    fields.agent_id = editor::agentIdentifier(name);
    fields.display_name = name;
    fields.description = editor::trimSpaces(m_description);
    fields.icon = m_iconName;
    fields.color = m_tint.value_or(fallbackTint);
    fields.cost_tier = editor::costTier(m_builtIns, *modelId);
    const QString prompt = m_systemPrompt.trimmed();
    if (!prompt.isEmpty())
        fields.system_prompt = prompt;
    fields.executor.tool = u"llm_generate"_s;
    fields.executor.params = editor::executorParams(*modelId, m_selectedAccountId, selectedProvider());
    // Copied because the model, and m_onSaved with it, may be destroyed during the request.
    const std::function<void()> onSaved = m_onSaved;

    std::exception_ptr failure;
    try {
        if (m_mode == AgentEditorMode::edit) {
            // An unset call takes the same path as a failed request, so the person sees an error
            // instead of a form that closes as if saved.
            if (!m_calls.updateAgent)
                throw api::APIError::invalidURL();
            api::UpdateAgentRequest request{name, fields.description, fields};
            co_await m_calls.updateAgent(m_rootSceneId, m_agent->id, std::move(request));
        } else {
            if (!m_calls.createAgent)
                throw api::APIError::invalidURL();
            api::CreateAgentRequest request{u"tarvik/agent"_s, name, fields.description, fields};
            co_await m_calls.createAgent(m_rootSceneId, std::move(request));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before the test of `self`: the agent has been saved even when the model is gone, and
    // the callback still has to run.
    if (!failure && onSaved)
        onSaved();
    if (!self)
        co_return;
    m_isSaving = false;
    if (failure)
        m_errorMessage = u"Failed to save: "_s + api::describeError(failure);
    Q_EMIT changed();
    Q_EMIT finished();
    if (!failure)
        Q_EMIT closed();
}

void AgentEditorModel::remove() {
    if (m_mode != AgentEditorMode::edit || m_isSaving || m_isDeleting)
        return;
    // Launched on the parent, when there is one, so that the deletion is not tied to the life of
    // this model.
    model::launch(parent() ? parent() : this, deleteTask(), u"agent delete"_s);
}

QCoro::Task<void> AgentEditorModel::deleteTask() {
    QPointer<AgentEditorModel> self(this);
    if (m_mode != AgentEditorMode::edit || !m_agent)
        co_return;
    m_isDeleting = true;
    m_errorMessage = std::nullopt;
    Q_EMIT changed();
    const std::function<void()> onSaved = m_onSaved;
    std::exception_ptr failure;
    try {
        if (!m_calls.deleteAgent)
            throw api::APIError::invalidURL();
        co_await m_calls.deleteAgent(m_rootSceneId, m_agent->id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure && onSaved)
        onSaved();
    if (!self)
        co_return;
    // Only a failure clears the flag, which allows another try at saving or deleting.
    if (failure) {
        m_isDeleting = false;
        m_errorMessage = u"Failed to delete: "_s + api::describeError(failure);
        Q_EMIT changed();
    }
    Q_EMIT finished();
    if (!failure)
        Q_EMIT closed(); // isDeleting stays on until the sheet is gone
}

// Just signals the close; a save or deletion under way is not stopped here.
void AgentEditorModel::cancel() {
    Q_EMIT closed();
}

} // namespace tarvik::jobs::agents
