#pragma once

// What a job composer is made with: the program's services, the values it shares with its page,
// and what a job page gives it in follow-up mode.

#include "device/media/ScreenRecordingService.h"
#include "device/media/VoiceTranscriptionManager.h"
#include "jobs/agents/AgentPickerModel.h"
#include "model/assets/Agent.h"
#include "model/assets/Asset.h"
#include "model/conversation/WebViewMessage.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"

#include <QImage>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::api {
class APIService;
}
namespace tarvik::device {
class LocationService;
}
namespace tarvik::services {
class AuthService;
class JobsService;
} // namespace tarvik::services
namespace tarvik::store {
class CacheService;
class ComposerDraftStore;
class DataStore;
} // namespace tarvik::store

namespace tarvik::settings::profile {
class AIConsent;
}

namespace tarvik::jobs::composer {

// Given by a job page: the composer then hands each message to that page.
struct ComposerFollowUp {
    std::optional<QString> agentId;
    // The page's job does not exist yet (its id is "new").
    bool createsJob = false;
    bool isStreaming = false;
    bool isLoading = false;
    std::function<void(const model::WebViewMessage&)> onSend;
    std::function<void()> onStop;
    // The new agent and whether the user chose it.
    std::function<void(const model::Agent&, bool)> onAgentChange;
};

// A value the composer shares with its host (the scene page's anchors, say). Unset: the composer
// keeps the value itself.
template <class T> struct ComposerBinding {
    std::function<T()> get;
    std::function<void(T)> set;
};

struct JobComposerServices {
    store::DataStore& store;
    api::APIService& api;
    store::CacheService& cache;
    services::AuthService& auth;
    store::ComposerDraftStore& drafts;
    // The application's settings: effort, private runs, "hasCreatedFirstJob", consent.
    model::Settings& defaults;
    model::Clock& clock;
    // Opens the page of a new job that starts with `firstMessage`.
    std::function<void(const model::WebViewMessage& firstMessage)> onStartNewJob;
    std::function<void(const QString& jobId)> onSelectJob;
    ComposerBinding<std::vector<model::AnchorRef>> anchors;
    ComposerBinding<QSet<QString>> selectedAssetIds;
    // The program's consent gate; null: the composer asks through a gate of its own over `api`,
    // `auth` and `defaults`.
    settings::profile::AIConsent* aiConsent = nullptr;
    // Creates scheduled jobs; null: a pending schedule is refused.
    services::JobsService* jobs = nullptr;
    // What the agent picker reaches of the program (the editor's client, the icons); unset: the
    // picker keeps the effort preference in `defaults` and edits through `api`.
    std::function<agents::AgentPickerHooks()> agentPickerHooks;
    // Takes a picture of the screen (a null image when it cannot); unset: the primary screen.
    std::function<QImage()> grabScreen = {};
    // This computer's position for the location sheet; null: the sheet is not offered.
    device::LocationService* location = nullptr;
    // Makes the composer's own dictation (its microphone, recordings and transcription); unset:
    // the composer offers no dictation.
    std::function<std::unique_ptr<device::VoiceTranscriptionManager>()> makeVoice = {};
    // Makes the composer's screen recorder; unset: no screen recording is offered.
    std::function<std::unique_ptr<device::ScreenRecordingService>()> makeScreenRecorder = {};
};

} // namespace tarvik::jobs::composer
