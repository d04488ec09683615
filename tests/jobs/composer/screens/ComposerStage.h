#pragma once

// A job composer over in-memory services: settings of its own, an in-memory keychain, a manual
// clock and a store with one scene. Nothing goes to the network. Shared by the screens and the
// window tests.

#include "api/APIService.h"
#include "device/media/AudioCapture.h"
#include "device/media/ScreenCapture.h"
#include "device/media/ScreenRecordingService.h"
#include "device/media/VoiceTranscriptionManager.h"
#include "jobs/composer/JobComposerModel.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "services/secrets/MemorySecretStore.h"
#include "store/DataStore.h"
#include "store/cache/CacheService.h"
#include "store/drafts/ComposerDraftStore.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace tarvik::jobs::composer::testing {

// A microphone that records nothing: dictation shows its states, and a stop has no file.
class StageMicrophone final : public device::AudioCapture {
  public:
    QCoro::Task<void> start(QString) override { co_return; }
    QCoro::Task<bool> stop() override { co_return false; }
    void cancel() override {}
};

// A display that records nothing: the plus menu offers recording, and a stop attaches nothing.
class StageDisplay final : public device::ScreenCapture {
  public:
    QCoro::Task<void> start(QString) override { co_return; }
    QCoro::Task<bool> stop() override { co_return false; }
};

struct ComposerStage {
    QTemporaryDir home;
    model::Settings shared{home.path(), model::Settings::Kind::shared};
    model::Settings app{home.path(), model::Settings::Kind::app};
    services::MemorySecretStore secrets;
    services::TokenStore tokens{secrets, shared, app};
    model::ManualClock clock;
    services::ServerConfig config{shared};
    api::EnvironmentRelay relay;
    api::APIService api{relay, clock};
    services::AuthService auth{config, tokens, api, {}, clock};
    store::CacheService cache{
        std::make_shared<const store::CacheFolder>(home.path() + QStringLiteral("/cache"), clock)};
    store::DataStore store{
        store::DataStoreServices{api, cache, config, auth, tokens, clock, app, {}, {}, nullptr}};
    store::ComposerDraftStore drafts{shared, clock, [] { return std::optional<QString>(); }};
    std::vector<QString> opened;
    std::optional<model::WebViewMessage> firstMessage; // of the last new job opened
    std::unique_ptr<JobComposerModel> composer;

    ComposerStage() {
        JobComposerServices services{store,
                                     api,
                                     cache,
                                     auth,
                                     drafts,
                                     app,
                                     clock,
                                     [this](const model::WebViewMessage& first) {
                                         opened.push_back(QStringLiteral("new"));
                                         firstMessage = first;
                                     },
                                     {},
                                     {},
                                     {},
                                     {},
                                     nullptr,
                                     {}};
        services.makeVoice = [this] {
            return std::make_unique<device::VoiceTranscriptionManager>(
                api, std::make_unique<StageMicrophone>(), home.path() + QStringLiteral("/recordings"), clock);
        };
        services.makeScreenRecorder = [this] {
            return std::make_unique<device::ScreenRecordingService>(
                [] { return std::make_unique<StageDisplay>(); }, home.path(), clock);
        };
        composer = std::make_unique<JobComposerModel>(std::move(services));
        composer->setSceneId(QStringLiteral("s1"));
    }
};

} // namespace tarvik::jobs::composer::testing
