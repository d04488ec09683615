/*
 * Drives one attached web view: it loads pages into it, hides it while they load, and passes
 * messages and scripts both ways. attach() comes first, because the show, post and evaluate calls
 * do nothing without a view; it inserts the scripts and links the view's load, navigation, window
 * and crash signals to the handlers here. A QWebEnginePage is called directly and any other view
 * through its meta-object. The sender check, the navigation rule and the crash reload all work
 * from m_entry, while m_revealGeneration lets a newer load or a finished one cancel a waiting
 * reveal timer.
 */
#include "widgets/web/experience/ExperienceBridge.h"

#include "model/async/Launch.h"
#include "model/coding/CodingJSON.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "widgets/links/WidgetOpener.h"
#include "widgets/web/bridge/PageBridge.h"
#include "widgets/web/bridge/ScriptText.h"
#include "widgets/web/experience/ExperienceScheme.h"

#include <QMetaMethod>
#include <QPointer>
#include <QWebEngineNavigationRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <chrono>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace tarvik::widgets::web {

namespace {

const QString kLogSource = u"AssetExperienceHost"_s;

// The text is escaped, so an experience id holding "<" is shown as written; the style goes in as
// it is and must come from this code.
QString page(const QString& style, const QString& text) {
    return u"<!doctype html><html><head><meta name=\"viewport\" "
           u"content=\"width=device-width,initial-scale=1\">"
           u"<style>"_s +
           style + u"</style></head><body><div>"_s + text.toHtmlEscaped() + u"</div></body></html>"_s;
}

// Runs at document creation in the page's own world, so the `window` fields it sets are there
// before the page's scripts look for them.
QWebEngineScript documentScript(const QString& name, const QString& source) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

// Looks by name alone, because a view's signal may declare other parameter types than the slot it
// is linked to. The first match wins, and -1 means the view has no such signal.
int signalIndex(const QObject* view, const char* name) {
    const QMetaObject* meta = view->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name() == name)
            return i;
    }
    return -1;
}

QString bundleOrigin(const QUrl& url) {
    return url.scheme() + u"://"_s + url.host(QUrl::FullyEncoded);
}

// Hears only the main frame of a bundle document of the page's own experience.
class ExperiencePageBridge final : public PageBridge {
  public:
    // The entry is asked for through a function, not stored, because each showEntry() changes it
    // while this bridge lives on.
    ExperiencePageBridge(std::function<QUrl()> entry, QObject* parent)
        : PageBridge(QString(ExperienceBridge::handlerName), parent)
        , m_entry(std::move(entry)) {}

  protected:
    // Before the first entry is shown the URL is invalid, so no message is accepted.
    bool acceptsSender(const PageSender& sender) const override {
        const QUrl entry = m_entry();
        return sender.isMainFrame && entry.isValid() &&
               entry.scheme() == QString::fromLatin1(kExperienceScheme) &&
               sender.origin == bundleOrigin(entry);
    }

  private:
    std::function<QUrl()> m_entry;
};

} // namespace

// Both pages take the application's appearance (the engine's own colour scheme does not follow
// the application's theme).
QString experienceLoadingPage(const QString& experienceId, bool dark) {
    return page(u"html{color-scheme:"_s + (dark ? u"dark"_s : u"light"_s) + u"}body{margin:0;background:"_s +
                    (dark ? u"#1e1e1e;color:#6b6b6b"_s : u"#f2eee5;color:#8e8e90"_s) +
                    u";font:15px sans-serif;display:grid;place-items:center;height:100vh}"_s,
                u"Loading "_s + experienceId + u"\u2026"_s);
}

QString experienceMissingPage(const QString& experienceId, bool dark) {
    return page(u"html{color-scheme:"_s + (dark ? u"dark"_s : u"light"_s) + u"}body{margin:0;background:"_s +
                    (dark ? u"#1e1e1e;color:#9a9a9a"_s : u"#f2eee5;color:#5f5f62"_s) +
                    u";font:15px sans-serif;display:grid;place-items:center;height:100vh}"_s,
                u"Missing asset experience: "_s + experienceId);
}

QString experienceBootstrapScript(const QByteArray& contextJson, bool dark) {
    const QString background = dark ? u"#1e1e1e"_s : u"#f2eee5"_s;
    const QString text = dark ? u"#e8e8e8"_s : u"#1b1b1d"_s;
    // Spliced into the script only as a whole JSON object: anything else becomes "{}".
    QString context = u"{}"_s;
    // The context goes in as re-serialised from the parsed value, not as the bytes that were
    // given. Text that fails to parse and valid JSON of another kind, such as "[1]", both leave
    // the "{}" set above.
    try {
        const auto value = model::plainJSONDecoder().decode<boost::json::value>(
            std::string_view(contextJson.constData(), std::size_t(contextJson.size())));
        if (value.is_object())
            context = QString::fromUtf8(model::JSONEncoder::serialize(value));
    } catch (const std::exception&) {
    }
    const QString css = u"html,body,#note-root{background:"_s + background + u"!important;color:"_s + text +
                        u"!important;}html,body{margin:0!important;}"_s;
    // The script is inserted for the view's main-frame documents in general, so it first checks
    // the protocol and returns on any other scheme. The loading and missing pages thus keep their
    // own colours and get no context.
    return uR"JS((() => {
if (location.protocol !== ")JS"_s +
           QString::fromLatin1(kExperienceScheme) + uR"JS(:") return;
(() => {
  const apply = () => {
    const style = document.createElement("style");
    style.setAttribute("data-tarvik-bootstrap", "true");
    style.textContent = )JS"_s +
           scriptString(css) + uR"JS(;
    (document.head || document.documentElement).appendChild(style);
    document.documentElement.style.backgroundColor = )JS"_s +
           scriptString(background) + uR"JS(;
  };
  // At the document's start there may be no element to hold the style yet.
  if (document.documentElement) apply();
  else document.addEventListener("readystatechange", apply, {once: true});
})();
window.__TARVIK_EXPERIENCE_CONTEXT = )JS"_s +
           context + uR"JS(;
window.__CELL__ = Object.assign(window.__CELL__ || {}, {
  id: window.__TARVIK_EXPERIENCE_CONTEXT.asset ? window.__TARVIK_EXPERIENCE_CONTEXT.asset.id : undefined,
  name: window.__TARVIK_EXPERIENCE_CONTEXT.asset ? window.__TARVIK_EXPERIENCE_CONTEXT.asset.name : undefined,
  fields: window.__TARVIK_EXPERIENCE_CONTEXT.asset ? window.__TARVIK_EXPERIENCE_CONTEXT.asset.fields : undefined,
  viewer: window.__TARVIK_EXPERIENCE_CONTEXT.viewer,
  members: window.__TARVIK_EXPERIENCE_CONTEXT.members || []
});
window.__TARVIK_NATIVE = true;
})();
)JS"_s;
}

// Takes the message by value to add the key; a "source" the caller has set is overwritten.
QString experiencePostScript(boost::json::object message) {
    message["source"] = "tarvikHost";
    return u"window.postMessage("_s + QString::fromUtf8(model::JSONEncoder::serialize(message)) +
           u", '*');"_s;
}

// Serialising as JSON escapes quotes and line breaks, so Markdown of several lines stays one valid
// script literal.
QString experienceMarkdownScript(const QString& markdown) {
    const boost::json::string literal(markdown.toStdString());
    return u"window.tarvikExperience && window.tarvikExperience.setMarkdown && "
           u"window.tarvikExperience.setMarkdown("_s +
           QString::fromUtf8(model::JSONEncoder::serialize(boost::json::value(literal))) + u");"_s;
}

ExperienceBridge::ExperienceBridge(QByteArray contextJson, bool dark, Environment environment,
                                   QObject* parent)
    : ExperienceViewBridge(parent)
    , m_contextJson(std::move(contextJson))
    , m_dark(dark)
    , m_env(std::move(environment)) {}

ExperienceBridge::~ExperienceBridge() {
    tearDown();
}

// A second view is ignored while one is attached. After tearDown() has cleared m_view, a new one
// can be attached, which is why the flag is reset here.
void ExperienceBridge::attach(QObject* view) {
    if (!view || m_view)
        return;
    m_view = view;
    m_tornDown = false;
    setPanelAnchor(view);
    // The scripts act when a document is created, so they have to be in place before the first
    // load.
    PageBridge::insertScripts(
        view,
        {documentScript(u"tarvik-experience-bootstrap"_s, experienceBootstrapScript(m_contextJson, m_dark)),
         documentScript(u"tarvik-scroll-tracker"_s, scrollTrackerScript(QString(handlerName)))});
    m_pageBridge = new ExperiencePageBridge([this] { return m_entry; }, this);
    m_pageBridge->attach(view);
    connect(m_pageBridge, &PageBridge::messageReceived, this,
            [this](const model::AnyCodable& body, const PageSender&) { receive(body.json()); });

    if (auto* p = qobject_cast<QWebEnginePage*>(view)) {
        connect(p, &QWebEnginePage::loadingChanged, this, &ExperienceBridge::onLoadingChanged);
        connect(p, &QWebEnginePage::navigationRequested, this,
                [this](QWebEngineNavigationRequest& r) { onNavigationRequested(&r); });
        connect(p, &QWebEnginePage::newWindowRequested, this,
                [this](QWebEngineNewWindowRequest& r) { onNewWindowRequested(&r); });
        connect(p, &QWebEnginePage::renderProcessTerminated, this,
                &ExperienceBridge::onRenderProcessTerminated);
    } else {
        // Another kind of view, such as a QML WebEngineView, is linked by method index. The slot
        // texts must match the declarations in the header, parameter types included, or
        // indexOfSlot() gives -1 and that link is skipped. The connection is direct so that a
        // navigation can be rejected while the view is still emitting the request.
        const QMetaObject* mine = metaObject();
        const std::pair<const char*, const char*> links[] = {
            {"loadingChanged", "onLoadingChanged(QWebEngineLoadingInfo)"},
            {"navigationRequested", "onNavigationRequested(QWebEngineNavigationRequest*)"},
            {"newWindowRequested", "onNewWindowRequested(QWebEngineNewWindowRequest*)"},
            {"renderProcessTerminated", "onRenderProcessTerminated()"},
        };
        for (const auto& [signal, slot] : links) {
            const int s = signalIndex(view, signal);
            const int m = mine->indexOfSlot(slot);
            if (s >= 0 && m >= 0)
                QMetaObject::connect(view, s, this, m, Qt::DirectConnection);
        }
    }
}

// The flag is set before the load is stopped, so a loading change caused by the stop is ignored by
// onLoadingChanged(). Raising the generation makes a waiting reveal timer do nothing. The page
// bridge is detached before the view is forgotten.
void ExperienceBridge::tearDown() {
    if (m_tornDown)
        return;
    m_tornDown = true;
    ++m_revealGeneration;
    if (auto* p = qobject_cast<QWebEnginePage*>(m_view.data()))
        p->triggerAction(QWebEnginePage::Stop);
    else if (m_view)
        QMetaObject::invokeMethod(m_view, "stop");
    if (m_pageBridge)
        m_pageBridge->attach(nullptr);
    m_view = nullptr;
}

void ExperienceBridge::showEntry(const QUrl& entryUrl) {
    if (!m_view || m_tornDown)
        return;
    // Set before the load starts, so the new document's messages and navigations are already
    // judged by the new entry.
    m_entry = entryUrl;
    if (auto* p = qobject_cast<QWebEnginePage*>(m_view.data()))
        p->load(entryUrl);
    else
        m_view->setProperty("url", entryUrl);
}

// m_entry stays as it was: after a missing page, a crash still reloads the last entry if there was
// one.
void ExperienceBridge::loadHtml(const QString& html) {
    if (!m_view || m_tornDown)
        return;
    if (auto* p = qobject_cast<QWebEnginePage*>(m_view.data()))
        p->setHtml(html, QUrl());
    else
        QMetaObject::invokeMethod(m_view, "loadHtml", Q_ARG(QString, html), Q_ARG(QUrl, QUrl()));
}

void ExperienceBridge::showLoading(const QString& experienceId) {
    loadHtml(experienceLoadingPage(experienceId, m_dark));
}

void ExperienceBridge::showMissing(const QString& experienceId) {
    loadHtml(experienceMissingPage(experienceId, m_dark));
}

void ExperienceBridge::post(const boost::json::object& message) {
    if (m_view && !m_tornDown)
        PageBridge::evaluate(m_view, experiencePostScript(message));
}

void ExperienceBridge::setMarkdown(const QString& markdown) {
    if (m_view && !m_tornDown)
        PageBridge::evaluate(m_view, experienceMarkdownScript(markdown));
}

void ExperienceBridge::evaluate(const QString& script) {
    if (m_view && !m_tornDown)
        PageBridge::evaluate(m_view, script);
}

void ExperienceBridge::receive(const boost::json::value& body) {
    auto message = experienceMessage(body);
    if (!message)
        return;
    // Kept at once instead of queued, so a crash right afterwards finds the latest position.
    if (message->type == u"scrollPosition"_s) {
        m_lastKnownScroll = WidgetScrollState::fromMessage(model::AnyCodable(body));
        return;
    }
    // Listeners run outside the handler that delivered the message, even when one of them tears
    // the bridge down.
    QPointer<ExperienceBridge> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, m = std::move(*message)] {
            if (self)
                Q_EMIT self->messageReceived(m);
        },
        Qt::QueuedConnection);
}

// The opacity is written before the comparison: m_revealed starts out false, so the first load
// would otherwise return early and leave a fresh view visible.
void ExperienceBridge::setRevealed(bool revealed) {
    if (m_view && !qobject_cast<QWebEnginePage*>(m_view.data()))
        m_view->setProperty("opacity", revealed ? 1.0 : 0.0);
    if (revealed == m_revealed)
        return;
    m_revealed = revealed;
    Q_EMIT revealedChanged();
}

// Each load takes a new generation, and its timer reveals only if that is still the current one.
// With a first load at 0 ms and a second at 500 ms, the timer at 1200 ms holds 1 while the current
// value is 2 and does nothing; the second one reveals at 1700 ms.
void ExperienceBridge::loadStarted() {
    setRevealed(false);
    const quint64 generation = ++m_revealGeneration;
    QPointer<ExperienceBridge> self(this);
    model::Clock& clock = m_env.clock ? *m_env.clock : model::Clock::system();
    // The lambda takes parameters instead of captures: a coroutine keeps its parameters in its own
    // frame, while captures would die with the temporary lambda. The clock goes in by reference,
    // so it has to outlive the wait.
    model::launch(
        this,
        [](QPointer<ExperienceBridge> bridge, model::Clock& c, quint64 g) -> QCoro::Task<void> {
            co_await c.sleep(1200ms);
            if (bridge && bridge->m_revealGeneration == g)
                bridge->setRevealed(true);
        }(self, clock, generation),
        u"experience reveal"_s);
}

// With no restore waiting, the view is shown at once. Otherwise it is shown when the scroll script
// answers, so the jump is not seen. The generation is raised only then, which leaves the timer of
// loadStarted() to show the view if the answer is late.
void ExperienceBridge::loadFinished() {
    if (!m_pendingRestore) {
        ++m_revealGeneration;
        setRevealed(true);
        return;
    }
    // The exchange empties the pending restore, so a later ordinary load does not scroll to an old
    // position.
    const QString script = std::exchange(m_pendingRestore, std::nullopt)->restoreScript();
    QPointer<ExperienceBridge> self(this);
    const auto reveal = [self](const QVariant&) {
        if (self && self->m_view) {
            ++self->m_revealGeneration;
            self->setRevealed(true);
        }
    };
    if (m_pageBridge)
        m_pageBridge->runJavaScript(script, reveal);
    else
        reveal(QVariant());
}

void ExperienceBridge::onLoadingChanged(const QWebEngineLoadingInfo& info) {
    if (m_tornDown)
        return;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        loadStarted();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        loadFinished();
        break;
    // A failed load shows the view too, since it would otherwise stay hidden until the timer. A
    // waiting scroll restore is kept for the next load that succeeds.
    case QWebEngineLoadingInfo::LoadFailedStatus:
        ++m_revealGeneration;
        setRevealed(true);
        break;
    // Nothing is revealed here; the timer started with the load still does it.
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        break;
    }
}

// Compares scheme and host only, so any path in the bundle matches. Before the first entry nothing
// does.
bool ExperienceBridge::isBundle(const QUrl& url) const {
    return m_entry.isValid() && url.scheme() == m_entry.scheme() && url.host() == m_entry.host();
}

// Has a side effect: a refused link is opened elsewhere. For an https address outside the bundle,
// a clicked link is handed to openExternal() and refused in any frame; a script's request is
// refused in the main frame without opening anything, and goes on in a sub-frame.
bool ExperienceBridge::allowNavigation(const QUrl& target, bool linkActivated, bool mainFrame) {
    if (linkActivated && !isBundle(target)) {
        openExternal(target);
        return false;
    }
    if (!mainFrame)
        return true;
    // The loading and missing pages are documents of our own (no base address); anything else a
    // script asks for outside the bundle is refused.
    const QString scheme = target.scheme();
    return isBundle(target) || scheme == u"data"_s || target.toString() == u"about:blank"_s;
}

// Addresses such as mailto or file are dropped silently. The environment's function, when set,
// takes the place of the installed opener.
void ExperienceBridge::openExternal(const QUrl& target) {
    const QString scheme = target.scheme().toLower();
    if ((scheme != u"http"_s && scheme != u"https"_s) || target.host().isEmpty())
        return;
    if (m_env.openExternally)
        m_env.openExternally(target);
    else
        WidgetOpener::installed().open(target.toString());
}

void ExperienceBridge::openNewWindow(const QUrl& target) {
    openExternal(target);
}

void ExperienceBridge::onNavigationRequested(QWebEngineNavigationRequest* request) {
    if (!request || m_tornDown)
        return;
    // Loads the application asks for itself (the entry file, the loading and missing pages) go on.
    if (request->navigationType() == QWebEngineNavigationRequest::TypedNavigation)
        return;
    const bool link = request->navigationType() == QWebEngineNavigationRequest::LinkClickedNavigation;
    // The engine goes on with a request that is left alone, so only a refusal needs a call.
    if (!allowNavigation(request->url(), link, request->isMainFrame()))
        request->reject();
}

// The request is never given a page to open in, so the engine makes no window of its own.
void ExperienceBridge::onNewWindowRequested(QWebEngineNewWindowRequest* request) {
    if (request)
        openNewWindow(request->requestedUrl());
}

void ExperienceBridge::onRenderProcessTerminated() {
    if (m_tornDown || !m_view)
        return;
    // Saved for loadFinished(), which scrolls there once the reloaded page is ready.
    if (m_lastKnownScroll.hasOffset())
        m_pendingRestore = m_lastKnownScroll;
    // If no entry has been shown, the view's own address is used; with neither, there is nothing
    // to reload.
    const QUrl target = m_entry.isValid() ? m_entry : m_view->property("url").toUrl();
    if (!target.isValid() || target.isEmpty())
        return;
    // Hides the view now, without waiting for the reload to report its start.
    setRevealed(false);
    model::logWarn(u"WebContent process terminated - reloading asset experience"_s, kLogSource);
    // The reload waits for the next turn of the event loop, so it does not start inside the
    // engine's termination signal. The view is checked again because tearDown() may have run in
    // between.
    QPointer<ExperienceBridge> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, target] {
            if (!self || !self->m_view)
                return;
            if (auto* p = qobject_cast<QWebEnginePage*>(self->m_view.data()))
                p->load(target);
            else
                self->m_view->setProperty("url", target);
        },
        Qt::QueuedConnection);
}

} // namespace tarvik::widgets::web
