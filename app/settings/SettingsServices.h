#pragma once

#include <QString>
#include <QUrl>
#include <QVariantList>

#include <functional>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Clock;
}
namespace tarvik::services {
class GitHubService;
}
namespace tarvik::store {
class DataStore;
}

namespace tarvik::settings {

// What the settings screens are built on. The pages talk to the active server through `api`; scene
// and member changes go through the store.
struct SettingsServices {
    store::DataStore* store = nullptr;
    api::APIService* api = nullptr;
    model::Clock* clock = nullptr;
    // GitHub user search and profiles (the invite sheet).
    services::GitHubService* gitHub = nullptr;
    // Puts plain text on the clipboard (the system clipboard in the program).
    std::function<void(const QString&)> copyText;
    // Opens an http or https address in the browser (the injectable opener in the program).
    std::function<void(const QUrl&)> openURL;
    // The page that explains what each role can do.
    QUrl rolesGuide;
    // The program set up the web engine, so pages of the server can be shown (the design preview).
    bool webPreviews = false;
};

} // namespace tarvik::settings
