#pragma once

#include "jobs/chat/ChatBridgeContext.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Clock;
class Settings;
} // namespace tarvik::model
namespace tarvik::store {
class DataStore;
}

namespace tarvik::jobs {

// The services a job's conversation is built on.
struct ChatPageServices {
    ChatBridgeContext bridge; // server, token, start values, clipboard, clock, tools, API
    model::Clock* clock = nullptr;
    store::DataStore* store = nullptr; // the pending new-job message; may be null in tests
};

// What the browser engine's code makes for the chat pages (installed as it is entered): the cache of
// recent pages, a conversation's model over it, and the pages' profile.
struct ChatPageMakers {
    std::function<std::unique_ptr<QObject>(model::Clock& clock)> cache;
    std::function<QObject*(const ChatPageServices& services, QObject& cache, QObject* owner)> conversation;
    std::function<QObject*(const ChatPageServices& services, QObject* parent)> profile;
};

// Where QML conversation views get their models: the composition root installs the services, and
// each view asks for a model of its own (owned by the view's item). The cache of recent pages is one
// for the whole program. Without services, `available` is false and no model is made.
class ChatPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

  public:
    static ChatPages* create(QQmlEngine*, QJSEngine*);
    static ChatPages& instance();
    ~ChatPages() override;

    void install(std::optional<ChatPageServices> services);
    bool available() const { return m_services.has_value(); }
    // Called by the engine's code as it is entered.
    static void setMakers(ChatPageMakers makers);

    // A JobConversationModel owned by `owner`; null without services or where there is no engine.
    Q_INVOKABLE QObject* makeConversation(QObject* owner);
    // The chat views' web profile: off the record (nothing of the page is written to disk), its
    // main-frame loads of the server's chat pages carrying the token. Null without services.
    Q_INVOKABLE QObject* profile();

  Q_SIGNALS:
    void availableChanged();

  private:
    struct Key {};
    explicit ChatPages(Key);
    bool ready();

    std::optional<ChatPageServices> m_services;
    std::unique_ptr<QObject> m_cache;
    QObject* m_profile = nullptr;
};

} // namespace tarvik::jobs
