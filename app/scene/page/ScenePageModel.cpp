/*
 * Ties the parts of a scene page together: it holds the cells, the shown scene's id and the
 * objects that load, rebuild, dock, draft and present sheets, and passes their signals on as its
 * own. Coming on screen, or opening another scene while shown, starts a run of the load task,
 * whose callbacks return here to reset the page, take in cells and keep the route. Those cells go
 * through setEnrichedAssets() to a rebuild of the sections, while store revisions reach the page
 * through m_revisions. Parts hold references to m_sceneId, so it must be assigned before a new run
 * starts.
 */
#include "scene/page/ScenePageModel.h"

#include "scene/page/ScenePageRules.h"

#include "scene/grid/AssetGridSectionModel.h"
#include "scene/grid/JobCardSource.h"
#include "scene/grid/WidgetActions.h"

#include "jobs/browser/AllJobsSheetModel.h"

#include "api/APIError.h"
#include "kit/keys/ShortcutRow.h"
#include "kit/sheet/CloseThenRun.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "navigation/NavigationCoordinator.h"
#include "services/live/SceneStreamService.h"
#include "store/DataStore.h"
#include "store/drafts/ComposerDraftSaver.h"
#include "store/notes/NoteSaveNotices.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene {

// Both parameters are moved from in the first entries, so the later ones have to read m_services
// and m_host instead. Without a makeStream factory m_stream stays null, and the load then runs
// without a live stream. The callbacks capture this and look up m_actions, m_dock and m_load only
// when called, so none of them may run before those parts exist.
ScenePageModel::ScenePageModel(ScenePageServices services, ScenePageHost host, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_host(std::move(host))
    , m_stream(m_services.makeStream ? m_services.makeStream() : nullptr)
    , m_toast(std::make_unique<kit::ToastState>(m_services.clock))
    , m_sections(std::make_unique<ScenePageSections>(
          m_services, m_cells, m_sceneId,
          ScenePageSections::Host{
              [this] { return sectionInputs(); },
              [this] { return m_actions->sectionActions(); },
              [this](const model::Asset& cell, const std::optional<QString>& layer) {
                  m_actions->moveAssetToLayer(cell, layer);
              },
              [this] { return m_dock->trailingInset(); },
              [this] { return !unscheduledJobs().empty(); },
          }))
    , m_revisions(
          std::make_unique<ScenePageRevisions>(m_services, m_cells, *m_sections, m_sceneId,
                                               [this] { return m_load->running() && m_cells.loading(); }))
    , m_tileStyle(m_services.store.services().appDefaults)
    , m_actions(std::make_unique<ScenePageActions>(m_services, *m_toast,
                                                   static_cast<ScenePageActions::Page&>(*this)))
    , m_load(std::make_unique<ScenePageLoad>(m_services, m_cells, *m_sections, *m_reloads, m_stream.get(),
                                             m_sceneId,
                                             ScenePageLoad::Host{
                                                 [this](const QString& left) { leaveScene(left); },
                                                 [this] {
                                                     setSelectMode(false);
                                                     m_dock->consumePendingDockRequest();
                                                     // A summary waiting in the navigation keeps the
                                                     // draft from being restored, so the composer's text
                                                     // is left as it is for that run.
                                                     if (!m_services.navigation.pendingSummaryText())
                                                         m_draft->restore();
                                                 },
                                                 [this](store::SharedValue<std::vector<model::Asset>> cells) {
                                                     setEnrichedAssets(std::move(cells));
                                                 },
                                                 [this] { setSelectedAssetIds({}); },
                                                 [this] { m_dock->persistRoute(); },
                                                 [this] { return scene(); },
                                             })) {
    connect(&m_load->sideLists(), &SceneSideLists::changed, this, &ScenePageModel::sideListsChanged);
    connect(m_load.get(), &ScenePageLoad::contentChanged, this, &ScenePageModel::contentChanged);
    connect(m_confirmations.get(), &ScenePageConfirmations::changed, this, &ScenePageModel::alertsChanged);
    connect(m_sheets.get(), &ScenePageSheets::changed, this, &ScenePageModel::sheetsChanged);
    connect(m_sheets.get(), &ScenePageSheets::itemFormChanged, this, &ScenePageModel::itemEditChanged);

    auto& store = m_services.store;
    auto& navigation = m_services.navigation;
    connect(&store, &store::DataStore::revisionChanged, m_revisions.get(),
            &ScenePageRevisions::onRevisionChange);
    connect(m_revisions.get(), &ScenePageRevisions::cellsChanged, this,
            &ScenePageModel::enrichedAssetsChanged);
    connect(m_revisions.get(), &ScenePageRevisions::selectionChanged, this,
            &ScenePageModel::selectionChanged);
    connect(m_revisions.get(), &ScenePageRevisions::sceneChanged, this, &ScenePageModel::sceneChanged);
    // The inputs are refreshed before the signal, so that whatever answers contentChanged already
    // finds the new pulsing ids in the sections.
    connect(m_revisions.get(), &ScenePageRevisions::pulsesChanged, this, [this] {
        refreshSectionInputs();
        Q_EMIT contentChanged();
    });
    connect(m_sections.get(), &ScenePageSections::contentChanged, this, &ScenePageModel::contentChanged);
    connect(m_reloads.get(), &ScenePageReloads::webRefreshTokenChanged, this, [this] {
        refreshSectionInputs();
        Q_EMIT contentChanged();
    });
    // Listens to the model's own dockChanged rather than to the dock, so that a change of the
    // host's docking flag moves the inset too, not just a job that docks or goes.
    connect(this, &ScenePageModel::dockChanged, m_sections.get(), &ScenePageSections::trailingInsetChanged);
    connect(m_draft.get(), &ScenePageDraft::textChanged, this, &ScenePageModel::composerTextChanged);
    connect(&navigation, &navigation::NavigationCoordinator::pendingAssetBrowserChanged, this,
            &ScenePageModel::consumePendingAssetBrowser);
    connect(&navigation, &navigation::NavigationCoordinator::shortcutEventChanged, this,
            &ScenePageModel::onShortcutEvent);
    if (m_services.notes)
        connect(m_services.notes, &store::NoteSaveNotices::noteContentSaved, this,
                &ScenePageModel::applySavedNoteContent);
    connect(m_dock.get(), &ScenePageDock::changed, this, &ScenePageModel::dockChanged);
    // The first build comes last because the sections' callbacks go through m_actions and m_dock,
    // and because the connections above must be there to pass on its signals.
    m_sections->rebuild();
}

ScenePageModel::~ScenePageModel() {
    // The destructor's body runs before any member is destroyed, so the stream stops while the
    // parts that listen to it still exist.
    if (m_stream)
        m_stream->stop();
}

void ScenePageModel::setHost(ScenePageHost host) {
    // Read before the move overwrites it. Only a flip of the flag is signalled: going from docking
    // to not docking emits dockChanged, while a host that brings new callbacks and the same flag
    // does not.
    const bool docked = m_host.docksJobs;
    m_host = std::move(host);
    if (docked != m_host.docksJobs)
        Q_EMIT dockChanged();
}

void ScenePageModel::setDocksJobs(bool docks) {
    if (m_host.docksJobs == docks)
        return;
    m_host.docksJobs = docks;
    Q_EMIT dockChanged();
}

// --- derived ------------------------------------------------------------------------------------

model::TKScene ScenePageModel::scene() const {
    // Callers get a scene even when the store holds none under this id; the placeholder then
    // stands in. Code that must know whether the scene is really held has to ask the store itself.
    if (auto held = m_services.store.scene(m_sceneId))
        return *held;
    return rules::placeholderScene(m_sceneId, m_services.store.currentOrganization(), m_services.clock.now());
}

std::optional<model::TKScene> ScenePageModel::world() const {
    auto held = m_services.store.scene(scene().worldId());
    // A scene that has a parent is not a world, so it is refused here even when the store holds it
    // under the world's id; callers have to handle nullopt.
    if (held && !held->parentId)
        return held;
    return std::nullopt;
}

std::vector<model::TKScene> ScenePageModel::transferTargetScenes() const {
    const auto shown = scene();
    auto scenes = m_services.store.scenesInWorld(shown.worldId(), false);
    // The shown scene is no target for its own cells: with A, B and C in the world and B shown, A
    // and C remain.
    std::erase_if(scenes, [&](const model::TKScene& s) { return s.id == shown.id; });
    return scenes;
}

std::vector<model::Job> ScenePageModel::unscheduledJobs() const {
    auto jobs = sceneJobs(scene().id);
    std::erase_if(jobs, [](const model::Job& job) { return job.schedule.has_value(); });
    return jobs;
}

SceneAssetLayerSnapshot ScenePageModel::snapshot() const {
    return SceneAssetLayerSnapshot::make(m_cells.cells(), m_services.store.layers(scene().id));
}

bool ScenePageModel::customBottomSheetEnabled() const {
    const auto held = world();
    if (!held)
        return false;
    // Off in three cases: no world is held, the flag is missing, or it is stored as false. The
    // lookup uses find(), so asking for the flag adds no entry.
    const auto found = held->featureFlags.flags.find(u"customBottomSheet"_s);
    return found != held->featureFlags.flags.end() && found->second;
}

QHash<QString, QString> ScenePageModel::annotatedItemLabels() const {
    return rules::annotatedItemLabels(m_anchors);
}

std::vector<model::Job> ScenePageModel::sceneJobs(const QString& sceneId) const {
    return m_services.store.jobs(sceneId);
}

SceneSectionsModel::PageInputs ScenePageModel::sectionInputs() const {
    SceneSectionsModel::PageInputs in;
    in.sceneId = m_sceneId;
    in.anchors = m_anchors;
    const auto labels = annotatedItemLabels();
    for (auto it = labels.begin(); it != labels.end(); ++it)
        in.annotatedItemLabels.insert(it.key(), it.value());
    in.isSelectMode = m_isSelectMode;
    for (const auto& id : m_revisions->pulsingScheduleAssetIds())
        in.pulsingScheduleAssetIds << id;
    // Sorted so that the same ids give the same list in whatever order they were read: b, a and a,
    // b both become a, b, and the inputs do not look changed when only the order differs.
    in.pulsingScheduleAssetIds.sort();
    for (const auto& target : transferTargetScenes())
        in.transferTargetScenes.append(QVariantMap{{u"id"_s, target.id}, {u"name"_s, target.name}});
    in.webRefreshToken = m_reloads->webRefreshToken().toString(QUuid::WithoutBraces);
    in.tileStyle = int(m_tileStyle.style());
    in.sceneStream = m_stream.get();
    // The renderers follow the open world's switches, whichever world the shown scene is in.
    if (const auto& open = m_services.store.currentOrganization()) {
        QVariantMap flags;
        for (const auto& [name, on] : open->featureFlags.flags)
            flags.insert(name, on);
        in.worldFlags = flags;
    }
    in.layerChoices = {m_services.store.layerDestinations(scene().id), m_services.store.layers(scene().id)};
    return in;
}

// --- state writes -------------------------------------------------------------------------------

void ScenePageModel::editCells(const std::function<bool(std::vector<model::Asset>&)>& edit) {
    // The edit works in place on the page's own list and returns whether it changed anything. It
    // must return true after a change, because on false neither the rebuild nor the signal follows
    // and the sections would go on showing the old cells. On true the list is moved out and comes
    // back in through replace().
    if (edit(m_cells.list().edit()))
        setEnrichedAssets(std::move(m_cells.list()));
}

// The load task and editCells() both end here. The order matters: the cells are replaced, then the
// sections are built from them, and only then does the signal go out, so listeners find cells and
// sections that agree.
void ScenePageModel::setEnrichedAssets(store::SharedValue<std::vector<model::Asset>> cells) {
    m_cells.replace(std::move(cells));
    m_sections->rebuild();
    Q_EMIT enrichedAssetsChanged();
}

// Only the mode changes here; the selected ids stay as they are and are emptied separately through
// setSelectedAssetIds(), as a load run does after ending the mode.
void ScenePageModel::setSelectMode(bool on) {
    if (m_isSelectMode == on)
        return;
    m_isSelectMode = on;
    refreshSectionInputs();
    Q_EMIT selectionChanged();
}

void ScenePageModel::setSelectedAssetIds(QSet<QString> ids) {
    if (m_cells.select(std::move(ids)))
        Q_EMIT selectionChanged();
}

// The item labels in the section inputs are derived from the anchors, so the inputs are refreshed
// before anchorsChanged tells the views.
void ScenePageModel::setAnchors(std::vector<model::AnchorRef> anchors) {
    m_anchors = std::move(anchors);
    refreshSectionInputs();
    Q_EMIT anchorsChanged();
}

void ScenePageModel::showToast(const QString& message, kit::ToastState::Style style) {
    m_toast->show(message, style);
}

// --- lifecycle ----------------------------------------------------------------------------------

void ScenePageModel::setSceneId(const QString& sceneId) {
    if (m_sceneId == sceneId)
        return;
    // The load task refers to this very string, so the assignment alone makes a suspended run of
    // the last scene stale: at its next check the run's own id no longer matches and it stops.
    // start() below reads the id too, and would load the wrong scene if called earlier.
    m_sceneId = sceneId;
    // The cells last merged belong to the scene just left; kept, they would be the base against
    // which the new scene's next revision is compared.
    m_cells.forgetMergedFrom();
    // Another scene gets fresh grids: no drag, window or order of the last one carries over.
    m_sections->clear();
    Q_EMIT sceneIdChanged();
    Q_EMIT sceneChanged();
    // A hidden page loads nothing: it only takes a new run number, and appear() starts the load
    // later.
    if (!m_load->shown()) {
        m_load->dropRun();
        return;
    }
    // The old docked job goes before start(), because the run takes up a pending dock request as
    // soon as it begins; the other way round, the job just docked for the new scene could be
    // dropped.
    m_dock->sceneChanged();
    m_load->start();
}

// show() is true only on the change from hidden to shown, so a repeated call still looks for a
// waiting asset browser but does not restart the load.
void ScenePageModel::appear() {
    const bool appeared = m_load->show();
    consumePendingAssetBrowser();
    m_reloads->appeared();
    if (appeared)
        m_load->start();
}

// hide() also gives the run number up, so a load under way drops its remaining steps. A second
// call finds the page hidden and returns; the first writes out the draft without waiting for the
// typing to pause.
void ScenePageModel::disappear() {
    if (!m_load->hide())
        return;
    m_reloads->disappeared();
    m_services.draftSaver.flush();
}

// Called by the load task when a run opens a scene other than the one whose state the page keeps.
// On the page's first run `left` is empty, as no scene came before.
void ScenePageModel::leaveScene(const QString& left) {
    // View configurations waiting for their save belong to the scene they were made in: they are
    // saved there now rather than dropped.
    m_actions->leaveScene(left);
    // m_sceneId already names the scene being opened, so this loads the new scene's style; only
    // the call above works on the one left.
    loadIconTileStyle();
    setAnchors({});
    m_revisions->clearScene();
}

void ScenePageModel::refresh() {
    // Goes straight to the reloads and not through m_load->start(), so no new run number is taken
    // and a load under way keeps its remaining steps.
    model::launch(this, m_reloads->refreshScene(), u"scene refresh"_s);
}

void ScenePageModel::consumePendingAssetBrowser() {
    auto& navigation = m_services.navigation;
    const auto request = navigation.pendingAssetBrowser();
    // A request for another scene stays in the navigation for the page that shows it. This method
    // runs on each change of the request and on appear(), so a request left waiting is looked at
    // again.
    if (!request || request->sceneId != m_sceneId || m_sceneId.isEmpty())
        return;
    if (navigation.persistedRouteHasJob())
        return; // the request waits until the job's route is gone
    const auto provider = request->provider;
    // Cleared before the sheet opens, so that the request is served once: should the clearing
    // signal a change and lead back here, there is no request left and the method returns.
    navigation.setPendingAssetBrowser(std::nullopt);
    m_sheets->presentAssetBrowser(provider);
}

void ScenePageModel::onShortcutEvent() {
    const auto& event = m_services.navigation.shortcutEvent();
    // The event is empty when there is no shortcut to answer. Kinds the switch does not name are
    // ignored by this page.
    if (!event)
        return;
    using Kind = kit::ShortcutIntent::Kind;
    switch (event->intent.kind) {
    case Kind::toggleFocus:
        if (m_host.onToggleFullscreen)
            m_host.onToggleFullscreen();
        break;
    case Kind::toggleSelect:
        toggleSelectMode();
        break;
    case Kind::addToScene:
        presentAssetBrowser();
        break;
    default:
        break;
    }
}

// --- jobs and the dock --------------------------------------------------------------------------

void ScenePageModel::startNewJob(const model::WebViewMessage& firstMessage) {
    openJob(u"new"_s, u"job row tap"_s, firstMessage);
}

void ScenePageModel::openJob(const QString& jobId, const QString& reason,
                             std::optional<model::WebViewMessage> firstMessage) {
    m_dock->openJob(jobId, reason, std::move(firstMessage));
}

// --- composer -----------------------------------------------------------------------------------

void ScenePageModel::fillComposer(const api::SceneWelcomeSuggestion& suggestion) {
    const QString prompt = suggestion.prompt; // the composer's answer may load the suggestions again
    setComposerText(prompt);
}

void ScenePageModel::selectSuggestion(int index) {
    const auto& suggestions = m_load->sideLists().welcomeSuggestions();
    // The index comes from outside and the list may have been loaded again meanwhile, so anything
    // out of range is ignored: with three suggestions, 0 to 2 pass, while -1 and 3 do nothing.
    if (index >= 0 && std::size_t(index) < suggestions.size())
        fillComposer(suggestions[std::size_t(index)]);
}

void ScenePageModel::removeSuggestion(int index) {
    const auto& suggestions = m_load->sideLists().welcomeSuggestions();
    if (index >= 0 && std::size_t(index) < suggestions.size())
        removeWelcomeSuggestion(suggestions[std::size_t(index)]);
}

// --- toolbar ------------------------------------------------------------------------------------

void ScenePageModel::requestNewJob() {
    // A fresh id makes every request a new value, so two in a row can be told apart.
    m_services.navigation.setNewJobRequest(QUuid::createUuid());
}

void ScenePageModel::openSceneTimeline() {
    m_sheets->openTimeline(m_sceneId);
}

void ScenePageModel::presentAssetBrowser(const QString& provider) {
    // An empty name means no provider was chosen and becomes nullopt, which keeps "none" apart
    // from a provider's name.
    m_sheets->presentAssetBrowser(provider.isEmpty() ? std::nullopt : std::optional<QString>(provider));
}

void ScenePageModel::toggleSelectMode() {
    setSelectMode(!m_isSelectMode);
}

QString ScenePageModel::newJobTooltip() const {
    const auto* row = kit::ShortcutRow::lookup(u"job.new"_s);
    if (!row)
        return {};
    // The key caps as the menus write the binding ("Ctrl+N").
    return row->title + u"  "_s + row->keyCaps().join(u'+');
}

// --- sheets -------------------------------------------------------------------------------------

QString ScenePageModel::presentedSheet() const {
    return m_sheets->presentedSheet();
}

QString ScenePageModel::presentedSheetTitle() const {
    return m_sheets->presentedSheetTitle(scene().name);
}

void ScenePageModel::dismissSheet() {
    // Closing the sheet hands back what should follow it, if anything. Without a cell there is
    // nothing to open or build on, so the method ends with the sheet closed.
    const auto followUp = m_sheets->dismiss();
    if (!followUp || !followUp->cell)
        return;
    const QString cellId = followUp->cell->id;
    if (followUp->followUp == FollowUp::openCell) {
        m_services.navigation.setOpenCellRequest(
            navigation::NavigationCoordinator::OpenCellRequest{QUuid::createUuid(), cellId, true});
    } else if (followUp->followUp == FollowUp::buildView) {
        // Set before openJob(), so that the new cell is already waiting as an anchor when the job
        // opens.
        m_services.navigation.setPendingAnchors(
            std::vector<model::AnchorRef>{{cellId, std::nullopt, std::nullopt, std::nullopt}});
        openJob(u"new"_s, u"build the new view cell"_s);
    }
}

void ScenePageModel::transferTargetPicked(const QString& targetSceneId) {
    // Returns before takeTransfer(), so an empty pick leaves the waiting request untouched. With a
    // target but no request, nothing is transferred.
    if (targetSceneId.isEmpty())
        return;
    if (const auto request = m_sheets->takeTransfer())
        m_actions->transferAsset(request->asset, targetSceneId, request->mode);
}

void ScenePageModel::assetBrowserAdded(const model::Asset& cell) {
    // Written to the store and not to m_cells: the page follows the store's revisions, so the cell
    // arrives the same way as other changes to the scene.
    m_services.store.insertAsset(scene().id, cell);
}

void ScenePageModel::allJobsSelected(const QString& jobId) {
    m_sheets->closeAllJobs();
    openJob(jobId, u"all-jobs sheet"_s);
}

void ScenePageModel::followAllJobsCards(QObject* cards, QObject* sheet) {
    auto* source = qobject_cast<grid::JobCardSource*>(cards);
    auto* jobs = qobject_cast<jobs::browser::AllJobsSheetModel*>(sheet);
    // Objects of another type, or null ones, fail the casts, and the cards are then left as they
    // were.
    if (!source || !jobs)
        return;
    // The cards ask for the jobs they draw, as the sheet holds them, and the cells of the scene.
    const QPointer<jobs::browser::AllJobsSheetModel> shown(jobs);
    grid::JobCardLookup lookup;
    // The cards may ask after the sheet is gone; the guarded pointer is null by then and the
    // answer is no job.
    lookup.job = [shown](const QString& id) { return shown ? shown->heldJob(id) : nullptr; };
    // The sheet's scene id is copied into the lookup, so the cards keep reading that scene's cells
    // even if the page opens another. The state is fetched anew on each call, and the returned
    // pointer reaches into the store's cells: use it at once and do not keep it across a store
    // change.
    lookup.cell = [store = &m_services.store,
                   sceneId = jobs->sceneId()](const QString& id) -> const model::Asset* {
        const store::SceneState* held = store->state(sceneId);
        if (!held)
            return nullptr;
        const auto found = held->assets.constFind(id);
        return found == held->assets.cend() ? nullptr : &found->get();
    };
    source->follow(std::move(lookup));
    // Tied to the card source: the sheet's grid and its cards go together.
    connect(jobs, &jobs::browser::AllJobsSheetModel::listChanged, source,
            &grid::JobCardSource::lookupChanged);
}

// The last step runs after the sheet has closed, when the caller's string may be gone, so jobId is
// captured by value.
void ScenePageModel::allJobsScheduled(const QString& jobId) {
    // The picker opens once the all-jobs sheet has gone.
    kit::closeThenRun(
        this,
        [this] {
            if (m_sheets->showingAllJobs())
                m_sheets->closeAllJobs();
        },
        [this, jobId] { setScheduleSourceJob(jobId); });
}

void ScenePageModel::settingsArchived() {
    // Both callbacks are optional, and an empty path has no last entry to remove: a length of 1 is
    // popped, 0 is left alone.
    if (m_host.pathLength && m_host.removeLastFromPath && m_host.pathLength() > 0)
        m_host.removeLastFromPath();
}

void ScenePageModel::viewAllJobs() {
    m_sheets->showAllJobs();
}

void ScenePageModel::setScheduleSourceJob(const QString& jobId) {
    // The composer that takes it shows only while no job is docked over the page: the docked job
    // goes, so that the person sees the composer filled in and its picker.
    m_dock->undock();
    m_scheduleSourceJobId = jobId;
    Q_EMIT scheduleRequestsChanged();
}

void ScenePageModel::closeThenRun(cells::CellAction action, const QString& assetId) {
    // The three callbacks are matched by position (delete, remove, edit) and have the same
    // signature, so swapping two would still compile and run the wrong action on the cell.
    cells::closeSheetThenRun(this, action, assetId, [this] { dismissSheet(); },
                             {[this](const QString& cell) { deleteAsset(cell); },
                              [this](const QString& cell) { removeAsset(cell); },
                              [this](const QString& cell) { editAsset(cell); }});
}

QVariantList ScenePageModel::editSheetAssets() const {
    QVariantList list;
    list.reserve(qsizetype(m_cells.cells().size()));
    for (const auto& cell : m_cells.cells())
        list.append(QVariant::fromValue(widgets::WidgetAsset(cell)));
    return list;
}

QVariant ScenePageModel::editingAssetValue() const {
    const auto& editing = m_sheets->editingWidgetAsset();
    if (!editing)
        return {};
    // The live copy when the page holds one (a size or layer change shows at once).
    if (const auto cell = cellById(editing->id))
        return QVariant::fromValue(widgets::WidgetAsset(*cell));
    // When the page no longer holds the cell, the sheet's own copy keeps the form filled.
    return QVariant::fromValue(widgets::WidgetAsset(*editing));
}

void ScenePageModel::editSchedule(const QString& jobId) {
    m_editScheduleJobId = jobId;
    Q_EMIT scheduleRequestsChanged();
}

void ScenePageModel::scheduleDeleted(const QString& jobId) {
    // Only the job whose schedule is being edited is cleared: with A under edit, deleting B's
    // schedule leaves A in place.
    if (m_editScheduleJobId == jobId)
        m_editScheduleJobId.reset();
}

void ScenePageModel::loadIconTileStyle() {
    if (m_tileStyle.load(m_sceneId)) {
        refreshSectionInputs();
        Q_EMIT iconTileStyleChanged();
    }
}

void ScenePageModel::setIconTileStyle(kit::IconTileStyle style) {
    // The style is kept per scene, under m_sceneId. The sections get it as part of their inputs,
    // so these are refreshed before the signal.
    if (m_tileStyle.set(m_sceneId, style)) {
        refreshSectionInputs();
        Q_EMIT iconTileStyleChanged();
    }
}

// --- the saved note ------------------------------------------------------------------------------

void ScenePageModel::applySavedNoteContent(const QString& assetId, const QString& content) {
    // The rule's result goes back to editCells() as its answer, so the sections are rebuilt only
    // when the rule reports a change to the page's cells.
    editCells([&](std::vector<model::Asset>& cells) {
        return rules::applySavedNoteContent(cells, assetId, content);
    });
}

} // namespace tarvik::scene
