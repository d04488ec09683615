#pragma once

#include "settings/SettingsServices.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::model {
class Settings;
}

namespace tarvik::settings::worlds {

// What the world sheets are built on: the settings screens' services, the app's accent theme, the
// app-only settings file and the product's web pages.
struct WorldSheetServices {
    SettingsServices settings;
    // Makes the accent theme with that id the app's.
    std::function<void(const QString&)> applyTheme;
    // The app-only settings ("hasSeenOrgSettingsHint").
    model::Settings* appSettings = nullptr;
    // The public site's address of worlds, ending in "/": a world's address is it and its slug.
    QString publicWorldBase;
    QUrl privacyURL;
    QUrl termsURL;
};

// Where the world sheets find their services: the composition root installs them. Without them
// `available` is false and the sheets' models send nothing.
class WorldSheets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

  public:
    static WorldSheets* create(QQmlEngine*, QJSEngine*);
    static WorldSheets& instance();

    void install(std::optional<WorldSheetServices> services);
    bool available() const { return m_services.has_value(); }
    const std::optional<WorldSheetServices>& services() const { return m_services; }
    // The settings page of a world the store holds (an OrganizationSettingsModel owned by `owner`;
    // null for a world it does not hold).
    Q_INVOKABLE QObject* makeWorldSettings(QObject* owner, const QString& worldId);
    Q_INVOKABLE void release(QObject* model);

  Q_SIGNALS:
    void availableChanged();

  private:
    struct Key {};
    explicit WorldSheets(Key);
    std::optional<WorldSheetServices> m_services;
};

} // namespace tarvik::settings::worlds
