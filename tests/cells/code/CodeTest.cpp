/*
 * Tests the code sheet of a widget from reading its source to saving it. A sheet opens on a cell's
 * html field, keeps the edited text beside a baseline, and hands changes to a CodeSaves queue,
 * which sends them through APIService to a local fake server. The tests read the PATCH requests
 * that arrived there. Saving is asynchronous, so they wait on conditions and use gates to hold a
 * request midway; time for the copy mark and the focus delay comes from a clock moved by hand.
 */
#include "cells/code/CodeSaves.h"
#include "cells/code/WidgetCodeModel.h"
#include "cells/code/WidgetCodeSource.h"

#include "api/APITestSupport.h"
#include "model/async/Launch.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"
#include "support/routes/CellSheetRoutes.h"
#include "widgets/common/Pasteboard.h"
#include "widgets/renderer/WidgetAsset.h"

#include "model/core/Log.h"

#include <QCoreApplication>
#include <QMutex>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::cells;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
namespace json = boost::json;

namespace {

model::Asset cell(const std::string& members) {
    // The members are pasted in as raw JSON text, with a comma only if there are some: an empty
    // string gives a cell with no fields at all.
    const std::string text = R"({"id": "a1", "name": "Dashboard", "createdAt": "2026-01-01T00:00:00.000Z")" +
                             (members.empty() ? std::string() : ", " + members) + "}";
    const auto handle = widgets::WidgetAsset::fromJson(QByteArrayView(text.data(), qsizetype(text.size())));
    EXPECT_TRUE(handle.valid()) << text;
    // Falls back to an empty asset so that a bad fixture fails the expectation above instead of
    // dereferencing an invalid handle.
    return handle.valid() ? *handle.asset() : model::Asset{};
}

} // namespace

TEST(WidgetCode, SourceTable) {
    // Only a non-empty string under "html" counts as code. Blanks are kept as they are, and a
    // number, an empty string or another key gives none.
    const std::pair<const char*, std::optional<const char*>> cases[] = {
        {R"("fields": {"html": "<p>hi</p>"})", "<p>hi</p>"},
        {R"("fields": {"html": "   "})", "   "},
        {R"("fields": {"html": ""})", std::nullopt},
        {R"("fields": {"html": 3})", std::nullopt},
        {R"("fields": {"code": "<p>hi</p>"})", std::nullopt},
        {R"("fields": {})", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [members, code] : cases) {
        const auto source = widgetCodeSource(cell(members));
        // Stops the test if one side is missing, so the dereference of code below is sound.
        ASSERT_EQ(source.has_value(), code.has_value()) << members;
        if (source) {
            EXPECT_EQ(*source, (WidgetCode{u"html"_s, QString::fromUtf8(*code), u"html"_s}));
        }
    }
}

namespace {

// The log entries written while it is installed.
class RecordedLog : public model::LogSink {
  public:
    // The lock lets one thread log while the test reads the entries from another.
    void write(const model::LogEntry& entry) override {
        QMutexLocker lock(&m_mutex);
        m_entries.push_back(entry);
    }
    // Returns a copy made under the lock, so callers can loop over it while more entries arrive.
    std::vector<model::LogEntry> entries() const {
        QMutexLocker lock(&m_mutex);
        return m_entries;
    }

  private:
    mutable QMutex m_mutex;
    std::vector<model::LogEntry> m_entries;
};

class CodeSheet : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        routes.install(server);
        // The address is read after start(), once the server is listening.
        env.serverURL = server.baseUrl().toString();
        env.token = u"t0k"_s;
        api = std::make_unique<api::APIService>(env, clock);
        // The queue gets a bare pointer to the service, so it has to go first; the members' order
        // sees to that, as they are destroyed in reverse.
        saves = std::make_unique<CodeSaves>(api.get(), nullptr);
        widgets::Pasteboard::setCopier([this](const QString& text) { copied.push_back(text); });
    }
    // The copier outlives the test unless it is reset, and its lambda points at this fixture.
    void TearDown() override { widgets::Pasteboard::setCopier(nullptr); }
    std::unique_ptr<WidgetCodeModel> open(const std::string& members) {
        auto sheet = std::make_unique<WidgetCodeModel>(saves.get(), &clock);
        // The context's UUID is new each time, but the cell stays a1 in scene s1, so two sheets
        // opened in one test edit the same cell.
        sheet->open(WidgetCodeContext{QUuid::createUuid(), cell(members), u"s1"_s, u"html"_s, u"html"_s});
        return sheet;
    }
    QList<tarvik::testing::Request> patches() const {
        return server.requestsTo("PATCH", u"/api/scenes/:scene/assets/:asset"_s);
    }
    static json::value body(const tarvik::testing::Request& r) { return json::parse(r.body.toStdString()); }
    // Waits for at least count requests, so tests that must rule out extra ones compare the exact
    // size afterwards.
    bool patched(int count) {
        return tarvik::testing::waitUntil([&] { return patches().size() >= count; });
    }

    tarvik::testing::FakeServer server;
    tarvik::testing::CellSheetRoutes routes;
    api::test::FakeEnvironment env;
    model::ManualClock clock;
    std::unique_ptr<api::APIService> api;
    std::unique_ptr<CodeSaves> saves;
    std::vector<QString> copied;
};

// The title "Keep me" inside fields shows whether a save carries its neighbours along; the other
// title, in widgetData, is the one the sheet displays.
const std::string twoFields = R"("fields": {"html": "<p>old</p>", "title": "Keep me"},
    "widgetData": {"type": "document", "title": "Launch page", "content": ""})";

} // namespace

TEST_F(CodeSheet, OpensReadingOrEditingAndSendsOnlyTheCodeField) {
    auto sheet = open(twoFields);
    EXPECT_FALSE(sheet->isEditing());
    EXPECT_EQ(sheet->title(), u"Launch page"_s);
    // A cell without code has nothing to read, so its sheet starts in editing.
    EXPECT_EQ(open("")->isEditing(), true);

    sheet->finishEditing(); // nothing changed: nothing sent
    sheet->startEditing();
    sheet->setCode(u"<p>new</p>"_s);
    sheet->finishEditing();
    EXPECT_FALSE(sheet->isEditing());
    // Checked before any waiting: the baseline is the new text as soon as editing ends, whatever
    // the server answers later.
    EXPECT_EQ(sheet->originalCode(), u"<p>new</p>"_s);
    ASSERT_TRUE(patched(1));
    const auto sent = patches();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].param(u"scene"_s), u"s1"_s);
    // The whole fields object goes out with html replaced and title unchanged, while widgetData
    // stays out of the body.
    EXPECT_EQ(body(sent[0]), (json::value{{"fields", {{"html", "<p>new</p>"}, {"title", "Keep me"}}}}));
    sheet->close(); // saved already: nothing more
    EXPECT_EQ(patches().size(), 1);

    auto other = open(twoFields);
    other->startEditing();
    other->setCode(u""_s);
    other->close(); // closing without "Done" saves, the empty text too
    ASSERT_TRUE(patched(2));
    ASSERT_EQ(patches().size(), 2);
    // Emptying the code is an edit like any other and is sent as "".
    EXPECT_EQ(body(patches()[1]).as_object().at("fields").as_object().at("html"), "");
}

TEST_F(CodeSheet, ASaveStillRunningWhenTheProgramEndsTellsNobody) {
    auto gate = server.gate();
    routes.hold("updateAsset", gate);
    routes.answer("updateAsset", 500, json::object{{"error", "Going away"}});
    auto sheet = open(twoFields);
    sheet->setCode(u"unsent"_s);
    sheet->close();
    // Makes sure the request is already held at the server, so the objects below really disappear
    // in the middle of a save.
    ASSERT_TRUE(gate->waitForWaiters());
    // Counted while the save is in flight; a lower number later means that its coroutine ended,
    // though its sheet and queue were gone.
    const auto running = model::runningLaunches();
    // The program ends: the sheet and its save queue go while the request runs, then it fails.
    sheet.reset();
    saves.reset();
    gate->open();
    EXPECT_TRUE(tarvik::testing::waitUntil([&] { return model::runningLaunches() < running; }));
}

TEST_F(CodeSheet, QuickSavesReachTheServerInOrderAndAFailedOneIsNotSentAgain) {
    auto gate = server.gate();
    routes.hold("updateAsset", gate);
    auto sheet = open(twoFields);
    sheet->setCode(u"one"_s);
    sheet->save();
    // Without this wait "two" could replace "one" before it was sent, and the order below would
    // differ.
    ASSERT_TRUE(gate->waitForWaiters());
    sheet->setCode(u"two"_s);
    sheet->save();
    sheet->setCode(u"three"_s);
    sheet->save(); // replaces "two", which never goes
    // While "one" is held the queue sends nothing else and keeps just the latest text waiting.
    EXPECT_EQ(patches().size(), 1);
    EXPECT_EQ(sheet->originalCode(), u"three"_s) << "the baseline moves before the request";
    gate->open();
    ASSERT_TRUE(patched(2));
    QStringList order;
    for (const auto& r : patches())
        order << QString::fromStdString(
            std::string(body(r).as_object().at("fields").as_object().at("html").as_string()));
    EXPECT_EQ(order, (QStringList{u"one"_s, u"three"_s}));

    // A failed save keeps the text and its baseline: Done and closing without a further edit send
    // nothing, and nothing is retried.
    routes.answer("updateAsset", 500, json::object{{"error", "Disk full"}});
    sheet->setCode(u"four"_s);
    sheet->finishEditing();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return sheet->showsError(); }));
    EXPECT_EQ(sheet->errorMessage(), u"Server error: Disk full"_s);
    EXPECT_EQ(sheet->code(), u"four"_s);
    EXPECT_EQ(sheet->originalCode(), u"four"_s);
    sheet->dismissError();
    routes.answer("updateAsset", 200,
                  json::object{{"id", "a1"}, {"name", "D"}, {"createdAt", "2026-01-01T00:00:00.000Z"}});
    // The text and the baseline are both "four", so neither this nor close() finds a change to
    // send, even though the server never stored it.
    sheet->finishEditing();
    sheet->close();
    // The next request the cell sees is the next edit's.
    auto again = open(twoFields);
    again->setCode(u"five"_s);
    again->finishEditing();
    // The requests are "one", "three", "four" and "five". A retry of "four" would take the fourth
    // place and fail the check on index 3.
    ASSERT_TRUE(patched(4));
    EXPECT_EQ(body(patches()[3]).as_object().at("fields").as_object().at("html"), "five");
}

TEST_F(CodeSheet, AFailedSaveAtCloseGoesToTheLogOnly) {
    // Kept in a shared pointer so the test can still read the entries after the sink is taken out.
    const auto log = std::make_shared<RecordedLog>();
    model::setLogSink(log);
    routes.answer("updateAsset", 500, json::object{{"error", "Disk full"}});
    auto sheet = open(twoFields);
    sheet->setCode(u"lost"_s);
    sheet->close();
    ASSERT_TRUE(patched(1));
    // Looks at errors only, since other levels may be logged during the same save.
    const auto logged = [&] {
        std::vector<model::LogEntry> errors;
        for (const auto& entry : log->entries())
            if (entry.level == model::LogLevel::error)
                errors.push_back(entry);
        return errors;
    };
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !logged().empty(); }));
    model::setLogSink(nullptr);
    const auto errors = logged();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, u"Widget code save failed: Server error: Disk full"_s);
    EXPECT_EQ(errors[0].source, u"WidgetCodeViewerSheet"_s);
    EXPECT_FALSE(errors[0].error.has_value());
    EXPECT_FALSE(sheet->showsError()) << "no sheet is left to show it";
    // The next sheet opens on the cell's own text and sends nothing by itself.
    auto again = open(twoFields);
    // The cell is built anew from twoFields, and the lost text does not carry over from the failed
    // save.
    EXPECT_EQ(again->code(), u"<p>old</p>"_s);
    again->close();
    EXPECT_EQ(patches().size(), 1);
}

TEST_F(CodeSheet, CopiedShowsForOneAndAHalfSecondsAfterTheFirstCopy) {
    auto sheet = open(twoFields);
    sheet->setCode(u"edited"_s);
    sheet->copyCode();
    EXPECT_EQ(copied, std::vector<QString>{u"edited"_s});
    EXPECT_TRUE(sheet->didCopy());
    clock.advance(1000ms);
    sheet->copyCode();
    // At 1499 ms the mark still stands; the events are processed so that a reset coming too early
    // would show.
    clock.advance(499ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->didCopy());
    clock.advance(1ms);
    // At 1500 ms the first copy's reset clears the mark, though the second copy is only 500 ms
    // old.
    EXPECT_TRUE(tarvik::testing::waitUntil([&] { return !sheet->didCopy(); })); // the first copy's reset
    sheet->copyCode();
    EXPECT_TRUE(sheet->didCopy());
    // The third copy was made at 1.5 s, so its mark lasts one second: the reset left by the second
    // copy ends it at 2.5 s and not at 3 s.
    clock.advance(1000ms); // the second copy's reset (at 2.5 s) comes due
    EXPECT_TRUE(tarvik::testing::waitUntil([&] { return !sheet->didCopy(); }));
}

TEST_F(CodeSheet, EditingAsksForTheEditorsFocusAfterItsDelay) {
    // No code, so the sheet is already editing when it appears.
    auto sheet = open("");
    std::vector<bool> focus;
    QObject::connect(sheet.get(), &WidgetCodeModel::editorFocusRequested,
                     [&](bool f) { focus.push_back(f); });
    sheet->appear();
    clock.advance(149ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(focus.empty());
    clock.advance(1ms);
    // Compares the whole list, so a second request or one with false, arriving by then, would not
    // match.
    EXPECT_TRUE(tarvik::testing::waitUntil([&] { return focus == std::vector<bool>{true}; }));
}
