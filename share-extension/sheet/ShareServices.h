#pragma once

#include "StoreEnvironment.h"

#include "share-extension/ShareLogger.h"

#include "services/secrets/SecretStore.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QString>

#include <memory>

namespace tarvik::model {
class Clock;
class Settings;
} // namespace tarvik::model

namespace tarvik::api {
class APIService;
}

namespace tarvik::services {
class TokenStore;
class UploadService;
} // namespace tarvik::services

namespace tarvik::kit {
class KitServices;
}

namespace tarvik::share {

class ShareSheetLoader;
class ShareUploader;
class SharedDataService;

// The share program's composition root: the application's settings files, its secret store and
// token store (one implementation, two programs), the API client, the upload service, the account
// store, the sheet's loader, the uploader, the share log and the kit. Nothing is read before start().
// Main thread.
class ShareServices {
  public:
    struct Parts {
        QString settingsFolder;                         // Settings::defaultFolder() when empty
        std::unique_ptr<services::SecretStore> secrets; // the system's secret store when null
        model::Clock* clock = nullptr;                  // the system clock when null
        ShareLogger::LineWriter lineWriter;             // the system log when empty
        QString appVersion;
        QString buildNumber;
    };

    explicit ShareServices(Parts parts);
    ~ShareServices();
    ShareServices(const ShareServices&) = delete;
    ShareServices& operator=(const ShareServices&) = delete;

    // Reads the token items on the token store's worker, so the sheet never waits on them.
    QCoro::Task<void> start();

    model::Clock& clock() const { return *m_clock; }
    model::Settings& sharedSettings() const { return *m_shared; }
    services::TokenStore& tokens() const { return *m_tokens; }
    SharedDataService& store() const { return *m_store; }
    ShareSheetLoader& loader() const { return *m_loader; }
    ShareUploader& uploader() const { return *m_uploader; }
    ShareLogger& logger() const { return *m_logger; }
    kit::KitServices& kit() const { return *m_kit; }

  private:
    model::Clock* m_clock;
    std::unique_ptr<model::Settings> m_shared;
    std::unique_ptr<model::Settings> m_app;
    std::unique_ptr<services::SecretStore> m_secrets;
    std::unique_ptr<services::TokenStore> m_tokens;
    std::unique_ptr<SharedDataService> m_store;
    std::unique_ptr<StoreEnvironment> m_environment;
    std::unique_ptr<api::APIService> m_api;
    std::unique_ptr<services::UploadService> m_uploads;
    std::unique_ptr<ShareSheetLoader> m_loader;
    std::unique_ptr<ShareUploader> m_uploader;
    std::unique_ptr<ShareLogger> m_logger;
    QNetworkAccessManager m_network; // the kit's pictures
    std::unique_ptr<kit::KitServices> m_kit;
};

} // namespace tarvik::share
