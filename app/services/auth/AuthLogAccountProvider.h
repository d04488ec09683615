#pragma once

#include "services/LoggingService.h"

#include <QPointer>

namespace tarvik::services {

class AuthService;

// What the logging service needs of the signed-in state: the user shown now and the token of the
// account (or server) an entry was logged under. Holds the authentication service weakly: once it
// is gone there is no user and no token, so uploads wait for nobody. Main thread.
class AuthLogAccountProvider final : public LogAccountProvider {
  public:
    explicit AuthLogAccountProvider(AuthService& auth);

    // The id of the current user of the authentication service; nothing when nobody is signed in.
    std::optional<QString> currentUserId() const override;
    // The token filed under the destination's account when it names one, never another account's;
    // else the token of its server.
    std::optional<QString> token(const LogDestination& destination) const override;

  private:
    QPointer<AuthService> m_auth;
};

} // namespace tarvik::services
