// The screen recorder: its file name, stopping without a recording, failures kept inside it, and a
// real recording of a virtual X display whose movie lasts as long as it ran.
#include "device/common/TaskProbe.h"

#include "device/media/ScreenRecordingService.h"
#include "device/media/X11ScreenCapture.h"
#include "model/core/Clock.h"
#include "support/CapturedLog.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarvik::device {
namespace {

using namespace Qt::Literals::StringLiterals;

// A screen whose behaviour the test sets through a shared script. The recorder makes its screens
// itself through a factory, so the test holds the script rather than the screen.
class ScriptedScreen final : public ScreenCapture {
  public:
    struct Script {
        bool failsToStart = false;
        // Decides both whether stop() fills the file and what it returns.
        bool writes = true;
        // Stays empty until a start succeeds, which lets a test prove that no capture was begun.
        QString path;
    };
    explicit ScriptedScreen(std::shared_ptr<Script> script)
        : m_script(std::move(script)) {}
    // The file is created empty already at the start, so an unusable recording leaves something
    // behind for the recorder to remove. A start that fails throws before the path is noted or a
    // file made.
    QCoro::Task<void> start(QString path) override {
        if (m_script->failsToStart)
            throw ScreenCaptureError(u"No X11 display to record"_s);
        m_script->path = path;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        co_return;
    }
    QCoro::Task<bool> stop() override {
        if (m_script->writes) {
            QFile file(m_script->path);
            file.open(QIODevice::WriteOnly);
            file.write("movie");
        }
        co_return m_script->writes;
    }

  private:
    std::shared_ptr<Script> m_script;
};

class ScreenRecordingTest : public ::testing::Test {
  protected:
    // The sink is shared by the whole program, so TearDown() takes it out again and later tests do
    // not log into this one's list.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        model::setLogSink(logs);
    }
    void TearDown() override { model::setLogSink(nullptr); }
    // Each recording gets a new screen on the same script. The factory refers to the fixture, so
    // the recorder must not outlive the test.
    std::unique_ptr<ScreenRecordingService> scripted() {
        return std::make_unique<ScreenRecordingService>(
            [this] { return std::make_unique<ScriptedScreen>(screen); }, dir.path(), clock);
    }

    QTemporaryDir dir;
    // The quarter second shows how the name is made: 1790000000.25 becomes
    // "tarvik-recording-1790000000.mp4", without the fraction.
    model::ManualClock clock{model::TKDate::fromUnix(1790000000.25)};
    std::shared_ptr<ScriptedScreen::Script> screen = std::make_shared<ScriptedScreen::Script>();
    std::shared_ptr<testing::CapturedLog> logs = std::make_shared<testing::CapturedLog>();
};

TEST_F(ScreenRecordingTest, ANewRecorderStopsWithNothing) {
    auto recorder = scripted();
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(recorder->duration(), 0);
    EXPECT_FALSE(recorder->recordingFile());
    EXPECT_FALSE(testing::finish(recorder->stopRecording()));
    EXPECT_TRUE(screen->path.isEmpty());
}

TEST_F(ScreenRecordingTest, ARecordingIsNamedByItsStartAndGivenBackWhenStopped) {
    auto recorder = scripted();
    testing::finish(recorder->startRecording());
    EXPECT_TRUE(recorder->isRecording());
    const QString expected = dir.filePath(u"tarvik-recording-1790000000.mp4"_s);
    EXPECT_EQ(screen->path, expected);
    EXPECT_EQ(recorder->recordingFile(), expected);
    // Only the manual clock moves, by 2500 ms, so the duration is exactly 2.5 without real
    // waiting.
    clock.advance(std::chrono::milliseconds(2500));
    EXPECT_DOUBLE_EQ(recorder->duration(), 2.5);
    EXPECT_EQ(testing::finish(recorder->stopRecording()), expected);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_FALSE(recorder->recordingFile());
    EXPECT_FALSE(testing::finish(recorder->stopRecording())) << "a second stop has nothing";
}

TEST_F(ScreenRecordingTest, FailuresStayInsideTheRecorder) {
    screen->failsToStart = true;
    auto recorder = scripted();
    // startRecording() does not throw here: the failure shows only in the log and in isRecording()
    // staying false.
    testing::finish(recorder->startRecording());
    EXPECT_FALSE(recorder->isRecording());
    const auto lines = logs->matching(u"[ScreenRecording] Failed to start recording"_s);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].error, u"No X11 display to record"_s);
    EXPECT_FALSE(testing::finish(recorder->stopRecording()));

    // A recording that wrote nothing usable gives none and leaves no file.
    screen->failsToStart = false;
    // The same recorder is used again, so this also checks that a failed start does not block the
    // next one.
    screen->writes = false;
    testing::finish(recorder->startRecording());
    ASSERT_TRUE(recorder->isRecording());
    // Noted while the recording still runs, since the stop gives no path back to look for.
    const QString path = screen->path;
    EXPECT_FALSE(testing::finish(recorder->stopRecording()));
    // The screen made this file at its start and left it empty, so it is the recorder that has to
    // delete it.
    EXPECT_FALSE(QFile::exists(path));
}

// The duration of an MPEG-4 movie in seconds, from its "mvhd" box (-1 when there is none).
double movieSeconds(const QByteArray& movie) {
    const qsizetype at = movie.indexOf("mvhd");
    if (at < 0 || at + 32 > movie.size())
        return -1;
    // Reads a big-endian number: bytes 00 00 03 E8 give 1000. The cast to quint8 is needed because
    // char may be signed, and E8 would otherwise spread its sign over the higher bytes.
    auto u32 = [&](qsizetype i) {
        return (quint32(quint8(movie[i])) << 24) | (quint32(quint8(movie[i + 1])) << 16) |
               (quint32(quint8(movie[i + 2])) << 8) | quint32(quint8(movie[i + 3]));
    };
    const int version = quint8(movie[at + 4]);
    // The duration counts units of the movie's own time scale, so it is divided by that scale:
    // 2040 units at 1000 per second are 2.04 seconds.
    if (version == 0)
        return double(u32(at + 20)) / double(u32(at + 16));
    const quint64 duration = (quint64(u32(at + 32)) << 32) | u32(at + 36);
    return double(duration) / double(u32(at + 28));
}

// A virtual X display of its own for the test.
class VirtualDisplay {
  public:
    bool start() {
        const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
        if (xvfb.isEmpty())
            return false;
        // Takes the first number from 140 to 199 that has neither a lock file nor a socket, well
        // above the low numbers that desktops use. With none free start() returns false and the
        // test is skipped.
        for (int n = 140; n < 200; ++n) {
            if (QFile::exists(u"/tmp/.X%1-lock"_s.arg(n)) || QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(n)))
                continue;
            name = u":%1"_s.arg(n);
            process.start(xvfb, {name, u"-screen"_s, u"0"_s, u"640x480x24"_s, u"-nolisten"_s, u"tcp"_s});
            if (!process.waitForStarted(5000))
                return false;
            // A started process does not accept clients yet; the socket's appearance shows that
            // the server is listening.
            return testing::waitUntil([n] { return QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(n)); },
                                      std::chrono::seconds(10));
        }
        return false;
    }
    // Asks the server to end, so that it can remove its lock and socket, and kills it only if it
    // has not gone within three seconds.
    ~VirtualDisplay() {
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
    }
    QString name;
    QProcess process;
};

TEST_F(ScreenRecordingTest, TwoSecondsOfAVirtualDisplayMakeAMovieOfTwoSeconds) {
    if (QStandardPaths::findExecutable(u"gst-launch-1.0"_s).isEmpty())
        GTEST_SKIP() << "GStreamer's gst-launch-1.0 is not installed";
    VirtualDisplay display;
    if (!display.start())
        GTEST_SKIP() << "Xvfb could not be started";
    // The recorder is declared after the display and so destroyed before it: the capture never
    // outlives the server it records.
    ScreenRecordingService recorder([&display] { return std::make_unique<X11ScreenCapture>(display.name); },
                                    dir.path(), model::Clock::system());
    testing::finish(recorder.startRecording());
    // The recorder keeps its failures to itself, so the captured log is printed as the reason. The
    // lambda runs only when the assertion fails.
    ASSERT_TRUE(recorder.isRecording()) << [this] {
        std::string why;
        for (const auto& e : logs->entries())
            why += e.message.toStdString() + ": " + e.error.value_or(QString()).toStdString() + "\n";
        return why;
    }();
    // The recording runs for two seconds of real time: what is measured is the movie's length.
    QTimer wait;
    // A repeating timer would stay active for good, and the wait below ends when it becomes
    // inactive.
    wait.setSingleShot(true);
    wait.start(2000);
    ASSERT_TRUE(testing::waitUntil([&] { return !wait.isActive(); }, std::chrono::seconds(10)));
    const std::optional<QString> movie = testing::finish(recorder.stopRecording());
    ASSERT_TRUE(movie);
    QFile file(*movie);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const double seconds = movieSeconds(file.readAll());
    // The bounds are wide because starting and ending the pipeline take a varying time. They still
    // catch a movie that is nearly empty or whose time stamps are far off.
    EXPECT_GT(seconds, 1.0);
    EXPECT_LT(seconds, 10.0);
    // The temporary folder goes with the fixture, so a movie to look at is copied to the path
    // named in this variable.
    if (qEnvironmentVariableIsSet("TARVIK_KEEP_RECORDING"))
        QFile::copy(*movie, qEnvironmentVariable("TARVIK_KEEP_RECORDING"));
}

} // namespace
} // namespace tarvik::device
