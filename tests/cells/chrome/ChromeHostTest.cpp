/*
 * Tests the host that links a cell's web view with the chrome around it. Pages report toolbar
 * items and keyboard fields into the host under a cell id and their view, and the host sends
 * insets and toolbar actions back as scripts. The fixture swaps script evaluation for a list, so a
 * test can read what would have reached the page and through which view. Registration comes first
 * in these tests, since a report counts only when it comes from the view registered last for that
 * cell.
 */
#include "cells/chrome/CellChromeRecords.h"
#include "widgets/web/widget/CellChromeHost.h"

#include "model/coding/CodingJSON.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using tarvik::model::AnyCodable;
using tarvik::widgets::web::CellChromeHost;
using namespace Qt::Literals::StringLiterals;

namespace {

AnyCodable json(std::string_view text) {
    return AnyCodable(boost::json::parse(text));
}

// A host whose scripts land in a list, with the view they were run in.
class ChromeHost : public ::testing::Test {
  protected:
    void SetUp() override {
        // Records the call instead of running it, so sent keeps both the order of the scripts and
        // the view each one was meant for.
        host.setEvaluate([this](QObject* view, const QString& script) { sent.emplace_back(view, script); });
    }
    // The message each script hands the page; the script is exactly the one call around it.
    std::vector<boost::json::value> messages() const {
        // The test before && makes the script do nothing on a page that has not defined
        // tarvikChrome.
        const QString prefix = u"window.tarvikChrome && window.tarvikChrome.receive("_s;
        std::vector<boost::json::value> out;
        for (const auto& [view, script] : sent) {
            // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile
            // in a function that returns one.
            EXPECT_TRUE(script.startsWith(prefix) && script.endsWith(u");"_s)) << script.toStdString();
            // Cuts the prefix and the two closing characters ");", which leaves the bare JSON
            // argument.
            out.push_back(boost::json::parse(script.mid(prefix.size()).chopped(2).toStdString()));
        }
        return out;
    }
    CellChromeHost host;
    std::vector<std::pair<QObject*, QString>> sent;
    QObject viewA;
    QObject viewB;
};

} // namespace

TEST_F(ChromeHost, OnlyTheLastRegisteredViewSpeaksForItsCell) {
    host.registerView(&viewA, u"c1"_s);
    host.registerView(&viewB, u"c1"_s);
    // viewB has taken over c1, so this late report from viewA is dropped without an error.
    host.setPageToolbar(json(R"([{"id": "a"}])"), u"c1"_s, &viewA);
    EXPECT_FALSE(host.pageItems(u"c1"_s));
    host.setPageToolbar(json(R"([{"id": "b"}])"), u"c1"_s, &viewB);
    ASSERT_EQ(tarvik::cells::parsePageToolbar(host.pageItems(u"c1"_s)).size(), 1u);

    host.unregisterView(&viewA, u"c1"_s); // the older view's teardown changes nothing
    EXPECT_TRUE(host.pageItems(u"c1"_s));
    EXPECT_EQ(host.hostedView(u"c1"_s), &viewB);
    host.unregisterView(&viewB, u"c1"_s);
    EXPECT_FALSE(host.pageItems(u"c1"_s));
    EXPECT_EQ(host.hostedView(u"c1"_s), nullptr);
}

TEST_F(ChromeHost, RegisteringClearsWhatThePageSaidAndTellsItsObservers) {
    host.registerView(&viewA, u"c1"_s);
    host.setPageToolbar(json(R"([{"id": "a"}])"), u"c1"_s, &viewA);
    // The spies start after the first registration and report, so the counts below begin with the
    // second registration.
    QSignalSpy items(&host, &CellChromeHost::pageItemsChanged);
    QSignalSpy fields(&host, &CellChromeHost::keyboardFieldsChanged);
    QSignalSpy taps(&host, &CellChromeHost::grabTapsChanged);
    // Registering the same view again, as for a reloaded page, still starts from nothing.
    host.registerView(&viewA, u"c1"_s);
    EXPECT_FALSE(host.pageItems(u"c1"_s));
    EXPECT_EQ(items.count(), 1);
    EXPECT_EQ(fields.count(), 1);
    EXPECT_EQ(taps.count(), 1);
    EXPECT_TRUE(sent.empty()); // registering pushes nothing
    // Storing the same items again still tells the observers.
    host.setPageToolbar(json("[]"), u"c1"_s, &viewA);
    host.setPageToolbar(json("[]"), u"c1"_s, &viewA);
    // One signal from registering plus one for each of the two identical reports.
    EXPECT_EQ(items.count(), 3);
}

TEST_F(ChromeHost, AToolbarWithoutItemsReplacesTheItemsAndAKeyboardWithoutAFieldRemovesIt) {
    host.registerView(&viewA, u"c1"_s);
    host.setPageToolbar(json(R"([{"id": "a"}])"), u"c1"_s, &viewA);
    // A null payload is stored as the cell's new items: pageItems still holds a value, which
    // parses to an empty list. The same payload for a keyboard field below leaves no value at all.
    host.setPageToolbar(AnyCodable(), u"c1"_s, &viewA);
    ASSERT_TRUE(host.pageItems(u"c1"_s));
    EXPECT_TRUE(tarvik::cells::parsePageToolbar(host.pageItems(u"c1"_s)).empty());
    host.setKeyboardField(json(R"({"label": "Name"})"), u"c1"_s, &viewA);
    EXPECT_TRUE(tarvik::cells::parseKeyboardField(host.keyboardField(u"c1"_s)));
    host.setKeyboardField(AnyCodable(), u"c1"_s, &viewA);
    EXPECT_FALSE(host.keyboardField(u"c1"_s));
}

TEST_F(ChromeHost, InsetsArePushedOnceWithBothKeys) {
    host.registerView(&viewA, u"c1"_s);
    host.setInsets(u"c1"_s, 43, 102);
    host.setInsets(u"c1"_s, 43, 102);
    host.setInsets(u"c1"_s, 43, 110); // only the right inset changed
    // The decimals matter: Boost.JSON does not treat a double and an integer as equal, so 43 would
    // not match 43.0. The second call with 43 and 102 adds no message.
    EXPECT_EQ(messages(),
              (std::vector<boost::json::value>{
                  boost::json::parse(R"({"type":"chrome","insets":{"top":43.0,"right":102.0}})"),
                  boost::json::parse(R"({"type":"chrome","insets":{"top":43.0,"right":110.0}})")}));
}

TEST_F(ChromeHost, ExactMessages) {
    host.registerView(&viewA, u"c1"_s);
    host.pushInsets(u"c1"_s); // none set: zeros
    host.sendToolbarAction(u"go"_s, std::nullopt, u"c1"_s);
    // An empty text is sent as "text":"", while nullopt above leaves the key out, so the page can
    // tell a cleared input from no input.
    host.sendToolbarAction(u"go"_s, u""_s, u"c1"_s);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].first, &viewA);
    const auto m = messages();
    EXPECT_EQ(m[0], boost::json::parse(R"({"type":"chrome","insets":{"top":0.0,"right":0.0}})"));
    EXPECT_EQ(m[1], boost::json::parse(R"({"type":"toolbarAction","id":"go"})"));
    EXPECT_EQ(m[2], boost::json::parse(R"({"type":"toolbarAction","id":"go","text":""})"));
}

TEST_F(ChromeHost, NothingGoesToAGoneViewButTheInsetsAreKept) {
    auto view = std::make_unique<QObject>();
    host.registerView(view.get(), u"c1"_s);
    host.setPageToolbar(json(R"([{"id": "a"}])"), u"c1"_s, view.get());
    // Destroys the view without unregistering it, so the host has to notice by itself that its
    // target is gone.
    view.reset();
    host.setInsets(u"c1"_s, 10, 20);
    host.sendToolbarAction(u"go"_s, std::nullopt, u"c1"_s);
    host.pushInsets(u"nobody"_s);
    EXPECT_TRUE(sent.empty());
    host.unregisterView(nullptr, u"c1"_s); // the view is gone: the page items stay until the next register
    EXPECT_TRUE(host.pageItems(u"c1"_s));
    host.registerView(&viewB, u"c1"_s);
    // Insets belong to the cell and not to the view: the 10 and 20 set while no view was alive
    // reach viewB, and registering did not clear them.
    host.pushInsets(u"c1"_s);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(messages()[0], boost::json::parse(R"({"type":"chrome","insets":{"top":10.0,"right":20.0}})"));
}
