#include "jobs/composer/ComposerPages.h"

#include "jobs/browser/JobPageModel.h"
#include "jobs/composer/FollowUpComposer.h"

#include <QPointer>
#include <QQmlEngine>

namespace tarvik::jobs::composer {

ComposerPages::ComposerPages(Key) {}

ComposerPages& ComposerPages::instance() {
    static ComposerPages pages{Key{}};
    return pages;
}

ComposerPages* ComposerPages::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void ComposerPages::install(Services services) {
    m_services = std::move(services);
    Q_EMIT availableChanged();
}

JobComposerModel* ComposerPages::makeSceneComposer(QObject* owner, QObject* page, const QString& sceneId) {
    if (!m_services)
        return nullptr;
    // The scene's composer set aside when the page left the scene comes back with what it holds.
    if (owner)
        for (auto* parked : owner->findChildren<JobComposerModel*>(Qt::FindDirectChildrenOnly))
            if (parked->isParked() && parked->sceneId() == sceneId) {
                parked->setParked(false);
                parked->hostTextChanged();
                parked->hostChanged();
                return parked;
            }
    QPointer<QObject> host(page);
    JobComposerServices services = m_services([host](const QString& jobId) {
        if (host)
            QMetaObject::invokeMethod(host, "selectJob", Q_ARG(QString, jobId));
    });
    // A page that keeps the anchors and the selection shares them with its composer, and opens the
    // jobs it starts.
    if (auto* sceneHost = dynamic_cast<ComposerHost*>(page)) {
        const auto held = [host, sceneHost]() -> ComposerHost* { return host ? sceneHost : nullptr; };
        services.onStartNewJob = [held](const model::WebViewMessage& firstMessage) {
            if (auto* h = held())
                h->startNewJob(firstMessage);
        };
        services.anchors.get = [held] {
            auto* h = held();
            return h ? h->composerAnchors() : std::vector<model::AnchorRef>{};
        };
        services.anchors.set = [held](std::vector<model::AnchorRef> anchors) {
            if (auto* h = held())
                h->setComposerAnchors(std::move(anchors));
        };
        services.selectedAssetIds.get = [held] {
            auto* h = held();
            return h ? h->composerSelection() : QSet<QString>{};
        };
        services.selectedAssetIds.set = [held](QSet<QString> ids) {
            if (auto* h = held())
                h->setComposerSelection(std::move(ids));
        };
    }
    auto* model = new JobComposerModel(std::move(services), owner);
    model->setSceneId(sceneId);
    if (auto* sceneHost = dynamic_cast<ComposerHost*>(page))
        model->setHost(page, sceneHost);
    model->load();
    return model;
}

JobComposerModel* ComposerPages::makeFollowUpComposer(QObject* owner, QObject* page) {
    auto* jobPage = qobject_cast<browser::JobPageModel*>(page);
    if (!m_services || !jobPage)
        return nullptr;
    // A follow-up opens no page of its own.
    return composer::makeFollowUpComposer(m_services([](const QString&) {}), *jobPage, owner);
}

void ComposerPages::release(QObject* composer) {
    auto* model = qobject_cast<JobComposerModel*>(composer);
    if (model) {
        // The last keys typed still count, for the scene the composer was made for.
        model->flushTyping();
        // A scene's attachments stay with it while the page shows another scene: the composer
        // waits, set aside, until the page comes back to its scene.
        if (!model->isFollowUp() && model->attachments()->count() > 0 && model->parent()) {
            model->setParked(true);
            return;
        }
    }
    if (composer)
        composer->deleteLater();
}

} // namespace tarvik::jobs::composer
