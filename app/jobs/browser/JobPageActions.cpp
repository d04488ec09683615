// The job page's actions menu and what runs behind its entries.
#include "jobs/browser/JobPageActions.h"

#include "jobs/browser/JobAction.h"
#include "jobs/browser/JobPageRules.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/content/ArrangementCalls.h"
#include "api/endpoints/Sharing.h"
#include "kit/toast/ToastState.h"
#include "loomwork/TreeScene.h"
#include "model/async/Launch.h"
#include "model/core/Log.h"
#include "navigation/NavigationCoordinator.h"
#include "services/auth/AuthService.h"
#include "store/DataStore.h"

#include <QPointer>
#include <QUrlQuery>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::jobs::browser {

namespace {

const QString kSource = u"JobDetailView"_s;
using A = JobAction;

// An entry that menuAction() can run: the action travels as text and is parsed back there. The
// argument stays empty except for layer moves, which carry an index.
QVariantMap item(JobAction action, const QString& title, const QString& symbol, bool destructive = false,
                 const QString& argument = {}) {
    return {{u"action"_s, model::enumQText(action)},
            {u"title"_s, title},
            {u"symbol"_s, symbol},
            {u"destructive"_s, destructive},
            {u"arg"_s, argument}};
}

// Carries no action, so it is a line to read, such as the token usage, and not an entry to pick.
QVariantMap line(const QString& text) {
    return {{u"text"_s, text}};
}

QVariantMap divider() {
    return {{u"divider"_s, true}};
}

// A flag the scene does not list counts as off, the same as one listed as false.
bool flagOn(const model::TKScene& scene, const QString& name) {
    const auto found = scene.featureFlags.flags.find(name);
    return found != scene.featureFlags.flags.end() && found->second;
}

} // namespace

JobPageActions::JobPageActions(const JobPageServices& services, Host& host, QString sceneId,
                               kit::ToastState& toast)
    : m_services(services)
    , m_host(host)
    , m_sceneId(std::move(sceneId))
    , m_toast(toast) {}

// Holds when the job's user is the one signed in. menu() asks before it offers layer moves and
// menuAction() asks again before it runs one, so an entry from a menu built earlier is still
// checked.
bool JobPageActions::canMoveLayers(const model::Job& job) const {
    const auto& user = m_services.auth.currentUser();
    const std::optional<QString> me = user ? std::optional<QString>(user->id) : std::nullopt;
    return job.userId == me;
}

QVariantList JobPageActions::menu() const {
    const auto& held = m_host.job();
    if (!held)
        return {};
    const model::Job& job = *held;
    QVariantList sections;
    // Puts a divider before each non-empty section but the first and adds the entries to one flat
    // list. With two usage lines, the list begins text, text, divider and then the placement
    // entries; with no usage it begins with the placement entries and no divider.
    const auto section = [&](const QVariantList& entries) {
        if (entries.isEmpty())
            return;
        if (!sections.isEmpty())
            sections << divider();
        sections << entries;
    };

    if (const auto& tokenUsage = m_host.lastTokenUsage()) {
        QVariantList usage{line(usageLine(*tokenUsage))};
        // A placeholder agent adds no name, which leaves the usage line alone in its section.
        if (const auto& agent = m_host.selectedAgent(); !isPlaceholderAgent(agent))
            usage << line(agent.displayName);
        section(usage);
    }

    QVariantList placement;
    if (canMoveLayers(job)) {
        const auto destinations = moveDestinations(m_services.store.layerDestinations(job.sceneId), job);
        // The position in this list becomes the entry's argument: the second destination carries
        // "1", which menuAction() reads back as an index into the list it builds with the same
        // calls.
        for (std::size_t i = 0; i < destinations.size(); ++i) {
            const auto& d = destinations[i];
            placement << item(A::MoveLayer, u"Move to "_s + d.label + u" ("_s + d.detail + u")"_s,
                              d.kind == u"personal"_s ? u"lock"_s : u"person.2"_s, false, QString::number(i));
        }
    }
    // One entry of each pair is offered, by the job's present state, so this section has at least
    // two entries even when layer moves are not allowed.
    if (job.status == model::JobStatus::done)
        placement << item(A::MarkOpen, u"Mark Open"_s, u"arrow.uturn.backward.circle"_s);
    else
        placement << item(A::MarkDone, u"Mark Done"_s, u"checkmark.circle"_s);
    if (job.isArchived)
        placement << item(A::Unarchive, u"Unarchive"_s, u"tray.and.arrow.up"_s);
    else
        placement << item(A::Archive, u"Archive"_s, u"archivebox"_s);
    section(placement);

    // The title names what picking the entry changes to, while the action is the same either way.
    section({job.autoApprove ? item(A::Approval, u"Require Approval"_s, u"shield.checkered"_s)
                             : item(A::Approval, u"Auto-approve Actions"_s, u"bolt.shield"_s)});

    section({item(A::Share, u"Share"_s, u"square.and.arrow.up"_s),
             item(A::CopyMarkdown, u"Copy as Markdown"_s, u"doc.on.doc"_s),
             item(A::Report, u"Report\u2026"_s, u"flag"_s)});

    // This flag is read from the current organization and the one below from the world; without an
    // organization or a world its entry is left out.
    if (const auto& current = m_services.store.currentOrganization();
        current && flagOn(*current, u"debugLogging"_s))
        section({item(A::OpenInBrowser, u"Open in Browser"_s, u"globe"_s)});

    // Also left out when the job lives in the scene this page was made for, as the entry would
    // lead nowhere new.
    if (const auto w = m_host.world(); w && flagOn(*w, u"viewJobScene"_s) && job.sceneId != m_sceneId)
        section({item(A::ViewScene, u"View Scene"_s, u"square.stack.3d.up"_s)});

    section({item(A::Move, u"Move to\u2026"_s, u"arrow.right.arrow.left"_s)});
    section({item(A::Delete, u"Delete Job"_s, u"trash"_s, true)});
    return sections;
}

// Runs an entry built by menu(). A text that names no action, or a page that holds no job by now,
// does nothing.
void JobPageActions::menuAction(const QString& actionText, const QString& argument) {
    const auto action = model::enumFromText<JobAction>(actionText);
    if (!m_host.job() || !action)
        return;
    // A copy, because the store calls below may change the job the page holds while this one is
    // still being read.
    const model::Job job = *m_host.job();
    auto& store = m_services.store;
    switch (*action) {
    case A::MoveLayer: {
        if (!canMoveLayers(job))
            return;
        const auto destinations = moveDestinations(store.layerDestinations(job.sceneId), job);
        bool ok = false;
        const int index = argument.toInt(&ok);
        // A text that is not a number, a negative index or one past the end moves nothing: with
        // two destinations, only 0 and 1 pass.
        if (ok && index >= 0 && index < int(destinations.size()))
            moveJobToLayer(job, destinations[std::size_t(index)].value);
        break;
    }
    case A::MarkDone:
    case A::MarkOpen:
        store.toggleJobDone(job);
        // The copy still has the status from before the toggle, so marking an active job done
        // closes the page, while reopening a done one stays on it.
        if (job.status == model::JobStatus::active)
            m_host.closePage();
        break;
    case A::Archive:
        store.archiveJob(job);
        m_host.closePage();
        break;
    case A::Unarchive:
        store.unarchiveJob(job);
        break;
    case A::Approval:
        store.setAutoApprove(job);
        break;
    case A::Share:
        shareJobLink(job);
        break;
    case A::CopyMarkdown:
        copyAsMarkdown();
        break;
    case A::Report:
        setReportingJob(true);
        break;
    case A::OpenInBrowser:
        openInBrowser(job);
        break;
    case A::ViewScene:
        m_services.navigation.navigateToScene(job.sceneId, loomwork::worldId(m_host.scene()));
        break;
    case A::Move:
        setShowingJobMovePicker(true);
        break;
    case A::Delete:
        deleteJob(job);
        break;
    case A::Open:
    case A::Schedule:
        break; // entries of the all-jobs sheet only
    }
}

// Sets the layer through the API, then has the store load the job's scene again. The lambda
// captures nothing and takes its data as parameters: those passed by value are copied into the
// coroutine and outlast this call, while captures would die with the lambda object when this
// method returns. The other coroutines here follow the same pattern.
void JobPageActions::moveJobToLayer(const model::Job& job, const std::optional<QString>& layer) {
    auto run = [](QPointer<JobPageActions> self, api::APIService& api, store::DataStore& store, QString jobId,
                  QString sceneId, std::optional<QString> layer) -> QCoro::Task<void> {
        bool moved = false;
        try {
            co_await api::setJobLayer(api, jobId, layer);
            moved = true;
        } catch (...) {
            if (self)
                model::logError(u"Job layer move failed: "_s + api::describeError(std::current_exception()),
                                std::nullopt, kSource);
        }
        // No reload after a failed move, or once this object has gone during the call.
        if (moved && self)
            co_await store.loadScene(sceneId);
    };
    model::launch(
        this,
        run(QPointer<JobPageActions>(this), m_services.api, m_services.store, job.id, job.sceneId, layer),
        u"[JobDetailView] layer move"_s);
}

// Fetches the link into m_shareLink, where copyShareLink() and emailShareLink() use it up. A
// failed request and an unusable answer both leave `link` empty and end in the same toast.
void JobPageActions::shareJobLink(const model::Job& job) {
    auto run = [](QPointer<JobPageActions> self, api::APIService& api, QString jobId) -> QCoro::Task<void> {
        std::optional<QUrl> link;
        try {
            const api::JobShareLink answer = co_await api::fetchJobShareLink(api, jobId);
            const QUrl url(answer.url, QUrl::StrictMode);
            // Accepts only a web address with a host, since the link is handed on to the clipboard
            // or a mail. A relative path has no scheme and is turned down here.
            if (url.isValid() && (url.scheme() == u"http"_s || url.scheme() == u"https"_s) &&
                !url.host().isEmpty())
                link = url;
        } catch (...) {
        }
        // This object may have been destroyed during the await. The QPointer is null then, and no
        // member may be touched.
        if (!self)
            co_return;
        if (!link) {
            self->setToast(u"Couldn't create share link"_s);
            co_return;
        }
        self->m_shareLink = *link;
        Q_EMIT self->shareLinkChanged();
    };
    model::launch(this, run(QPointer<JobPageActions>(this), m_services.api, job.id),
                  u"[JobDetailView] share"_s);
}

// The link is cleared whether or not it was copied, so one fetched link serves a single copy or
// mail.
void JobPageActions::copyShareLink() {
    if (!m_shareLink.isEmpty() && m_services.copyText)
        m_services.copyText(m_shareLink.toString());
    clearShareLink();
}

void JobPageActions::emailShareLink() {
    if (!m_shareLink.isEmpty() && m_services.openURL) {
        QUrl mail(u"mailto:"_s);
        QUrlQuery query;
        // Encoded before it goes in, so that an & in the link stays part of the body: a&b goes in
        // as a%26b and does not start a second query item.
        query.addQueryItem(u"body"_s, QString::fromUtf8(QUrl::toPercentEncoding(m_shareLink.toString())));
        mail.setQuery(query);
        m_services.openURL(mail);
    }
    clearShareLink();
}

// The early return keeps the signal to real changes, so a call with no link held announces
// nothing.
void JobPageActions::clearShareLink() {
    if (m_shareLink.isEmpty())
        return;
    m_shareLink.clear();
    Q_EMIT shareLinkChanged();
}

void JobPageActions::copyAsMarkdown() {
    if (m_services.copyText)
        m_services.copyText(conversationMarkdown(m_host.conversation()));
}

// Asks for a new handoff token at each use and does not keep it; without one, a toast shows and
// nothing opens.
void JobPageActions::openInBrowser(const model::Job& job) {
    auto run = [](QPointer<JobPageActions> self, api::APIService& api, QString sceneId,
                  QString jobId) -> QCoro::Task<void> {
        std::optional<QString> token;
        try {
            token = co_await api::mintBrowserHandoff(api);
        } catch (...) {
        }
        if (!self)
            co_return;
        if (!token) {
            self->setToast(u"Couldn't open in browser"_s);
            co_return;
        }
        // Built on the account's own server address only.
        const auto url = browserHandoffURL(api.environment().currentServerURL(), sceneId, jobId, *token);
        if (url && self->m_services.openURL)
            self->m_services.openURL(*url);
    };
    model::launch(this, run(QPointer<JobPageActions>(this), m_services.api, job.sceneId, job.id),
                  u"[JobDetailView] open in browser"_s);
}

// The page closes only after the store's deletion has completed without an exception. On a failure
// it stays open and shows the toast.
void JobPageActions::deleteJob(const model::Job& job) {
    auto run = [](QPointer<JobPageActions> self, store::DataStore& store,
                  model::Job job) -> QCoro::Task<void> {
        bool deleted = false;
        try {
            co_await store.deleteJob(std::move(job));
            deleted = true;
        } catch (...) {
        }
        if (!self)
            co_return;
        if (deleted)
            self->m_host.closePage();
        else
            self->setToast(u"Failed to delete job"_s);
    };
    model::launch(this, run(QPointer<JobPageActions>(this), m_services.store, job),
                  u"[JobDetailView] delete"_s);
}

void JobPageActions::setToast(const QString& message) {
    m_toast.show(message, kit::ToastState::Style::Error);
}

// The early return means a view that writes back the value it was just given causes no further
// signal. One signal serves the three sheets, so it does not tell which of them changed.
void JobPageActions::setShowingJobMovePicker(bool value) {
    if (value == m_showingMovePicker)
        return;
    m_showingMovePicker = value;
    Q_EMIT sheetsChanged();
}

void JobPageActions::setReportingJob(bool value) {
    if (value == m_reportingJob)
        return;
    m_reportingJob = value;
    Q_EMIT sheetsChanged();
}

void JobPageActions::setShowingAssetBrowser(bool value) {
    if (value == m_showingAssetBrowser)
        return;
    m_showingAssetBrowser = value;
    // Reset before the signal, so a listener sees the closed browser and the forgotten provider
    // together.
    if (!value)
        m_assetBrowserProvider.reset();
    Q_EMIT sheetsChanged();
}

// A request for another scene or job is left pending, so that the page it is meant for can still
// take it.
void JobPageActions::takeAssetBrowserRequest() {
    auto& nav = m_services.navigation;
    const auto& request = nav.pendingAssetBrowser();
    if (!request || request->sceneId != m_sceneId || !nav.persistedJobMatches(m_host.jobId()))
        return;
    // Copied first, because `request` may refer to the coordinator's own slot, which the next line
    // empties. Emptying it keeps one request from opening the browser twice.
    const auto provider = request->provider;
    nav.setPendingAssetBrowser(std::nullopt);
    m_assetBrowserProvider = provider;
    m_showingAssetBrowser = true;
    // Signalled even when the browser was already showing, since the provider may be a different
    // one now.
    Q_EMIT sheetsChanged();
}

} // namespace tarvik::jobs::browser
