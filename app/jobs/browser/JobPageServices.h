#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Clock;
class Settings;
} // namespace tarvik::model
namespace tarvik::services {
class AuthService;
class JobsService;
class ServerConfig;
} // namespace tarvik::services
namespace tarvik::store {
class CacheService;
class ComposerDraftSaver;
class ComposerDraftStore;
class DataStore;
} // namespace tarvik::store
namespace tarvik::navigation {
class NavigationCoordinator;
}

namespace tarvik::jobs::browser {

// What a job page, its move picker and the all-jobs sheet are built on. All of it outlives them.
struct JobPageServices {
    store::DataStore& store;
    api::APIService& api;
    services::JobsService& jobs;
    services::AuthService& auth;
    services::ServerConfig& config;
    store::CacheService& cache;
    store::ComposerDraftStore& drafts;
    store::ComposerDraftSaver& draftSaver;
    navigation::NavigationCoordinator& navigation;
    model::Clock& clock;
    // The application's own settings (the all-jobs grid size).
    model::Settings& appDefaults;
    // The network state the logging service keeps.
    std::function<bool()> isConnected;
    // Whether the server's health address answers.
    std::function<QCoro::Task<bool>()> probeServer;
    // Opens a link outside the application (the browser, the mail program).
    std::function<void(const QUrl&)> openURL;
    // Puts plain text on the clipboard.
    std::function<void(const QString&)> copyText;
};

} // namespace tarvik::jobs::browser
