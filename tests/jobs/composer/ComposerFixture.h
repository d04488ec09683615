#pragma once

// A composer over the fixture data store: real services against the fake workspace server, a
// manual clock, the draft store in the account's settings and the pages it opens recorded.

#include "store/DataStoreFixture.h"

#include "jobs/composer/JobComposerModel.h"
#include "services/jobs/JobsService.h"
#include "store/drafts/ComposerDraftStore.h"

#include <QCoreApplication>

namespace tarvik::jobs::composer::test {

using namespace Qt::Literals::StringLiterals;
using store::testing::q;

inline inputs::ChatAttachment attachmentWith(inputs::UploadStatus status, const char* name = "a.txt") {
    inputs::ChatAttachment a;
    a.id = QUuid::createUuid();
    a.type = inputs::AttachmentType::file;
    a.filename = QString::fromUtf8(name);
    a.data = QByteArray("bytes");
    a.uploadStatus = status;
    if (status.kind == inputs::UploadStatus::Kind::uploaded)
        a.uploadedUrl = u"https://files.test/"_s + *a.filename;
    return a;
}

class ComposerTest : public store::testing::DataStoreTest {
  protected:
    std::unique_ptr<store::ComposerDraftStore> drafts;
    std::unique_ptr<services::JobsService> jobs;
    std::unique_ptr<JobComposerModel> composer;
    std::vector<QString> opened;
    // The first message of the last new job opened.
    std::optional<model::WebViewMessage> firstMessage;
    // What a screenshot gets (a null image: the screen could not be read).
    QImage screen;
    // The position for the location sheet (none: no sheet), set before make().
    device::LocationService* location = nullptr;
    // The composer's dictation (none: no microphone), set before make().
    std::function<std::unique_ptr<device::VoiceTranscriptionManager>()> makeVoice;
    // The composer's screen recorder (none: not offered), set before make().
    std::function<std::unique_ptr<device::ScreenRecordingService>()> makeScreenRecorder;

    void SetUp() override {
        DataStoreTest::SetUp();
        server.setFallback([](const auto&) { return tarvik::testing::Response::error(404, u"nothing"_s); });
    }
    void TearDown() override {
        composer.reset();
        jobs.reset();
        QCoreApplication::processEvents();
        DataStoreTest::TearDown();
    }

    // Signed in (or not) with scene s1 of world w1 held.
    JobComposerModel& make(bool signedIn = true) {
        if (signedIn) {
            startInWorld({store::testing::scene("s1", "Scene")});
            model::User user;
            user.id = u"u1"_s;
            auth->setCurrentUser(user);
        } else {
            start();
        }
        drafts = std::make_unique<store::ComposerDraftStore>(shared, clock,
                                                             [] { return std::optional<QString>(); });
        jobs = std::make_unique<services::JobsService>(*api);
        JobComposerServices services{*store,
                                     *api,
                                     *cache,
                                     *auth,
                                     *drafts,
                                     app,
                                     clock,
                                     [this](const model::WebViewMessage& first) {
                                         opened.push_back(u"new"_s);
                                         firstMessage = first;
                                     },
                                     {},
                                     {},
                                     {},
                                     {},
                                     jobs.get(),
                                     {}};
        services.grabScreen = [this] { return screen; };
        services.location = location;
        services.makeVoice = makeVoice;
        services.makeScreenRecorder = makeScreenRecorder;
        composer = std::make_unique<JobComposerModel>(std::move(services));
        composer->setSceneId(u"s1"_s);
        return *composer;
    }

    void consentGiven() {
        if (const auto key = composer->aiConsent()->cacheKey())
            app.setFlag(*key, true);
    }
};

} // namespace tarvik::jobs::composer::test
