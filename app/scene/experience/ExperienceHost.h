#pragma once

#include "ExperienceCache.h"
#include "ExperienceSession.h"

#include "widgets/renderer/WidgetAsset.h"
#include "widgets/web/experience/ExperienceViewBridge.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tarvik::store {
class DataStore;
}
namespace tarvik::services {
class AuthService;
class UploadService;
} // namespace tarvik::services

namespace tarvik::scene::experience {

// What experience hosts need of the running program; installed once by it. Without it no host
// shows a page.
struct ExperienceServices {
    api::APIService* api = nullptr;
    store::DataStore* store = nullptr;
    services::AuthService* auth = nullptr;
    model::Clock* clock = nullptr;
    ExperienceCache* cache = nullptr;
    std::function<void(const QUrl&)> openExternally;
    // Where the pages' files go; none: they are refused.
    services::UploadService* uploads = nullptr;
};

class ExperiencePages {
  public:
    static ExperiencePages& instance();
    void install(ExperienceServices services) { m_services = std::move(services); }
    void uninstall() { m_services = {}; }
    const ExperienceServices* services() const { return m_services.cache ? &m_services : nullptr; }

  private:
    ExperienceServices m_services;
};

// One experience page for one cell: builds the page's context, loads the cached bundle (or the
// loading page, then the bundle once it is downloaded and verified, or the missing page), refreshes
// the cache once per web view, and runs the page's session (saves, links, pushes of the cell's
// fields). QML: ExperienceWebView sets `host` and the host attaches to it.
class ExperienceHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString experience MEMBER m_experience NOTIFY inputsChanged)
    Q_PROPERTY(tarvik::widgets::WidgetAsset asset READ asset WRITE setAsset NOTIFY inputsChanged)
    Q_PROPERTY(QString sceneId MEMBER m_sceneId NOTIFY inputsChanged)
    // Edit mode (the page may save, upload and is told so); else preview, read-only.
    Q_PROPERTY(bool editable MEMBER m_editable NOTIFY inputsChanged)
    // The cell's WidgetSize; `fullscreen` for the sheet.
    Q_PROPERTY(int size MEMBER m_size NOTIFY inputsChanged)
    Q_PROPERTY(bool fullscreen MEMBER m_fullscreen NOTIFY inputsChanged)
    Q_PROPERTY(bool dark MEMBER m_dark NOTIFY inputsChanged)
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(bool revealed READ revealed NOTIFY revealedChanged)

  public:
    explicit ExperienceHost(QObject* parent = nullptr);
    ~ExperienceHost() override;

    widgets::WidgetAsset asset() const { return m_asset; }
    void setAsset(const widgets::WidgetAsset& asset);
    bool available() const { return ExperiencePages::instance().services() != nullptr; }
    bool revealed() const;

    Q_INVOKABLE void attach(QObject* view);
    Q_INVOKABLE void tearDown();
    // Saves what the page has not saved yet (the view going away).
    Q_INVOKABLE void flush();
    Q_INVOKABLE void answerFileDialog(QObject* request);
    // Hands a note page its Markdown (the page's own "setMarkdown"); nothing before the page exists.
    Q_INVOKABLE void setMarkdown(const QString& markdown);
    // Runs a script of the program's own in the page, without waiting for its result; nothing before
    // the page exists.
    Q_INVOKABLE void runScript(const QString& script);

    ExperienceSession* session() const { return m_session; }
    widgets::web::ExperienceViewBridge* bridge() const { return m_bridge; }

  Q_SIGNALS:
    void inputsChanged();
    void revealedChanged();
    // The page asked to open the cell.
    void openRequested();
    // Every message the page posted, as the page sent it (the session has heard it already).
    void pageMessage(const QVariantMap& message);

  private:
    QCoro::Task<void> refresh(bool reload);
    void showCached(const CachedExperience& cached);

    QString m_experience = QStringLiteral("tarvik/todolist");
    widgets::WidgetAsset m_asset;
    QString m_sceneId;
    bool m_editable = false;
    int m_size = 3;
    bool m_fullscreen = false;
    bool m_dark = false;
    QString m_stamp;
    // The web view handed to attach() before the cell was set.
    QPointer<QObject> m_view;
    QPointer<widgets::web::ExperienceViewBridge> m_bridge;
    QPointer<ExperienceSession> m_session;
};

} // namespace tarvik::scene::experience

namespace tarvik::scene::experience {

// The experience that draws a cell of this type: "tarvik/todolist" for to-do lists, "tarvik/note"
// for notes, else none.
std::optional<QString> experienceId(const std::optional<QString>& assetType);
// The experience that draws the cell in the grid: to-do lists only.
std::optional<QString> gridExperienceId(const std::optional<QString>& assetType);

// For QML: `Experiences.available` (the browser engine and the program's experience services are
// there; it turns false once the engine's code fails to enter) and `Experiences.gridExperience(asset)`
// ("" for none).
class Experiences : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
  public:
    explicit Experiences(QObject* parent = nullptr);
    bool available() const;
    Q_INVOKABLE QString gridExperience(const tarvik::widgets::WidgetAsset& asset) const;

  Q_SIGNALS:
    void availableChanged();
};

} // namespace tarvik::scene::experience
