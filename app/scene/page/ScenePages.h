#pragma once

#include "scene/page/ScenePageServices.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::scene {

class ScenePageModel;

// Where QML pages get their view models: the composition root installs the services the scene
// page is built on, and every ScenePage asks for a model of its own (owned by the page's item).
// Without installed services, `available` is false and no model is made.
class ScenePages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

  public:
    static ScenePages* create(QQmlEngine*, QJSEngine*);
    static ScenePages& instance();

    // The services every page is made from (none: pages are given their models).
    void install(std::optional<ScenePageServices> services);
    bool available() const { return m_services.has_value(); }

    // A model for a page; `owner` owns it. Null without installed services.
    Q_INVOKABLE tarvik::scene::ScenePageModel* makePage(QObject* owner);

  Q_SIGNALS:
    void availableChanged();

  private:
    struct Key {};
    explicit ScenePages(Key);
    std::optional<ScenePageServices> m_services;
};

} // namespace tarvik::scene
