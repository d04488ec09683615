/*
 * Carries messages from a page's script to C++ and runs scripts in the other direction, for a
 * QWebEnginePage or a QML view. A script in the page's world turns each posted body into JSON text
 * and dispatches it as a document event; a second script in an isolated world catches it, adds the
 * frame and origin, and posts it over the web channel. receive() checks that sender against
 * m_pageUrl before parsing. attach() ties the bridge to one view at a time, and should come before
 * the page loads because both scripts are injected at document creation.
 */
#include "widgets/web/bridge/PageBridge.h"

#include "widgets/web/page/WebAddress.h"

#include "widgets/web/bridge/ScriptText.h"

#include "model/coding/Coding.h"
#include "model/coding/CodingJSON.h"
#include "model/coding/DecodingError.h"

#include <QFile>
#include <QJSEngine>
#include <QJSValue>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlEngine>
#include <QQmlWebChannel>
#include <QRandomGenerator>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

// Registration and the relay script's lookup must use the same name, or the script finds no object
// to post to.
constexpr auto kRelayObject = "tarvikPageRelay"_L1;

QString channelLibrary() {
    // Read once and kept for the run; a resource that does not open leaves the text empty from
    // then on.
    static const QString source = [] {
        QFile file(u":/qtwebchannel/qwebchannel.js"_s);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return source;
}

QString randomEventName() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString name = u"tarvik-"_s;
    // Padding keeps each word at eight digits: 0x1f becomes "0000001f", so the name always ends in
    // 32 hex digits.
    for (quint32 w : words)
        name += QString::number(w, 16).rightJustified(8, u'0');
    return name;
}

} // namespace

// Calls back into C++ when a QML view's runJavaScript finishes.
class PageScriptResults : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    int add(std::function<void(const QVariant&)> done) {
        const int id = ++m_next;
        m_pending.emplace(id, std::move(done));
        return id;
    }
    Q_INVOKABLE void done(int id, const QVariant& result) {
        auto it = m_pending.find(id);
        if (it == m_pending.end())
            return;
        // The entry is taken out before the call, so the callback may add new runs, and a second
        // answer for the same id is ignored.
        auto fn = std::move(it->second);
        m_pending.erase(it);
        if (fn)
            fn(result);
    }

  private:
    int m_next = 0;
    std::map<int, std::function<void(const QVariant&)>> m_pending;
};

PageBridge::PageBridge(const QString& handlerName, QObject* parent)
    : QObject(parent)
    , m_handlerName(handlerName)
    , m_eventName(randomEventName())
    , m_channel(new QQmlWebChannel(this))
    , m_relay(new PageBridgeRelay(this)) {
    // Lets queued signal connections copy a PageSender argument.
    qRegisterMetaType<PageSender>();
    m_channel->registerObject(QString(kRelayObject), m_relay);
}

PageBridge::~PageBridge() = default;

QList<QWebEngineScript> PageBridge::scripts() const {
    // These go into the script text without added quotes, so scriptString() has to return complete
    // JavaScript string literals.
    const QString handler = scriptString(m_handlerName);
    const QString event = scriptString(m_eventName);

    // In the page's world: the handler object pages call. The body goes out as JSON text.
    QWebEngineScript shim;
    shim.setName(u"tarvik-bridge-shim-"_s + m_handlerName);
    shim.setInjectionPoint(QWebEngineScript::DocumentCreation);
    shim.setWorldId(QWebEngineScript::MainWorld);
    shim.setRunsOnSubFrames(true);
    // A body of {a: 1} goes out as the text {"a":1}, and undefined as null. Bodies JSON cannot
    // express, such as cyclic objects or functions, are dropped silently. If the handler name is
    // already taken, the script leaves it alone. The entry is read-only and its object frozen, so
    // page code cannot swap postMessage on it.
    shim.setSourceCode(
        u"(function () {\n"
        "  var name = "_s +
        handler + u", eventName = "_s + event +
        u";\n"
        "  var webkit = window.webkit = window.webkit || {};\n"
        "  var handlers = webkit.messageHandlers = webkit.messageHandlers || {};\n"
        "  if (Object.prototype.hasOwnProperty.call(handlers, name)) return;\n"
        "  var post = function (body) {\n"
        "    var text;\n"
        "    try { text = JSON.stringify(body === undefined ? null : body); } catch (e) { return; }\n"
        "    if (typeof text !== 'string') return;\n"
        "    document.dispatchEvent(new CustomEvent(eventName, { detail: text }));\n"
        "  };\n"
        "  Object.defineProperty(handlers, name, { value: Object.freeze({ postMessage: post }),\n"
        "    enumerable: true });\n"
        "})();\n"_s);

    // In the isolated world: forwards what it sees of the sender itself.
    QWebEngineScript relay;
    relay.setName(u"tarvik-bridge-relay-"_s + m_handlerName);
    relay.setInjectionPoint(QWebEngineScript::DocumentCreation);
    relay.setWorldId(QWebEngineScript::ApplicationWorld);
    // Only the top document gets a relay. A subframe has the handler object, but its events stay
    // in its own document, where no relay listens.
    relay.setRunsOnSubFrames(false);
    // The channel library is put in front because QWebChannel must be defined in the same world.
    // Messages posted before the channel is ready wait in a queue and are then sent in order.
    // Frame and origin are read here, not taken from the event, so the page's script does not get
    // to state them.
    relay.setSourceCode(channelLibrary() +
                        u"\n(function () {\n"
                        "  if (typeof qt === 'undefined' || !qt.webChannelTransport) return;\n"
                        "  var eventName = "_s +
                        event +
                        u", relay = null, queue = [];\n"
                        "  document.addEventListener(eventName, function (e) {\n"
                        "    if (typeof e.detail !== 'string') return;\n"
                        "    var item = [e.detail, window === window.top, String(location.origin)];\n"
                        "    if (relay) relay.post(item[0], item[1], item[2]); else queue.push(item);\n"
                        "  }, true);\n"
                        "  new QWebChannel(qt.webChannelTransport, function (channel) {\n"
                        "    relay = channel.objects["_s +
                        scriptString(QString(kRelayObject)) +
                        u"];\n"
                        "    var waiting = queue; queue = [];\n"
                        "    waiting.forEach(function (m) { relay.post(m[0], m[1], m[2]); });\n"
                        "  });\n"
                        "})();\n"_s);
    // attach() finds both scripts by the front and back of this list; a third one would not be
    // removed there.
    return {shim, relay};
}

void PageBridge::attach(QObject* view) {
    // Attaching the same view again changes nothing, so its scripts are not inserted twice.
    if (view == m_view)
        return;
    if (m_view) {
        // Cut first, so that the former view can no longer move this bridge's page URL.
        QObject::disconnect(m_urlConnection);
        if (auto* page = qobject_cast<QWebEnginePage*>(m_view.data())) {
            page->setWebChannel(nullptr);
        } else {
            m_view->setProperty("webChannel", QVariant::fromValue<QQmlWebChannel*>(nullptr));
        }
    }
    m_view = view;
    if (view) {
        const auto scripts = this->scripts();
        if (auto* page = qobject_cast<QWebEnginePage*>(view)) {
            page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
            // A bridge with the same handler name may have left scripts on this page. Each bridge
            // has its own event name, and the older shim would claim the handler first, so
            // messages would go out under an event this bridge's relay does not hear.
            for (const auto& s : page->scripts().find(scripts.front().name()))
                page->scripts().remove(s);
            for (const auto& s : page->scripts().find(scripts.back().name()))
                page->scripts().remove(s);
            page->scripts().insert(scripts);
            m_urlConnection = connect(page, &QWebEnginePage::urlChanged, this, &PageBridge::followUrl);
        } else {
            // Set before the channel, since the default is the main world and the channel would
            // otherwise appear there first.
            view->setProperty("webChannelWorld",
                              QVariant::fromValue<uint>(QWebEngineScript::ApplicationWorld));
            view->setProperty("webChannel", QVariant::fromValue(static_cast<QQmlWebChannel*>(m_channel)));
            insertScripts(view, scripts);
            // The QML view is reached through its meta-object only. A view whose url property has
            // no notify signal is read once below and not followed.
            const QMetaObject* meta = view->metaObject();
            const int index = meta->indexOfProperty("url");
            if (index >= 0 && meta->property(index).hasNotifySignal()) {
                // The slot is looked up by name, so renaming followUrl() compiles but breaks the
                // connection at run time.
                const QMetaMethod slot = metaObject()->method(metaObject()->indexOfMethod("followUrl()"));
                m_urlConnection = connect(view, meta->property(index).notifySignal(), this, slot);
            }
        }
    }
    // Picks up the address of a view that has already loaded; detaching resets it to an empty URL.
    followUrl();
    Q_EMIT viewChanged();
}

void PageBridge::followUrl() {
    setPageUrl(m_view ? m_view->property("url").toUrl() : QUrl());
}

void PageBridge::setPageUrl(const QUrl& url) {
    if (url == m_pageUrl)
        return;
    m_pageUrl = url;
    Q_EMIT pageUrlChanged();
}

void PageBridge::runJavaScript(const QString& script, std::function<void(const QVariant&)> done) {
    QObject* view = m_view;
    // Here `done` runs inside this call with an invalid QVariant, while other paths answer later,
    // so callers must cope with both orders.
    if (!view) {
        if (done)
            done(QVariant());
        return;
    }
    if (auto* page = qobject_cast<QWebEnginePage*>(view)) {
        // The page may outlive the bridge; a result that arrives after that is dropped.
        QPointer<PageBridge> self(this);
        page->runJavaScript(script, QWebEngineScript::MainWorld, [self, done](const QVariant& result) {
            if (self && done)
                done(result);
        });
        return;
    }
    QJSEngine* engine = qjsEngine(view);
    // Without a callback or a JavaScript engine the script still runs, but `done` gets an invalid
    // value at once, without waiting for it.
    if (!done || !engine) {
        QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, script));
        if (done)
            done(QVariant());
        return;
    }
    // One results object serves all runs of this bridge and is made when first needed.
    auto* results = findChild<PageScriptResults*>(QString(), Qt::FindDirectChildrenOnly);
    if (!results) {
        results = new PageScriptResults(this);
        // The bridge owns the object as its child, so the JavaScript garbage collector must not
        // delete it.
        QQmlEngine::setObjectOwnership(results, QQmlEngine::CppOwnership);
    }
    const int id = results->add(std::move(done));
    // The QML method expects a JavaScript function as its callback. This factory builds one bound
    // to the id: for id 3, the result r arrives as done(3, r), which finds the matching entry.
    QJSValue make = engine->evaluate(u"(function (o, id) { return function (r) { o.done(id, r); }; })"_s);
    QJSValue callback = make.call({engine->newQObject(results), QJSValue(id)});
    QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, script), Q_ARG(QJSValue, callback));
}

void PageBridge::insertScripts(QObject* view, const QList<QWebEngineScript>& scripts) {
    if (!view)
        return;
    if (auto* page = qobject_cast<QWebEnginePage*>(view)) {
        page->scripts().insert(scripts);
        return;
    }
    // A view without a userScripts object is left without scripts, and nothing is reported.
    if (auto* collection = view->property("userScripts").value<QObject*>()) {
        for (const auto& s : scripts)
            QMetaObject::invokeMethod(collection, "insert", Q_ARG(QWebEngineScript, s));
    }
}

void PageBridge::evaluate(QObject* view, const QString& script) {
    if (!view)
        return;
    if (auto* page = qobject_cast<QWebEnginePage*>(view))
        page->runJavaScript(script, QWebEngineScript::MainWorld);
    else
        QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, script));
}

QString PageBridge::originOf(const QUrl& url) {
    return pageOrigin(url);
}

bool PageBridge::acceptsSender(const PageSender& sender) const {
    if (!sender.isMainFrame)
        return false;
    const QString expected = originOf(m_pageUrl);
    // Opaque origins all read as "null", so two unrelated pages would compare equal; such a page
    // is refused outright.
    return expected != u"null"_s && sender.origin == expected;
}

void PageBridge::handleMessage(const model::AnyCodable& body, const PageSender& sender) {
    Q_EMIT messageReceived(body, sender);
}

void PageBridge::receive(const QString& bodyJSON, bool isTop, const QString& origin) {
    const PageSender sender{isTop, origin};
    // Checked before parsing, so text from a refused sender is never decoded. The comparison uses
    // the URL last reported by the view.
    if (!acceptsSender(sender)) {
        Q_EMIT messageDropped(sender);
        return;
    }
    model::AnyCodable body;
    try {
        body = model::AnyCodable(model::parseJSON(bodyJSON.toUtf8()));
    } catch (const model::DecodingError&) {
        // Malformed text from an accepted sender ends here without a signal; messageDropped is
        // sent for refused senders only.
        return;
    }
    handleMessage(body, sender);
}

} // namespace tarvik::widgets::web

#include "PageBridge.moc"
