#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Clock;
class Settings;
} // namespace tarvik::model
namespace tarvik::services {
class AuthService;
class LoginViewModel;
class ServerConfig;
} // namespace tarvik::services
namespace tarvik::store {
class DataStore;
}
namespace tarvik::widgets::web {
class TranslationStore;
}

namespace tarvik::settings::profile {

class AIConsent;

// What the profile sheet, the account pages and the add-server sheet are built on.
struct ProfileServices {
    services::AuthService* auth = nullptr;
    services::ServerConfig* config = nullptr;
    api::APIService* api = nullptr;
    store::DataStore* store = nullptr;
    // The shared settings file: the appearance ("tarvik_appearance") lives there.
    model::Settings* shared = nullptr;
    model::Clock* clock = nullptr;
    // The reading language of cards; null: the language section offers nothing to pick.
    widgets::web::TranslationStore* translation = nullptr;
    AIConsent* consent = nullptr;
    // Puts plain text on the clipboard (the system clipboard in the program).
    std::function<void(const QString&)> copyText;
    // Opens an http or https address in the browser (the injectable opener in the program).
    std::function<void(const QUrl&)> openURL;
    // The sign-in screen's model for a target server; `onSuccess` runs when it adds an account.
    std::function<std::unique_ptr<services::LoginViewModel>(QString target, std::function<void()> onSuccess)>
        makeLogin;
};

} // namespace tarvik::settings::profile
