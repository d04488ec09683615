/*
 * Connects the chat pages to the program's own services. Most of what it hands over are callables
 * that read the account, world, scene and settings when they are called, so a change of sign-in or
 * scene shows up at the next call without building the services again.
 */
#include "jobs/chat/ChatServices.h"

#include "api/APIService.h"
#include "model/core/Settings.h"
#include "services/AppServices.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "store/DataStore.h"
#include "store/StoreServices.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QSysInfo>

namespace tarvik::jobs {

// The callables and pointers refer to `app`, `storeServices` and `tools` without owning them, so
// all three must outlive the returned services and every copy of them.
ChatPageServices chatPageServices(services::AppServices& app, store::StoreServices& storeServices,
                                  device::LocalToolCalls& tools) {
    auto& auth = app.auth();
    auto& store = storeServices.store();
    auto& settings = app.appSettings();
    ChatBridgeContext context;
    // The pages load from the server of the signed-in account, whose token they carry (both read
    // from the shared file at each use); without an account, from the active server.
    context.serverBase = [&auth, &shared = app.sharedSettings()] {
        // An empty account key counts as no account.
        const auto account = shared.text(services::ServerConfig::activeAccountKey);
        QString base = account && !account->isEmpty() ? services::ServerConfig::serverURLOfAccount(*account)
                                                      : auth.currentServerURL();
        // Strips every trailing slash, not just one, so that a path beginning with a slash can be
        // appended without doubling it.
        while (base.endsWith(u'/'))
            base.chop(1);
        return base;
    };
    context.token = [&auth] { return auth.currentToken(); };
    // The computer's name is asked once: it comes over the system bus.
    context.startValues = [&auth, &store, &settings, hostName = std::make_shared<std::optional<QString>>()] {
        // The optional sits behind a shared pointer, so copies of this callable share the one
        // cached name, and the lambda can fill it although its captures are const. The call that
        // finds it empty waits for the lookup.
        if (!*hostName)
            *hostName = localHostName();
        // The token, the pending ask and the appearance are not set here and keep their defaults.
        ChatStartValues v;
        v.userId = auth.currentUser() ? auth.currentUser()->id : QString();
        v.worldId = store.currentOrganization() ? store.currentOrganization()->id : QString();
        v.sceneId = store.currentScene() ? store.currentScene()->id : QString();
        if (const auto& world = store.currentOrganization()) {
            // A flag the world does not list reads as false.
            const auto found = world->featureFlags.flags.find(QStringLiteral("debugLogging"));
            v.debugLogging = found != world->featureFlags.flags.end() && found->second;
        }
        v.macAssetId = store.localMacAssetId().value_or(QString());
        v.targetId = localToolTargetId(settings);
        v.hostName = **hostName;
        v.osVersion = QSysInfo::prettyProductName();
        v.homeFolder = QDir::homePath();
        return v;
    };
    context.currentSceneId = [&store] { return store.currentScene() ? store.currentScene()->id : QString(); };
    context.copyToClipboard = [](const QString& text) {
        if (auto* clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(text);
        }
    };
    context.clock = &app.clock();
    context.tools = &tools;
    context.api = &app.api();
    return ChatPageServices{std::move(context), &app.clock(), &store};
}

} // namespace tarvik::jobs
