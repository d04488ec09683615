// The microphone's module: the program's build of it loads, and its capture answers through the
// program's interface, its errors caught as the program's own.
#include "device/common/TaskProbe.h"

#include "device/media/AudioModule.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tarvik::device {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::finish;

TEST(AudioModuleTest, TheProgramsModuleLoads) {
    EXPECT_TRUE(audioModuleLoads());
}

TEST(AudioModuleTest, ACaptureNeverStartedHasNothingToStopOrCancel) {
    const std::unique_ptr<AudioCapture> capture = makeSystemAudioCapture();
    EXPECT_FALSE(finish(capture->stop()));
    capture->cancel();
    EXPECT_FALSE(finish(capture->stop()));
}

// Without a microphone (as on most machines that run the tests) the module's error reaches the
// caller as an AudioCaptureError; with one, the recording starts and a cancel leaves no file.
TEST(AudioModuleTest, AStartEitherFailsWithTheCapturesErrorOrIsCancelledWithoutAFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(u"take.m4a"_s);
    const std::unique_ptr<AudioCapture> capture = makeSystemAudioCapture();
    try {
        finish(capture->start(path));
    } catch (const AudioCaptureError& error) {
        EXPECT_FALSE(error.errorDescription().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path));
        return;
    }
    capture->cancel();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(finish(capture->stop()));
}

} // namespace
} // namespace tarvik::device
