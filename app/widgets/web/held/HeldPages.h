#pragma once
// Pages handed over as text and served from memory, for pages too large for a data address (the
// engine's loadHtml/setHtml goes through one, and a data address stops at 2 MB once percent-encoded).
// The scheme is our own, "tarvik-page://<token>/": each handler is installed on one profile and holds
// that profile's one page; its address carries a random token, and only that exact address answers
// (GET only). The page's origin is its own ("tarvik-page://<token>"), never a server's.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace tarvik::widgets::web {

inline constexpr char kHeldPageScheme[] = "tarvik-page";

// Registers the scheme (secure, host syntax); before the application object exists.
void registerHeldPageScheme();

// Whether loadHtml can take the text: its data address ("data:text/html;charset=UTF-8," and the
// percent-encoded UTF-8) stays within the engine's 2 MB address limit.
bool fitsDataAddress(const QString& html);

// The document with a <base href> of `base` put first (after a leading doctype, so the page keeps
// its rendering mode): its relative addresses resolve against `base`. Unchanged when `base` is not
// a valid absolute address.
QByteArray withBase(const QString& html, const QUrl& base);

class HeldPageHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
  public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    // Holds the page (the one held before stops answering) and gives its address.
    QUrl hold(const QString& html, const QUrl& base);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

  private:
    QUrl m_url;
    QByteArray m_body;
};

} // namespace tarvik::widgets::web
