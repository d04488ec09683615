#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace tarvik::navigation {
class NavigationCoordinator;
}

namespace tarvik::shell {

// Takes the "tarvik" links the system hands to the application: sign-in callbacks (host "auth")
// go to the sign-in flow, linked provider accounts are announced, everything else goes to the
// router. Main thread.
class LinkHandler : public QObject {
    Q_OBJECT
  public:
    // Completes a web sign-in with its callback link; throws on failure. The sign-in flow acts on a
    // link only while a web sign-in of its own is pending. Without a callback, links are dropped.
    using SignInCallback = std::function<QCoro::Task<void>(QUrl)>;

    explicit LinkHandler(navigation::NavigationCoordinator& navigation, QObject* parent = nullptr);

    void setSignInCallback(SignInCallback callback) { m_signIn = std::move(callback); }

    // The link as the system handed it over, as text: its host is compared as written.
    void handleIncomingURL(const QString& link);

    enum class Kind { ignored, deepLink, signInCallback, providerLinked };
    // What handleIncomingURL does with the link, and for providerLinked the provider.
    static Kind classify(const QString& link, QString* provider = nullptr);

  Q_SIGNALS:
    void providerLinked(const QString& provider);

  private:
    QCoro::Task<void> completeSignIn(QUrl url);

    navigation::NavigationCoordinator& m_navigation;
    SignInCallback m_signIn;
};

} // namespace tarvik::shell
