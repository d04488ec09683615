#pragma once

// What the stream tests share: an environment with a settable server, token and renewal, and a
// network monitor the test reports through.

#include "api/APIEnvironment.h"
#include "services/NetworkMonitor.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace tarvik::testing {

class FakeStreamEnvironment final : public api::APIEnvironment {
  public:
    QString serverURL;
    std::optional<QString> token = QStringLiteral("tok-1");
    // What a renewal does: by default it fails.
    std::function<bool()> renew = [] { return false; };
    int renewals = 0;

    QString currentServerURL() const override { return serverURL; }
    std::optional<QString> currentToken() const override { return token; }
    QCoro::Task<bool> renewSignIn() override {
        ++renewals;
        co_return renew();
    }
};

class ReportedNetworkMonitor final : public services::NetworkMonitor {
  public:
    void start() override {}
    void report(bool usable) { Q_EMIT pathChanged(usable); }
};

} // namespace tarvik::testing
