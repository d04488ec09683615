#pragma once

#include "api/wire/ProviderRecords.h"
#include "api/wire/WelcomeRecords.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <vector>

namespace tarvik::api {
class APIService;
}

namespace tarvik::scene {

// The scene page's getting-started lists: the welcome suggestions (and those being removed) and the
// featured providers of the scene's world. The lists belong to one scene: clear() drops them when
// another opens, and a load that answers for a scene the page no longer shows changes nothing.
// Main thread.
class SceneSideLists : public QObject {
    Q_OBJECT

  public:
    // What the owning page is at, read whenever a load answers: its run of the page task, the scene
    // it shows, and the scene its scene-scoped state was kept for.
    struct PageScope {
        const quint64& generation;
        const QString& sceneId;
        const QString& scopedSceneId;
    };

    SceneSideLists(api::APIService& api, PageScope scope, QObject* parent = nullptr);

    const std::vector<api::SceneWelcomeSuggestion>& welcomeSuggestions() const {
        return m_welcomeSuggestions;
    }
    bool isLoadingWelcomeSuggestions() const { return m_isLoadingWelcomeSuggestions; }
    const QSet<QString>& removingSuggestionPrompts() const { return m_removingSuggestionPrompts; }
    const std::vector<api::Provider>& featuredProviders() const { return m_featuredProviders; }

    // The rows the page's QML draws.
    QVariantList featuredProviderRows() const;
    QVariantList welcomeSuggestionRows() const;

    // Forgets the lists of the scene left behind; a load still out for it is dropped when it answers.
    void clear();
    QCoro::Task<void> loadWelcomeSuggestions(quint64 generation, QString sceneId);
    // Loads the providers of the world `worldId` unless the scene's are held already.
    QCoro::Task<void> loadFeaturedProviders(quint64 generation, QString sceneId, QString worldId);
    // Takes the suggestion off the list at once and asks the server never to offer it again; the
    // list comes back as it was when the server refuses.
    void removeWelcomeSuggestion(const api::SceneWelcomeSuggestion& suggestion);

  Q_SIGNALS:
    void changed();

  private:
    QCoro::Task<void> blacklistWelcomeSuggestion(QString sceneId, QString prompt,
                                                 std::vector<api::SceneWelcomeSuggestion> previous);

    api::APIService& m_api;
    PageScope m_scope;
    std::vector<api::SceneWelcomeSuggestion> m_welcomeSuggestions;
    bool m_isLoadingWelcomeSuggestions = false;
    QSet<QString> m_removingSuggestionPrompts;
    std::vector<api::Provider> m_featuredProviders;
};

} // namespace tarvik::scene
