#include "jobs/chat/ChatPages.h"

#include "jobs/chat/ChatPageAddress.h"
#include "jobs/chat/ChatWebViewCache.h"
#include "jobs/chat/JobConversationModel.h"
#include "model/core/Clock.h"

#include "widgets/web/bridge/PageTokenInterceptor.h"

#include <QQmlEngine>
#include <QQuickWebEngineProfile>

#include <utility>

namespace tarvik::jobs {

ChatPages::ChatPages(Key) {}
ChatPages::~ChatPages() = default;

ChatPages& ChatPages::instance() {
    static ChatPages pages{Key{}};
    return pages;
}

ChatPages* ChatPages::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void ChatPages::install(std::optional<ChatPageServices> services) {
    // The conversations on screen leave as the availability changes, and put their pages into the
    // cache they were made with: that cache and the profile of its pages go only after them.
    std::unique_ptr<ChatWebViewCache> oldCache = std::move(m_cache);
    QObject* oldProfile = std::exchange(m_profile, nullptr);
    m_services = std::move(services);
    if (m_services)
        m_cache = std::make_unique<ChatWebViewCache>(*m_services->clock);
    Q_EMIT availableChanged();
    oldCache.reset();
    delete oldProfile;
}

QObject* ChatPages::profile() {
    if (!m_services)
        return nullptr;
    if (!m_profile) {
        auto* profile = new QQuickWebEngineProfile(this);
        profile->setOffTheRecord(true);
        const ChatBridgeContext& context = m_services->bridge;
        widgets::web::PageTokenSource source{context.serverBase, context.token, &isChatPageAddress};
        profile->setUrlRequestInterceptor(new widgets::web::PageTokenInterceptor(std::move(source), profile));
        QQmlEngine::setObjectOwnership(profile, QQmlEngine::CppOwnership);
        m_profile = profile;
    }
    return m_profile;
}

JobConversationModel* ChatPages::makeConversation(QObject* owner) {
    if (!m_services || !m_cache || !m_services->clock)
        return nullptr;
    return new JobConversationModel(m_services->bridge, *m_cache, *m_services->clock, owner);
}

} // namespace tarvik::jobs
