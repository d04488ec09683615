// The plus menu's screen recording: one at a time, and stopping it attaches the movie.
#include "ComposerFixture.h"

#include "device/media/ScreenCapture.h"
#include "device/media/ScreenRecordingService.h"

#include <QFile>
#include <QTemporaryDir>

namespace tarvik::jobs::composer::test {
namespace {

// A display that records `writes` into the movie, or nothing usable when it is empty.
class ScriptedDisplay final : public device::ScreenCapture {
  public:
    explicit ScriptedDisplay(QByteArray writes)
        : m_writes(std::move(writes)) {}
    // Remembers the path only; the file comes into being in stop(), as the result of a finished
    // recording.
    QCoro::Task<void> start(QString path) override {
        m_path = path;
        co_return;
    }
    // The result tells the service whether there is a movie: false for empty `writes`, in which
    // case no file is created either.
    QCoro::Task<bool> stop() override {
        if (m_writes.isEmpty())
            co_return false;
        // A local of the coroutine, so it is flushed and closed before the caller that awaits
        // stop() goes on and reads the movie.
        QFile file(m_path);
        file.open(QIODevice::WriteOnly);
        file.write(m_writes);
        co_return true;
    }

  private:
    QByteArray m_writes;
    QString m_path;
};

class RecordingTest : public ComposerTest {
  protected:
    QTemporaryDir movies;
    // Read when a display is made, not in SetUp, so a test can still change it before it starts
    // recording.
    QByteArray writes = "movie bytes";

    void SetUp() override {
        ComposerTest::SetUp();
        makeScreenRecorder = [this] {
            return std::make_unique<device::ScreenRecordingService>(
                [this] { return std::make_unique<ScriptedDisplay>(writes); }, movies.path(), clock);
        };
    }
};

TEST_F(RecordingTest, StoppingAttachesTheMovieNamedAfterItsFile) {
    // The file name ends in the clock's Unix seconds, so the time is fixed to make the name
    // predictable.
    clock.setNow(model::TKDate::fromUnix(1750000000));
    auto& c = make();
    ASSERT_TRUE(c.offersScreenRecording());
    c.toggleScreenRecording();
    // Starting is asynchronous; the second toggle has to wait until recording is on, so that it
    // stops the recording.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.isScreenRecording(); }));
    c.toggleScreenRecording();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.attachments()->count() == 1; }));
    EXPECT_FALSE(c.isScreenRecording());
    const auto& movie = c.attachments()->attachments().front();
    EXPECT_EQ(movie.filename, u"tarvik-recording-1750000000.mp4"_s);
    EXPECT_EQ(movie.type, inputs::AttachmentType::file);
    EXPECT_EQ(movie.data, QByteArray("movie bytes"));
    // The upload starts on its own once the movie is attached, without a send.
    EXPECT_TRUE(tarvik::testing::waitUntil([&] {
        return !server.requestsTo("POST", u"/api/uploads/presign"_s).isEmpty();
    })) << "the movie is uploaded";
}

TEST_F(RecordingTest, ARecordingThatLeftNoMovieAttachesNothing) {
    writes.clear();
    auto& c = make();
    c.toggleScreenRecording();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.isScreenRecording(); }));
    c.toggleScreenRecording();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !c.isScreenRecording(); }));
    // The condition never holds, so this simply lets 50 ms pass in which a wrong attachment could
    // still turn up.
    tarvik::testing::waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(c.attachments()->count(), 0);
}

TEST_F(RecordingTest, WithoutARecorderNothingIsOffered) {
    // Cleared after SetUp has set it and before make(), so this composer gets no recorder; the
    // toggle must then do nothing.
    makeScreenRecorder = {};
    auto& c = make();
    EXPECT_FALSE(c.offersScreenRecording());
    c.toggleScreenRecording();
    EXPECT_FALSE(c.isScreenRecording());
}

} // namespace
} // namespace tarvik::jobs::composer::test
