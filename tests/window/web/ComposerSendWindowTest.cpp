// What the job page's composer sends, in the real window: everything the field shows, however the
// send button is pressed, even by a press that leaves the keyboard focus in the field (an
// assistive tool's press, which moves no focus and so gives the field no moment to hand its
// typing over).

#include "AppWindowDriver.h"
#include "ReleaseNotesJob.h"
#include "WebWindow.h"
#include "support/SanitizerBuild.h"

#include <QPointer>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::engineReady;
using namespace tarvik::testing::releasenotes;

namespace {

// The send button of the composer that holds `input`.
QQuickItem* sendButtonBeside(QQuickItem* input) {
    for (QQuickItem* p = input; p; p = p->parentItem())
        if (p->property("composer").value<QObject*>())
            return AppWindowDriver::findUnder(
                p, [](QQuickItem* i) { return i->objectName() == u"composer.send"_s && i->isEnabled(); });
    return nullptr;
}

// Presses `button` as an assistive tool's press action does: the button says it was clicked, with
// no pointer and no change of focus (the offscreen platform has no accessibility bridge to send the
// press itself).
bool pressWithoutFocus(QQuickItem* button) {
    return QMetaObject::invokeMethod(button, "clicked");
}

} // namespace

TEST(AppWindowComposerSend, APressThatLeavesTheFocusInTheFieldSendsTheWholeText) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app(withJobs());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QPointer<JobConversationModel> chat = openJob(app);
    ASSERT_TRUE(chat) << "the job's chat page did not get ready";

    // The field has the focus, then the last words are typed and the button pressed at once.
    QQuickItem* input = typeFollowUp(app, u"Ship the notes"_s);
    ASSERT_TRUE(input) << "the follow-up field took no text";
    ASSERT_TRUE(input->hasActiveFocus());
    app.type(u" on Friday"_s);
    QQuickItem* send = sendButtonBeside(input);
    ASSERT_TRUE(send) << "no send button offered";
    ASSERT_TRUE(pressWithoutFocus(send)) << "the send button takes no press";
    EXPECT_TRUE(input->hasActiveFocus()) << "the press moved the focus: it shows nothing";

    EXPECT_TRUE(keeps(app, u"user: Ship the notes on Friday"_s))
        << "the page got " << keptMessages(app).join(u" | "_s).toStdString();
    EXPECT_EQ(keptMessages(app).filter(u"user: "_s), QStringList{u"user: Ship the notes on Friday"_s});
    EXPECT_TRUE(app.waitUntil([&] { return input->property("text").toString().isEmpty(); }))
        << "the field kept the sent text";
}
