/*
 * Offers two fixed lists of providers as QML rows and turns the chosen one into an asset browser.
 * select() records the provider and signals; makeAssetBrowser() reads that choice together with
 * the scene id, so it yields a browser only after a choice. browserEnded(), reached from the
 * browser's callbacks or from QML, clears the choice again. That optional choice is the one member
 * that changes after construction.
 */
#include "jobs/agents/ModelSubscriptionsModel.h"

#include "providers/ProviderPages.h"
#include "store/DataStore.h"

#include <QJSEngine>
#include <QPointer>
#include <QVariantMap>

namespace tarvik::jobs::agents {

using namespace Qt::Literals::StringLiterals;

namespace {

QVariantList rowsOf(const std::vector<SubscriptionOption>& options) {
    QVariantList rows;
    for (const auto& o : options)
        rows.push_back(QVariantMap{
            {u"id"_s, o.id}, {u"title"_s, o.title}, {u"subtitle"_s, o.subtitle}, {u"icon"_s, o.icon}});
    return rows;
}

} // namespace

ModelSubscriptionsModel::ModelSubscriptionsModel(QString rootSceneId, OpenProvider openProvider,
                                                 QObject* parent)
    : QObject(parent)
    , m_rootSceneId(std::move(rootSceneId))
    , m_openProvider(std::move(openProvider)) {}

const std::vector<SubscriptionOption>& ModelSubscriptionsModel::subscriptions() {
    // Built once at the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const std::vector<SubscriptionOption> options{
        {u"openai_codex"_s, u"ChatGPT (Plus / Pro)"_s, u"GPT-6 Astra & Luna \u00b7 $0 token cost"_s,
         u"circle.hexagonpath"_s},
        {u"grok"_s, u"SuperGrok"_s, u"Grok 4.7 & 4.3 \u00b7 $0 token cost"_s, u"sparkles"_s},
        {u"kimi_code"_s, u"Kimi Code"_s, u"Kimi K3.1 Pro & K2.7 Code \u00b7 $0 token cost"_s,
         u"moon.stars"_s},
        {u"claude_code"_s, u"Claude (Pro / Max)"_s, u"Routes through your paired machine \u00b7 $0"_s,
         u"desktopcomputer"_s},
    };
    return options;
}

const std::vector<SubscriptionOption>& ModelSubscriptionsModel::commercialKeys() {
    static const std::vector<SubscriptionOption> options{
        {u"gemini"_s, u"Gemini API Key"_s, u"Use GCP credits today \u00b7 Google AI sub opens Dec 2"_s,
         u"key.horizontal"_s},
        {u"anthropic"_s, u"Anthropic API Key"_s, u"Commercial API terms"_s, u"key.horizontal"_s},
        {u"openai"_s, u"OpenAI API Key"_s, u"Commercial API terms"_s, u"key.horizontal"_s},
    };
    return options;
}

QVariantList ModelSubscriptionsModel::subscriptionRows() {
    return rowsOf(subscriptions());
}

QVariantList ModelSubscriptionsModel::commercialKeyRows() {
    return rowsOf(commercialKeys());
}

void ModelSubscriptionsModel::select(const QString& providerId) {
    // Stored before the signal and the callback, so that either of them can already ask
    // makeAssetBrowser() for this provider.
    m_selected = providerId;
    Q_EMIT selectionChanged();
    if (m_openProvider)
        m_openProvider(m_rootSceneId, providerId);
}

providers::AssetBrowserModel* ModelSubscriptionsModel::makeAssetBrowser(QObject* owner) {
    const auto& services = providers::ProviderPages::instance().services();
    if (!m_selected || !services || !services->store)
        return nullptr;
    const auto world = services->store->scene(m_rootSceneId);
    if (!world)
        return nullptr;
    // The browser belongs to `owner` and can outlive this model; the guarded pointer then turns
    // its end into a no-op.
    QPointer<ModelSubscriptionsModel> self(this);
    const auto end = [self] {
        if (self)
            self->browserEnded();
    };
    providers::AssetBrowserHost host;
    host.scene = *world;
    host.initialProviderId = m_selected;
    host.onFollowUp = [end](providers::AssetBrowserFollowUp, const std::optional<model::Asset>&) { end(); };
    host.dismiss = end;
    auto* browser = new providers::AssetBrowserModel(*services, std::move(host), owner);
    // States C++ ownership outright: QML may otherwise garbage-collect an object without a parent
    // that an invokable returns. With a null `owner` the caller has to delete it.
    QJSEngine::setObjectOwnership(browser, QJSEngine::CppOwnership);
    return browser;
}

void ModelSubscriptionsModel::browserEnded() {
    // A follow-up and a dismissal can both report the same end; the second finds no choice and
    // sends no second signal.
    if (!m_selected)
        return;
    m_selected = std::nullopt;
    Q_EMIT selectionChanged();
}

} // namespace tarvik::jobs::agents
