// The scene page's getting-started lists: welcome suggestions and featured providers.
#include "scene/page/SceneSideLists.h"

#include "scene/page/ScenePageRules.h"

#include "api/APIError.h"
#include "api/content/ProviderCalls.h"
#include "api/endpoints/WorldLifecycle.h"
#include "model/async/Launch.h"
#include "model/core/Log.h"

#include <QPointer>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene {

namespace {

const QString kSource = u"SceneDetailView"_s;

} // namespace

SceneSideLists::SceneSideLists(api::APIService& api, PageScope scope, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_scope(scope) {}

// Requests under way are not cancelled; when they resume they compare their scene with m_scope and
// drop results that no longer belong. Emptying the providers also lets loadFeaturedProviders fetch
// again.
void SceneSideLists::clear() {
    m_featuredProviders.clear();
    m_welcomeSuggestions.clear();
    m_isLoadingWelcomeSuggestions = false;
    m_removingSuggestionPrompts.clear();
    Q_EMIT changed();
}

// The arguments are taken by value because the coroutine goes on after the caller's own variables
// may be gone.
QCoro::Task<void> SceneSideLists::loadWelcomeSuggestions(quint64 generation, QString sceneId) {
    QPointer<SceneSideLists> self(this);
    m_isLoadingWelcomeSuggestions = true;
    Q_EMIT changed();
    try {
        auto call = api::fetchWelcome(m_api, sceneId);
        auto suggestions = co_await std::move(call);
        // This object may have been destroyed during the wait, so `self` is tested before any
        // member is read. The generation is not compared here: a late answer for the same scene is
        // still used, whereas a late failure is ignored below.
        if (!self || sceneId != m_scope.sceneId)
            co_return;
        m_welcomeSuggestions = rules::uniqueSuggestions(suggestions);
        m_isLoadingWelcomeSuggestions = false;
        Q_EMIT changed();
    } catch (const std::exception& error) {
        if (!self || generation != m_scope.generation || sceneId != m_scope.sceneId)
            co_return; // the run was given up: nothing changes
        model::logError(u"[SceneDetail] Failed to load welcome suggestions: "_s + api::describeError(error),
                        std::nullopt, kSource);
        m_welcomeSuggestions.clear();
        m_isLoadingWelcomeSuggestions = false;
        Q_EMIT changed();
    }
}

// Fetches only while the list is empty. A failure is logged and leaves it empty, so a later call
// tries again.
QCoro::Task<void> SceneSideLists::loadFeaturedProviders(quint64 generation, QString sceneId,
                                                        QString worldId) {
    QPointer<SceneSideLists> self(this);
    if (!m_featuredProviders.empty())
        co_return;
    try {
        auto call = api::fetchProviders(m_api, worldId);
        const auto providers = co_await std::move(call);
        if (!self || sceneId != m_scope.scopedSceneId)
            co_return; // providers of another world
        m_featuredProviders = rules::featuredProviders(providers);
        Q_EMIT changed();
    } catch (const std::exception& error) {
        if (!self || generation != m_scope.generation || sceneId != m_scope.sceneId)
            co_return;
        model::logError(u"[SceneDetail] Failed to load providers: "_s + api::describeError(error),
                        std::nullopt, kSource);
    }
}

// Takes the suggestion off the list at once and asks the server afterwards. An empty prompt, or
// one whose removal is still running, is ignored, so a second click sends no second request.
void SceneSideLists::removeWelcomeSuggestion(const api::SceneWelcomeSuggestion& suggestion) {
    // A copy, because `suggestion` may refer to an element of the list that is erased below.
    const QString prompt = suggestion.prompt;
    if (prompt.isEmpty() || m_removingSuggestionPrompts.contains(prompt))
        return;
    auto previous = m_welcomeSuggestions;
    std::erase_if(m_welcomeSuggestions, [&](const auto& s) { return s.prompt == prompt; });
    m_removingSuggestionPrompts.insert(prompt);
    Q_EMIT changed();
    model::launch(this, blacklistWelcomeSuggestion(m_scope.sceneId, prompt, std::move(previous)),
                  u"welcome suggestion removal"_s);
}

// After the server accepts, the list is loaded again. That reload handles its own errors, so the
// catch below is reached when the removal request itself fails, and only then is the previous list
// put back.
QCoro::Task<void>
SceneSideLists::blacklistWelcomeSuggestion(QString sceneId, QString prompt,
                                           std::vector<api::SceneWelcomeSuggestion> previous) {
    QPointer<SceneSideLists> self(this);
    try {
        auto call = api::blacklistWelcomePrompt(m_api, sceneId, prompt);
        co_await std::move(call);
        if (!self || sceneId != m_scope.sceneId)
            co_return;
        auto reload = loadWelcomeSuggestions(m_scope.generation, sceneId);
        co_await std::move(reload);
    } catch (const std::exception& error) {
        model::logError(u"[SceneDetail] Failed to blacklist suggestion: "_s + api::describeError(error),
                        std::nullopt, kSource);
        if (self && sceneId == m_scope.sceneId)
            m_welcomeSuggestions = std::move(previous);
    }
    // Tested again, since the reload was a second wait in which the page could close or change
    // scene. The prompt stays marked until here, so rows built during the reload still show it as
    // being removed.
    if (!self || sceneId != m_scope.sceneId)
        co_return;
    m_removingSuggestionPrompts.remove(prompt);
    Q_EMIT changed();
}

// A missing logo or background becomes an empty string, so every row has the same keys with text
// values.
QVariantList SceneSideLists::featuredProviderRows() const {
    QVariantList rows;
    for (const auto& p : m_featuredProviders) {
        rows.append(QVariantMap{{u"id"_s, p.id},
                                {u"name"_s, p.name},
                                {u"icon"_s, p.icon},
                                {u"color"_s, p.color},
                                {u"logoUrl"_s, p.logoUrl.value_or(QString())},
                                {u"logoBackground"_s, p.logoBackground.value_or(QString())}});
    }
    return rows;
}

QVariantList SceneSideLists::welcomeSuggestionRows() const {
    QVariantList rows;
    for (const auto& s : m_welcomeSuggestions) {
        // A label of nothing but spaces counts as none: with the label "  " and the prompt "Plan
        // my week", the text is "Plan my week", while the label entry keeps its raw value.
        const QString shown = s.label.trimmed().isEmpty() ? s.prompt : s.label;
        rows.append(QVariantMap{{u"label"_s, s.label},
                                {u"prompt"_s, s.prompt},
                                {u"text"_s, shown},
                                {u"removing"_s, m_removingSuggestionPrompts.contains(s.prompt)}});
    }
    return rows;
}

} // namespace tarvik::scene
