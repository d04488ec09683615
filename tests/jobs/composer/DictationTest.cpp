// The composer's dictation against the fake server: the microphone behind the consent question,
// the transcript after the text that was there, cancelling and failing, and ending a dictation
// with a send.
#include "ComposerFixture.h"

#include "device/media/AudioCapture.h"
#include "device/media/VoiceTranscriptionManager.h"

#include <QFile>
#include <QTemporaryDir>

namespace tarvik::jobs::composer::test {
namespace {

using tarvik::testing::Request;
using tarvik::testing::Response;

// A microphone that writes a short file when stopped.
class ScriptedMicrophone final : public device::AudioCapture {
  public:
    // Only remembers the path; the file is opened in stop().
    QCoro::Task<void> start(QString path) override {
        m_path = path;
        co_return;
    }
    QCoro::Task<bool> stop() override {
        QFile file(m_path);
        file.open(QIODevice::WriteOnly);
        // The literal stays in two pieces because f is a hex digit: joined, the escape would read
        // on as \x18f.
        file.write("\x00\x00\x00\x18"
                   "ftypM4A fake audio");
        co_return true;
    }
    void cancel() override {}

  private:
    QString m_path;
};

// Runs the real transcription manager on a scripted microphone, so a test drives dictation through
// the composer's buttons and sets the server's answer.
class DictationTest : public ComposerTest {
  protected:
    QTemporaryDir recordings;

    void SetUp() override {
        ComposerTest::SetUp();
        // Has to be set before make(), which copies it into the composer's services. The API
        // service is looked up only when the function is called.
        makeVoice = [this] {
            return std::make_unique<device::VoiceTranscriptionManager>(
                *api, std::make_unique<ScriptedMicrophone>(), recordings.filePath(u"rec"_s), clock);
        };
    }
    // Read by the route at each request, so a later transcript() changes the answer without a
    // second route.
    std::string said;
    bool routed = false;
    // What the server hears in the next recording.
    void transcript(const char* text) {
        said = text;
        if (routed)
            return;
        routed = true;
        server.route("POST", u"/api/transcribe"_s, [this](const Request&) {
            return Response::json({{"transcript", said}});
        });
    }
    bool recording() {
        return tarvik::testing::waitUntil([&] { return composer->isRecording(); });
    }
    // Checks both flags because a stopped recording goes on to transcribing. It also holds before
    // a recording has begun, so tests wait for recording() first.
    bool idle() {
        return tarvik::testing::waitUntil(
            [&] { return !composer->isRecording() && !composer->isTranscribing(); });
    }
};

TEST_F(DictationTest, TheTranscriptFollowsTheTextThatWasThere) {
    auto& c = make();
    consentGiven();
    transcript("the launch");
    c.setInputText(u"Plan"_s);
    c.micButtonTapped();
    ASSERT_TRUE(recording());
    EXPECT_EQ(c.dictation().displayedText(), u"Plan"_s);
    EXPECT_TRUE(c.canSend()) << "a running dictation can always end in a send";
    // Had the base been read at the end, the result would be "Plan typed meanwhile the launch".
    c.setInputText(u"Plan typed meanwhile"_s);
    c.micButtonTapped();
    ASSERT_TRUE(idle());
    EXPECT_EQ(c.inputText(), u"Plan the launch"_s) << "the base is the text when dictation started";
    EXPECT_FALSE(firstMessage) << "the microphone never sends";
}

TEST_F(DictationTest, WithoutConsentTheSheetAsksAndAgreeingStartsWithTheTextOfThatMoment) {
    auto& c = make();
    transcript("more");
    c.setInputText(u"Before"_s);
    c.micButtonTapped();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.askingAIConsent(); }));
    EXPECT_FALSE(c.isRecording());
    c.setInputText(u"After"_s);
    // Agreeing takes both calls; finishConsent() alone counts as declining, as the next test
    // shows.
    c.agreeToAI();
    c.finishConsent();
    ASSERT_TRUE(recording());
    c.micButtonTapped();
    ASSERT_TRUE(idle());
    EXPECT_EQ(c.inputText(), u"After more"_s);
}

TEST_F(DictationTest, DecliningTheConsentStartsNothing) {
    auto& c = make();
    c.micButtonTapped();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.askingAIConsent(); }));
    c.finishConsent();
    // The condition is never true, so this just gives a wrongly started recording 50 ms to show
    // itself.
    tarvik::testing::waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(c.isRecording());
}

TEST_F(DictationTest, AMicTapWhileTranscribingAsksToCancelAndCancellingKeepsTheInput) {
    auto& c = make();
    consentGiven();
    // Holds back the server's answer so that the composer is still transcribing when the third tap
    // comes.
    auto gate = server.gate();
    server.route("POST", u"/api/transcribe"_s, [gate](const Request&) {
        gate->wait();
        return Response::json({{"transcript", "late"}});
    });
    c.setInputText(u"Keep"_s);
    c.micButtonTapped();
    ASSERT_TRUE(recording());
    c.micButtonTapped();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.isTranscribing(); }));
    c.micButtonTapped();
    EXPECT_TRUE(c.voice()->showCancelTranscriptionAlert());
    EXPECT_FALSE(c.isRecording()) << "the tap only asked";
    c.voice()->cancelTranscription();
    // Opened only after the cancel, so "late" is an answer to a transcription already given up and
    // must not reach the input.
    gate->open();
    ASSERT_TRUE(idle());
    tarvik::testing::waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(c.inputText(), u"Keep"_s);
}

TEST_F(DictationTest, AFailedTranscriptionShowsTheAlertAndKeepsTheInput) {
    auto& c = make();
    consentGiven();
    server.route("POST", u"/api/transcribe"_s, [](const Request&) {
        return Response::json(403, {{"error", "Transcription is off for this workspace"}});
    });
    c.setInputText(u"Keep"_s);
    c.micButtonTapped();
    ASSERT_TRUE(recording());
    c.micButtonTapped();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.voice()->showTranscriptionErrorAlert(); }));
    // Only the ending is compared: the server's own reason must close the text, whatever stands
    // before it.
    EXPECT_TRUE(c.voice()->transcriptionErrorText().endsWith(u"Transcription is off for this workspace"_s))
        << c.voice()->transcriptionErrorText().toStdString();
    EXPECT_EQ(c.inputText(), u"Keep"_s);
}

// One composer goes through all the cases, so each round sets its text and transcript afresh.
// "Ask" with an empty transcript must send "Ask" without a trailing space.
TEST_F(DictationTest, TheSendButtonWhileDictatingSendsTheTranscribedText) {
    struct Case {
        const char* base;
        const char* transcript;
        std::optional<QString> sent;
    };
    const std::vector<Case> cases{
        {"Ask", "for a summary", u"Ask for a summary"_s},
        {"Ask", "", u"Ask"_s},
        {"", "", std::nullopt}, // nothing to send
    };
    auto& c = make();
    consentGiven();
    for (const Case& k : cases) {
        // The fixture keeps the last message opened; left in place, the one from the second case
        // would fail the third, which expects none.
        firstMessage.reset();
        transcript(k.transcript);
        c.setInputText(QString::fromUtf8(k.base));
        c.micButtonTapped();
        ASSERT_TRUE(recording()) << k.base;
        c.sendButtonTapped();
        // The message is checked straight after this with no further wait, so it must have been
        // sent by the time both flags are down.
        ASSERT_TRUE(idle()) << k.base;
        const auto& message = firstMessage;
        if (k.sent) {
            ASSERT_TRUE(message) << k.transcript;
            EXPECT_EQ(message->text, *k.sent);
        } else {
            EXPECT_FALSE(message) << "an empty dictation sends nothing";
        }
    }
}

} // namespace
} // namespace tarvik::jobs::composer::test
