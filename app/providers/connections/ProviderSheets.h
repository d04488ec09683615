#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Clock;
}
namespace tarvik::services {
class UploadService;
}
namespace tarvik::store {
class DataStore;
}

namespace tarvik::providers {

// The computer's data sources the local provider's account is set up with.
struct LocalSources {
    bool reminders = false;
    bool calendar = false;
    bool contacts = false;
    bool health = false;
    QString folder; // the Files folder, empty for none
};

// What the connection sheets, the configuration editor and the item form are built on. Requests go
// through `api` (its server address and bearer token); the world's members come from the store.
struct ProviderSheetServices {
    api::APIService* api = nullptr;
    store::DataStore* store = nullptr;
    services::UploadService* uploads = nullptr;
    model::Clock* clock = nullptr;
    // Puts plain text on the clipboard (the system clipboard in the program).
    std::function<void(const QString&)> copyText;
    // Opens an http or https address in the browser (the injectable opener in the program).
    std::function<void(const QUrl&)> openURL;
    // The computer's name as people see it.
    std::function<QString()> hostName;
    // The operating system's version text and the processor's name.
    std::function<QString()> osVersion;
    std::function<QString()> chip;
    // Asks the system for access to the chosen sources and keeps the Files folder for the file
    // tools (nothing happens without it).
    std::function<QCoro::Task<void>(LocalSources)> prepareLocalSources;
};

// Where the provider sheets find their services: the composition root installs them, and hands on
// the shell's announcement that a provider account was linked in the browser. Without services
// `available` is false and the sheets' models send nothing.
class ProviderSheets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

  public:
    static ProviderSheets* create(QQmlEngine*, QJSEngine*);
    static ProviderSheets& instance();

    void install(std::optional<ProviderSheetServices> services);
    bool available() const { return m_services.has_value(); }
    const std::optional<ProviderSheetServices>& services() const { return m_services; }

    // The browser came back with a provider account linked (a "tarvik://auth/...-linked" link).
    void announceProviderLinked(const QString& provider);

  Q_SIGNALS:
    void availableChanged();
    void providerLinked(const QString& provider);

  private:
    struct Key {};
    explicit ProviderSheets(Key);
    std::optional<ProviderSheetServices> m_services;
};

// Whether `url` may be opened in the browser: a valid http or https address.
bool isWebAddress(const QUrl& url);

} // namespace tarvik::providers
