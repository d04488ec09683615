#include "jobs/composer/FollowUpComposer.h"

#include "jobs/browser/JobPageModel.h"
#include "store/DataStore.h"

#include <QPointer>

namespace tarvik::jobs::composer {

ComposerFollowUp followUpOf(browser::JobPageModel& page) {
    QPointer<browser::JobPageModel> held(&page);
    ComposerFollowUp followUp;
    followUp.agentId = page.followUpAgentId();
    followUp.createsJob = page.createsJob();
    followUp.isStreaming = page.isStreaming();
    followUp.isLoading = page.isLoadingMessages();
    followUp.onSend = [held](const model::WebViewMessage& message) {
        if (held)
            held->send(message);
    };
    followUp.onStop = [held] {
        if (held)
            held->stop();
    };
    followUp.onAgentChange = [held](const model::Agent& agent, bool byUser) {
        if (held)
            held->agentChanged(agent, byUser);
    };
    return followUp;
}

JobComposerModel* makeFollowUpComposer(JobComposerServices services, browser::JobPageModel& page,
                                       QObject* parent) {
    QPointer<browser::JobPageModel> held(&page);
    services.anchors.get = [held] { return held ? held->anchors() : std::vector<model::AnchorRef>{}; };
    services.anchors.set = [held](std::vector<model::AnchorRef> anchors) {
        if (held)
            held->setAnchors(std::move(anchors));
    };
    services.selectedAssetIds.get = [held] { return held ? held->selectedAssetIds() : QSet<QString>{}; };
    services.selectedAssetIds.set = [held](QSet<QString> ids) {
        if (held)
            held->setSelectedAssetIds(std::move(ids));
    };
    store::DataStore& store = services.store;
    auto* composer = new JobComposerModel(std::move(services), parent);
    composer->setSceneId(page.sceneId());
    composer->setFollowUp(followUpOf(page));
    composer->setInputText(page.inputText());

    using Page = browser::JobPageModel;
    const auto follow = [composer, held] {
        if (held)
            composer->setFollowUp(followUpOf(*held));
    };
    for (auto signal : {&Page::followUpChanged, &Page::jobIdChanged, &Page::chatStateChanged,
                        &Page::loadingChanged, &Page::jobChanged})
        QObject::connect(&page, signal, composer, follow);
    QObject::connect(&page, &Page::anchorsChanged, composer, &JobComposerModel::bindingsChanged);
    // The anchor chips name their cells from the store's cells of the page's scene, read while
    // there are chips to name (a large scene is not copied on every change for nothing).
    const auto shareCells = [composer, held, &store] {
        if (held && !composer->anchors().empty())
            composer->setEnrichedAssets(store.assets(held->sceneId()));
    };
    QObject::connect(&page, &Page::anchorsChanged, composer, shareCells);
    QObject::connect(&store, &store::DataStore::revisionChanged, composer, shareCells);
    shareCells();
    QObject::connect(&page, &Page::selectionChanged, composer, &JobComposerModel::bindingsChanged);
    // The text goes both ways: the page restores each job's draft, the composer types and clears.
    QObject::connect(&page, &Page::inputTextChanged, composer, [composer, held] {
        if (held)
            composer->setInputText(held->inputText());
    });
    QObject::connect(composer, &JobComposerModel::changed, &page, [composer, held] {
        if (held && held->inputText() != composer->inputText())
            held->setInputText(composer->inputText());
    });
    composer->load();
    return composer;
}

} // namespace tarvik::jobs::composer
