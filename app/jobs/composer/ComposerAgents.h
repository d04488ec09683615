#pragma once

#include "jobs/agents/AgentPickerModel.h"
#include "model/assets/Agent.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Settings;
}
namespace tarvik::store {
class CacheService;
class DataStore;
} // namespace tarvik::store

namespace tarvik::jobs::composer {

// The agents a composer offers and the one it sends to: the scene's lists (the cache's at once,
// then the server's, saved to the cache), the model catalogue, the initial pick among them and
// the user's picks, each stored as the scene's last agent. Loads belong to one scene: a generation
// counter drops the results of a load the composer has moved on from. Main thread.
class ComposerAgents : public QObject {
    Q_OBJECT
  public:
    // What the agents reach of the composer that holds them.
    class Host {
      public:
        virtual ~Host() = default;
        virtual QString agentSceneId() const = 0;
        virtual QString agentWorldId() const = 0;
        // The agent a job page's follow-up starts with, when it names one.
        virtual std::optional<QString> followUpAgentId() const = 0;
        // After the selection changed: the new agent and whether the user chose it.
        virtual void agentChosen(const model::Agent& agent, bool byUser) = 0;
    };

    struct Services {
        store::DataStore& store;
        api::APIService& api;
        store::CacheService& cache;
        model::Settings& defaults;
        // What the picker reaches of the program; unset: the picker keeps the effort preference in
        // `defaults` and edits through `api`.
        std::function<agents::AgentPickerHooks()> pickerHooks;
    };

    ComposerAgents(Services services, Host& host);

    const model::Agent& selected() const { return m_selected; }
    // The user's pick in the agent picker (stored as the scene's last agent).
    void select(const model::Agent& agent) { setSelected(agent); }
    const std::vector<model::Agent>& available() const { return m_available; }
    const std::optional<QString>& defaultAgentId() const { return m_defaultAgentId; }
    const std::vector<model::RecommendedAgent>& recommended() const { return m_recommended; }
    const std::vector<model::ModelCatalogEntry>& modelCatalog() const { return m_modelCatalog; }
    // Lists the agents (as a load does) and picks the initial agent among them.
    void setLists(std::vector<model::Agent> agents, std::optional<QString> defaultAgentId,
                  std::vector<model::RecommendedAgent> recommended);

    // The agent picker over the loaded lists: a chosen row becomes the user's agent, an edit in it
    // reloads the lists. Owned by `owner`.
    agents::AgentPickerModel* makePicker(QObject* owner);

    // The results of the loads running now are dropped (the composer's scene changed).
    void dropLoads() { ++m_generation; }
    // The agents (cache, then server), then the model catalogue.
    QCoro::Task<void> load();
    QCoro::Task<void> loadAgents();
    QCoro::Task<void> loadModelCatalog();

  Q_SIGNALS:
    void selectedChanged();

  private:
    void setSelected(const model::Agent& agent);
    void selectInitial();

    Services m_services;
    Host& m_host;
    model::Agent m_selected = model::Agent::placeholder();
    std::vector<model::Agent> m_available;
    std::optional<QString> m_defaultAgentId;
    std::vector<model::RecommendedAgent> m_recommended;
    std::vector<model::ModelCatalogEntry> m_modelCatalog;
    // The next selection is the composer's own pick, not the user's.
    bool m_programmaticChange = false;
    // Bumped by every scene change and load: a result of an older generation is dropped.
    quint64 m_generation = 0;
};

} // namespace tarvik::jobs::composer
