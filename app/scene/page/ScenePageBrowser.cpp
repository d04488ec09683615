// The add-to-scene sheet as the scene page presents it.
#include "scene/page/ScenePageModel.h"

#include "providers/ProviderPages.h"
#include "providers/browser/AssetBrowserModel.h"

#include <QPointer>
#include <QQmlEngine>

namespace tarvik::scene {

// Builds the asset browser model for the add-to-scene sheet and routes what happens in it back to
// the page. The host object carries the page's scene, the sheet's provider as the starting one,
// and callbacks for added and removed cells, follow-ups and dismissal. Callers must accept null,
// which comes back while the provider services are unset or the sheet is not open.
providers::AssetBrowserModel* ScenePageModel::makeAssetBrowser(QObject* owner) {
    const auto& services = providers::ProviderPages::instance().services();
    if (!services || !assetBrowserSheet())
        return nullptr;
    // A browser given another owner can outlive the page, so each callback checks this pointer
    // first.
    QPointer<ScenePageModel> self(this);
    providers::AssetBrowserHost host;
    host.scene = scene();
    host.initialProviderId = assetBrowserSheet()->provider;
    host.onAssetAdded = [self](const model::Asset& cell) {
        if (self)
            self->assetBrowserAdded(cell);
    };
    host.onAssetRemoved = [self](const model::Asset& cell) {
        if (self)
            self->assetBrowserRemoved(cell);
    };
    host.onFollowUp = [self](providers::AssetBrowserFollowUp followUp,
                             const std::optional<model::Asset>& cell) {
        if (!self)
            return;
        switch (followUp) {
        case providers::AssetBrowserFollowUp::openCell:
            self->setBrowserFollowUp(FollowUp::openCell, cell);
            break;
        case providers::AssetBrowserFollowUp::buildView:
            self->setBrowserFollowUp(FollowUp::buildView, cell);
            break;
        case providers::AssetBrowserFollowUp::record:
            self->setBrowserFollowUp(FollowUp::record, cell);
            break;
        }
    };
    host.dismiss = [self] {
        // A dismissal that arrives once the sheet has gone does nothing.
        if (self && self->assetBrowserSheet())
            self->dismissSheet();
    };
    auto* browser = new providers::AssetBrowserModel(*services, std::move(host), owner ? owner : this);
    // The parent object deletes the browser; the QML engine must not.
    QQmlEngine::setObjectOwnership(browser, QQmlEngine::CppOwnership);
    return browser;
}

} // namespace tarvik::scene
