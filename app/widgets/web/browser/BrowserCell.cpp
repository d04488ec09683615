/*
 * Ties one cell's inputs to the asset's shared web view and its page to the address field. Once
 * QML has set the properties and both an asset id and a host are present, `ensureView` has the
 * registry make or find the view and lets the host claim it. The host's claim comes back through
 * `claimed`, which gives the view to the coordinator; the toolbar actions and `submit` then reach
 * it through the shared state object. Page address changes flow from that state into the draft
 * text, except while the field has focus.
 */
#include "widgets/web/browser/BrowserCell.h"

#include "model/async/Launch.h"
#include "widgets/web/browser/BrowserCellRegistry.h"
#include "widgets/web/browser/BrowserCoordinator.h"
#include "widgets/web/browser/BrowserHostView.h"
#include "widgets/web/page/WebAddress.h"

#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

// The space category includes the no-break space, but a line feed is a control character and
// U+2028 a line separator, so neither counts.
bool isTabOrSpace(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

BrowserCell::BrowserCell(QObject* parent)
    : QObject(parent)
    , m_state(new BrowserCellState(this))
    , m_coordinator(new BrowserCoordinator(m_state, this)) {
    connect(m_state, &BrowserCellState::changed, this, &BrowserCell::stateChanged);
    connect(m_state, &BrowserCellState::currentURLChanged, this, &BrowserCell::followPage);
}

BrowserCell::~BrowserCell() {
    // The cookies are written now rather than after the mirror's delay.
    if (!m_assetId.isEmpty())
        model::launch(&BrowserCellRegistry::shared(), BrowserCellRegistry::shared().flush(m_assetId));
}

// An input of blanks alone moves `begin` up to `end` and gives none; "\tabout:blank " is trimmed
// first and gives none too.
std::optional<QString> BrowserCell::startURL(const QString& pageURL) {
    qsizetype begin = 0;
    qsizetype end = pageURL.size();
    while (begin < end && isTabOrSpace(pageURL.at(begin)))
        ++begin;
    while (end > begin && isTabOrSpace(pageURL.at(end - 1)))
        --end;
    const QString text = pageURL.mid(begin, end - begin);
    if (text.isEmpty() || text == u"about:blank"_s)
        return std::nullopt;
    return text;
}

void BrowserCell::setAssetId(const QString& id) {
    if (id == m_assetId)
        return;
    m_assetId = id;
    Q_EMIT inputsChanged();
    ensureView();
}

// No `ensureView` here: the registry reads the address only when it makes the view, so a later
// change has nothing to act on. The user agent is treated alike.
void BrowserCell::setPageURL(const QString& url) {
    if (url == m_pageURL)
        return;
    m_pageURL = url;
    Q_EMIT inputsChanged();
}

void BrowserCell::setUserAgent(const QString& agent) {
    if (agent == m_userAgent)
        return;
    m_userAgent = agent;
    Q_EMIT inputsChanged();
}

void BrowserCell::setHost(BrowserHostView* host) {
    if (host == m_host)
        return;
    m_host = host;
    Q_EMIT inputsChanged();
    ensureView();
}

// QML assigns properties in no promised order. Making the view earlier could fix it with a start
// address or user agent not yet set, since the registry ignores later ones.
void BrowserCell::componentComplete() {
    m_complete = true;
    ensureView();
}

void BrowserCell::ensureView() {
    if (!m_complete || m_assetId.isEmpty() || !m_host)
        return;
    QQmlEngine* engine = qmlEngine(this);
    // A cell made from C++ has no QML engine of its own, so the host's is used.
    if (!engine)
        engine = qmlEngine(m_host);
    BrowserCellRegistry& registry = BrowserCellRegistry::shared();
    registry.webView(m_assetId, startURL(m_pageURL),
                     m_userAgent.isEmpty() ? std::nullopt : std::optional(m_userAgent), engine);
    // The host has its own asset id, and the registry looks views up by that one; a host still on
    // another asset would claim the wrong view.
    if (m_host->assetId() == m_assetId)
        m_host->claimIfShown();
}

void BrowserCell::claimed(QObject* view) {
    m_coordinator->attach(view, m_assetId);
}

void BrowserCell::setDraftURL(const QString& text) {
    if (text == m_draftURL)
        return;
    m_draftURL = text;
    Q_EMIT draftURLChanged();
}

void BrowserCell::setUrlFocused(bool focused) {
    if (focused == m_urlFocused)
        return;
    m_urlFocused = focused;
    Q_EMIT urlFocusedChanged();
}

void BrowserCell::followPage() {
    // What the user is typing is never replaced by a navigation.
    if (m_urlFocused)
        return;
    setDraftURL(m_state->hasURL() ? m_state->currentURL().toString(QUrl::FullyEncoded) : QString());
}

bool BrowserCell::submit() {
    const auto url = normalizedURL(m_draftURL);
    if (!url || !isLoadableWebURL(*url))
        return false;
    // The focus goes before the load starts, or `followPage` would ignore the new page's address.
    m_urlFocused = false;
    Q_EMIT urlFocusedChanged();
    if (QObject* view = m_state->webView())
        view->setProperty("url", *url);
    return true;
}

// Calls by name, as the view is known only as a QObject; does nothing while no view is attached.
void BrowserCell::act(const char* method) {
    if (QObject* view = m_state->webView())
        QMetaObject::invokeMethod(view, method);
}

void BrowserCell::goBack() {
    act("goBack");
}

void BrowserCell::goForward() {
    act("goForward");
}

void BrowserCell::reload() {
    if (canReload())
        act("reload");
}

void BrowserCell::stop() {
    act("stop");
}

} // namespace tarvik::widgets::web
