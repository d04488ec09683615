/*
 * Pins the wording of a cell's facts and the behaviour of the model that loads them. The first
 * three tests decode small JSON objects and compare the texts, tones and chips that free functions
 * make of them, with no server involved. The last test runs CellFactsModel against a fake HTTP
 * server: a route is given its answer, load() asks for it, and the test waits for a signal or a
 * property before it reads the result. Dates are measured against a fixed moment, so the texts do
 * not depend on the day of the run.
 */
#include "cells/facts/CellFactsModel.h"
#include "cells/facts/FactsRules.h"

#include "api/APITestSupport.h"
#include "model/async/Launch.h"
#include "model/coding/Coding.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"
#include "support/routes/CellSheetRoutes.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::cells;
using namespace Qt::Literals::StringLiterals;
namespace json = boost::json;

namespace {

// Starts from a typed-in cell and lets `extra` replace top-level keys. A value is replaced whole,
// not merged: passing a new "source" drops the default person source, while passing just {"kind",
// "view"} keeps it.
api::CellFacts facts(json::object extra) {
    json::object f{{"cellId", "a1"},         {"name", "Budget"},
                   {"kind", "literal"},      {"source", {{"kind", "person"}}},
                   {"feeds", json::array{}}, {"ops", json::array{}}};
    for (auto& [k, v] : extra)
        f[k] = v;
    return model::sharedJSONDecoder().decode<api::CellFacts>(json::value(f));
}

// Numbers the references from zero: refs(2) gives c0 "Cell 0" and c1 "Cell 1". refs(0) gives an
// empty array, which stands for a source that lists no cells.
json::array refs(int n) {
    json::array out;
    for (int i = 0; i < n; ++i)
        out.push_back({{"id", "c" + std::to_string(i)}, {"name", "Cell " + std::to_string(i)}});
    return out;
}

} // namespace

TEST(Facts, KindPillFollowsKindAndSource) {
    struct Case {
        json::object extra;
        const char* pill;
    };
    // The count shows from one cell up, with its own singular; a formula over no cells is plain
    // "Computed". A provider without a label falls back to "Typed in". Kinds are matched by exact
    // case, so "Formula" is unknown and reads "Empty".
    const Case cases[] = {
        {{{"kind", "formula"}, {"source", {{"kind", "cells"}, {"cells", refs(3)}}}}, "Computed from 3 cells"},
        {{{"kind", "formula"}, {"source", {{"kind", "cells"}, {"cells", refs(1)}}}}, "Computed from 1 cell"},
        {{{"kind", "formula"}, {"source", {{"kind", "cells"}, {"cells", refs(0)}}}}, "Computed"},
        {{{"kind", "view"}}, "A view"},
        {{{"kind", "note"}}, "A note"},
        {{{"kind", "literal"}, {"source", {{"kind", "provider"}, {"label", "Stripe"}}}}, "From Stripe"},
        {{{"kind", "literal"}, {"source", {{"kind", "provider"}}}}, "Typed in"},
        {{{"kind", "literal"}}, "Typed in"},
        {{{"kind", "Formula"}}, "Empty"},
    };
    for (const auto& c : cases) {
        const auto f = facts(c.extra);
        EXPECT_EQ(factsKindSummary(&f), QString::fromUtf8(c.pill)) << json::serialize(c.extra);
    }
    // Null facts give a single space, not an empty string, which is also what the model shows
    // before its first load.
    EXPECT_EQ(factsKindSummary(nullptr), u" "_s);
}

TEST(Facts, FreshnessAndSourceTexts) {
    const model::TKDate now = model::TKDate::fromReference(820000000.0);
    auto updated = [](json::object u) {
        return model::sharedJSONDecoder().decode<api::CellFacts::Updated>(json::value(u));
    };
    // Without an "at" date the text is "never", and without "fresh" there is no second text, so
    // callers must expect the second half to be missing.
    EXPECT_EQ(factsUpdatedText(updated({{"state", "ok"}}), now).first, u"never"_s);
    EXPECT_FALSE(factsUpdatedText(updated({{"state", "ok"}}), now).second);
    // A failed state wins over freshness: "fresh" is true here and the text still says failed, in
    // brick.
    EXPECT_EQ(factsUpdatedText(updated({{"state", "failed"}, {"fresh", true}}), now).second,
              (ToneText{u"· failed"_s, u"brick"_s}));
    EXPECT_EQ(factsUpdatedText(updated({{"state", "ok"}, {"fresh", true}}), now).second,
              (ToneText{u"· up to date"_s, u"green"_s}));
    EXPECT_EQ(factsUpdatedText(updated({{"state", "ok"}, {"fresh", false}}), now).second,
              (ToneText{u"· due for a refresh"_s, u"orange"_s}));

    auto source = [](json::object s) {
        return factsSourceValue(model::sharedJSONDecoder().decode<api::CellFacts::Source>(json::value(s)));
    };
    EXPECT_EQ(source({{"kind", "cells"}, {"cells", refs(2)}}).chips, (QStringList{u"Cell 0"_s, u"Cell 1"_s}));
    // A missing "cells" list gives a text in place of chips, so the row is not left blank.
    EXPECT_EQ(source({{"kind", "cells"}}).text, (ToneText{u"nothing yet"_s, u"tertiary"_s}));
    EXPECT_EQ(source({{"kind", "provider"}}).text, (ToneText{u"a service"_s, QString()}));
    // The label is used when there is one; the next line shows the generic words that replace a
    // missing label.
    EXPECT_EQ(source({{"kind", "job"}, {"label", "Digest"}}).text, (ToneText{u"Digest"_s, QString()}));
    EXPECT_EQ(source({{"kind", "job"}}).text, (ToneText{u"a job"_s, QString()}));
    EXPECT_EQ(source({{"kind", "person"}}).text, (ToneText{u"typed in by a person"_s, QString()}));
    // An unknown source kind still decodes and shows a dash rather than failing the whole answer.
    EXPECT_EQ(source({{"kind", "robot"}}).text, (ToneText{u"—"_s, u"tertiary"_s}));
}

TEST(Facts, RunChangeAndRecipeTexts) {
    // Below 1000 the number stays in milliseconds, negatives included. From 1000 up it is seconds
    // with one decimal and no larger unit: 1234 gives 1.2 s, and an hour gives 3600.0 s.
    const std::pair<qint64, const char*> durations[] = {
        {999, "999 ms"}, {1000, "1.0 s"}, {1234, "1.2 s"}, {3600000, "3600.0 s"}, {0, "0 ms"}, {-5, "-5 ms"}};
    for (const auto& [ms, text] : durations)
        EXPECT_EQ(factsDurationText(ms), QString::fromUtf8(text)) << ms;

    // Flattens the texts to "text/tone" strings so that one list comparison checks wording, tone
    // and order together. A text without a tone gets no slash. The job id is filled in here
    // because the cases do not care about it.
    auto run = [](json::object r) {
        r["jobId"] = "j";
        QStringList out;
        for (const auto& t :
             factsLastRunTexts(model::sharedJSONDecoder().decode<api::CellFacts::LastRun>(json::value(r))))
            out << t.text + (t.tone.isEmpty() ? QString() : u'/' + t.tone);
        return out;
    };
    EXPECT_EQ(run({{"calls", 1}, {"failed", 0}, {"durationMs", 1234}}),
              (QStringList{u"1.2 s"_s, u"1 step"_s, u"· ok/green"_s}));
    // Without durationMs the duration text is left out, so the list starts with the step count.
    EXPECT_EQ(run({{"calls", 0}, {"failed", 1}}), (QStringList{u"0 steps"_s, u"· 1 failed/brick"_s}));
    // A negative failure count is treated like zero and reads as ok.
    EXPECT_EQ(run({{"calls", 2}, {"failed", -1}}), (QStringList{u"2 steps"_s, u"· ok/green"_s}));

    const model::TKDate now = model::TKDate::fromReference(820000000.0);
    auto change = [](json::object c) {
        return model::sharedJSONDecoder().decode<api::CellFacts::LastChange>(json::value(c));
    };
    // A date that cannot be parsed reads as "now", and the job's title takes the place of the
    // actor.
    EXPECT_EQ(
        factsChangedByText(
            change({{"at", "not a date"}, {"actor", "Ada"}, {"message", ""}, {"jobTitle", "Digest"}}), now),
        u"Digest, now"_s);
    EXPECT_EQ(factsChangedByText(change({{"at", "x"}, {"actor", "Ada"}, {"message", ""}}), now),
              u"Ada, now"_s);
    // The presence of jobTitle decides, not its length: an empty title still replaces "Ada" and
    // leaves nothing before the comma.
    EXPECT_EQ(
        factsChangedByText(change({{"at", "x"}, {"actor", "Ada"}, {"message", ""}, {"jobTitle", ""}}), now),
        u", now"_s);
    EXPECT_FALSE(factsChangeMessage(change({{"at", "x"}, {"actor", "Ada"}, {"message", ""}})));
    EXPECT_EQ(factsChangeMessage(change({{"at", "x"}, {"actor", "Ada"}, {"message", "Fixed"}})),
              u"“Fixed”"_s);

    // The dot becomes an arrow and underscores become spaces; a name with neither passes through
    // unchanged.
    EXPECT_EQ(factsRecipeStep(u"sheets.append_row"_s), u"sheets › append row"_s);
    EXPECT_EQ(factsRecipeStep(u"web.fetch_page"_s), u"web › fetch page"_s);
    EXPECT_EQ(factsRecipeStep(u"summarise"_s), u"summarise"_s);
    EXPECT_EQ(factsStepCount(1), u"1 step"_s);
    EXPECT_EQ(factsStepCount(3), u"3 steps"_s);

    EXPECT_TRUE(factsChipRows({}).empty());
    // Chips are laid out two to a row, so five names need three rows and the fifth stands alone.
    const auto rows = factsChipRows({u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], QStringList{u"e"_s});
}

namespace {

// Connects a facts model to a running fake server. The model gets plain pointers to the service
// and the clock, so it is declared after both: members are destroyed in reverse order and the
// model goes first.
class FactsSheet : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        routes.install(server);
        env.serverURL = server.baseUrl().toString();
        env.token = u"t0k"_s;
        api = std::make_unique<api::APIService>(env, clock);
        sheet = std::make_unique<CellFactsModel>(api.get(), &clock);
        // The space in the scene id is deliberate test input: it has to survive the query string
        // and come back as "s 1" on the server's side.
        sheet->setContext(u"s 1"_s, u"a1"_s, u"Budget"_s);
    }
    bool loadAndWait() {
        // The spy is attached before load(), so a signal sent during the call itself is counted
        // too.
        QSignalSpy ended(sheet.get(), &CellFactsModel::changed);
        sheet->load();
        return tarvik::testing::waitUntil([&] { return ended.count() > 0; });
    }
    tarvik::testing::FakeServer server;
    tarvik::testing::CellSheetRoutes routes;
    api::test::FakeEnvironment env;
    model::ManualClock clock{model::TKDate::fromReference(820000000.0)};
    std::unique_ptr<api::APIService> api;
    std::unique_ptr<CellFactsModel> sheet;
};

} // namespace

TEST_F(FactsSheet, LoadsRowsInOrderAndAFailureKeepsTheFacts) {
    routes.answer("facts", 200,
                  json::object{{"cellId", "a1"},
                               {"name", "Budget"},
                               {"kind", "formula"},
                               {"updated", {{"state", "ok"}, {"fresh", true}}},
                               {"source", {{"kind", "cells"}, {"cells", refs(3)}}},
                               {"feeds", refs(1)},
                               {"ops", json::array{"sheets.append_row"}},
                               {"lastRun", {{"jobId", "j"}, {"calls", 2}, {"failed", 0}}},
                               {"lastChange", {{"at", "x"}, {"actor", "ada"}, {"message", "Hi"}}}});
    EXPECT_EQ(sheet->kindSummary(), u" "_s);
    ASSERT_TRUE(loadAndWait());
    // Takes the latest request to the route, the one the load above has just made.
    auto request = server.requestsTo("GET", u"/api/assets/:asset/facts"_s).back();
    EXPECT_EQ(request.queryValue(u"scene"_s), u"s 1"_s);
    EXPECT_TRUE(sheet->loaded());
    EXPECT_EQ(sheet->kindSummary(), u"Computed from 3 cells"_s);
    QStringList labels;
    for (const auto& row : sheet->rows())
        labels << row.toMap()[u"label"_s].toString();
    EXPECT_EQ(labels,
              (QStringList{u"Updated"_s, u"Comes from"_s, u"Feeds"_s, u"Last run"_s, u"Changed by"_s}));
    EXPECT_EQ(sheet->recipe(), QStringList{u"sheets › append row"_s});
    EXPECT_EQ(sheet->recipeCount(), u"1 step"_s);

    // The same route now fails. The second load must set the error text without throwing away the
    // facts from the first.
    routes.answer("facts", 500, json::object{});
    ASSERT_TRUE(loadAndWait());
    EXPECT_EQ(sheet->loadError(), u"Couldn't load this cell's facts: Invalid response from server"_s);
    EXPECT_TRUE(sheet->loaded()); // the facts stay on screen

    // A separate model that has never had facts meets the same failing route, so its error comes
    // with loaded() still false.
    CellFactsModel fresh(api.get(), &clock);
    fresh.setContext(u"s1"_s, u"a1"_s, u"Budget"_s);
    fresh.load();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !fresh.loadError().isEmpty(); }));
    EXPECT_FALSE(fresh.loaded());
    fresh.openVersionHistory(); // works without facts
    EXPECT_TRUE(fresh.showsHistory());
}
