// A scene answer decoded and converted cell by cell reads as the decoded payload converted whole.
#include "../APITestSupport.h"

#include "api/fetch/AppliedFetch.h"

#include <functional>
#include <string>

namespace tarvik::api::test {
namespace {

using model::TKDate;

// Both ways of decoding get the same fixed moment. With the real clock, the times filled in for a
// cell without any could differ between them.
const TKDate kNow = TKDate::fromReference(900000000.0);

// The answer with `cells` as its list of changed cells; `rest` ends the object after "assets".
QByteArray answer(const std::string& cells, const std::string& removed = R"(["gone"])",
                  const std::string& rest = R"(,"myRole":"editor"})") {
    // The pieces are joined as plain text without a check, so a case can pass in broken cells or a
    // wrong list. The third piece has to close the outer object itself.
    return QByteArray::fromStdString(R"({"v":1,"kind":"snapshot","head":"h1","assets":{"changed":[)" + cells +
                                     R"(],"removed":)" + removed + "}" + rest);
}

// What a decode gives: the records, or the error it fails with.
struct Outcome {
    std::vector<model::Asset> cells;
    std::vector<QString> removed;
    std::optional<model::MemberRole> role;
    // Empty means that the decode succeeded.
    std::string error;

    static Outcome of(const std::function<AppliedFetch()>& decode) {
        Outcome out;
        try {
            // The records are moved out only once the decode has returned. After a failure the
            // lists stay empty, so no partly read cells can be compared. An exception other than
            // DecodingError is not caught and fails the test.
            AppliedFetch f = decode();
            out.cells = std::move(f.assetsChanged);
            out.removed = std::move(f.assetsRemoved);
            out.role = f.myRole;
        } catch (const model::DecodingError& e) {
            out.error = e.what();
        }
        return out;
    }
};

TEST(AppliedFetchTest, CellByCellReadsAsThePayloadConvertedWhole) {
    const std::string plain = R"({"id":"a","name":"A","createdAt":"2024-05-01T12:00:00Z"})";
    // No times: "now" stands in for them.
    const std::string timeless = R"({"id":"b","name":"B","type":"tarvik/metric"})";
    // The widget data is of the wrong shape for its cell. The cell itself must be kept, only
    // without that data.
    const std::string badPayload =
        R"({"id":"c","name":"C","type":"tarvik/metric","widgetData":{"type":"metric","value":4}})";
    // Each turn adds one pair of brackets, "1" then "[1]" then "[[1]]", up to 300 levels inside a
    // single cell.
    std::string deep = "1";
    for (int i = 0; i < 300; ++i)
        deep = "[" + deep + "]";
    const std::string tooDeep = R"({"id":"d","name":"D","fields":{"x":)" + deep + "}}";
    struct Case {
        const char* what;
        QByteArray body;
    };
    // The checks after the loop pick cases 0, 2 and 3 by position, so a new case belongs at the
    // end. The last body loses its closing quote and brace, which leaves a string open.
    const Case cases[] = {
        {"cells", answer(plain + "," + timeless + "," + badPayload)},
        {"no cells", answer("")},
        {"a cell nested too deep is left out alone", answer(plain + "," + tooDeep + "," + timeless)},
        {"a cell without its name fails the answer", answer(plain + R"(,{"id":"x"})")},
        {"a list after the cells that fails", answer(plain, "7")},
        {"a required member after the cells that is missing",
         answer(plain, "[]", "}").replace("\"v\":1,", "")},
        {"bytes that are no JSON", answer(plain).chopped(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The payload decoded in one piece serves as the reference, and the cell by cell result is
        // held against it.
        const Outcome whole = Outcome::of([&] {
            return AppliedFetch::fromPayload(model::sharedJSONDecoder().decode<ServerFetchPayload>(c.body),
                                             QStringLiteral("s1"), kNow);
        });
        const Outcome byCell =
            Outcome::of([&] { return AppliedFetch::decode(c.body, QStringLiteral("s1"), kNow); });
        // The messages are compared, so both ways must fail for the same reason and in the same
        // words.
        EXPECT_EQ(byCell.error, whole.error);
        EXPECT_EQ(byCell.cells, whole.cells);
        EXPECT_EQ(byCell.removed, whole.removed);
        EXPECT_EQ(byCell.role, whole.role);
    }
    // The cases read what they say.
    const Outcome cells =
        Outcome::of([&] { return AppliedFetch::decode(cases[0].body, QStringLiteral("s1"), kNow); });
    // Two decoders that were wrong in the same way would pass the loop, so a few results are also
    // checked against fixed values.
    ASSERT_EQ(cells.cells.size(), 3U);
    // The second cell came without times, so it takes the moment passed in.
    EXPECT_EQ(cells.cells[1].createdAt, kNow);
    EXPECT_FALSE(cells.cells[2].widgetData.has_value());
    const Outcome leftOut =
        Outcome::of([&] { return AppliedFetch::decode(cases[2].body, QStringLiteral("s1"), kNow); });
    ASSERT_EQ(leftOut.cells.size(), 2U);
    // The cell after the one nested too deep has moved up to second place, so reading went on past
    // the gap.
    EXPECT_EQ(leftOut.cells[1].id, QStringLiteral("b"));
    EXPECT_FALSE(Outcome::of([&] {
                     return AppliedFetch::decode(cases[3].body, QStringLiteral("s1"), kNow);
                 }).error.empty());
}

TEST(AppliedFetchTest, APayloadDecodedAfterwardsKeepsItsCells) {
    // A decode that failed among its cells leaves nothing behind on the thread: the next payload
    // decoded there keeps its own cells.
    const QByteArray broken = answer(R"({"id":"a","name":"A"},{"id":"x"})");
    // The first cell is good and the second has no name, so the failure comes when one cell has
    // already been read.
    EXPECT_THROW(AppliedFetch::decode(broken, QStringLiteral("s1"), kNow), model::DecodingError);
    const QByteArray good = answer(R"({"id":"a","name":"A"},{"id":"b","name":"B"})");
    // This has to run after the failed decode and on the same thread, or it would not notice cells
    // left over or sent elsewhere.
    const auto payload = model::sharedJSONDecoder().decode<ServerFetchPayload>(good);
    ASSERT_EQ(payload.assets.changed.size(), 2U);
    EXPECT_EQ(payload.assets.changed[1].id, QStringLiteral("b"));
    // The same bytes also decode cell by cell to two cells, so the earlier failure affects neither
    // way.
    EXPECT_EQ(AppliedFetch::decode(good, QStringLiteral("s1"), kNow).assetsChanged.size(), 2U);
}

} // namespace
} // namespace tarvik::api::test
