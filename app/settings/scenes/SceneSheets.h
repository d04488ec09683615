#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;
#include <optional>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Clock;
}
namespace tarvik::store {
class DataStore;
}

namespace tarvik::settings::scenes {

// What the scene sheets are built on: the store creates and saves scenes, `api` answers icon
// suggestions, `clock` times the pause in typing before one is asked for.
struct SceneSheetServices {
    store::DataStore* store = nullptr;
    api::APIService* api = nullptr;
    model::Clock* clock = nullptr;
};

// Where the scene sheets find their services: the composition root installs them. Without them
// `available` is false and the sheets' models send nothing.
class SceneSheets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

  public:
    static SceneSheets* create(QQmlEngine*, QJSEngine*);
    static SceneSheets& instance();

    void install(std::optional<SceneSheetServices> services);
    bool available() const { return m_services.has_value(); }
    const std::optional<SceneSheetServices>& services() const { return m_services; }

  Q_SIGNALS:
    void availableChanged();

  private:
    struct Key {};
    explicit SceneSheets(Key);
    std::optional<SceneSheetServices> m_services;
};

} // namespace tarvik::settings::scenes
