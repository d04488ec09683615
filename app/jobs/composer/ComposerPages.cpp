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
    QPointer<QObject> host(page);
    auto* model =
        new JobComposerModel(m_services([host](const QString& jobId) {
                                 if (host)
                                     QMetaObject::invokeMethod(host, "selectJob", Q_ARG(QString, jobId));
                             }),
                             owner);
    model->setSceneId(sceneId);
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
    if (composer)
        composer->deleteLater();
}

} // namespace tarvik::jobs::composer
