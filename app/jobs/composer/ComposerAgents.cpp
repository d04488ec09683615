#include "ComposerAgents.h"

#include "ComposerLog.h"
#include "ComposerRules.h"

#include "api/content/AgentCalls.h"
#include "api/content/ProviderCalls.h"
#include "model/async/Launch.h"
#include "store/DataStore.h"
#include "store/cache/CacheService.h"

#include <QPointer>

#include <exception>

namespace tarvik::jobs::composer {

using namespace Qt::Literals::StringLiterals;

ComposerAgents::ComposerAgents(Services services, Host& host)
    : m_services(std::move(services))
    , m_host(host) {}

void ComposerAgents::setSelected(const model::Agent& agent) {
    if (agent == m_selected)
        return;
    const model::Agent previous = m_selected;
    m_selected = agent;
    Q_EMIT selectedChanged();
    const bool programmatic = m_programmaticChange;
    if (programmatic) {
        m_programmaticChange = false;
    } else if (const auto held = m_services.store.scene(m_host.agentSceneId());
               held && rules::persistsAgentChange(previous, m_selected, held->lastAgentId)) {
        auto* store = &m_services.store;
        model::launch(
            this,
            [](store::DataStore* store, model::TKScene scene, QString agentId) -> QCoro::Task<void> {
                try {
                    co_await store->setLastAgent(std::move(scene), std::move(agentId));
                } catch (const std::exception& e) {
                    logComposerError(u"[SceneDetail] Failed to persist scene agent: "_s + describeFailure(e));
                }
            }(store, *held, m_selected.id),
            u"persist agent"_s);
    }
    m_host.agentChosen(m_selected, !programmatic);
}

void ComposerAgents::setLists(std::vector<model::Agent> agents, std::optional<QString> defaultAgentId,
                              std::vector<model::RecommendedAgent> recommended) {
    m_available = std::move(agents);
    m_defaultAgentId = std::move(defaultAgentId);
    m_recommended = std::move(recommended);
    selectInitial();
}

void ComposerAgents::selectInitial() {
    m_programmaticChange = true;
    const auto held = m_services.store.scene(m_host.agentSceneId());
    const auto agent = rules::initialAgent(m_available, m_defaultAgentId, m_host.followUpAgentId(),
                                           held ? held->lastAgentId : std::nullopt);
    if (agent)
        setSelected(*agent);
}

agents::AgentPickerModel* ComposerAgents::makePicker(QObject* owner) {
    agents::AgentPickerHooks hooks;
    if (m_services.pickerHooks) {
        hooks = m_services.pickerHooks();
    } else {
        hooks.settings = &m_services.defaults;
        hooks.api = &m_services.api;
        auto* store = &m_services.store;
        hooks.holdsWorld = [store](const QString& world) { return store->scene(world).has_value(); };
    }
    const QPointer<ComposerAgents> self(this);
    hooks.onSelect = [self](const model::Agent& agent) {
        if (self)
            self->select(agent);
    };
    hooks.onAgentsChanged = [self] {
        if (self)
            model::launch(self.data(), self->loadAgents(), u"agents after an edit"_s);
    };
    agents::AgentPickerInputs inputs{m_available, m_defaultAgentId, m_recommended, m_host.agentSceneId(),
                                     m_host.agentWorldId()};
    return new agents::AgentPickerModel(std::move(inputs), m_selected, std::move(hooks), owner);
}

QCoro::Task<void> ComposerAgents::load() {
    // The composer may go while a load waits (its page closed, the program quitting).
    const QPointer<ComposerAgents> self(this);
    ++m_generation;
    const quint64 generation = m_generation;
    co_await loadAgents();
    if (!self)
        co_return;
    if (generation != m_generation)
        co_return;
    co_await loadModelCatalog();
}

QCoro::Task<void> ComposerAgents::loadAgents() {
    const QPointer<ComposerAgents> self(this);
    const quint64 generation = m_generation;
    const QString sceneId = m_host.agentSceneId();
    auto cachedLoad = m_services.cache.loadAgents(sceneId);
    const auto cached = co_await std::move(cachedLoad);
    if (!self)
        co_return;
    if (generation != m_generation)
        co_return;
    if (cached)
        setLists(cached->agents, cached->defaultAgentId, cached->recommended);
    std::optional<model::AgentsResponse> answer;
    try {
        auto fetch = api::fetchSceneAgents(m_services.api, sceneId);
        answer = co_await std::move(fetch);
        if (!self)
            co_return;
    } catch (const std::exception& e) {
        if (self && generation == m_generation)
            logComposerError(u"[SceneDetail] Failed to fetch agents: "_s + describeFailure(e));
        co_return;
    }
    if (generation != m_generation)
        co_return;
    m_available = answer->agents;
    m_defaultAgentId = answer->defaultAgentId;
    m_recommended = answer->recommended.value_or(std::vector<model::RecommendedAgent>{});
    auto save = m_services.cache.saveAgents(m_available, m_defaultAgentId, m_recommended, sceneId);
    co_await std::move(save);
    if (!self)
        co_return;
    if (generation != m_generation)
        co_return;
    selectInitial();
}

QCoro::Task<void> ComposerAgents::loadModelCatalog() {
    const QPointer<ComposerAgents> self(this);
    const quint64 generation = m_generation;
    std::optional<QString> world = m_host.agentWorldId();
    try {
        auto fetch = api::fetchModels(m_services.api, std::move(world));
        auto answer = co_await std::move(fetch);
        if (!self)
            co_return;
        if (generation != m_generation)
            co_return;
        m_modelCatalog = std::move(answer.models);
    } catch (const std::exception& e) {
        if (self && generation == m_generation)
            logComposerError(u"[JobComposer] Failed to fetch model catalog: "_s + describeFailure(e));
    }
}

} // namespace tarvik::jobs::composer
