#include "jobs/chat/ChatPages.h"

#include "widgets/web/WebEngineSetup.h"

#include <QQmlEngine>

#include <utility>

namespace tarvik::jobs {

namespace {
ChatPageMakers& makers() {
    static ChatPageMakers made;
    return made;
}
} // namespace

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

void ChatPages::setMakers(ChatPageMakers made) {
    makers() = std::move(made);
}

void ChatPages::install(std::optional<ChatPageServices> services) {
    // The conversations on screen leave as the availability changes, and put their pages into the
    // cache they were made with: that cache and the profile of its pages go only after them.
    std::unique_ptr<QObject> oldCache = std::move(m_cache);
    QObject* oldProfile = std::exchange(m_profile, nullptr);
    m_services = std::move(services);
    Q_EMIT availableChanged();
    oldCache.reset();
    delete oldProfile;
}

bool ChatPages::ready() {
    if (!m_services || !m_services->clock)
        return false;
    // The engine's code makes the pages, their cache and profile (entered now if it is not yet).
    if (!makers().cache)
        widgets::web::loadWebEngine();
    if (!makers().cache)
        return false;
    if (!m_cache)
        m_cache = makers().cache(*m_services->clock);
    return m_cache != nullptr;
}

QObject* ChatPages::profile() {
    if (!ready())
        return nullptr;
    if (!m_profile) {
        m_profile = makers().profile(*m_services, this);
        QQmlEngine::setObjectOwnership(m_profile, QQmlEngine::CppOwnership);
    }
    return m_profile;
}

QObject* ChatPages::makeConversation(QObject* owner) {
    if (!ready())
        return nullptr;
    return makers().conversation(*m_services, *m_cache, owner);
}

} // namespace tarvik::jobs
