// Dictation against the fake server: the fall-back to the file recorder, the upload with its progress,
// the transcript after the text that was there, the failures and their alert, cancelling, and
// transcribing an uploaded attachment.
#include "api/APITestSupport.h"
#include "device/common/TaskProbe.h"

#include "device/media/VoiceTranscriptionManager.h"

#include "support/Gate.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace tarvik::device {
namespace {

using namespace Qt::Literals::StringLiterals;
using api::test::APIServiceFixture;
using testing::Gate;
using testing::Request;
using testing::Response;

// A microphone that writes `bytes` when stopped (nothing when `writes` is false).
class ScriptedCapture final : public AudioCapture {
  public:
    // The test and the capture share one Script. The manager owns the capture, so this is how a
    // test sets its behaviour beforehand and reads back the path and the cancel count afterwards.
    struct Script {
        bool failsToStart = false;
        bool writes = true;
        // The literal is split because a hex escape takes every hex digit that follows it: joined
        // up, the "f" of "ftyp" would become part of \x18. QByteArrayLiteral takes its length from
        // the array, so the leading zero bytes do not end the data.
        QByteArray bytes = QByteArrayLiteral("\x00\x00\x00\x18"
                                             "ftypM4A fake audio");
        QString path;
        int cancels = 0;
    };
    explicit ScriptedCapture(std::shared_ptr<Script> script)
        : m_script(std::move(script)) {}
    QCoro::Task<void> start(QString path) override {
        // The throw comes before the path is stored, so a failed start leaves the path of the
        // previous recording in place. Inside a coroutine the exception reaches the caller when it
        // awaits the task.
        if (m_script->failsToStart)
            throw AudioCaptureError(u"No microphone was found"_s);
        m_script->path = path;
        co_return;
    }
    // False tells the caller that there is no file. Otherwise the bytes appear at the path given
    // to start() only now, so that path must have been set first.
    QCoro::Task<bool> stop() override {
        if (!m_script->writes)
            co_return false;
        QFile file(m_script->path);
        file.open(QIODevice::WriteOnly);
        file.write(m_script->bytes);
        co_return true;
    }
    // Only counts. No file has been written at this point, because stop() is what writes it.
    void cancel() override { ++m_script->cancels; }

  private:
    std::shared_ptr<Script> m_script;
};

class VoiceTranscriptionTest : public APIServiceFixture {
  protected:
    // The base fixture comes first because the manager is built on its service. TearDown goes the
    // other way round, dropping the manager while the service is still there.
    void SetUp() override {
        APIServiceFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The capture gets a copy of the shared pointer, so mic stays readable whatever the
        // manager does with the capture. The recordings folder is only named here, not created by
        // the test.
        voice = std::make_unique<VoiceTranscriptionManager>(*service, std::make_unique<ScriptedCapture>(mic),
                                                            dir.filePath(u"recordings"_s), clock);
    }
    void TearDown() override {
        voice.reset();
        APIServiceFixture::TearDown();
    }
    // The route keeps its own copy of the response and gives it to each request. Calling this
    // again replaces the answer, which is how one test goes from a 200 to a 403.
    void answer(Response response) {
        server.route("POST", u"/api/transcribe"_s, [response](const Request&) { return response; });
    }
    std::vector<QString> texts;
    // The callback appends to texts through this, so one list gathers the results of all
    // dictations in a test, and an unwanted delivery shows up as an extra entry.
    VoiceTranscriptionManager::TextCallback collect() {
        return [this](const QString& text) { texts.push_back(text); };
    }
    // Runs the start to its end before returning. The base text is given here and not repeated at
    // the stop, so the manager has to keep it for the join.
    void startDictation(const QString& base = u"Plan the"_s) {
        testing::finish(voice->startRecording(u"w1"_s, base, collect()));
    }

    QTemporaryDir dir;
    std::shared_ptr<ScriptedCapture::Script> mic = std::make_shared<ScriptedCapture::Script>();
    std::unique_ptr<VoiceTranscriptionManager> voice;
};

TEST_F(VoiceTranscriptionTest, ANewManagerIsIdle) {
    EXPECT_FALSE(voice->isRecording());
    EXPECT_FALSE(voice->isTranscribing());
    EXPECT_EQ(voice->uploadProgress(), 0);
    EXPECT_EQ(voice->duration(), 0);
    EXPECT_EQ(voice->audioLevel(), 0);
    EXPECT_FALSE(voice->showCancelTranscriptionAlert());
    EXPECT_FALSE(voice->showTranscriptionErrorAlert());
    EXPECT_FALSE(voice->transcriptionError());
    EXPECT_FALSE(voice->live()->isActive());
    EXPECT_FALSE(voice->audioRecorder()->isRecording());
}

TEST_F(VoiceTranscriptionTest, WithoutLiveTranscriptionTheFileRecorderStartsAndSaysWhy) {
    QSignalSpy recording(voice.get(), &VoiceTranscriptionManager::isRecordingChanged);
    startDictation();
    EXPECT_TRUE(voice->isRecording());
    EXPECT_TRUE(voice->audioRecorder()->isRecording());
    // One signal for the whole start: the attempt at live transcription that gave way to the file
    // must not make the recording state flicker.
    EXPECT_EQ(recording.count(), 1);
    const auto lines = logs->matching(u"[Voice] Live transcription unavailable"_s);
    ASSERT_EQ(lines.size(), 1u);
    // Falling back is a normal course, so it is logged as info and raises no alert.
    EXPECT_EQ(lines[0].level, model::LogLevel::info);
    EXPECT_TRUE(lines[0].message.endsWith(u"recording to a file"_s)) << lines[0].message.toStdString();
    // The file goes to the recordings folder, which only its owner may enter.
    EXPECT_EQ(QFileInfo(mic->path).absolutePath(), dir.filePath(u"recordings"_s));
    // In Qt's permission bits 0x0070 stands for the group and 0x0007 for others. Masking with
    // 0x0077 must leave nothing, whatever the owner's own bits are.
    EXPECT_EQ(QFile::permissions(dir.filePath(u"recordings"_s)) & 0x0077, QFile::Permissions());

    // The running time follows the clock; a second start while recording changes nothing.
    clock.advance(std::chrono::milliseconds(65500));
    // The fake clock moved 65500 ms, which is 65.5 s. The number keeps the half second, while the
    // text cuts it: 65 is 1 * 60 + 5, hence 1:05.
    EXPECT_DOUBLE_EQ(voice->duration(), 65.5);
    EXPECT_EQ(voice->durationText(), u"1:05"_s);
    const QString first = mic->path;
    // The capture overwrites its path on each start, so an unchanged path shows that the second
    // call never reached the microphone.
    startDictation(u"other"_s);
    EXPECT_EQ(mic->path, first);
}

TEST_F(VoiceTranscriptionTest, StopUploadsTheFileAndHandsOnBaseAndTranscript) {
    answer(Response::json(200, {{"transcript", "launch next week"}}));
    startDictation();
    const QString file = mic->path;
    // Both listeners are connected after the start and before the stop, so they record just the
    // changes made by the upload and the transcription.
    std::vector<double> progress;
    QObject::connect(voice.get(), &VoiceTranscriptionManager::uploadProgressChanged, voice.get(),
                     [&] { progress.push_back(voice->uploadProgress()); });
    std::vector<bool> transcribing;
    QObject::connect(voice.get(), &VoiceTranscriptionManager::isTranscribingChanged, voice.get(),
                     [&] { transcribing.push_back(voice->isTranscribing()); });
    int completions = 0;
    // The first argument asks for the completion. With false the callback is passed all the same,
    // to show that it is not run.
    testing::finish(voice->stopAndTranscribe(false, u"w1"_s, collect(), [&] { ++completions; }));

    EXPECT_EQ(texts, std::vector<QString>{u"Plan the launch next week"_s});
    EXPECT_EQ(completions, 0); // not asked for
    // Exactly one change each way: a repeated signal or a second round would make the list longer.
    EXPECT_EQ(transcribing, (std::vector<bool>{true, false}));
    ASSERT_FALSE(progress.empty());
    // The last value reported is 1.0, so after a success the progress is not set back to 0 as it
    // is after a cancel.
    EXPECT_EQ(progress.back(), 1.0);
    // is_sorted accepts equal neighbours, so a value may be reported twice but may never go down.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FALSE(voice->isRecording());
    EXPECT_FALSE(voice->showTranscriptionErrorAlert());

    const auto sent = server.requestsTo("POST", u"/api/transcribe"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].body.contains(mic->bytes));
    // A multipart form field: the header with the name, an empty line, then the bare value. The
    // closing line break makes sure that the value is exactly w1 and not just a beginning.
    EXPECT_TRUE(sent[0].body.contains("name=\"orgId\"\r\n\r\nw1\r\n"));
    EXPECT_FALSE(QFile::exists(file)) << "the recording is not kept once transcribed";
    // The transcript never reaches a log line.
    for (const QString& line : logs->messages())
        EXPECT_FALSE(line.contains(u"launch next week"_s)) << line.toStdString();
}

TEST_F(VoiceTranscriptionTest, TheCompletionRunsOnlyWhenAskedAndAfterSuccess) {
    answer(Response::json(200, {{"transcript", "done"}}));
    int completions = 0;
    startDictation(QString());
    // Without a workspace the orgId field is left out of the form altogether, not sent empty. With
    // an empty base the transcript arrives without a leading space.
    testing::finish(voice->stopAndTranscribe(true, std::nullopt, collect(), [&] { ++completions; }));
    EXPECT_EQ(texts, std::vector<QString>{u"done"_s});
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(server.requestsTo("POST", u"/api/transcribe"_s)[0].body.contains("orgId"));

    // The second half uses the same counter and list, so the expected values stay at 1: the
    // refused request must add neither a text nor a completion.
    answer(Response::json(403, {{"error", "Transcription is off for this workspace"}}));
    startDictation(QString());
    testing::finish(voice->stopAndTranscribe(true, u"w1"_s, collect(), [&] { ++completions; }));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_TRUE(voice->showTranscriptionErrorAlert());
    // The alert text is "Server error: " followed by the error member of the JSON answer.
    EXPECT_EQ(voice->transcriptionErrorText(), u"Server error: Transcription is off for this workspace"_s);
    EXPECT_FALSE(voice->isTranscribing());
}

TEST_F(VoiceTranscriptionTest, NoFileIsFailedToSaveRecordingAndNothingIsSent) {
    // Makes stop() return false, so the manager has no file to send although the recording itself
    // started well.
    mic->writes = false;
    startDictation();
    testing::finish(voice->stopAndTranscribe(false, u"w1"_s, collect()));
    EXPECT_TRUE(voice->showTranscriptionErrorAlert());
    EXPECT_EQ(voice->transcriptionErrorText(), u"Failed to save recording"_s);
    EXPECT_EQ(logs->matching(u"[Voice] Failed to save recording"_s).size(), 1u);
    EXPECT_TRUE(server.requestsTo("POST", u"/api/transcribe"_s).isEmpty());
    EXPECT_TRUE(texts.empty());
    EXPECT_FALSE(voice->isRecording());

    // Stopping when nothing records is the same failure.
    voice->setShowTranscriptionErrorAlert(false);
    // The alert from the first failure was taken down just above. Without that the flag would
    // still be true and the next check would prove nothing.
    testing::finish(voice->stopAndTranscribe(false, u"w1"_s, collect()));
    EXPECT_TRUE(voice->showTranscriptionErrorAlert());
}

TEST_F(VoiceTranscriptionTest, AMicrophoneThatCannotStartShowsTheAlert) {
    // start() throws, and the message of its AudioCaptureError ends up behind "Failed to start
    // recording: " in the alert text.
    mic->failsToStart = true;
    startDictation();
    EXPECT_FALSE(voice->isRecording());
    EXPECT_TRUE(voice->showTranscriptionErrorAlert());
    EXPECT_EQ(voice->transcriptionErrorText(), u"Failed to start recording: No microphone was found"_s);
}

TEST_F(VoiceTranscriptionTest, CancelDropsTheRunningUploadsResult) {
    // The gate holds the server's answer back until the test opens it. It is shared because the
    // route's handler keeps a copy of the pointer.
    auto gate = std::make_shared<Gate>();
    server.route("POST", u"/api/transcribe"_s, [gate](const Request&) {
        gate->wait();
        return Response::json(200, {{"transcript", "too late"}});
    });
    startDictation();
    // probe starts the task without waiting for its end. finish could not be used here, since the
    // answer comes only after the gate is opened further down.
    auto running = testing::probe(voice->stopAndTranscribe(true, u"w1"_s, collect(), [] {}));
    // Once the handler waits at the gate the request has reached the server, so the cancel below
    // meets a running upload and not one that has yet to begin.
    ASSERT_TRUE(gate->waitForWaiters());
    EXPECT_TRUE(voice->isTranscribing());
    voice->cancelTranscription();
    // The state falls back at once, while the server still holds its answer.
    EXPECT_FALSE(voice->isTranscribing());
    EXPECT_EQ(voice->uploadProgress(), 0);
    // The gate is opened after the cancel, so a good answer may still come in. The task must end
    // all the same, and the text must reach neither the callback nor the alert.
    gate->open();
    ASSERT_TRUE(testing::waitUntil([&] { return running->done; }));
    EXPECT_TRUE(texts.empty());
    EXPECT_FALSE(voice->showTranscriptionErrorAlert()) << "a cancel is not a failure";
    EXPECT_FALSE(voice->isTranscribing());

    // Cancelling while recording stops the recorder and keeps no file.
    startDictation();
    voice->cancelTranscription();
    EXPECT_FALSE(voice->isRecording());
    // The count covers both cancels. The first one came when the recorder had already been stopped
    // for the upload, so only the second reaches the microphone.
    EXPECT_EQ(mic->cancels, 1);
}

TEST_F(VoiceTranscriptionTest, TheAlertSettersNotifyOnlyOnAChange) {
    QSignalSpy cancelAlert(voice.get(), &VoiceTranscriptionManager::showCancelTranscriptionAlertChanged);
    QSignalSpy errorAlert(voice.get(), &VoiceTranscriptionManager::showTranscriptionErrorAlertChanged);
    // Both flags start as false, so this call changes nothing. Of the two calls with true that
    // follow only the first is a change, which gives a count of 1 for each signal.
    voice->setShowCancelTranscriptionAlert(false);
    voice->setShowCancelTranscriptionAlert(true);
    voice->setShowCancelTranscriptionAlert(true);
    voice->setShowTranscriptionErrorAlert(true);
    voice->setShowTranscriptionErrorAlert(true);
    EXPECT_EQ(cancelAlert.count(), 1);
    EXPECT_EQ(errorAlert.count(), 1);
}

TEST_F(VoiceTranscriptionTest, AnAttachmentIsTranscribedFromItsAddress) {
    server.route("POST", u"/api/transcribe/url"_s, [](const Request&) {
        return Response::json(200, {{"transcript", "from the memo"}});
    });
    std::vector<QString> got;
    // There is no base text here: the callback gets the transcript alone. The request carries the
    // address as JSON and not the audio as a form.
    testing::finish(voice->transcribeAttachment(u"https://files.example/memo.m4a"_s, u"w1"_s,
                                                [&](const QString& t) { got.push_back(t); }));
    EXPECT_EQ(got, std::vector<QString>{u"from the memo"_s});
    const auto sent = server.requestsTo("POST", u"/api/transcribe/url"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].json().at("url").as_string(), "https://files.example/memo.m4a");

    // Not uploaded yet: one log line and nothing else.
    testing::finish(
        voice->transcribeAttachment(std::nullopt, u"w1"_s, [&](const QString& t) { got.push_back(t); }));
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(logs->matching(u"[Transcribe] No URL for attachment"_s).size(), 1u);
    // The counts still stand at 1 from the first half, so the call without an address sent no
    // request and called nobody back.
    EXPECT_EQ(server.requestsTo("POST", u"/api/transcribe/url"_s).size(), 1);
    EXPECT_FALSE(voice->showTranscriptionErrorAlert());
}

} // namespace
} // namespace tarvik::device
