#pragma once
// The checked message path from a web page to the application, shared by every embedded page that
// talks to us (web widgets, browser cells, cell experiences, the chat page).
//
// A page posts with `window.webkit.messageHandlers.<handler>.postMessage(body)`. That object is
// defined by a small script in the page's own world, which serialises the body and dispatches it as
// a DOM event whose name is a secret of this bridge. A second script, in an isolated world the page
// cannot reach, listens for that event and forwards the body together with what it sees itself
// (whether its frame is the top frame, and the frame's origin) over a web channel to this object.
// Page scripts never see the channel.
//
// Every message is checked before it is handed on: by default only the main frame of the page the
// owner loaded, on that page's origin, is heard (`acceptsSender`, which subclasses may narrow). A
// message that fails the check, or whose body is not JSON, is dropped without a reply.
//
// Use with a QML `WebEngineView`: `attach(view)` (or set `bridge.view: webView`) installs the two
// scripts into the view's `userScripts`, sets its `webChannel` and `webChannelWorld` and follows its
// `url`. With a `QWebEnginePage` (tests, off-screen pages) `attach(page)` does the same.
#include "model/assets/AnyCodable.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWebEngineScript>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QWebChannel;
class QWebEnginePage;

namespace tarvik::widgets::web {

// Who posted a message, as the isolated script saw it.
struct PageSender {
    bool isMainFrame = false;
    QString origin; // "scheme://host[:port]" of the posting frame, "null" for opaque origins
};

class PageBridgeRelay;

class PageBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its owner in C++")
    Q_PROPERTY(QObject* view READ view WRITE attach NOTIFY viewChanged)
    Q_PROPERTY(QUrl pageUrl READ pageUrl NOTIFY pageUrlChanged)

  public:
    // `handlerName` is the name pages post to (window.webkit.messageHandlers.<handlerName>).
    explicit PageBridge(const QString& handlerName, QObject* parent = nullptr);
    ~PageBridge() override;

    QString handlerName() const { return m_handlerName; }
    // The DOM event name the two scripts agree on; random per bridge.
    QString eventName() const { return m_eventName; }

    // The two scripts, at document creation: the handler in the page's world of every frame (a frame's
    // page finds the handler it expects), the relay in the isolated world of the main frame only, so
    // a sub-frame's own messages go nowhere. The relay still reports whether it runs in the top frame,
    // and the check refuses anything else.
    QList<QWebEngineScript> scripts() const;

    // Attaches to a QML WebEngineView item or a QWebEnginePage; nullptr detaches (the scripts stay in
    // a view that lives on, but its channel no longer reaches this bridge).
    void attach(QObject* view);
    QObject* view() const { return m_view; }

    // The top frame's current URL (followed from the attached view).
    QUrl pageUrl() const { return m_pageUrl; }
    // For owners that track the URL themselves (a view whose `url` they already bind).
    void setPageUrl(const QUrl& url);

    // Runs a script in the page's own world; `done` (optional) gets its result, or an invalid
    // variant when the view is gone. Results and errors are otherwise ignored.
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done = {});

    // Adds user scripts to a QML WebEngineView's `userScripts` or a QWebEnginePage's scripts.
    static void insertScripts(QObject* view, const QList<QWebEngineScript>& scripts);
    // Runs a script in the main world of a QML WebEngineView or a QWebEnginePage, result ignored.
    static void evaluate(QObject* view, const QString& script);

    // "scheme://host[:port]" of a URL as a page's `location.origin` writes it ("null" when opaque).
    static QString originOf(const QUrl& url);

  Q_SIGNALS:
    void viewChanged();
    void pageUrlChanged();
    // A message that passed the checks.
    void messageReceived(const tarvik::model::AnyCodable& body,
                         const tarvik::widgets::web::PageSender& sender);
    // A message whose sender failed the check (for diagnostics; nothing answers it).
    void messageDropped(const tarvik::widgets::web::PageSender& sender);

  protected:
    // Whether a message from this sender is heard at all. The default: the main frame, on the origin
    // of `pageUrl()`.
    virtual bool acceptsSender(const PageSender& sender) const;
    // Called for every accepted message; the default emits messageReceived.
    virtual void handleMessage(const model::AnyCodable& body, const PageSender& sender);

  private Q_SLOTS:
    void followUrl();

  private:
    friend class PageBridgeRelay;
    void receive(const QString& bodyJSON, bool isTop, const QString& origin);

    QString m_handlerName;
    QString m_eventName;
    QWebChannel* m_channel = nullptr;
    PageBridgeRelay* m_relay = nullptr;
    QPointer<QObject> m_view;
    QMetaObject::Connection m_urlConnection;
    QUrl m_pageUrl;
};

// The object the isolated script calls over the channel. Its one slot is the only way in.
class PageBridgeRelay : public QObject {
    Q_OBJECT
  public:
    explicit PageBridgeRelay(PageBridge* bridge)
        : QObject(bridge)
        , m_bridge(bridge) {}
    Q_INVOKABLE void post(const QString& bodyJSON, bool isTop, const QString& origin) {
        m_bridge->receive(bodyJSON, isTop, origin);
    }

  private:
    PageBridge* m_bridge;
};

} // namespace tarvik::widgets::web

Q_DECLARE_METATYPE(tarvik::widgets::web::PageSender)
