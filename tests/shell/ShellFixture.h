#pragma once

#include "kit/KitFixture.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "navigation/NavigationFixture.h"
#include "services/auth/LoginViewModel.h"
#include "shell/entry/ShellContext.h"
#include "store/StoreServices.h"
#include "support/OfflineServices.h"

#include <QTemporaryDir>

#include <optional>

namespace tarvik::shell::testing {

using navigation::testing::NavigationFixture;

// The services' and the store's composition roots over a folder of the test's own, an in-memory
// keychain and the manual clock; nothing is started.
struct ServicesFixture {
    explicit ServicesFixture(model::Clock& clock)
        : services(tarvik::testing::offlineServiceParts(dir.path(), &clock))
        , store(services, dir.filePath(QStringLiteral("cache"))) {}
    QTemporaryDir dir;
    services::AppServices services;
    store::StoreServices store;
};

// The sign-in screen's view model on the services; the browser opener answers `opens`.
struct LoginFixture : ServicesFixture {
    explicit LoginFixture(model::Clock& clock, bool uiTesting = false)
        : ServicesFixture(clock)
        , login(services.auth(), services.serverConfig(), environment(uiTesting), std::nullopt, {}, clock) {}
    services::LoginEnvironment environment(bool uiTesting) {
        services::LoginEnvironment e;
        e.openURL = [this](const QUrl& url) {
            opened.append(url);
            return opens;
        };
        e.region = [] { return QStringLiteral("DE"); };
        e.preferredLanguages = [] { return QStringList{QStringLiteral("de")}; };
        e.uiTesting = uiTesting;
        return e;
    }
    bool opens = true;
    QList<QUrl> opened;
    services::LoginViewModel login;
};

// Everything the shell's QML reads, installed while the fixture lives.
struct ShellFixture : NavigationFixture {
    ShellFixture()
        : context(navigation, clock, nullptr) {
        context.setServerURL(QStringLiteral("http://127.0.0.1:9"));
        context.setLogin(&signIn.login);
        context.install();
    }
    ~ShellFixture() { context.setLogin(nullptr); }
    kit::testing::KitFixture kit;
    LoginFixture signIn{clock};
    ShellContext context;
};

} // namespace tarvik::shell::testing
