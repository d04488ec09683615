#include "shell/sidebar/SidebarWiring.h"

#include "api/content/ArrangementCalls.h"
#include "api/endpoints/Sharing.h"
#include "api/endpoints/WorldLifecycle.h"
#include "store/DataStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace tarvik::shell {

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
