#pragma once

#include "services/icons/IconService.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvik::kit {

// The icon service's catalogue for the sheets that present the icon picker: the world and scene
// groups as QML lists ([{ name, icons: [...] }], in the service's order) that follow the service,
// and load(), which the picker calls when it appears. Without a service (the kit's own screens and
// tests) the lists stay empty and load() does nothing. Main thread.
class IconCatalogue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList organizationIcons READ organizationIcons NOTIFY organizationIconsChanged)
    Q_PROPERTY(QVariantList sceneIcons READ sceneIcons NOTIFY sceneIconsChanged)

  public:
    explicit IconCatalogue(services::IconService* service, QObject* parent = nullptr);
    static IconCatalogue* create(QQmlEngine*, QJSEngine*);

    QVariantList organizationIcons() const;
    QVariantList sceneIcons() const;

    // Starts the service's load; returns at once when it holds a catalogue or a load runs.
    Q_INVOKABLE void load();

  Q_SIGNALS:
    void organizationIconsChanged();
    void sceneIconsChanged();

  private:
    QPointer<services::IconService> m_service;
};

} // namespace tarvik::kit
