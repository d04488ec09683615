#pragma once
// The web view of one experience page: what it loads (a verified bundle's entry file, or the loading
// and missing pages), the script it injects at the start of every bundle document (the page's colours,
// its context and `__CELL__`), the "tarvikExperience" messages it hears, links, reveal and crash
// recovery.
//
// - Messages are heard only from the main frame of a bundle document (the bundle's own origin); the
//   bootstrap runs only there too. "scrollPosition" is kept here, every other message is emitted, one
//   per turn of the event loop, in the order the page sent them.
// - Main-frame navigations stay in the bundle's origin (and the loading and missing pages); an
//   activated link or a window the page opens goes to `openExternally` when it is http or https, and
//   otherwise nowhere.
// - The view is hidden (opacity 0) from the start of every load and shown when it finishes (after a
//   scroll restore), when it fails, or 1.2 s after it started.
// - A crashed page is reloaded from the last entry file, its scroll position restored.
//
// QML: a WebEngineView on the experience profile with `Component.onCompleted: bridge.attach(view)`.
// Tests attach a QWebEnginePage (opacity is then kept on the bridge alone).
#include "widgets/web/experience/ExperienceViewBridge.h"
#include "widgets/web/page/WidgetScrollState.h"

#include <QPointer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEngineNewWindowRequest>
#include <QtQml/qqmlregistration.h>

#include <boost/json/object.hpp>

#include <functional>
#include <optional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::widgets::web {

class PageBridge;

// The pages shown while no bundle is there, in the application's appearance.
QString experienceLoadingPage(const QString& experienceId, bool dark);
QString experienceMissingPage(const QString& experienceId, bool dark);
// The script run at the start of every bundle document: colours by `dark`, the context JSON (text
// that is not a JSON object is replaced by "{}"), `__CELL__` and `__TARVIK_NATIVE`.
QString experienceBootstrapScript(const QByteArray& contextJson, bool dark);
// "window.postMessage(<message with "source":"tarvikHost">, '*');"
QString experiencePostScript(boost::json::object message);
// The script that hands a note page its Markdown: the text as one JSON string literal, to the page's
// "setMarkdown" when it has one (nothing happens otherwise).
QString experienceMarkdownScript(const QString& markdown);

class ExperienceBridge : public ExperienceViewBridge {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the experience host")

  public:
    static constexpr QLatin1String handlerName{"tarvikExperience"};

    using Environment = ExperiencePageEnvironment;
    ExperienceBridge(QByteArray contextJson, bool dark, Environment environment, QObject* parent = nullptr);
    ~ExperienceBridge() override;

    void attach(QObject* view) override;
    void tearDown() override;

    void showEntry(const QUrl& entryUrl) override;
    void showLoading(const QString& experienceId) override;
    void showMissing(const QString& experienceId) override;
    void post(const boost::json::object& message) override;
    void setMarkdown(const QString& markdown) override;
    void evaluate(const QString& script) override;

    bool revealed() const override { return m_revealed; }
    WidgetScrollState lastKnownScrollState() const { return m_lastKnownScroll; }
    QUrl entryUrl() const { return m_entry; }
    QObject* view() const { return m_view; }

    // Whether a navigation may go on in the view (opens the link elsewhere when not).
    bool allowNavigation(const QUrl& target, bool linkActivated, bool mainFrame);
    void openNewWindow(const QUrl& target);

  private Q_SLOTS:
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void onNavigationRequested(QWebEngineNavigationRequest* request);
    void onNewWindowRequested(QWebEngineNewWindowRequest* request);
    void onRenderProcessTerminated();

  private:
    void setRevealed(bool revealed);
    void loadStarted();
    void loadFinished();
    void loadHtml(const QString& html);
    void openExternal(const QUrl& target);
    void receive(const boost::json::value& body);
    bool isBundle(const QUrl& url) const;

    QByteArray m_contextJson;
    bool m_dark;
    Environment m_env;
    QPointer<QObject> m_view;
    PageBridge* m_pageBridge = nullptr;
    QUrl m_entry;
    bool m_revealed = false;
    quint64 m_revealGeneration = 0;
    WidgetScrollState m_lastKnownScroll;
    std::optional<WidgetScrollState> m_pendingRestore;
    bool m_tornDown = false;
};

} // namespace tarvik::widgets::web
