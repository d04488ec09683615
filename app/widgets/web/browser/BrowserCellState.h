#pragma once
// What a browser cell's toolbar draws from: the navigation state of the web view it shows.
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets::web {

class BrowserCellState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its browser cell")
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QUrl currentURL READ currentURL NOTIFY changed)
    Q_PROPERTY(bool hasURL READ hasURL NOTIFY changed)
    // The progress line's value: never below 5 % while loading.
    Q_PROPERTY(double shownProgress READ shownProgress NOTIFY changed)

  public:
    using QObject::QObject;

    bool canGoBack() const { return m_canGoBack; }
    bool canGoForward() const { return m_canGoForward; }
    bool isLoading() const { return m_isLoading; }
    double progress() const { return m_progress; }
    QUrl currentURL() const { return m_currentURL; }
    bool hasURL() const { return !m_currentURL.isEmpty(); }
    double shownProgress() const { return std::max(m_progress, 0.05); }

    QObject* webView() const { return m_webView; }
    void setWebView(QObject* view) { m_webView = view; }
    // Copies the view's back, forward, loading, progress and URL.
    void update(QObject* view);

  Q_SIGNALS:
    void changed();
    void currentURLChanged();

  private:
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    bool m_isLoading = false;
    double m_progress = 0;
    QUrl m_currentURL;
    QPointer<QObject> m_webView;
};

} // namespace tarvik::widgets::web
