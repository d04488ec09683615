// The sheet's QML loads and draws without a warning in each of its states, with its menus and the
// agent picker open; and every symbol it names has a glyph.

#include "share-extension/ShareSheetWorld.h"

#include "sheet/ShareSheetModel.h"

#include "kit/KitFixture.h"
#include "kit/symbols/Symbols.h"
#include "model/async/Launch.h"
#include "share-extension/ShareDisplay.h"
#include "support/WaitUntil.h"
#include "support/qml/QmlHarness.h"

#include <QImage>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace tarvik::share::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::waitUntil;

enum class State { signedOut, loaded, followUp, agentPicker, jobMenu, worldMenu, sending, alert, failure };

struct SmokeCase {
    const char* name;
    State state;
};

class ShareSheetSmokeTest : public ::testing::TestWithParam<SmokeCase> {};

TEST_P(ShareSheetSmokeTest, LoadsAndDrawsWithoutWarnings) {
    kit::testing::KitFixture kit;
    ShareSheetWorld world;
    ASSERT_TRUE(world.start());
    const State state = GetParam().state;
    if (state != State::signedOut) {
        world.signIn();
        world.serveWorlds({{{"id", "w1"}, {"name", "Studio"}}, {{"id", "w2"}, {"name", "Home"}}});
        world.serveScenes(u"w1"_s,
                          {{{"id", "s1"}, {"name", "Launch plan"}, {"icon_name", "flag"}, {"tint", "E5484D"}},
                           {{"id", "s2"}, {"name", "Research"}}});
        world.serveJobs({{u"s1"_s, {ShareSheetWorld::job("j1", "Draft the notes", "running")}}});
        world.serveAgents(
            u"s1"_s, {ShareSheetWorld::agent("a1", "Writer", "pencil", "7C5CFF", "Drafts text", "standard")},
            std::nullopt);
    }
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ShareSheetModel::Callbacks callbacks;
    callbacks.onShare = [](ShareChoice) {};
    ShareSheetModel sheet({world.store.get(), world.loader.get(), world.uploader.get()},
                          {ShareAttachment::ofImage(picture), ShareAttachment::ofFile("x", u"memo.m4a"_s),
                           ShareAttachment::ofURL(QUrl(u"https://news.example/a"_s))},
                          std::move(callbacks));

    tarvik::testing::QmlHarness qml(QSize(400, 500));
    QQuickItem* item = qml.create(u"import QtQuick\nimport Tarvik.Share\nShareSheet { }"_s,
                                  {{u"sheet"_s, QVariant::fromValue(&sheet)}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    sheet.loadInitialData();
    ASSERT_TRUE(waitUntil([] { return model::runningLaunches() == 0; }));

    auto open = [item](const char* objectName) {
        QObject* popup = item->findChild<QObject*>(QString::fromLatin1(objectName));
        ASSERT_TRUE(popup) << objectName;
        QMetaObject::invokeMethod(popup, "open");
    };
    switch (state) {
    case State::followUp:
        sheet.selectJob(u"j1"_s);
        break;
    case State::agentPicker:
        sheet.setShowingAgentPicker(true);
        break;
    case State::jobMenu:
        open("jobMenu");
        break;
    case State::worldMenu:
        open("worldMenu");
        break;
    case State::sending:
        sheet.setMessage(u"Look"_s);
        sheet.send();
        break;
    case State::alert:
        sheet.showAlert(u"Please sign in to Tarvik first"_s);
        break;
    case State::failure:
        sheet.showFailure(u"Your share did not reach Tarvik: Request: Create job: 500"_s);
        break;
    default:
        break;
    }
    qml.settle();
    const QImage frame = qml.render();
    EXPECT_FALSE(frame.isNull());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    States, ShareSheetSmokeTest,
    ::testing::Values(SmokeCase{"SignedOut", State::signedOut}, SmokeCase{"Loaded", State::loaded},
                      SmokeCase{"FollowUp", State::followUp}, SmokeCase{"AgentPicker", State::agentPicker},
                      SmokeCase{"JobMenu", State::jobMenu}, SmokeCase{"WorldMenu", State::worldMenu},
                      SmokeCase{"Sending", State::sending}, SmokeCase{"Alert", State::alert},
                      SmokeCase{"Failure", State::failure}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShareSheetSymbols, EverySymbolTheSheetNamesHasAGlyph) {
    kit::testing::KitFixture kit;
    QStringList names{u"arrow.up"_s,     u"arrow.turn.down.right"_s,   u"plus.circle.fill"_s,
                      u"plus.circle"_s,  u"chevron.up.chevron.down"_s, u"checkmark"_s,
                      u"chevron.down"_s, u"checkmark.circle.fill"_s,   u"exclamationmark.triangle"_s,
                      u"folder"_s,       u"waveform.circle"_s,         u"photo"_s,
                      u"link"_s,         u"text.alignleft"_s,          u"arrow.clockwise"_s};
    for (const char* status : {"running", "completed", "failed", "other"})
        names.append(jobStatusSymbol(QString::fromLatin1(status)));
    for (const char* file : {"a.pdf", "a.mp3", "a.json", "a.md", "a.bin"})
        names.append(fileSymbol(QString::fromLatin1(file)));
    for (const QString& name : names)
        EXPECT_TRUE(kit.services.symbols().known(name)) << name.toStdString();
}

} // namespace
} // namespace tarvik::share::test
