#pragma once

#include "settings/profile/ProfileServices.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::settings::profile {

// Where the profile screens find their services: the composition root installs them. Without them
// `available` is false and the sidebar keeps its placeholder.
class ProfilePages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(tarvik::settings::profile::AIConsent* consent READ consent NOTIFY availableChanged)

  public:
    static ProfilePages* create(QQmlEngine*, QJSEngine*);
    static ProfilePages& instance();

    void install(std::optional<ProfileServices> services);
    bool available() const { return m_services.has_value(); }
    const std::optional<ProfileServices>& services() const { return m_services; }
    AIConsent* consent() const { return m_services ? m_services->consent : nullptr; }

  Q_SIGNALS:
    void availableChanged();

  private:
    struct Key {};
    explicit ProfilePages(Key);
    std::optional<ProfileServices> m_services;
};

} // namespace tarvik::settings::profile
