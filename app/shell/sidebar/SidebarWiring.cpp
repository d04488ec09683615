#include "shell/sidebar/SidebarWiring.h"

#include "api/APIError.h"
#include "api/content/ArrangementCalls.h"
#include "api/endpoints/EndpointSupport.h"
#include "api/endpoints/Sharing.h"
#include "api/endpoints/WorldLifecycle.h"
#include "api/wire/WorldRequests.h"
#include "store/DataStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

namespace {

// PUT of a scene's or world's record with `isArchived` false as its only field; 200 only.
template <class Request> QCoro::Task<void> putUnarchived(api::APIService& api, QString path) {
    Request request;
    request.isArchived = false;
    const api::HTTPReply reply = co_await api.perform(
        api::endpoint::jsonRequest(api, QByteArrayLiteral("PUT"), path, api::endpoint::body(request)));
    if (reply.status != 200) {
        throw api::APIError::invalidResponse();
    }
}

} // namespace

SidebarActions storeSidebarActions(api::APIService& api, store::DataStore& store) {
    SidebarActions actions;
    QPointer<store::DataStore> held(&store);
    actions.shareLink = [&api, held](model::TKScene scene) -> QCoro::Task<QString> {
        if (held) {
            held->activateAccountForScene(scene.id);
        }
        auto fetch = api::fetchSceneShare(api, scene.id);
        const api::ShareLink link = co_await std::move(fetch);
        co_return link.url;
    };
    actions.archiveScene = [&api, held](model::TKScene scene) -> QCoro::Task<void> {
        if (held) {
            held->activateAccountForScene(scene.id);
        }
        auto call = api::deleteScene(api, scene.id);
        co_await std::move(call);
        if (held) {
            auto reload = held->loadOrganization(scene.worldId());
            co_await std::move(reload);
        }
    };
    // Unarchiving: the server's answer is the truth, so the world is loaded again once it agreed.
    actions.unarchiveScene = [&api, held](model::TKScene scene) -> QCoro::Task<void> {
        if (held) {
            held->activateAccountForScene(scene.id);
        }
        auto call =
            putUnarchived<api::UpdateSceneRequest>(api, u"/api/scenes/"_s + api::endpoint::segment(scene.id));
        co_await std::move(call);
        if (held) {
            auto reload = held->loadOrganization(scene.worldId());
            co_await std::move(reload);
        }
    };
    actions.unarchiveWorld = [&api, held](model::TKScene world) -> QCoro::Task<void> {
        if (held) {
            held->activateAccountForWorld(world.id);
        }
        auto call =
            putUnarchived<api::UpdateOrgRequest>(api, u"/api/orgs/"_s + api::endpoint::segment(world.id));
        co_await std::move(call);
        if (held) {
            auto reload = held->loadOrganization(world.id);
            co_await std::move(reload);
        }
    };
    actions.copyScene = [&api, held](model::TKScene scene, QString worldId) -> QCoro::Task<model::TKScene> {
        if (held) {
            held->activateAccountForScene(scene.id);
        }
        auto call = api::copyScene(api, scene.id, worldId);
        model::TKScene copy = co_await std::move(call);
        if (held) {
            auto reload = held->loadOrganization(worldId);
            co_await std::move(reload);
            if (held) {
                if (auto heldCopy = held->scene(copy.id)) {
                    co_return *heldCopy;
                }
            }
        }
        co_return copy;
    };
    actions.copyText = [](const QString& text) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(text);
        }
    };
    return actions;
}

} // namespace tarvik::shell
