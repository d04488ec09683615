#pragma once

// Fixture objects of the composer's input screens and tests: an API client over a fake server, an
// attachment manager with attachments in every state, a position source answered by hand.

#include "jobs/inputs/ComposerAttachmentManager.h"

#include "api/APIEnvironment.h"
#include "api/APIService.h"
#include "model/core/Clock.h"
#include "services/upload/UploadService.h"
#include "support/FakeServer.h"

#include <QGeoPositionInfoSource>

#include <memory>

namespace tarvik::testing {

class StaticEnvironment final : public api::APIEnvironment {
  public:
    QString serverURL;
    std::optional<QString> token = QStringLiteral("screen-token");
    QString currentServerURL() const override { return serverURL; }
    std::optional<QString> currentToken() const override { return token; }
    QCoro::Task<bool> renewSignIn() override { co_return false; }
};

// A position source the caller answers by hand.
class ScriptedPositionSource final : public QGeoPositionInfoSource {
  public:
    explicit ScriptedPositionSource(QObject* parent)
        : QGeoPositionInfoSource(parent) {}
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return m_error; }
    void startUpdates() override {}
    void stopUpdates() override {}
    void requestUpdate(int) override {
        ++requests;
        if (onRequest)
            onRequest(*this);
    }
    void fix(double lat, double lon, std::optional<double> accuracy);
    void fail(Error error) {
        m_error = error;
        Q_EMIT errorOccurred(error);
    }
    int requests = 0;
    std::function<void(ScriptedPositionSource&)> onRequest;

  private:
    Error m_error = NoError;
};

// A fake server with the place routes and an API client on it.
struct InputsBackend {
    InputsBackend();
    ~InputsBackend();
    FakeServer server;
    StaticEnvironment environment;
    model::ManualClock clock;
    std::unique_ptr<api::APIService> api;
    std::unique_ptr<services::UploadService> uploads;
};

// Attachments in every state the chip shows.
std::vector<jobs::inputs::ChatAttachment> chipFixtureAttachments();

} // namespace tarvik::testing
