// The scene composer's screen recording in the program's real window: "Screen Recording" in the
// plus menu starts one where this computer's display can be recorded ("Stop Recording" then
// attaches the movie), and leaves the menu as it was where it cannot.

#include "AppWindowDriver.h"

#include "model/core/Log.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

QQuickItem* recordItem(AppWindowDriver& app) {
    QQuickItem* plus = app.waitForItem(u"composer.plus"_s);
    if (!plus)
        return nullptr;
    app.settle(std::chrono::milliseconds(200));
    app.click(plus);
    return app.waitForItem(u"composer.record"_s);
}

// Notes, while it lives, whether the recorder logged that it could not start; every line still goes
// on to the program's own log.
class RecorderFailureWatch : public tarvik::model::LogSink {
  public:
    static std::shared_ptr<RecorderFailureWatch> install() {
        auto watch = std::make_shared<RecorderFailureWatch>();
        watch->m_next = tarvik::model::logSink();
        tarvik::model::setLogSink(watch);
        return watch;
    }
    void uninstall() { tarvik::model::setLogSink(m_next); }
    bool failed() const { return m_failed; }
    void write(const tarvik::model::LogEntry& entry) override {
        if (entry.message.startsWith(u"[ScreenRecording] Failed to start recording"_s))
            m_failed = true;
        if (m_next)
            m_next->write(entry);
    }

  private:
    std::shared_ptr<tarvik::model::LogSink> m_next;
    std::atomic<bool> m_failed{false};
};

} // namespace

TEST(AppWindowComposer, ScreenRecordingFromThePlusMenuStartsAndStopsIntoAnAttachment) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* record = recordItem(app);
    ASSERT_TRUE(record) << "no Screen Recording in the plus menu";
    EXPECT_EQ(record->property("text").toString(), u"Screen Recording"_s);
    // The scene composer's model, read from its bar.
    QQuickItem* bar = app.waitForItem([](QQuickItem* i) {
        const QVariant composer = i->property("composer");
        return composer.isValid() && composer.value<QObject*>() &&
               composer.value<QObject*>()->property("offersScreenRecording").toBool();
    });
    ASSERT_TRUE(bar);
    QObject* composer = bar->property("composer").value<QObject*>();
    // The recorder either runs (the item turns into "Stop Recording") or reports that this display
    // cannot be recorded and stays as it was.
    const auto watch = RecorderFailureWatch::install();
    app.click(record);
    const bool answered =
        app.waitUntil([&] { return composer->property("isScreenRecording").toBool() || watch->failed(); },
                      std::chrono::seconds(5));
    watch->uninstall();
    ASSERT_TRUE(answered) << "the recorder neither started nor said why not";
    const bool started = composer->property("isScreenRecording").toBool();
    record = recordItem(app);
    ASSERT_TRUE(record);
    const QString title = record->property("text").toString();
    EXPECT_EQ(title, started ? u"Stop Recording"_s : u"Screen Recording"_s);
    if (title == u"Screen Recording"_s) {
        app.key(Qt::Key_Escape);
        EXPECT_FALSE(app.findItem(u"composer.attachments"_s))
            << "a recording that never ran attached something";
        return;
    }
    app.click(record);
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return i->property("text").toString().startsWith(u"tarvik-recording-"_s);
    })) << "the movie was not attached";
}
