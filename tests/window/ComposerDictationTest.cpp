// The scene composer's microphone in the program's real window: a first dictation asks about the
// AI services; after agreeing, a computer without a microphone says so in "Transcription Failed",
// and one with a microphone records until the second tap and puts the transcript in the input.

#include "AppWindowDriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

TEST(AppWindowComposer, TheMicrophoneAsksForConsentThenDictatesOrSaysWhyItCannot) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* mic = app.waitForItem(u"composer.mic"_s);
    ASSERT_TRUE(mic) << "no microphone button";
    app.settle(std::chrono::milliseconds(200));
    app.click(mic);

    // A new install asks about the AI services first; agreeing goes on with the dictation.
    QQuickItem* agree = nullptr;
    const auto failed = [&] {
        return app.findItem(
            [](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Transcription Failed"_s); });
    };
    const auto recording = [&] {
        return app.findItem([](QQuickItem* i) { return i->objectName() == u"composer.micDuration"_s; });
    };
    ASSERT_TRUE(app.waitUntil(
        [&] {
            agree = app.findItem(u"composer.consentAgree"_s);
            return agree != nullptr || failed() || recording();
        },
        std::chrono::seconds(20)))
        << "the microphone did nothing";
    if (agree)
        app.click(agree);
    ASSERT_TRUE(app.waitUntil([&] { return failed() || recording(); }, std::chrono::seconds(20)))
        << "after agreeing, dictation neither started nor said why not";

    if (failed()) {
        // This computer has no microphone: the alert says so and goes with "OK".
        EXPECT_TRUE(app.findItem([](QQuickItem* i) {
            return i->property("text").toString().startsWith(u"Failed to start recording: "_s);
        })) << "the alert does not say what failed";
        ASSERT_TRUE(app.clickText(u"OK"_s));
        EXPECT_TRUE(app.waitUntil([&] { return !failed(); })) << "the alert stayed";
        return;
    }
    // A microphone records: the second tap stops and the dev server's transcript comes in.
    app.click(mic);
    QQuickItem* input = app.waitForItem(u"composer.input.textView"_s);
    ASSERT_TRUE(input);
    EXPECT_TRUE(app.waitUntil(
        [&] { return input->property("text").toString().startsWith(u"This is the dictated text"_s); },
        std::chrono::seconds(20)));
}
