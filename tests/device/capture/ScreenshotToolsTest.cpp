/*
 * Checks the screenshot tools at two levels: through the executor of a whole DeviceServices, and
 * on a DesktopScreenshot built over lambdas that state the access and the picture. A capture that
 * gets as far as the consent question stays suspended there, so those cases start the task with
 * probe, look at it while the question is open, answer, and serve the event loop until it is done.
 * Calls that need no answer go through finish, which hands back the result. Whether the real
 * screen can be read depends on the Qt platform, so the cases that touch it branch on the
 * platform's name.
 */
#include "device/common/TaskProbe.h"

#include "device/DeviceServices.h"
#include "device/capture/DesktopScreenshot.h"
#include "device/common/Agreement.h"
#include "device/pim/PrivacyConsent.h"
#include "device/tools/LocalToolExecutor.h"
#include "model/core/Clock.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::finish;

namespace tarvik::device {
namespace {

TEST(ScreenshotToolsTest, TakeScreenshotSaysThereIsNoBroadcastWhateverTheRange) {
    model::ManualClock clock;
    DeviceDependencies deps;
    // The dependencies hold a bare pointer to the clock, which is declared first and so outlives
    // the device services.
    deps.clock = &clock;
    DeviceServices device(std::move(deps));
    tarvik::testing::agreeToAI(device);
    for (const char* input : {"{}", R"({"time_range":"latest"})", R"({"time_range":"last_2min","count":3})",
                              R"({"time_range":"never"})"}) {
        EXPECT_EQ(
            finish(device.executor().execute(u"take_screenshot"_s, boost::json::parse(input).as_object(),
                                             u"1"_s)),
            LocalToolResult::failure(u"No active screen sharing session. The user needs to start a screen "
                                     u"broadcast first using the menu."_s))
            << input;
    }
    // The program's own capture. Under the tests' offscreen platform there is no screen that can be
    // read; under X11 (xvfb-run with QT_QPA_PLATFORM=xcb) the screen is read once the person allows it.
    auto call = testing::probe(device.executor().execute(u"mac_screenshot"_s, {}, u"2"_s));
    // On xcb the call is still waiting for the person here. Elsewhere it must have ended before
    // probe returned, so the other branch looks at the result without serving the event loop.
    if (QGuiApplication::platformName() == u"xcb"_s) {
        ASSERT_TRUE(device.screenConsent().asking());
        QImage grabbed;
        device.screenshot().setUpload([&grabbed](QByteArray jpeg) -> QCoro::Task<QString> {
            grabbed.loadFromData(jpeg, "JPEG");
            co_return u"https://files.example/screen.jpg"_s;
        });
        // The upload is set before this answer, since the yes lets the capture run on to it.
        device.screenConsent().answer(true);
        testing::waitUntil([&] { return call->done; });
        // The value stays empty when the task threw or is not done in time, and the lines below
        // dereference it.
        ASSERT_TRUE(call->value);
        EXPECT_FALSE(call->value->isError) << call->value->output.toStdString();
        EXPECT_FALSE(grabbed.isNull());
        EXPECT_EQ(grabbed.size(), QGuiApplication::primaryScreen()->size());
    } else {
        ASSERT_TRUE(call->done);
        EXPECT_EQ(call->value,
                  LocalToolResult::failure(
                      u"Screen recording permission is required to capture screenshots."_s, u"permission"_s));
    }
}

} // namespace
} // namespace tarvik::device

namespace tarvik::device {
namespace {

// The desktop screenshot over a stated capture and a recording upload.
class DesktopScreenshotTest : public ::testing::Test {
  protected:
    LocalToolResult take() { return finish(shot.take({})); }
    void uploadTo(QString url) {
        shot.setUpload([this, url](QByteArray jpeg) -> QCoro::Task<QString> {
            uploaded.push_back(std::move(jpeg));
            co_return url;
        });
    }

    // The lambda in shot reads this at the time of the call, so a test sets what the next take
    // meets by assigning to it.
    ScreenGrab::Access access = ScreenGrab::Access::grabbed;
    // The sides differ, so a swapped width and height would show in the results.
    QImage screen = [] {
        QImage image(64, 40, QImage::Format_RGB32);
        image.fill(QColor(20, 120, 200));
        return image;
    }();
    // Counts the reads of the picture, not the questions about access.
    int grabs = 0;
    // Members are initialised in declaration order and shot is built from consent, so consent has
    // to stay above it.
    PrivacyConsent consent{PrivacyConsent::Kind::screen, nullptr};
    DesktopScreenshot shot{consent, ScreenGrab{[this] { return access; },
                                               [this] {
                                                   ++grabs;
                                                   return screen;
                                               }}};
    std::vector<QByteArray> uploaded;
};

TEST_F(DesktopScreenshotTest, AnAllowedGrabIsUploadedAsAJpeg) {
    uploadTo(u"https://files.example/shot.jpg"_s);
    auto call = testing::probe(shot.take({}));
    ASSERT_TRUE(consent.asking());
    EXPECT_EQ(grabs, 0); // nothing is read before the person says yes
    consent.answer(true);
    testing::waitUntil([&] { return call->done; });
    EXPECT_EQ(
        call->value,
        LocalToolResult::success(
            uR"({"image_url":"https://files.example/shot.jpg","width":64,"height":40,"source":"mac_screenshot"})"_s));
    ASSERT_EQ(uploaded.size(), 1u);
    QImage decoded;
    // JPEG is lossy, so the upload is decoded and its size compared rather than its pixels.
    ASSERT_TRUE(decoded.loadFromData(uploaded[0], "JPEG"));
    EXPECT_EQ(decoded.size(), QSize(64, 40));
    // Asked once for the run.
    EXPECT_FALSE(take().isError);
    // The second take needed no answer but read the screen again: the yes is kept, the picture is
    // not.
    EXPECT_EQ(grabs, 2);
}

// The order of the steps matters. With no display or no access the call ends before the question
// is put, so the fixture's consent is still unanswered when the refusal needs it.
TEST_F(DesktopScreenshotTest, NoDisplayNoAccessARefusalOrNoUploadEachSayWhy) {
    const LocalToolResult permission = LocalToolResult::failure(
        u"Screen recording permission is required to capture screenshots."_s, u"permission"_s);
    access = ScreenGrab::Access::none;
    EXPECT_EQ(take(), LocalToolResult::failure(u"No display found for screenshot"_s));
    access = ScreenGrab::Access::denied;
    EXPECT_EQ(take(), permission);
    EXPECT_FALSE(consent.asking());
    access = ScreenGrab::Access::grabbed;
    auto refused = testing::probe(shot.take({}));
    consent.answer(false);
    testing::waitUntil([&] { return refused->done; });
    EXPECT_EQ(refused->value, permission);
    EXPECT_EQ(grabs, 0);

    // The fixture's consent has been refused by now, so the remaining steps take one of their own.
    PrivacyConsent allowed{PrivacyConsent::Kind::screen, nullptr};
    DesktopScreenshot noUpload{
        allowed, ScreenGrab{[] { return ScreenGrab::Access::grabbed; }, [this] { return screen; }}};
    auto call = testing::probe(noUpload.take({}));
    allowed.answer(true);
    testing::waitUntil([&] { return call->done; });
    EXPECT_TRUE(call->error); // the executor reports it as a failed execution
    // The yes given to allowed still holds, so this call runs through unasked. A null picture ends
    // it as a missing display, before the lack of an upload can matter.
    DesktopScreenshot blank{allowed,
                            ScreenGrab{[] { return ScreenGrab::Access::grabbed; }, [] { return QImage(); }}};
    EXPECT_EQ(finish(blank.take({})), LocalToolResult::failure(u"No display found for screenshot"_s));
}

// A platform other than the two named is asked for its access, but the answer is not judged.
TEST(DesktopScreenshotStandardTest, TheOffscreenPlatformHasNoScreenToRead) {
    // Under the offscreen platform (the tests') there is a screen but no display server to read it.
    const ScreenGrab capture = ScreenGrab::standard();
    const ScreenGrab::Access access = capture.access();
    if (QGuiApplication::platformName() == u"offscreen"_s) {
        EXPECT_EQ(access, ScreenGrab::Access::denied);
    } else if (QGuiApplication::platformName() == u"xcb"_s) {
        EXPECT_EQ(access, ScreenGrab::Access::grabbed);
    }
}

} // namespace
} // namespace tarvik::device
