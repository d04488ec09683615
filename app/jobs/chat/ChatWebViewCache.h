#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

class QQmlComponent;
class QQmlContext;
class QQmlEngine;
class QQuickItem;

namespace tarvik::model {
class Clock;
}

namespace tarvik::jobs {

class ChatBridge;

// The recent chat pages, kept alive for a short while after their view left the screen so that
// reopening a job shows its page at once, as it was left, with no new load: at most two, each for
// 45 seconds. A page that is still creating its job ("new") is never kept. Main thread.
//
// The cache also makes the chat web views: from a component and in a context of its own, which
// outlive every conversation view that shows a page, so the web view's own handlers keep working
// while the page waits here and after another view takes it. It owns every view it made.
class ChatWebViewCache : public QObject {
    Q_OBJECT
  public:
    static constexpr int capacity = 2;
    static constexpr std::chrono::seconds lifetime{45};

    struct Entry {
        QPointer<QObject> view;      // the web view item, its page still loaded
        QPointer<ChatBridge> bridge; // what served it, its host's callbacks detached
        QUuid token;                 // ties the entry to its own expiry
    };

    explicit ChatWebViewCache(model::Clock& clock, QObject* parent = nullptr);
    ~ChatWebViewCache() override;

    // A new chat web view, made in `engine` with the given web profile (none: the engine's default)
    // and owned by the cache; null when the view's component does not load.
    QQuickItem* makeView(QQmlEngine& engine, QObject* profile);

    // Removes and returns the entry of the conversation, if any.
    std::optional<Entry> take(const QString& conversationId);
    // Keeps a page given up by its view; retires what it replaces or pushes out.
    void store(const QString& conversationId, QObject* view, ChatBridge* bridge);
    // Ends the entry's life when it is still the one the expiry was set for.
    void expire(const QString& conversationId, const QUuid& token);
    Q_INVOKABLE bool contains(const QString& conversationId) const {
        return m_entries.count(conversationId) != 0;
    }
    QStringList recency() const { return m_recency; }

  Q_SIGNALS:
    // A page leaves the cache for good; its view and bridge are deleted right after.
    void retired(QObject* view, tarvik::jobs::ChatBridge* bridge);

  private:
    void retire(const Entry& entry);
    model::Clock& m_clock;
    // The engine's: they go with it, never before a view made in them.
    QPointer<QQmlEngine> m_engine;
    QPointer<QQmlComponent> m_component;
    QPointer<QQmlContext> m_context;
    std::map<QString, Entry> m_entries;
    QStringList m_recency; // oldest first
};

} // namespace tarvik::jobs
