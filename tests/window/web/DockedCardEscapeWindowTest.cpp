// The credential sheet a job's chat page opens over the docked job's card, in the real window:
// Escape closes the sheet alone, and the card under it stays until the next Escape.

#include "AppWindowDriver.h"
#include "WebWindow.h"
#include "jobs/chat/ChatBridge.h"
#include "jobs/chat/JobConversationModel.h"
#include "navigation/NavigationCoordinator.h"
#include "shell/entry/ShellContext.h"
#include "shell/entry/ShellServices.h"
#include "shell/main/MainViewModel.h"
#include "support/SanitizerBuild.h"

#include <QPointer>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::jobs::JobConversationModel;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::engineReady;

// Two layers are stacked before any key is pressed: the docked job's card, then the sheet opened
// from inside that card's page. The first Escape must take only the upper layer, and the second
// shows that the card was still there to be closed by the same key.
TEST(AppWindowDockedCard, EscapeInTheCredentialSheetClosesOnlyTheSheet) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver::Options options;
    options.jobsStrips = true;
    options.size = QSize(1200, 900); // the docked job is a card over the page
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    auto& navigation = app.services().navigation();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* card = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Draft the release notes"_s) && i->inherits("QQuickText");
    });
    ASSERT_TRUE(card);
    app.settle(std::chrono::milliseconds(300));
    app.click(card);
    ASSERT_TRUE(app.waitUntil([&] { return navigation.dockedJobId() == u"j-launch-notes"_s; }));
    // A precondition for the rest: if the job were docked but not expanded, there would be no card
    // under the sheet for Escape to close by mistake.
    ASSERT_TRUE(app.services().context().main()->dock()->expanded()) << "the docked job is not a card";
    // The pointer turns null if the model is destroyed, so the check on it fails instead of
    // reading a dead object.
    QPointer<JobConversationModel> chat;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            // An item with no such property, or one of another type, casts to null, so every item
            // can be probed. The lookup is repeated on each poll, which drops a conversation that
            // has been replaced meanwhile.
            QQuickItem* view = app.findItem([](QQuickItem* i) {
                return qobject_cast<JobConversationModel*>(i->property("conversation").value<QObject*>());
            });
            chat = view
                       ? qobject_cast<JobConversationModel*>(view->property("conversation").value<QObject*>())
                       : nullptr;
            return chat && chat->ready();
        },
        std::chrono::seconds(40)))
        << "the job's chat page did not get ready";

    // The page's own control asks for the credentials, as its link does.
    Q_EMIT chat->bridge()->scriptRequested(-1, u"document.getElementById('credentials').click()"_s);
    QQuickItem* user = app.waitForShown(u"credential.user"_s, std::chrono::seconds(20));
    ASSERT_TRUE(user) << "the credential sheet did not open";
    // The field can be found while the sheet is still moving, so Escape waits until it has come to
    // rest.
    ASSERT_TRUE(app.waitUntilStill(user));

    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return !app.findItem(u"credential.user"_s); })) << "the sheet stayed";
    // A card closing late would still count as docked right after the sheet went, so the check
    // waits a moment first.
    app.settle(std::chrono::milliseconds(300));
    EXPECT_EQ(navigation.dockedJobId(), u"j-launch-notes"_s) << "Escape closed the card under the sheet";
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.waitUntil([&] { return !navigation.dockedJobId(); })) << "Escape left the card open";
}
