/*
 * Builds the JSON text of one scene snapshot out of made-up but repeatable content. makeWireScene
 * seeds a single Random and hands it by reference to the builders: cell calls payload for its
 * widget, payload picks one widget kind and fills it from small helpers such as words, pairs and
 * date, and sceneRow and job make the records beside the cells. The finished arrays are moved into
 * one object and serialized at the end. All drawn values come from that one sequence, so adding,
 * dropping or reordering a single draw changes what follows it. Ids are computed from indexes
 * rather than drawn, which lets separate parts refer to each other.
 */
#include "WireScene.h"

#include <boost/json.hpp>

#include <array>
#include <cstdint>
#include <string_view>

namespace tarvik::bench {

namespace {

namespace json = boost::json;

// A small linear congruential generator whose arithmetic is spelled out here, so its sequence does
// not depend on the standard library's distributions. Every method that yields a value advances
// the state by exactly one step.
class Random {
  public:
    // The product is taken in 64 bits and wraps around, so neighbouring seeds start far apart.
    // Seed 0 is allowed and starts from state 1.
    explicit Random(unsigned seed)
        : m_state(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    std::uint32_t next() {
        // Unsigned overflow is part of the method: the state is taken modulo 2 to the 64th.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the top 31 bits and drops the low ones, which repeat after short periods
        // in a generator of this kind.
        return static_cast<std::uint32_t>(m_state >> 33);
    }
    // Gives 0 to n - 1. n has to be at least 1, because it is the divisor of the remainder;
    // callers that pass a computed bound must see to that.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    // Both ends can come up: between(6, 16) calls below(11), so a draw of 0 gives 6 and a draw of
    // 10 gives 16. high must not be less than low.
    int between(int low, int high) { return low + below(high - low + 1); }
    // chance(30) holds for the draws 0 to 29 out of 100. It uses up one step whether it holds or
    // not, so changing a percentage shifts later values only through the branch it guards.
    bool chance(int percent) { return below(100) < percent; }
    double unit() { return static_cast<double>(next()) / 4294967296.0; }

  private:
    // The whole state of the generator. A copied Random would repeat the same values, which is why
    // the builders take it by reference.
    std::uint64_t m_state;
};

// The vocabulary of all generated prose. Some entries are accented, Japanese or emoji, so the text
// holds multi-byte UTF-8 and its length in bytes is not its length in characters. The size in the
// type must match the list: a shorter list would leave empty words at the end, a longer one does
// not compile.
constexpr std::array<std::string_view, 48> kWords{
    "build",     "deploy",   "review", "latency",  "budget",    "roadmap",   "customer", "release",
    "billing",   "sync",     "agent",  "report",   "weekly",    "incident",  "design",   "launch",
    "migration", "queue",    "search", "index",    "metrics",   "café",      "naïve",    "résumé",
    "Zürich",    "データ",   "日本語", "🚀",        "✅",         "dashboard", "backlog",  "sprint",
    "invoice",   "contract", "hiring", "pipeline", "quarterly", "forecast",  "churn",    "onboarding",
    "support",   "ticket",   "alert",  "uptime",   "storage",   "cluster",   "network",  "cache"};

// Joins count words with single spaces, using one draw per word; the same word may come up twice
// in a row. A count of 0 gives an empty text and leaves the generator untouched.
std::string words(Random& r, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ' ';
        out += kWords[static_cast<std::size_t>(r.below(static_cast<int>(kWords.size())))];
    }
    return out;
}

// Makes an id without drawing: id("ext", 12) is "ext_12f3a9c2". The same prefix and number give
// the same id wherever they are used, and this is how cells point to layers and jobs to cells.
std::string id(std::string_view prefix, int n) {
    return std::string(prefix) + "_" + std::to_string(n) + "f3a9c2";
}

// Writes a UTC timestamp in ISO 8601 form from five draws. Days stop at 28 so that every month
// accepts them. The longest result has 24 characters and fits the buffer with its terminator. The
// fraction is a fixed text, so the flag changes the format but not the number of draws.
std::string date(Random& r, bool fraction) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "2026-%02d-%02dT%02d:%02d:%02d%sZ", r.between(1, 12),
                  r.between(1, 28), r.between(0, 23), r.between(0, 59), r.between(0, 59),
                  fraction ? ".123" : "");
    return buffer;
}

std::string color(Random& r) {
    static constexpr std::array<std::string_view, 6> colors{"#30A46C", "#E5484D", "#0090FF",
                                                            "#F76B15", "#8E4EC6", "#FFC53D"};
    // The bound repeats the size of the array above and has to change with it; a larger bound
    // would read past the end.
    return std::string(colors[static_cast<std::size_t>(r.below(6))]);
}

std::string icon(Random& r) {
    static constexpr std::array<std::string_view, 8> icons{"doc.text",    "sparkles", "hammer", "chart.bar",
                                                           "person.fill", "bell",     "gear",   "star.fill"};
    // The 8 is the length of the list above, and the two must stay equal.
    return std::string(icons[static_cast<std::size_t>(r.below(8))]);
}

json::object badge(Random& r) {
    // Items of a braced list are evaluated from left to right, so the word is drawn before the
    // color. The builders below rely on the same rule, and swapping two entries changes the values
    // as well as the key order.
    json::object b{{"text", words(r, 1)}, {"color", color(r)}};
    // Optional keys are left out altogether when the chance fails, rather than written as null,
    // here and in the builders below.
    if (r.chance(30))
        b["icon"] = icon(r);
    return b;
}

json::array pairs(Random& r, int count) {
    json::array a;
    for (int i = 0; i < count; ++i) {
        // Only the chosen side of the conditional runs: a date takes five draws, the two words
        // take two.
        json::object p{{"key", words(r, 2)}, {"value", r.chance(30) ? date(r, false) : words(r, 2)}};
        if (r.chance(25))
            p["icon"] = icon(r);
        // The type is drawn apart from the value, so it does not tell which of the two forms the
        // value took.
        if (r.chance(20))
            p["type"] = r.chance(50) ? "date" : "text";
        a.push_back(std::move(p));
    }
    return a;
}

// n is the index of the cell that holds the list. It goes into the items' ids and links, never
// into a draw.
json::object listPayload(Random& r, int n) {
    json::array items;
    const int count = r.between(6, 16);
    for (int i = 0; i < count; ++i) {
        json::object item{{"title", words(r, r.between(2, 6))}, {"subtitle", words(r, 4)}};
        // A list has at most 16 items, so multiplying by 100 keeps the numbers of different lists
        // apart: item 3 of cell 12 gets 1203. The link below uses the same number.
        if (r.chance(70))
            item["externalId"] = id("ext", n * 100 + i);
        if (r.chance(60))
            item["url"] = "https://example.com/items/" + std::to_string(n * 100 + i);
        if (r.chance(40))
            item["detail"] = words(r, 8);
        if (r.chance(30))
            item["icon"] = icon(r);
        if (r.chance(30))
            item["badge"] = badge(r);
        if (r.chance(20))
            item["unread"] = r.chance(50);
        if (r.chance(10))
            item["details"] = pairs(r, 2);
        // Naming json::array makes the outer braces a list; the inner braces hold only pairs with
        // a text key, so Boost.JSON turns them into one object.
        if (r.chance(10))
            item["actions"] = json::array{{{"id", "open"}, {"name", "Open"}, {"icon", "arrow.up.right"}}};
        items.push_back(std::move(item));
    }
    json::object w{{"type", "list"}, {"items", std::move(items)}, {"title", words(r, 2)}};
    // The total is never below the number of items sent, as with a list cut to its first part: 10
    // items and a draw of 25 give 35.
    w["totalItems"] = count + r.below(40);
    if (r.chance(20))
        w["badge"] = badge(r);
    return w;
}

json::object tablePayload(Random& r) {
    const int columns = r.between(3, 6);
    const int rows = r.between(5, 15);
    json::array headers;
    for (int c = 0; c < columns; ++c)
        headers.push_back(json::string(words(r, 1)));
    json::array body;
    json::array rowIds;
    // Every row gets exactly as many cells as there are headers, since both loops run to the same
    // column count.
    for (int i = 0; i < rows; ++i) {
        json::array row;
        for (int c = 0; c < columns; ++c) {
            // Cells are texts, numbers written as the server formats them.
            switch (r.below(4)) {
            case 0:
                row.push_back(json::string(std::to_string(r.between(0, 100000))));
                break;
            case 1:
                row.push_back(json::string(std::to_string(r.between(0, 99999) / 100.0)));
                break;
            // Takes the draws 2 and 3, so about half of the cells are words, a quarter whole
            // numbers and a quarter decimals.
            default:
                row.push_back(json::string(words(r, 2)));
            }
        }
        body.push_back(std::move(row));
        rowIds.push_back(json::string(id("row", i)));
    }
    json::object w{{"type", "table"}, {"headers", std::move(headers)}, {"rows", std::move(body)}};
    w["title"] = words(r, 2);
    // Like a list's total, this may exceed the rows sent but is never less.
    w["totalRows"] = rows + r.below(100);
    // The ids are gathered for every row in the loop and dropped here when the chance fails.
    // Making them takes no draws, so this does not disturb the sequence.
    if (r.chance(40))
        w["rowIds"] = std::move(rowIds);
    return w;
}

json::object chartPayload(Random& r) {
    json::array series;
    const int count = r.between(1, 3);
    for (int s = 0; s < count; ++s) {
        // Each series has 24 points whose x values rise in steps of 3600 from the same start, so
        // all series of a chart share one x axis.
        json::array points;
        for (int p = 0; p < 24; ++p)
            points.push_back({{"x", 1767225600.0 + p * 3600}, {"y", r.unit() * 500}});
        series.push_back({{"label", words(r, 1)}, {"color", color(r)}, {"dataPoints", std::move(points)}});
    }
    return {{"type", "chart"},
            {"chartType", r.chance(50) ? "line" : "bar"},
            {"series", std::move(series)},
            {"title", words(r, 2)},
            {"yAxisFormat", r.chance(30) ? "percent" : "number"}};
}

json::object documentPayload(Random& r) {
    // The text of 200 to 700 words makes this one of the largest payloads. The word count and
    // reading time below are drawn on their own and are not measured from it.
    json::object w{{"type", "document"}, {"title", words(r, 3)}, {"content", words(r, r.between(200, 700))}};
    w["wordCount"] = r.between(80, 3000);
    w["readingTimeMinutes"] = r.between(1, 12);
    w["tags"] = json::array{json::string(words(r, 1)), json::string(words(r, 1))};
    w["format"] = "markdown";
    w["updatedAt"] = date(r, true);
    return w;
}

json::object jobsPayload(Random& r, int n) {
    json::array items;
    const int count = r.between(3, 8);
    for (int i = 0; i < count; ++i) {
        // With at most 8 items, multiplying by 10 keeps the ids of different jobs widgets apart:
        // item 3 of cell 12 gets number 123.
        json::object item{{"id", id("job", n * 10 + i)}, {"title", words(r, 4)}, {"preview", words(r, 10)}};
        item["state"] = r.chance(50) ? "running" : "done";
        item["detail"] = date(r, true);
        item["count"] = r.between(1, 40);
        item["avatars"] = json::array{{{"name", "Ada"}, {"color", color(r)}}, {{"icon", "sparkles"}}};
        items.push_back(std::move(item));
    }
    json::object w{{"type", "jobs"}, {"items", std::move(items)}, {"title", "Jobs"}};
    w["totalItems"] = count;
    // The added 1 lets the draw reach count itself, so the result runs from 0 to count. It is not
    // a tally of the states drawn above.
    w["totalOpen"] = r.below(count + 1);
    w["totalDone"] = r.below(20);
    return w;
}

json::object recordPayload(Random& r) {
    // Highlights and items are built before the object below, so their values are drawn ahead of
    // the title although they come later in the output.
    json::array highlights;
    for (int i = 0; i < 3; ++i)
        highlights.push_back(
            {{"label", words(r, 1)}, {"value", std::to_string(r.below(1000))}, {"trend", "up"}});
    json::array items;
    for (int i = 0; i < 4; ++i)
        items.push_back(
            {{"title", words(r, 3)}, {"subtitle", words(r, 3)}, {"url", "https://example.com/r"}});
    return {{"type", "record"},
            {"title", words(r, 3)},
            {"subtitle", words(r, 4)},
            {"avatar_url", "https://example.com/avatar.png"},
            {"highlights", std::move(highlights)},
            {"pairs", pairs(r, 4)},
            {"items_title", "Related"},
            {"items", std::move(items)},
            {"footer", json::array{{{"label", "Total"}, {"value", "$1,204"}, {"emphasized", true}}}}};
}

json::object kanbanPayload(Random& r) {
    json::array columns;
    for (const char* key : {"todo", "doing", "done"}) {
        json::array items;
        const int count = r.between(1, 5);
        for (int i = 0; i < count; ++i)
            items.push_back({{"id", id("card", i)}, {"title", words(r, 4)}, {"subtitle", words(r, 3)}});
        // The column's key doubles as its label, and the count is the exact number of cards it
        // holds.
        columns.push_back({{"key", key}, {"label", key}, {"count", count}, {"items", std::move(items)}});
    }
    return {
        {"type", "kanban"}, {"title", words(r, 2)}, {"columns", std::move(columns)}, {"group_by", "status"}};
}

json::object planPayload(Random& r) {
    json::array steps;
    // At least three steps, so that each plan shows all three statuses. With 5 steps count / 2 is
    // 2: steps 0 and 1 are completed, step 2 is in progress, steps 3 and 4 are pending.
    const int count = r.between(3, 8);
    for (int i = 0; i < count; ++i)
        steps.push_back(
            {{"id", "step-" + std::to_string(i)},
             {"label", words(r, 5)},
             {"status", i < count / 2 ? "completed" : (i == count / 2 ? "in_progress" : "pending")},
             {"detail", words(r, 6)}});
    return {{"type", "plan"}, {"title", words(r, 3)}, {"steps", std::move(steps)}};
}

json::object payload(Random& r, int n) {
    // Kinds in per mille, in the mix of a busy workspace.
    const int pick = r.below(1000);
    json::object w;
    // The limits are running totals, so a kind's share is its limit minus the one before: 180 for
    // lists, then 300 - 180 = 120 for key_value, down to 5 for scene_3d and 10 for the final
    // branch. To change one share, move the later limits too. Rare kinds may be absent from a
    // small scene.
    if (pick < 180) {
        w = listPayload(r, n);
    } else if (pick < 300) {
        w = {{"type", "key_value"}, {"pairs", pairs(r, r.between(3, 8))}, {"title", words(r, 2)}};
    } else if (pick < 400) {
        w = {{"type", "status"},
             {"state", r.chance(80) ? "healthy" : "degraded"},
             {"message", words(r, 5)},
             {"details", pairs(r, 2)}};
    } else if (pick < 500) {
        w = {{"type", "metric"},
             {"value", std::to_string(r.below(100000))},
             {"label", words(r, 2)},
             {"trend", r.chance(50) ? "up" : "down"},
             {"trendValue", "+4.2%"}};
        // The twelve sparkline values are drawn after the fields above and added as a separate
        // key.
        json::array spark;
        for (int i = 0; i < 12; ++i)
            spark.push_back(r.unit() * 100);
        w["sparkline"] = std::move(spark);
    } else if (pick < 590) {
        w = documentPayload(r);
    } else if (pick < 670) {
        w = tablePayload(r);
    } else if (pick < 730) {
        w = chartPayload(r);
    } else if (pick < 780) {
        w = jobsPayload(r, n);
    } else if (pick < 820) {
        w = {{"type", "web"},
             {"url", "https://example.com/app/" + std::to_string(n)},
             {"title", words(r, 2)},
             {"shareUrl", "https://example.com/s/" + std::to_string(n)}};
    } else if (pick < 860) {
        w = recordPayload(r);
    } else if (pick < 890) {
        w = kanbanPayload(r);
    } else if (pick < 920) {
        w = planPayload(r);
    } else if (pick < 940) {
        w = {{"type", "image"},
             {"url", "https://example.com/i/" + std::to_string(n) + ".png"},
             {"title", words(r, 2)}};
    } else if (pick < 955) {
        w = {{"type", "calendar"},
             {"title", "Calendar"},
             {"events",
              json::array{{{"title", words(r, 3)}, {"start", date(r, false)}, {"end", date(r, false)}},
                          {{"title", words(r, 3)}, {"start", date(r, false)}}}}};
    } else if (pick < 965) {
        w = {{"type", "map"},
             {"pins",
              json::array{{{"lat", 47.37 + r.unit()}, {"lng", 8.54 + r.unit()}, {"title", words(r, 2)}}}}};
    } else if (pick < 975) {
        w = {{"type", "gallery"}, {"title", words(r, 2)}};
    } else if (pick < 985) {
        w = {{"type", "video"}, {"title", words(r, 3)}, {"author", "Ada"}};
    } else if (pick < 990) {
        w = {{"type", "scene_3d"}, {"url", "https://example.com/m/" + std::to_string(n) + ".glb"}};
    } else {
        w = {{"type", "console"},
             {"sessions",
              json::array{{{"id", "tty1"}, {"title", "shell"}, {"lines", json::array{"$ make", "ok"}}}}}};
    }
    // From here on the extras apply to whichever kind was picked. The second button needs both
    // chances, so about 14 in 100 payloads have it (35 percent times 40 percent).
    if (r.chance(35)) {
        json::array toolbar{{{"id", "refresh"}, {"title", "Refresh"}, {"icon", "arrow.clockwise"}}};
        if (r.chance(40))
            toolbar.push_back(
                {{"id", "archive"}, {"title", "Archive"}, {"destructive", true}, {"confirm", "Sure?"}});
        w["toolbar"] = std::move(toolbar);
    }
    if (r.chance(10))
        w["selfTitled"] = true;
    if (r.chance(5))
        w["availableViews"] = json::array{
            {{"id", "compact"}, {"name", "Compact"}, {"icon", "rectangle"}, {"widgetType", "metric"}}};
    return w;
}

// Builds cell n. layers has to be at least 1, because it becomes the bound of a draw for most
// cells. The cell's type and the kind of its widget are drawn independently of each other.
json::object cell(Random& r, int n, int layers) {
    static constexpr std::array<std::string_view, 6> types{"tarvik/note",     "github/pull_request",
                                                           "linear/issue",    "tarvik/metric",
                                                           "tarvik/schedule", "notion/page"};
    json::object c{{"id", id("ast", n)},
                   {"name", words(r, r.between(2, 5))},
                   {"type", types[static_cast<std::size_t>(r.below(6))]},
                   {"description", r.chance(70) ? words(r, r.between(10, 40)) : ""},
                   {"accountId", "acc_1"},
                   {"sceneOwnerId", "usr_1"},
                   {"createdAt", date(r, true)},
                   {"updatedAt", date(r, true)}};
    if (r.chance(60)) {
        c["externalId"] = id("ext", n);
        c["externalUrl"] = "https://example.com/x/" + std::to_string(n);
    }
    if (r.chance(50))
        c["refreshedAt"] = date(r, true);
    c["icon"] = icon(r);
    c["color"] = color(r);
    // The 12 matches the number of groups makeWireScene lists in assetGroupOrder; raising it only
    // here would produce cells in groups that list does not name.
    c["group"] = "Group " + std::to_string(r.below(12));
    // Free-form fields: numbers, texts, flags, a nested map and a list now and then.
    json::object fields{{"priority", r.below(5)}, {"owner_name", "Ada Lovelace"}, {"done", r.chance(50)}};
    if (r.chance(40))
        fields["estimate"] = r.unit() * 40;
    if (r.chance(30))
        fields["labels"] = json::array{json::string(words(r, 1)), json::string(words(r, 1))};
    if (r.chance(20))
        fields["config"] = {{"interval_seconds", 3600}, {"enabled", true}, {"prompt", words(r, 12)}};
    if (r.chance(25))
        fields["notes"] = words(r, r.between(20, 80));
    c["fields"] = std::move(fields);
    if (r.chance(60))
        c["viewConfig"] = {{"widgetSize", r.between(1, 4)}, {"widgetRows", r.between(1, 3)}};
    if (r.chance(8))
        c["previewData"] = {{"title", words(r, 5)},        {"state", "open"},
                            {"additions", r.below(500)},   {"deletions", r.below(200)},
                            {"changedFiles", r.below(30)}, {"htmlUrl", "https://example.com/pr"}};
    // The id is made just as makeWireScene makes the ids of its layers, and the index stays below
    // the layer count, so each reference finds its layer. The other cells carry neither key.
    if (r.chance(70)) {
        const int layer = r.below(layers);
        c["layerId"] = id("lyr", layer);
        c["layerSlug"] = "layer-" + std::to_string(layer);
    }
    if (r.chance(5))
        c["is_managed"] = true;
    // The payload is drawn last, and its number of draws varies by kind, so any change inside it
    // alters all later cells.
    if (!r.chance(3)) // a few cells carry no payload
        c["widgetData"] = payload(r, n);
    return c;
}

// Makes a scene's own record, for the main scene and for its children alike. The child flag
// matters only for the pinned entry, which is true for the main scene alone.
json::object sceneRow(Random& r, std::string sceneId, bool child) {
    json::object s{{"id", std::move(sceneId)},   {"parentId", "wld_1"},
                   {"rootSceneId", "wld_1"},     {"name", words(r, 2)},
                   {"description", words(r, 8)}, {"iconName", icon(r)},
                   {"tint", color(r)},           {"slug", "scene-" + std::to_string(r.below(1000))},
                   {"isArchived", false},        {"isVisibleToOrg", true},
                   {"notifyOnComplete", true},   {"lastAgentId", "agt_1"},
                   {"sortOrder", r.below(100)},  {"createdAt", date(r, true)},
                   {"updatedAt", date(r, true)}, {"lastActivityAt", date(r, true)},
                   {"guestCount", r.below(3)}};
    s["settings"] = {{"requireApproval", true},
                     {"theme", "dark"},
                     {"approvalRules", json::array{{{"tool", "shell"}, {"prefix", "ls"}}}}};
    s["metadata"] = {{"color_scheme", "ocean"}, {"pinned", child ? false : true}};
    return s;
}

json::object job(Random& r, int n) {
    // The status and the isDone flag come from separate draws, so one does not follow from the
    // other.
    json::object j{{"id", id("job", n)},
                   {"title", words(r, 5)},
                   {"sceneId", "scn_1"},
                   {"status", r.chance(70) ? "done" : "running"},
                   {"runStatus", "idle"},
                   {"agentId", "agt_1"},
                   {"autoApprove", false},
                   {"isDone", r.chance(70)},
                   {"isArchived", false},
                   {"prompt", words(r, r.between(10, 60))},
                   {"lastMessage", words(r, r.between(10, 40))},
                   {"userId", "usr_1"},
                   {"userName", "Ada Lovelace"},
                   {"userUsername", "ada"},
                   {"agentIcon", "sparkles"},
                   {"agentColor", color(r)},
                   {"agentName", "Builder"},
                   {"createdAt", date(r, true)},
                   {"updatedAt", date(r, true)},
                   {"messageCount", r.below(60)}};
    json::array assets;
    // The bound is drawn anew at each check, so the list ends at the first draw not above i and
    // never holds more than three ids. Drawing it once before the loop would change the lengths
    // and all later values.
    for (int i = 0; i < r.below(4); ++i)
        assets.push_back(json::string(id("ast", r.below(5000))));
    j["assetIds"] = std::move(assets);
    return j;
}

} // namespace

// Cells are made first, so with the same seed and layer count a scene of 5 cells has the same
// cells as the first 5 of a larger one. Raising any count shifts the values of whatever is built
// after it. The layer count must be positive if there are cells.
std::string makeWireScene(const WireSceneShape& shape) {
    Random r(shape.seed);
    json::array changed;
    // The count must not be negative here, since the cast would turn it into an enormous size. The
    // other counts only bound loops, where zero or less gives an empty array.
    changed.reserve(static_cast<std::size_t>(shape.cells));
    for (int i = 0; i < shape.cells; ++i)
        changed.push_back(cell(r, i, shape.layers));

    json::array members;
    // The first member is the owner, the next three are editors and the rest viewers; the default
    // of 20 members gives 1, 3 and 16.
    for (int i = 0; i < shape.members; ++i) {
        json::object m{{"id", id("mem", i)},
                       {"sceneId", "scn_1"},
                       {"userId", id("usr", i)},
                       {"role", i == 0 ? "owner" : (i < 4 ? "editor" : "viewer")},
                       {"invitedAt", date(r, true)},
                       {"joinedAt", date(r, true)},
                       {"name", words(r, 2)},
                       {"email", "person" + std::to_string(i) + "@example.com"},
                       {"avatarUrl", "https://example.com/a/" + std::to_string(i) + ".png"}};
        members.push_back(std::move(m));
    }
    json::array jobs;
    for (int i = 0; i < shape.jobs; ++i)
        jobs.push_back(job(r, i));
    json::array children;
    for (int i = 0; i < shape.children; ++i)
        children.push_back(sceneRow(r, id("scn", 100 + i), true));
    json::array layers;
    json::array destinations;
    // One pass fills both lists, so each destination carries the id of the layer with the same
    // index. Its label is drawn afresh and is not the layer's name.
    for (int i = 0; i < shape.layers; ++i) {
        layers.push_back({{"id", id("lyr", i)},
                          {"slug", "layer-" + std::to_string(i)},
                          {"name", words(r, 1)},
                          {"detail", words(r, 4)},
                          {"kind", i == 0 ? "personal" : (i == 1 ? "public" : "custom")},
                          {"sortOrder", i}});
        destinations.push_back(
            {{"value", id("lyr", i)}, {"label", words(r, 1)}, {"detail", words(r, 3)}, {"kind", "layer"}});
    }
    // All twelve groups are listed, even those no cell has drawn.
    json::array groups;
    for (int i = 0; i < 12; ++i)
        groups.push_back(json::string("Group " + std::to_string(i)));

    // The main scene uses the plain id "scn_1", the one that members and jobs carry as their
    // sceneId.
    json::object scene = sceneRow(r, "scn_1", false);
    // Built from the cell count alone, in the same way as the head below, so both read "h-5000"
    // for the default shape; change them together.
    scene["stateHash"] = "h-" + std::to_string(shape.cells);
    // The arrays are moved in because they can hold thousands of nested objects, and they must not
    // be used afterwards. The job counts are fixed: 31 + 160 + 9 = 200 equals the default number
    // of jobs but does not follow shape.jobs.
    json::object payload{{"v", 1},
                         {"kind", "snapshot"},
                         {"head", "h-" + std::to_string(shape.cells)},
                         {"assets", {{"changed", std::move(changed)}, {"removed", json::array{}}}},
                         {"scene", std::move(scene)},
                         {"members", std::move(members)},
                         {"jobs", std::move(jobs)},
                         {"children", std::move(children)},
                         {"assetGroupOrder", std::move(groups)},
                         {"jobCounts", {{"open", 31}, {"done", 160}, {"archived", 9}, {"total", 200}}},
                         {"layers", std::move(layers)},
                         {"layerDestinations", std::move(destinations)},
                         {"myRole", "owner"}};
    // Boost.JSON writes the keys of an object in the order they were inserted, so the order of the
    // entries above is part of the output.
    return json::serialize(payload);
}

} // namespace tarvik::bench
