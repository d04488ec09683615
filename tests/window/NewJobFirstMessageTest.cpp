// A new job's first message in the real window: it goes to the page opened for it and to no other
// page of a new job, whichever is made after it.

#include "AppWindowDriver.h"

#include "jobs/browser/JobPageModel.h"
#include "navigation/NavigationCoordinator.h"
#include "shell/entry/ShellServices.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::jobs::browser::JobPageModel;
using tarvik::testing::AppWindowDriver;

namespace {

// The job pages the window shows.
QList<JobPageModel*> jobPages(AppWindowDriver& app) {
    QList<JobPageModel*> models;
    for (QQuickItem* item : app.findItems([](QQuickItem* i) {
             return qobject_cast<JobPageModel*>(i->property("model").value<QObject*>()) != nullptr;
         }))
        models.append(qobject_cast<JobPageModel*>(item->property("model").value<QObject*>()));
    return models;
}

// Types `text` into the scene's composer (not a docked page's) and sends it with Return, agreeing
// to the AI services where a new install asks first.
bool sendFromTheScenesComposer(AppWindowDriver& app, const QString& text) {
    QQuickItem* dock = app.findItem(u"jobDock.frame"_s);
    QQuickItem* input = app.waitForItem([&](QQuickItem* i) {
        return i->objectName() == u"composer.input.textView"_s &&
               !(dock && AppWindowDriver::isWithin(i, dock));
    });
    if (!input)
        return false;
    // Typing that came before the composer took the focus is typed again.
    for (int attempt = 0; attempt < 3 && input->property("text").toString() != text; ++attempt) {
        app.settle(std::chrono::milliseconds(200));
        app.click(input);
        app.key(Qt::Key_A, Qt::ControlModifier);
        app.type(text);
    }
    if (input->property("text").toString() != text)
        return false;
    app.key(Qt::Key_Return);
    QQuickItem* agree = nullptr;
    if (app.waitUntil(
            [&] {
                agree = app.findItem(u"composer.consentAgree"_s);
                return (agree && agree->isVisible()) || input->property("text").toString().isEmpty();
            },
            std::chrono::seconds(20)) &&
        agree && agree->isVisible())
        app.click(agree);
    return app.waitUntil([&] { return input->property("text").toString().isEmpty(); });
}

} // namespace

// The scene's composer starts a job: the docked page opened for it holds its first message. The
// person closes it and opens another new job: that page, made after the first and opened for no
// message, starts empty.
TEST(AppWindowNewJob, AFirstMessageReachesOnlyThePageOpenedForIt) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    const QString ask = u"Summarize the release checklist"_s;
    ASSERT_TRUE(sendFromTheScenesComposer(app, ask)) << "the scene's composer did not send";
    ASSERT_TRUE(app.waitUntil([&] { return jobPages(app).size() == 1; }, std::chrono::seconds(20)))
        << "no job page was docked";
    EXPECT_EQ(jobPages(app).front()->initialAsk(), ask);

    auto& navigation = app.services().navigation();
    QQuickItem* close = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Close"_s) && i->inherits("QQuickAbstractButton") &&
               i->property("symbol").toString() == u"xmark"_s;
    });
    ASSERT_TRUE(close);
    app.click(close);
    ASSERT_TRUE(app.waitUntil([&] { return !navigation.dockedJobId() && jobPages(app).isEmpty(); }))
        << "the dock did not close";
    ASSERT_TRUE(app.dockNewJob()) << "New Job docked nothing";
    ASSERT_TRUE(app.waitUntil([&] { return jobPages(app).size() == 1; }));
    JobPageModel* next = jobPages(app).front();
    EXPECT_EQ(next->jobId(), u"new"_s);
    EXPECT_FALSE(next->pendingInitialMessage()) << "a page opened for no message was handed one";
    EXPECT_TRUE(next->initialAsk().isEmpty());
}
