#pragma once

#include "jobs/chat/ChatBridge.h"
#include "jobs/chat/JobConversationModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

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

class ChatWebViewCache;
class JobConversationModel;

// The services a job's conversation is built on.
struct ChatPageServices {
    ChatBridgeContext bridge; // server, token, start values, clipboard, clock, tools, API
    model::Clock* clock = nullptr;
    store::DataStore* store = nullptr; // the pending new-job message; may be null in tests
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
    ChatWebViewCache* cache() const { return m_cache.get(); }

    Q_INVOKABLE tarvik::jobs::JobConversationModel* makeConversation(QObject* owner);
    // The chat views' web profile: off the record (nothing of the page is written to disk), its
    // main-frame loads of the server's chat pages carrying the token. Null without services.
    Q_INVOKABLE QObject* profile();

  Q_SIGNALS:
    void availableChanged();

  private:
    struct Key {};
    explicit ChatPages(Key);
    std::optional<ChatPageServices> m_services;
    std::unique_ptr<ChatWebViewCache> m_cache;
    QObject* m_profile = nullptr;
};

} // namespace tarvik::jobs
