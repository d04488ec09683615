/*
 * Sorts an incoming link by its text alone, then acts on the result. classify() reads no object
 * state, and handleIncomingURL() switches on its answer to route the link, run the sign-in
 * callback, emit providerLinked or do nothing. The sign-in branch continues in the
 * completeSignIn() coroutine, which logs a std::exception instead of letting it out.
 */
#include "shell/entry/LinkHandler.h"

#include "model/async/Launch.h"
#include "model/core/Log.h"
#include "navigation/LinkText.h"
#include "navigation/NavigationCoordinator.h"

#include <QUrlQuery>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

namespace {

const QString logSource = u"TarvikApp"_s;

// Inner slashes stay, as the "/success" suffix test in classify() needs them: "/google/success/"
// becomes "google/success".
QString trimmedPath(const QUrl& url) {
    QString path = url.path();
    while (path.startsWith(u'/')) {
        path.remove(0, 1);
    }
    while (path.endsWith(u'/')) {
        path.chop(1);
    }
    return path;
}

// A token with an empty value does not count, though a later non-empty one in the same query does.
bool hasToken(const QUrl& url) {
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto& [name, value] : items) {
        if (name == u"token"_s && !value.isEmpty()) {
            return true;
        }
    }
    return false;
}

} // namespace

LinkHandler::LinkHandler(navigation::NavigationCoordinator& navigation, QObject* parent)
    : QObject(parent)
    , m_navigation(navigation) {}

LinkHandler::Kind LinkHandler::classify(const QString& link, QString* provider) {
    const QUrl url(link);
    if (url.scheme() != u"tarvik"_s) {
        return Kind::ignored;
    }
    // Exact text: "tarvik://AUTH/..." is no sign-in link.
    if (navigation::linkHost(link) != u"auth"_s) {
        return Kind::deepLink;
    }
    const QString path = trimmedPath(url);
    // Tested before the provider suffixes, so a token, or "error" anywhere in the path, wins:
    // "github-linked?token=x" is a sign-in callback.
    if (hasToken(url) || path == u"callback"_s || path == u"success"_s || path.contains(u"error"_s)) {
        return Kind::signInCallback;
    }
    QString name;
    if (path.endsWith(u"-linked"_s)) {
        // Drops the 7 characters of "-linked": "github-linked" gives "github".
        name = path.left(path.size() - 7);
    } else if (path.endsWith(u"/success"_s)) {
        name = path.left(path.size() - 8);
    } else {
        return Kind::ignored;
    }
    // A path of just "-linked" leaves no name to announce.
    if (name.isEmpty()) {
        return Kind::ignored;
    }
    if (provider) {
        *provider = name;
    }
    return Kind::providerLinked;
}

void LinkHandler::handleIncomingURL(const QString& link) {
    QString provider;
    switch (classify(link, &provider)) {
    case Kind::ignored:
        return;
    case Kind::deepLink:
        m_navigation.handleDeepLink(link);
        return;
    case Kind::signInCallback:
        if (m_signIn) {
            model::launch(this, completeSignIn(QUrl(link)), u"sign-in callback"_s);
        } else {
            // Accepted only while a web sign-in of this application is pending.
            model::logWarn(u"Ignoring a sign-in callback with no sign-in pending"_s, logSource);
        }
        return;
    case Kind::providerLinked:
        Q_EMIT providerLinked(provider);
        model::logInfo(u"[OAuth] Provider linked callback: "_s + provider, logSource);
        return;
    }
}

// Takes the URL by value so that the coroutine's frame owns it across suspension, when the
// caller's temporary is gone.
QCoro::Task<void> LinkHandler::completeSignIn(QUrl url) {
    try {
        co_await m_signIn(url);
    } catch (const std::exception& e) {
        model::logError(u"Auth callback error: "_s + QString::fromUtf8(e.what()), std::nullopt, logSource);
    }
}

} // namespace tarvik::shell
