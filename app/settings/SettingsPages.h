#pragma once

#include "settings/SettingsServices.h"
#include "settings/scene/SceneSettingsModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::settings {

// Where the settings screens get their models: the composition root installs the services, and
// each sheet asks for a model of its own (owned by the sheet's item). Without services `available`
// is false and no model is made.
class SettingsPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

  public:
    static SettingsPages* create(QQmlEngine*, QJSEngine*);
    static SettingsPages& instance();

    void install(std::optional<SettingsServices> services);
    bool available() const { return m_services.has_value(); }
    const std::optional<SettingsServices>& services() const { return m_services; }

    // The settings of a scene the store holds (its held record; null for a scene it does not hold).
    Q_INVOKABLE tarvik::settings::SceneSettingsModel* makeSceneSettings(QObject* owner,
                                                                        const QString& sceneId);
    // The design page of a world or scene, for a host that keeps it (the world settings page).
    Q_INVOKABLE tarvik::settings::design::DesignPageModel*
    makeDesignPage(QObject* owner, const QString& sceneId, bool isWorld);
    Q_INVOKABLE void release(QObject* model);

  Q_SIGNALS:
    void availableChanged();

  private:
    struct Key {};
    explicit SettingsPages(Key);
    std::optional<SettingsServices> m_services;
};

} // namespace tarvik::settings
