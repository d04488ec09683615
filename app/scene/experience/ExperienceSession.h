#pragma once

#include "widgets/web/experience/ExperienceMessage.h"

#include "model/assets/Asset.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <boost/json/object.hpp>

#include <functional>
#include <optional>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Clock;
}
namespace tarvik::services {
class UploadService;
}

namespace tarvik::scene::experience {

using widgets::web::ExperienceMessage;

// The application's half of the conversation with one experience page: it saves the fields the page
// edits after a quiet period, opens links, refuses what a read-only cell may not do, and pushes the
// cell's fields into the page when they change elsewhere. Main thread only.
//
// Saves: one at a time. A set that arrives while a save runs waits for it and is sent after it; a
// set that fails stays pending unless a newer one came meanwhile, so "done" or leaving the page
// sends it again (the page still hears "saveFailed").
class ExperienceSession : public QObject {
    Q_OBJECT

  public:
    struct Hooks {
        // Sends a message into the page (the host's page bridge); none before the page exists.
        std::function<void(const boost::json::object&)> post;
        // The page asked to open the cell.
        std::function<void()> open;
        // Runs after each successful save.
        std::function<void()> saved;
        // Opens an http or https link outside the application.
        std::function<void(const QUrl&)> openLink;
        // Where a page's files go, and the account's token for them; without an upload service
        // the page's files are refused.
        services::UploadService* uploads = nullptr;
        std::function<std::optional<QString>()> token;
    };

    ExperienceSession(api::APIService& api, model::Clock& clock, const model::Asset& asset, QString sceneId,
                      bool readOnly, Hooks hooks, QObject* parent = nullptr);

    // A page's message (the bridge's record).
    void handleMessage(const ExperienceMessage& message);
    // Saves the pending set at once (the page's "done", or its view going away).
    void flush();
    // The cell changed on the application's side.
    void assetDidChange(const model::Asset& asset);
    void setPost(std::function<void(const boost::json::object&)> post) { m_hooks.post = std::move(post); }

    // The text whose change means the page should get the cell's fields anew: "todos_updated_at",
    // else "content_updated_at" of the fields when a text, else the update time in seconds since 1970
    // (always with a fraction), else empty.
    static QString contentStamp(const model::Asset& asset);

    bool readOnly() const { return m_readOnly; }
    bool hasPendingFields() const { return m_pendingFields.has_value(); }

  private:
    void queueFields(boost::json::object fields);
    QCoro::Task<void> debounce(quint64 generation);
    QCoro::Task<void> savePendingFields();
    void post(boost::json::object message);
    void refuseUpload(const boost::json::object& body, const char* why);
    // A page's "uploadFile": checked here, uploaded by a task of its own, answered with
    // "uploadResult" or "uploadFailed" (the page matches answers by its "todoId").
    void handleUploadRequest(const boost::json::object& body);
    struct Upload {
        QByteArray data;
        QString name;
        QString contentType;
        std::optional<QByteArray> thumbnail;
        boost::json::value todoId;
    };
    static QCoro::Task<void> performUpload(QPointer<ExperienceSession> self, services::UploadService* uploads,
                                           std::function<std::optional<QString>()> token, Upload upload);

    api::APIService& m_api;
    model::Clock& m_clock;
    QString m_assetId;
    QString m_sceneId;
    bool m_readOnly;
    Hooks m_hooks;
    std::optional<boost::json::object> m_pendingFields;
    quint64 m_generation = 0;
    bool m_saving = false;
    bool m_saveAgain = false;
    std::optional<QString> m_lastStamp;
};

} // namespace tarvik::scene::experience
