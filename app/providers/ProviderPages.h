#pragma once

#include "providers/ProviderServices.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::providers {

// Where the provider screens get their services: the composition root installs them, and the
// screens that open the add-to-scene sheet make its model from them. It also passes on the
// application's notice that a provider sign-in finished in the browser.
class ProviderPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

  public:
    static ProviderPages* create(QQmlEngine*, QJSEngine*);
    static ProviderPages& instance();

    void install(std::optional<ProviderServices> services);
    bool available() const { return m_services.has_value(); }
    const std::optional<ProviderServices>& services() const { return m_services; }

    // A provider account was linked (the sign-in's return link arrived).
    void notifyProviderLinked(const QString& provider) { Q_EMIT providerLinked(provider); }

  Q_SIGNALS:
    void availableChanged();
    void providerLinked(const QString& provider);

  private:
    struct Key {};
    explicit ProviderPages(Key);
    std::optional<ProviderServices> m_services;
};

} // namespace tarvik::providers
