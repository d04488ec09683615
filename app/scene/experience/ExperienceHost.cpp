/*
 * Connects one experience page to the asset behind it: attach builds the web bridge and the
 * session, wires them together and shows a cached bundle or a loading state. setAsset feeds later
 * changes to the session, and refresh updates the cache in the background, optionally showing the
 * result. The services come from the shared ExperiencePages object, and without them nothing is
 * attached. View and asset may arrive in either order. The end of the code maps asset types to
 * experience ids and tells whether experiences can run at all.
 */
#include "ExperienceHost.h"

#include "model/async/Launch.h"
#include "model/coding/CodingJSON.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "services/auth/AuthService.h"
#include "store/DataStore.h"
#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/experience/ExperienceScheme.h"
#include "widgets/web/experience/ExperienceViewBridge.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tarvik::scene::experience {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kLogSource = u"AssetExperienceHost"_s;

// Fullscreen overrides the widget size, and a number outside the enum's range becomes medium, so
// the cast does not produce an unnamed size.
ExperienceSize experienceSize(int widgetSize, bool fullscreen) {
    if (fullscreen)
        return ExperienceSize::fullscreen;
    return widgetSize >= 0 && widgetSize <= int(ExperienceSize::xlarge) ? ExperienceSize(widgetSize)
                                                                        : ExperienceSize::medium;
}

// Goes through serialized text because Boost.JSON and Qt have separate JSON types; the result is a
// map that a signal can carry.
QVariantMap messageMap(const boost::json::object& body) {
    return QJsonDocument::fromJson(model::JSONEncoder::serialize(boost::json::value(body)))
        .object()
        .toVariantMap();
}

} // namespace

ExperiencePages& ExperiencePages::instance() {
    static ExperiencePages pages;
    return pages;
}

ExperienceHost::ExperienceHost(QObject* parent)
    : QObject(parent) {}

ExperienceHost::~ExperienceHost() {
    tearDown();
}

void ExperienceHost::setAsset(const widgets::WidgetAsset& asset) {
    if (asset == m_asset)
        return;
    m_asset = asset;
    Q_EMIT inputsChanged();
    // A view that came before its cell is attached now.
    if (!m_bridge && m_view && m_asset.asset()) {
        // attach builds the context and the session from the asset just stored, so there is no
        // change left to report.
        attach(m_view);
        return;
    }
    // The page learns of changes made elsewhere only through a message, once its stamp moved.
    if (m_session && m_asset.asset()) {
        // Assets can differ without their content stamp moving; in that case the page hears
        // nothing.
        const QString stamp = ExperienceSession::contentStamp(*m_asset.asset());
        if (stamp != m_stamp) {
            m_stamp = stamp;
            m_session->assetDidChange(*m_asset.asset());
        }
    }
}

bool ExperienceHost::revealed() const {
    return m_bridge && m_bridge->revealed();
}

void ExperienceHost::attach(QObject* view) {
    const ExperienceServices* services = ExperiencePages::instance().services();
    // An existing bridge ends the call, so a host attaches at most once while it has one.
    if (!services || !view || m_bridge)
        return;
    if (!m_asset.asset()) {
        m_view = view; // attached once the cell is set
        return;
    }
    // The view is no longer pending, and a later setAsset must not attach it a second time.
    m_view.clear();
    const model::Asset& asset = *m_asset.asset();
    const ExperienceMode mode = m_editable ? ExperienceMode::edit : ExperienceMode::preview;
    ContextInputs in;
    in.asset = asset;
    in.sceneId = m_sceneId;
    in.mode = mode;
    in.size = experienceSize(m_size, m_fullscreen);
    in.capabilities = experienceCapabilities(mode);
    in.dark = m_dark;
    if (services->store)
        in.members = experienceMembers(*services->store, m_sceneId);
    if (services->auth)
        in.user = services->auth->currentUser();

    model::Clock& clock = services->clock ? *services->clock : model::Clock::system();
    widgets::web::WebEngine* engine = widgets::web::loadWebEngine();
    if (!engine)
        return;
    m_bridge = engine->makeExperienceBridge(contextJson(makeContext(std::move(in))), m_dark,
                                            {&clock, services->openExternally}, this);
    // Connected before the bridge gets its view, so a reveal during attach is not missed.
    connect(m_bridge, &widgets::web::ExperienceViewBridge::revealedChanged, this,
            &ExperienceHost::revealedChanged);
    m_bridge->attach(view);

    ExperienceSession::Hooks hooks;
    hooks.post = [bridge = m_bridge](const boost::json::object& m) {
        if (bridge)
            bridge->post(m);
    };
    hooks.open = [this] { Q_EMIT openRequested(); };
    hooks.openLink = services->openExternally;
    hooks.uploads = services->uploads;
    // The token is looked up at each call and not captured here, so the session gets the current
    // one. The guarded pointer turns a destroyed auth service into no token.
    if (QPointer<services::AuthService> auth = services->auth)
        hooks.token = [auth]() -> std::optional<QString> {
            return auth ? auth->currentToken() : std::nullopt;
        };
    m_session =
        new ExperienceSession(*services->api, clock, asset, m_sceneId, !m_editable, std::move(hooks), this);
    // Remembers what the session started with, so a following setAsset with the same content sends
    // no message.
    m_stamp = ExperienceSession::contentStamp(asset);
    // Two receivers hear each page message, in the order they are connected: the session acts on
    // it first, then the host passes it on as pageMessage.
    connect(m_bridge, &widgets::web::ExperienceViewBridge::messageReceived, m_session,
            [session = m_session](const widgets::web::ExperienceMessage& m) {
                if (session)
                    session->handleMessage(m);
            });
    connect(m_bridge, &widgets::web::ExperienceViewBridge::messageReceived, this,
            [this](const widgets::web::ExperienceMessage& m) { Q_EMIT pageMessage(messageMap(m.body)); });

    // A cached bundle is shown at once and refreshed quietly, so a newer one downloaded now does
    // not replace the page in use; a later attach picks it up. With nothing cached the page shows
    // loading, and refresh(true) replaces that with the bundle or the missing state.
    if (const auto cached = services->cache->loadCachedExperience(m_experience)) {
        showCached(*cached);
        model::launch(this, refresh(false), u"experience refresh"_s);
    } else {
        m_bridge->showLoading(m_experience);
        model::launch(this, refresh(true), u"experience refresh"_s);
    }
}

// Also called after a suspension, so the services and the bridge are tested again here. An entry
// file that gets no URL ends in the missing state.
void ExperienceHost::showCached(const CachedExperience& cached) {
    const ExperienceServices* services = ExperiencePages::instance().services();
    if (!services || !m_bridge)
        return;
    if (const auto url = widgets::web::experienceUrl(services->cache->root(), cached.entryFile))
        m_bridge->showEntry(*url);
    else
        m_bridge->showMissing(m_experience);
}

QCoro::Task<void> ExperienceHost::refresh(bool reload) {
    // The host can be destroyed while the cache works. The cache pointer and the id are therefore
    // copied to locals, and members are used after the wait only once `self` has been tested.
    QPointer<ExperienceHost> self(this);
    const ExperienceServices* services = ExperiencePages::instance().services();
    if (!services)
        co_return;
    ExperienceCache* cache = services->cache;
    const QString id = m_experience;
    try {
        const bool changed = co_await cache->ensureCachedExperience(id);
        if (changed)
            model::logDebug(u"Cached updated asset experience: "_s + id, kLogSource);
        // A quiet refresh ends here even when the bundle changed.
        if (!reload || !self)
            co_return;
        if (const auto cached = cache->loadCachedExperience(id))
            showCached(*cached);
    } catch (const std::exception& error) {
        // A failure such as a lost connection is only logged when a cached page is already up; the
        // missing state is for a page that was still loading.
        model::logDebug(u"Asset experience cache refresh skipped for "_s + id + u": "_s +
                            QString::fromUtf8(error.what()),
                        kLogSource);
        if (reload && self && m_bridge)
            m_bridge->showMissing(id);
    }
}

void ExperienceHost::flush() {
    if (m_session)
        m_session->flush();
}

// The session is flushed while the bridge can still carry what it posts. The destructor calls this
// too, so after an explicit call both steps run again.
void ExperienceHost::tearDown() {
    flush();
    if (m_bridge)
        m_bridge->tearDown();
}

void ExperienceHost::answerFileDialog(QObject* request) {
    if (m_bridge)
        m_bridge->answerFileDialog(request);
}

} // namespace tarvik::scene::experience

namespace tarvik::scene::experience {

// Three spellings, "tarvik/note", "tarvik/notes" and "note", lead to the one id "tarvik/note"; an
// unknown or absent type has no experience.
std::optional<QString> experienceId(const std::optional<QString>& type) {
    if (!type)
        return std::nullopt;
    if (*type == u"tarvik/todolist"_s)
        return u"tarvik/todolist"_s;
    if (*type == u"tarvik/note"_s || *type == u"tarvik/notes"_s || *type == u"note"_s)
        return u"tarvik/note"_s;
    return std::nullopt;
}

// Narrower than experienceId: a note has an experience, but none in the grid.
std::optional<QString> gridExperienceId(const std::optional<QString>& type) {
    if (type && *type == u"tarvik/todolist"_s)
        return u"tarvik/todolist"_s;
    return std::nullopt;
}

Experiences::Experiences(QObject* parent)
    : QObject(parent) {
    // The engine can fail after this object was made, so the signal tells listeners to read
    // available() again.
    widgets::web::whenWebEngineFails(this, [this] { Q_EMIT availableChanged(); });
}

bool Experiences::available() const {
    return widgets::web::webEngineAvailable() && ExperiencePages::instance().services() != nullptr;
}

// An empty string stands for no grid experience, whether the asset is unset or its type has none.
QString Experiences::gridExperience(const widgets::WidgetAsset& asset) const {
    if (!asset.asset())
        return {};
    return gridExperienceId(asset.asset()->type).value_or(QString());
}

// Without a bridge the text is dropped and not kept for a later attach.
void ExperienceHost::setMarkdown(const QString& markdown) {
    if (m_bridge)
        m_bridge->setMarkdown(markdown);
}

void ExperienceHost::runScript(const QString& script) {
    if (m_bridge)
        m_bridge->evaluate(script);
}

} // namespace tarvik::scene::experience
