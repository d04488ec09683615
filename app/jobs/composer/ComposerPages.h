#pragma once

#include "jobs/composer/JobComposerModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::jobs::browser {
class JobPageModel;
}

namespace tarvik::jobs::composer {

// Where the scene page's and the job page's composers gets its model: the composition root installs the
// services, and each composer asks for a model of its own (owned by the composer's item). Without services,
// `available` is false and no model is made (the page then keeps its plain text field).
class ComposerPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

  public:
    // Every service of a composer but the navigation, which is the hosting page's.
    using Services = std::function<JobComposerServices(std::function<void(const QString&)> openJob)>;

    static ComposerPages* create(QQmlEngine*, QJSEngine*);
    static ComposerPages& instance();

    void install(Services services);
    bool available() const { return static_cast<bool>(m_services); }

    // A composer that starts jobs in the scene: a new job opens through `page`'s selectJob. Its text
    // is the page's (the scene's draft).
    Q_INVOKABLE tarvik::jobs::composer::JobComposerModel* makeSceneComposer(QObject* owner, QObject* page,
                                                                            const QString& sceneId);

    // A composer under a job page: it sends follow-ups (or the first message of "new") through `page`.
    Q_INVOKABLE tarvik::jobs::composer::JobComposerModel* makeFollowUpComposer(QObject* owner, QObject* page);

    // A composer that is no longer shown goes (after the current turn), its last typing handed on
    // first. A scene composer that holds attachments is set aside instead, and makeSceneComposer
    // gives it back when its owner shows its scene again.
    Q_INVOKABLE void release(QObject* composer);

  Q_SIGNALS:
    void availableChanged();

  private:
    struct Key {};
    explicit ComposerPages(Key);
    Services m_services;
};

} // namespace tarvik::jobs::composer
