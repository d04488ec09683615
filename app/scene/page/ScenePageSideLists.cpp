// The scene page's getting-started lists (welcome suggestions, featured providers) and the saved
// note's effect on the page's copy of its cell.
#include "scene/page/ScenePageModel.h"

#include "scene/page/ScenePageRules.h"

#include "api/APIError.h"
#include "api/content/ProviderCalls.h"
#include "api/endpoints/WorldLifecycle.h"
#include "model/async/Launch.h"
#include "model/core/Log.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene {

namespace {

const QString kSource = u"SceneDetailView"_s;

} // namespace

// The scene id is taken by value because the coroutine outlives the call that started it, and the
// QPointer tells after the wait whether the page still exists. A successful answer counts while
// the page shows the same scene; a failure must also belong to the current generation, so the
// error of an overtaken run cannot empty a list loaded since.
QCoro::Task<void> ScenePageModel::loadWelcomeSuggestions(quint64 generation, QString sceneId) {
    QPointer<ScenePageModel> self(this);
    m_isLoadingWelcomeSuggestions = true;
    Q_EMIT sideListsChanged();
    try {
        auto call = api::fetchWelcome(m_services.api, sceneId);
        auto suggestions = co_await std::move(call);
        if (!self || sceneId != m_sceneId)
            co_return;
        m_welcomeSuggestions = rules::uniqueSuggestions(suggestions);
        m_isLoadingWelcomeSuggestions = false;
        Q_EMIT sideListsChanged();
    } catch (const std::exception& error) {
        if (!self || generation != m_generation || sceneId != m_sceneId)
            co_return; // the run was given up: nothing changes
        model::logError(u"[SceneDetail] Failed to load welcome suggestions: "_s + api::describeError(error),
                        std::nullopt, kSource);
        // A failed load ends with an empty list and the loading flag down, so the page does not
        // keep waiting.
        m_welcomeSuggestions.clear();
        m_isLoadingWelcomeSuggestions = false;
        Q_EMIT sideListsChanged();
    }
}

// A list that has been filled is kept and not fetched again, while an empty result leaves the next
// call free to try once more. A failure is logged and leaves the list as it was.
QCoro::Task<void> ScenePageModel::loadFeaturedProviders(quint64 generation, QString sceneId) {
    QPointer<ScenePageModel> self(this);
    if (!m_featuredProviders.empty())
        co_return;
    const auto shown = scene();
    // A scene without a parent is itself the world, so its own id is used.
    const QString worldId = shown.parentId ? shown.worldId() : shown.id;
    try {
        auto call = api::fetchProviders(m_services.api, worldId);
        const auto providers = co_await std::move(call);
        if (!self || sceneId != m_scopedSceneId)
            co_return; // providers of another world
        m_featuredProviders = rules::featuredProviders(providers);
        Q_EMIT sideListsChanged();
    } catch (const std::exception& error) {
        if (!self || generation != m_generation || sceneId != m_sceneId)
            co_return;
        model::logError(u"[SceneDetail] Failed to load providers: "_s + api::describeError(error),
                        std::nullopt, kSource);
    }
}

void ScenePageModel::removeWelcomeSuggestion(const api::SceneWelcomeSuggestion& suggestion) {
    // Copied because `suggestion` may refer into the very list that is erased from below.
    const QString prompt = suggestion.prompt;
    if (prompt.isEmpty() || m_removingSuggestionPrompts.contains(prompt))
        return;
    // Taken before the erase, so that a failed request can put the list back as it was shown.
    auto previous = m_welcomeSuggestions;
    std::erase_if(m_welcomeSuggestions, [&](const auto& s) { return s.prompt == prompt; });
    // Blocks a second removal of the same prompt while the first is still running.
    m_removingSuggestionPrompts.insert(prompt);
    Q_EMIT sideListsChanged();
    model::launch(this, blacklistWelcomeSuggestion(m_sceneId, prompt, std::move(previous)),
                  u"welcome suggestion removal"_s);
}

QCoro::Task<void>
ScenePageModel::blacklistWelcomeSuggestion(QString sceneId, QString prompt,
                                           std::vector<api::SceneWelcomeSuggestion> previous) {
    QPointer<ScenePageModel> self(this);
    try {
        auto call = api::blacklistWelcomePrompt(m_services.api, sceneId, prompt);
        co_await std::move(call);
        if (!self || sceneId != m_sceneId)
            co_return;
        // The list is fetched again under the generation current now, not the one at the start of
        // the removal. The load handles its own failures, so the catch below is about the
        // blacklist call.
        auto reload = loadWelcomeSuggestions(m_generation, sceneId);
        co_await std::move(reload);
    } catch (const std::exception& error) {
        model::logError(u"[SceneDetail] Failed to blacklist suggestion: "_s + api::describeError(error),
                        std::nullopt, kSource);
        if (self && sceneId == m_sceneId)
            m_welcomeSuggestions = std::move(previous);
    }
    // Checked again because the reload was another wait, during which the page may have gone or
    // moved to another scene.
    if (!self || sceneId != m_sceneId)
        co_return;
    m_removingSuggestionPrompts.remove(prompt);
    Q_EMIT sideListsChanged();
}

void ScenePageModel::applySavedNoteContent(const QString& assetId, const QString& content) {
    // The content is written into the page's list in place; the list goes through
    // setEnrichedAssets() only when the rule returns true.
    if (rules::applySavedNoteContent(m_enrichedAssets.edit(), assetId, content))
        setEnrichedAssets(std::move(m_enrichedAssets));
}

} // namespace tarvik::scene
