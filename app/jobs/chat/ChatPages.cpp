#include "jobs/chat/ChatPages.h"

#include "jobs/chat/ChatWebViewCache.h"
#include "jobs/chat/JobConversationModel.h"
#include "model/core/Clock.h"

#include <QQmlEngine>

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
    m_cache.reset();
    m_services = std::move(services);
    if (m_services)
        m_cache = std::make_unique<ChatWebViewCache>(*m_services->clock);
    Q_EMIT availableChanged();
}

JobConversationModel* ChatPages::makeConversation(QObject* owner) {
    if (!m_services || !m_cache || !m_services->clock)
        return nullptr;
    return new JobConversationModel(m_services->bridge, *m_cache, *m_services->clock, owner);
}

} // namespace tarvik::jobs
