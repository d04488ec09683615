/*
 * Ties a new composer to a job page in both directions through signals and callbacks. Anchors and
 * selected cells stay with the page, reached through the bindings put into `services`; the agent
 * and stream state are copied, and copied again on the page signals connected below. Text is kept
 * on both sides and compared before it is written back to the page. The bindings must be set
 * before the composer is constructed, and the page's text must go in before the composer's
 * `changed` is connected.
 */
#include "jobs/composer/FollowUpComposer.h"

#include "jobs/browser/JobPageModel.h"
#include "store/DataStore.h"

#include <QPointer>

#include <algorithm>
#include <memory>

namespace tarvik::jobs::composer {

// The values are a copy taken now, so a later change in the page needs a new call. The callbacks
// reach the live page and do nothing once it is destroyed.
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
    // Set before `services` is moved into the composer, whose constructor already reads the
    // anchors through syncParts.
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
    // The setters above emit `changed` while the composer's text is still empty. Were the last
    // connection below already made, that empty text would overwrite the page's draft.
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
    // The anchor chips name their cells from the store's cells of the page's scene: the anchored
    // ones are handed over when the chips or those cells change (a large scene is not copied on
    // every change of the store).
    auto handed = std::make_shared<std::vector<store::Cell>>();
    const auto shareCells = [composer, held, &store, handed] {
        if (!held)
            return;
        std::vector<store::Cell> cells;
        if (const store::SceneState* state = store.state(held->sceneId()))
            for (const auto& anchor : composer->anchors())
                if (const auto found = state->assets.constFind(anchor.assetId); found != state->assets.cend())
                    cells.push_back(found.value());
        // Compares count, order and shared data. Chips reordered from a, b to b, a hand their
        // cells over again; an anchor whose cell the scene lacks is left out of the list.
        if (std::ranges::equal(cells, *handed,
                               [](const store::Cell& a, const store::Cell& b) { return a.sharesWith(b); }))
            return;
        *handed = cells;
        std::vector<model::Asset> assets;
        assets.reserve(cells.size());
        for (const auto& cell : cells)
            assets.push_back(*cell);
        composer->setEnrichedAssets(std::move(assets));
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
    // `changed` also fires for things other than text. The comparison skips those, and ends the
    // round when the text has just come from the page.
    QObject::connect(composer, &JobComposerModel::changed, &page, [composer, held] {
        if (held && held->inputText() != composer->inputText())
            held->setInputText(composer->inputText());
    });
    composer->load();
    return composer;
}

} // namespace tarvik::jobs::composer
