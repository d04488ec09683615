/*
 * Drives the console widget's tab choice, its reading of loosely shaped session JSON and its
 * joining of a payload's own lines with live ones from a stream. The plain tests hand values
 * straight to the selection and reading functions. The fixture tests push a payload and a stream
 * into one model and read its tabs, lines and index back after each change, so their steps build
 * on one another and their order matters.
 */
#include "widgets/console/ConsoleWidgetModel.h"

#include "model/assets/WidgetData.h"
#include "model/coding/CodingJSON.h"
#include "services/live/LiveTestSupport.h"
#include "services/live/SceneStreamService.h"

#include <gtest/gtest.h>

namespace {

using tarvik::model::ConsoleLine;
using tarvik::model::ConsoleSession;
using tarvik::model::ConsoleWidgetData;
using tarvik::model::WidgetData;
using tarvik::services::live::SceneStreamService;
using tarvik::widgets::consoleSelectedSession;
using tarvik::widgets::ConsoleSessionView;
using tarvik::widgets::ConsoleWidgetModel;

QString q(const char* s) {
    return QString::fromUtf8(s);
}

// Goes through the shared JSON decoder, so odd entries, such as a bare number among the lines,
// reach the reading code just as JSON delivers them.
ConsoleWidgetData console(std::string_view json) {
    return tarvik::model::sharedJSONDecoder().decode<ConsoleWidgetData>(json);
}

QStringList texts(const ConsoleWidgetModel& m) {
    QStringList out;
    for (const auto& line : m.visibleLines())
        out << line.text;
    return out;
}

// Sets nothing but the status, so a case's result can rest only on the statuses, the index and the
// user flag.
std::vector<ConsoleSessionView> sessions(std::initializer_list<const char*> statuses) {
    std::vector<ConsoleSessionView> out;
    for (const char* s : statuses) {
        ConsoleSessionView v;
        v.status = q(s);
        out.push_back(v);
    }
    return out;
}

TEST(ConsoleTabs, SelectionFollowsARunningSessionUntilTheUserPicks) {
    struct Case {
        const char* name;
        std::vector<ConsoleSessionView> sessions;
        int selected;
        bool userSelected;
        // -1 means there is no session to select. "Newest" means last in the list: with sessions 0
        // and 2 running, 2 is expected. Out-of-range indexes are clamped, so 5 among two sessions
        // becomes 1 and -3 becomes 0.
        int expected;
    } cases[] = {
        {"no sessions", {}, 0, false, -1},
        {"nothing runs: the given index", sessions({"done", "done"}), 1, false, 1},
        {"the newest running session", sessions({"running", "done", "running", "failed"}), 0, false, 2},
        {"a user pick wins over running", sessions({"done", "running"}), 0, true, 0},
        {"a pick past the end moves into range", sessions({"done", "done"}), 5, true, 1},
        {"a negative index is the first", sessions({"done"}), -3, true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(consoleSelectedSession(c.sessions, c.selected, c.userSelected), c.expected) << c.name;
}

TEST(ConsoleSessions, ReadWhatTheyCanAndKeepTheRest) {
    const auto data = console(R"({"sessions":[
        {"session_id":"s1","job_id":"j1","command":"npm test","status":"running",
         "lines":[{"text":"$ npm test","stream":"stdout"},"plain text",{"text":"boom","stream":"stderr"},7,{"stream":"x"}]},
        {"name":"Build","output":"one\ntwo\n"},
        {}]})");
    const auto a = ConsoleSessionView::read(data.sessions[0]);
    EXPECT_EQ(a.id, q("s1"));
    EXPECT_EQ(a.jobId, q("j1"));
    // This session has neither a title nor a name, so its command serves as the title.
    EXPECT_EQ(a.title, q("npm test"));
    EXPECT_TRUE(a.isRunning());
    ASSERT_EQ(a.lines.size(), 3u); // the number and the line without text are left out
    EXPECT_EQ(a.lines[1].text, q("plain text"));
    EXPECT_EQ(a.lines[2].stream, q("stderr"));

    const auto b = ConsoleSessionView::read(data.sessions[1]);
    EXPECT_EQ(b.title, q("Build"));
    // The output text is split at its newlines, and the final newline does not open a third, empty
    // line.
    ASSERT_EQ(b.lines.size(), 2u);
    EXPECT_EQ(b.lines[1].text, q("two"));
    EXPECT_TRUE(ConsoleSessionView::read(data.sessions[2]).lines.empty());
}

TEST(ConsoleSessions, BytesThatAreNotUtf8ShowAsReplacementCharacters) {
    ConsoleSession session;
    boost::json::array lines;
    lines.emplace_back(boost::json::string("ok"));
    // A Boost.JSON string stores bytes without checking them, so the bad pair gets as far as the
    // read. The space after \xfe matters: a hex escape swallows every hex digit that follows, so a
    // "b" right behind it would become part of the escape.
    lines.emplace_back(boost::json::string(std::string_view("bad \xff\xfe bytes")));
    lines.emplace_back(boost::json::string("after"));
    session.members = tarvik::model::AnyCodable(boost::json::object{{"lines", std::move(lines)}});
    const auto view = ConsoleSessionView::read(session);
    ASSERT_EQ(view.lines.size(), 3u);
    // Each bad byte gets a replacement character of its own, two for two, and the text around them
    // survives.
    EXPECT_EQ(view.lines[1].text, QStringView(u"bad \uFFFD\uFFFD bytes").toString());
    EXPECT_EQ(view.lines[2].text, q("after"));
}

class ConsoleModelTest : public ::testing::Test {
  protected:
    ConsoleModelTest() {
        SceneStreamService::Options o;
        o.environment = &environment;
        // Answers true at once, so the service needs no real check.
        o.probe = []() -> QCoro::Task<bool> { co_return true; };
        stream = std::make_unique<SceneStreamService>(std::move(o));
    }
    // Declared before the stream because members are destroyed in reverse order: the service's
    // options point at this environment, which has to outlive it.
    tarvik::testing::FakeStreamEnvironment environment;
    std::unique_ptr<SceneStreamService> stream;
};

TEST_F(ConsoleModelTest, OwnLinesThenLiveLinesCutFromTheEnd) {
    ConsoleWidgetModel m;
    m.setPayload(tarvik::widgets::WidgetPayload(WidgetData(console(R"({"sessions":[
        {"title":"one","job_id":"j1","lines":["1","2","3"]},
        {"title":"two","job_id":"j2","lines":["x"]}]})"))));
    m.setMaxVisibleLines(4);
    EXPECT_EQ(texts(m), (QStringList{q("1"), q("2"), q("3")}));

    m.setStream(stream.get());
    // Live lines are keyed by job id, which is how they find the session with the same job_id.
    stream->setConsoleLines(
        {{q("j1"), {ConsoleLine::make(q("4"), q("stdout")), ConsoleLine::make(q("5"), q("stderr"))}},
         {q("j2"), {ConsoleLine::make(q("y"), q("stdout"))}}});
    // Three own lines and two live ones make five; the limit of 4 drops the oldest, "1", and
    // counts it as hidden.
    EXPECT_EQ(texts(m), (QStringList{q("2"), q("3"), q("4"), q("5")}));
    EXPECT_EQ(m.hiddenLineCount(), 1);
    EXPECT_TRUE(m.lines().last().toMap().value(q("isError")).toBool());

    m.selectTab(1);
    EXPECT_TRUE(m.hasUserSelectedTab());
    EXPECT_EQ(m.currentIndex(), 1);
    EXPECT_EQ(texts(m), (QStringList{q("x"), q("y")}));

    m.setFullContent(true); // the limit is lifted
    m.selectTab(0);
    // All five lines show although the limit of 4 is still set.
    EXPECT_EQ(texts(m).size(), 5);

    m.selectTab(7); // not a tab: nothing changes
    EXPECT_EQ(m.currentIndex(), 0);
}

TEST_F(ConsoleModelTest, NoPayloadOrAnotherKindShowsNothing) {
    ConsoleWidgetModel m;
    m.setStream(stream.get());
    EXPECT_TRUE(m.isEmpty());
    EXPECT_EQ(m.currentIndex(), -1);
    m.setPayload(tarvik::widgets::WidgetPayload(WidgetData(tarvik::model::VideoWidgetData{})));
    EXPECT_TRUE(m.isEmpty());
    m.setPayload(tarvik::widgets::WidgetPayload(WidgetData(console(R"({"sessions":[{}]})"))));
    // A session without any fields still gets a tab, titled by its position counted from 1.
    EXPECT_EQ(m.tabs().size(), 1);
    EXPECT_EQ(m.tabs()[0].toMap().value(q("title")).toString(), q("Session 1"));
    // Left alone, the local model would be destroyed before the fixture's stream; the reset forces
    // the opposite order.
    stream.reset(); // the stream goes first: the model lets go of it
    EXPECT_EQ(m.sceneStream(), nullptr);
}

} // namespace
