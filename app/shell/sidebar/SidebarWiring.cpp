/*
 * Builds the callbacks through which a sidebar reaches the store, the server and the clipboard.
 * Those that use the store share a QPointer to it and test it when called, so they may outlive the
 * store; the API service is captured by reference and must outlive them. With the store gone,
 * archiving and unarchiving finish without doing anything, copying throws, and the share link is
 * still fetched.
 */
#include "shell/sidebar/SidebarWiring.h"

#include "api/endpoints/Sharing.h"
#include "store/DataStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <stdexcept>

namespace tarvik::shell {

namespace {

// A store call made while the store lives; nothing when it has gone.
template <class... Args>
std::function<QCoro::Task<void>(Args...)> storeCall(QPointer<store::DataStore> held,
                                                    QCoro::Task<void> (store::DataStore::*call)(Args...)) {
    // The captures live in the closure, not in the coroutine's frame, so they are read only before
    // the co_await. The arguments are taken by value and moved on into the store's call.
    return [held, call](Args... args) -> QCoro::Task<void> {
        if (!held) {
            co_return;
        }
        auto task = ((*held).*call)(std::move(args)...);
        co_await std::move(task);
    };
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
    // The store changes what it holds once the server agreed: the scene or world moves between the
    // lists.
    actions.archiveScene = storeCall(held, &store::DataStore::deleteScene);
    actions.unarchiveScene = storeCall(held, &store::DataStore::unarchiveScene);
    actions.unarchiveWorld = storeCall(held, &store::DataStore::unarchiveWorld);
    actions.copyScene = [held](model::TKScene scene, QString worldId) -> QCoro::Task<model::TKScene> {
        if (!held) {
            // A copy has to yield a scene, so unlike storeCall this cannot just return; the caller
            // sees a failure.
            throw std::runtime_error("the store has gone");
        }
        auto copying = held->copyScene(std::move(scene), std::move(worldId));
        model::TKScene copy = co_await std::move(copying);
        co_return copy;
    };
    actions.copyText = [](const QString& text) {
        // Without a clipboard the call does nothing.
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(text);
        }
    };
    return actions;
}

} // namespace tarvik::shell
