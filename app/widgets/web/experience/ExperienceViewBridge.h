#pragma once
// What the experience host asks of the bridge of its page's view (ExperienceBridge, made by the
// engine's code: WebEngine::makeExperienceBridge).
#include "widgets/web/bridge/FileTransferWebDelegate.h"
#include "widgets/web/experience/ExperienceMessage.h"

#include <QString>
#include <QUrl>

#include <boost/json/object.hpp>

#include <functional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::widgets::web {

struct ExperiencePageEnvironment {
    model::Clock* clock = nullptr;                   // the reveal fallback; the system clock when none
    std::function<void(const QUrl&)> openExternally; // http and https links only reach it
};

class ExperienceViewBridge : public FileTransferWebDelegate {
    Q_OBJECT
    Q_PROPERTY(bool revealed READ revealed NOTIFY revealedChanged)

  public:
    using FileTransferWebDelegate::FileTransferWebDelegate;

    // Sets the view up (scripts, handler). Loads nothing.
    Q_INVOKABLE virtual void attach(QObject* view) = 0;
    // Stops loading and detaches.
    Q_INVOKABLE virtual void tearDown() = 0;

    // Loads a bundle's entry file (its experience page address).
    virtual void showEntry(const QUrl& entryUrl) = 0;
    virtual void showLoading(const QString& experienceId) = 0;
    virtual void showMissing(const QString& experienceId) = 0;
    // Posts a message into the page (window "message" event).
    virtual void post(const boost::json::object& message) = 0;
    virtual void setMarkdown(const QString& markdown) = 0;
    // Runs a script of the program's own in the page, its result dropped.
    virtual void evaluate(const QString& script) = 0;
    // Whether the page is shown (its load finished).
    virtual bool revealed() const = 0;

  Q_SIGNALS:
    void revealedChanged();
    void messageReceived(const tarvik::widgets::web::ExperienceMessage& message);
};

} // namespace tarvik::widgets::web
