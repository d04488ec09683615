/*
 * Keeps recently left chat pages alive, each a web view with its bridge, so that a conversation
 * opened again can take its page back. A page enters through store and leaves by being taken,
 * replaced, pushed out by newer ones or expired; all but the first of these end in retire. The
 * entry map and the recency list, oldest first, hold the same ids and must change together.
 */
#include "jobs/chat/ChatWebViewCache.h"

#include "jobs/chat/ChatBridge.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

namespace tarvik::jobs {

ChatWebViewCache::ChatWebViewCache(model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock) {}

ChatWebViewCache::~ChatWebViewCache() {
    for (const auto& [id, entry] : m_entries)
        retire(entry);
}

QQuickItem* ChatWebViewCache::makeView(QQmlEngine& engine, QObject* profile) {
    // The component and context belong to one engine and are reused until a view is asked for with
    // another.
    if (m_engine != &engine || !m_component || !m_context) {
        m_engine = &engine;
        m_context = new QQmlContext(engine.rootContext(), &engine);
        m_component =
            new QQmlComponent(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tarvik/Jobs/ChatWebView.qml")),
                              QQmlComponent::PreferSynchronous, &engine);
    }
    if (!m_component->isReady()) {
        model::logError(u"The chat page's view could not be made: " + m_component->errorString(),
                        std::nullopt, QStringLiteral("ChatWebView"));
        return nullptr;
    }
    QVariantMap initial;
    if (profile)
        initial.insert(QStringLiteral("profile"), QVariant::fromValue(profile));
    // The profile goes in as an initial property, so it is set before the view's creation
    // completes.
    QObject* made = m_component->createWithInitialProperties(initial, m_context);
    auto* view = qobject_cast<QQuickItem*>(made);
    if (!view) {
        delete made;
        return nullptr;
    }
    // The cache owns the view through its QObject parent, and the script engine's garbage
    // collector must not delete it as well. No visual parent is set here.
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    view->setParent(this);
    return view;
}

// Hands the page over without retiring it. Its expiry timer keeps running but later finds no
// entry, or one with another token.
std::optional<ChatWebViewCache::Entry> ChatWebViewCache::take(const QString& conversationId) {
    m_recency.removeAll(conversationId);
    const auto found = m_entries.find(conversationId);
    if (found == m_entries.end())
        return std::nullopt;
    Entry entry = found->second;
    m_entries.erase(found);
    return entry;
}

void ChatWebViewCache::store(const QString& conversationId, QObject* view, ChatBridge* bridge) {
    // Pages of the conversation "new" are never kept: they are retired at once.
    if (conversationId == u"new") {
        retire(Entry{view, bridge, {}});
        return;
    }
    if (const auto old = m_entries.find(conversationId); old != m_entries.end()) {
        const Entry replaced = old->second;
        m_entries.erase(old);
        // Storing the same view again must not retire it, since it goes straight back into the
        // map.
        if (replaced.view != view)
            retire(replaced);
    }
    m_recency.removeAll(conversationId);
    if (bridge)
        bridge->detachCallbacks();
    const QUuid token = QUuid::createUuid();
    m_entries[conversationId] = Entry{view, bridge, token};
    m_recency.append(conversationId);
    // The id just stored is at the back, so the pages stored longest ago go first.
    while (m_recency.size() > capacity) {
        const QString oldest = m_recency.takeFirst();
        if (const auto out = m_entries.find(oldest); out != m_entries.end()) {
            const Entry evicted = out->second;
            m_entries.erase(out);
            retire(evicted);
        }
    }
    // The values are passed as parameters, not captured, because a coroutine keeps its parameters
    // in its own frame while the lambda object may be gone when it resumes. The QPointer turns
    // null if the cache is destroyed during the sleep.
    model::launch(
        this,
        [](QPointer<ChatWebViewCache> self, model::Clock& clock, QString id,
           QUuid token) -> QCoro::Task<void> {
            co_await clock.sleep(std::chrono::duration_cast<model::Clock::Duration>(lifetime));
            if (self)
                self->expire(id, token);
        }(this, m_clock, conversationId, token),
        QStringLiteral("chat page expiry"));
}

void ChatWebViewCache::expire(const QString& conversationId, const QUuid& token) {
    const auto found = m_entries.find(conversationId);
    // The token ties a timer to one storing. If a page is stored with token A, taken and stored
    // again with token B, the timer of A finds B and leaves the page its full lifetime.
    if (found == m_entries.end() || found->second.token != token)
        return;
    const Entry entry = found->second;
    m_entries.erase(found);
    m_recency.removeAll(conversationId);
    retire(entry);
}

// Does not touch the map or the list. The signal goes out while both objects still exist, so
// listeners can use the pointers during the call but must not keep them.
void ChatWebViewCache::retire(const Entry& entry) {
    if (entry.bridge)
        entry.bridge->retire();
    Q_EMIT retired(entry.view, entry.bridge);
    // A page that leaves the cache ends: its web view and bridge go on the next turn.
    if (entry.view)
        entry.view->deleteLater();
    if (entry.bridge)
        entry.bridge->deleteLater();
}

} // namespace tarvik::jobs
