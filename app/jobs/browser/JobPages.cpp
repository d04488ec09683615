/*
 * Makes the models behind QML job pages, all-jobs sheets, move pickers and asset browsers, and
 * wires each to the object that shows it. Everything goes through one process-wide instance, and
 * install must have supplied the services before a make call gives anything but null. The
 * callbacks hold hosts, pages and sheets through QPointer, because these can be destroyed while a
 * callback still exists. Hosts and presenters are called by method name, so this code does not
 * depend on their types.
 */
#include "jobs/browser/JobPages.h"

#include "jobs/browser/AllJobsSheetModel.h"
#include "jobs/browser/JobMovePickerModel.h"
#include "jobs/browser/JobPageModel.h"
#include "navigation/NavigationCoordinator.h"
#include "providers/ProviderPages.h"
#include "providers/browser/AssetBrowserModel.h"
#include "store/DataStore.h"

#include <QJSEngine>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::jobs::browser {

// With no default constructor on offer, the QML engine has to obtain the singleton through create.
JobPages::JobPages(Key) {}

JobPages& JobPages::instance() {
    static JobPages pages{Key{}};
    return pages;
}

JobPages* JobPages::create(QQmlEngine*, QJSEngine*) {
    // The instance is a function-local static, so the engine must not delete it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void JobPages::install(std::optional<JobPageServices> services) {
    const bool was = available();
    // JobPageServices has reference members and so cannot be assigned; the old record is destroyed
    // and a new one built in its place.
    m_services.reset();
    if (services)
        m_services.emplace(std::move(*services));
    // Replacing one set of services with another leaves `available` true, so nothing is signalled.
    if (was != available())
        Q_EMIT availableChanged();
}

namespace {

// The form and actions of a page shown by `host` as `kind`.
JobPageHost hostOf(const QString& kind, QObject* host, bool isExpanded) {
    JobPageHost h;
    QPointer<QObject> target(host);
    const auto call = [target](const char* method) {
        // Only the pointer to the method name is kept, which works because the names passed are
        // string literals. Once the host is gone, or when there was none, the action does nothing.
        return [target, method] {
            if (target)
                QMetaObject::invokeMethod(target.data(), method);
        };
    };
    if (kind == u"docked"_s) {
        h.isDocked = true;
        h.isExpanded = isExpanded;
        h.onToggleExpanded = call("toggleExpanded");
        h.onClose = call("closeDockedJob");
    } else if (kind == u"panel"_s) {
        h.isCard = true;
        h.onClose = call("closeJob");
    } else if (kind == u"card"_s) {
        h.isCard = true;
    } else {
        // Any kind not matched above also lands here and is dismissed with popCompact, but only
        // "stack" sets isStacked.
        h.isStacked = kind == u"stack"_s;
        h.dismiss = call("popCompact");
    }
    return h;
}

} // namespace

JobPageModel* JobPages::makePage(QObject* owner, const QString& sceneId, const QString& jobId,
                                 const QString& kind, QObject* host, bool isExpanded) {
    if (!m_services || sceneId.isEmpty() || jobId.isEmpty())
        return nullptr;
    // A new job's page takes the first message it was opened with: the docked page that of the
    // docking, a page elsewhere that of its scene's next stacked page.
    std::optional<model::WebViewMessage> first;
    // Asked only after the checks above, so a page that is refused does not use up the start of a
    // new job. For any other id the first message stays empty.
    if (jobId == u"new"_s)
        first = m_services->navigation.takeNewJobStart(sceneId, kind == u"docked"_s);
    auto* page = new JobPageModel(*m_services, sceneId, jobId, hostOf(kind, host, isExpanded),
                                  std::move(first), owner);
    // Explicit C++ ownership keeps the JavaScript garbage collector from deleting the page; its
    // life is left to `owner`.
    QJSEngine::setObjectOwnership(page, QJSEngine::CppOwnership);
    return page;
}

void JobPages::rehost(JobPageModel* page, const QString& kind, QObject* host, bool isExpanded) {
    if (page)
        page->setHost(hostOf(kind, host, isExpanded));
}

AllJobsSheetModel* JobPages::makeSheet(QObject* owner, const QString& sceneId, QObject* presenter) {
    if (!m_services || sceneId.isEmpty())
        return nullptr;
    // The actions start empty because they need a pointer to the sheet itself; setActions supplies
    // them below.
    auto* sheet = new AllJobsSheetModel(m_services->store, m_services->appDefaults, sceneId, {}, owner);
    QPointer<AllJobsSheetModel> self(sheet);
    // Told to the presenter rather than through the sheet: the sheet's dismissal tears down the
    // sheet and whatever listens to it before the action comes.
    QPointer<QObject> target(presenter);
    const auto tell = [target](const char* method, const QString& id) {
        if (target)
            QMetaObject::invokeMethod(target.data(), method, Q_ARG(QString, id));
    };
    AllJobsSheetActions actions;
    actions.onSelectJob = [self, tell](const QString& id) {
        // The presenter may close the sheet during this call, so the sheet's own signal comes
        // second and only if the sheet still exists.
        tell("allJobsSelected", id);
        if (self)
            Q_EMIT self->jobSelected(id);
    };
    // indexOfMethod wants the normalised signature, so a method declared with const QString& is
    // found under "QString" as well. Without the method the action stays empty.
    if (presenter && presenter->metaObject()->indexOfMethod("allJobsScheduled(QString)") >= 0) {
        actions.onScheduleJob = [self, tell](const model::Job& job) {
            tell("allJobsScheduled", job.id);
            if (self)
                Q_EMIT self->jobScheduled(job.id);
        };
    }
    sheet->setActions(std::move(actions));
    QJSEngine::setObjectOwnership(sheet, QJSEngine::CppOwnership);
    return sheet;
}

JobMovePickerModel* JobPages::makeMovePicker(QObject* owner, JobPageModel* page) {
    // The picker is built from the job itself, so a page that holds none cannot have one.
    if (!m_services || !page || !page->job())
        return nullptr;
    QPointer<JobPageModel> target(page);
    auto* picker = new JobMovePickerModel(
        m_services->store, m_services->clock, *page->job(),
        [target] {
            if (target)
                target->closePage();
        },
        owner);
    QJSEngine::setObjectOwnership(picker, QJSEngine::CppOwnership);
    return picker;
}

providers::AssetBrowserModel* JobPages::makeAssetBrowser(QObject* owner, JobPageModel* page) {
    const auto& services = providers::ProviderPages::instance().services();
    // Two separately installed sets of services are needed, the job pages' and the provider
    // pages', and the page must already be showing its asset browser.
    if (!m_services || !services || !page || !page->showingAssetBrowser())
        return nullptr;
    QPointer<JobPageModel> target(page);
    // The callbacks below keep the store's address and a copy of the scene id rather than the
    // page, so they still work after the page has gone. The store has to outlive the browser.
    store::DataStore* store = &m_services->store;
    const QString sceneId = page->sceneId();
    providers::AssetBrowserHost host;
    host.scene = page->scene();
    host.initialProviderId = page->assetBrowserInitialProvider();
    host.onAssetAdded = [store, sceneId](const model::Asset& cell) { store->insertAsset(sceneId, cell); };
    host.onAssetRemoved = [store, sceneId](const model::Asset& cell) {
        // The asset id comes first here, whereas insertAsset takes the scene first.
        store->removeAsset(cell.id, sceneId);
    };
    host.dismiss = [target] {
        if (target)
            target->setShowingAssetBrowser(false);
    };
    auto* browser = new providers::AssetBrowserModel(*services, std::move(host), owner);
    QJSEngine::setObjectOwnership(browser, QJSEngine::CppOwnership);
    return browser;
}

} // namespace tarvik::jobs::browser
