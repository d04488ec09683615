/*
 * Builds the cells, jobs and QML page that grid tests draw. Cells start as JSON text: one helper
 * wraps each cell's members in a common frame, and another decodes the text into an asset, so the
 * assets come through the model's own decoder. One hand-written list of texts feeds both the small
 * fixture and the larger mixed set, which parses the texts, copies them in turn and alters each
 * copy's payload before writing them back to JSON. Jobs are filled in directly as structs, with
 * times counted back from the present. Nothing is kept between calls, so a caller gets fresh
 * values it may change freely.
 */
#include "GridFixture.h"

#include "model/coding/CodingJSON.h"

#include <QString>
#include <boost/json.hpp>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

#include <string>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes one whole JSON object as text. The cells made here all pass through this call, so a change
// to how assets are decoded reaches every set of cells at once.
model::Asset decoded(const std::string& json) {
    return model::sharedJSONDecoder().decode<model::Asset>(json);
}

// Puts the arguments into the JSON unescaped, so a quote or backslash in `id` or `name` must
// already be written as JSON. `members` must hold at least one member and have no comma at either
// end, since the frame puts a comma before it and a brace after it. The creation time is the same
// for every cell.
std::string cell(const char* id, const char* name, const char* members) {
    // With id "ada" and name "Ada Lovelace" the text opens {"id": "ada", "name": "Ada Lovelace",
    // "createdAt": ... and then takes the members as they stand.
    return std::string(R"({"id": ")") + id + R"(", "name": ")" + name +
           R"(", "createdAt": "2026-01-01T00:00:00.000Z", )" + members + "}";
}

} // namespace

namespace {

// The texts are returned undecoded because they have two uses: gridFixtureCells decodes them as
// they are, and mixedKindCellObjects parses them into JSON it can alter. An edit to a payload here
// therefore shows in both sets. Ids must stay unique, and jobCardFixtureJobs names some of them
// ("status", "plan", "map", "note", "facts") as cells its jobs touch, so renaming one of those
// means changing it there too.
std::vector<std::string> gridFixtureTexts() {
    // Cells that carry a viewConfig count their sortOrder up from 0 to 18 in the order they are
    // listed. The runner and the three schedules have no viewConfig, and so neither a size nor a
    // place of their own. A new cell with a viewConfig should take the next free number.
    return {
        cell("status", "Build", R"("type": "ci/status", "icon": "hammer", "color": "30A46C",
            "viewConfig": {"widgetSize": 4, "widgetRows": 2, "sortOrder": 0},
            "widgetData": {"type": "status", "state": "healthy", "message": "All checks pass",
                           "details": [{"key": "Branch", "value": "main"}, {"key": "Duration", "value": "4m 12s"}]})"),
        cell("token", "Calendar sync", R"("type": "google/account", "icon": "calendar", "color": "4285F4",
            "viewConfig": {"widgetSize": 4, "widgetRows": 2, "sortOrder": 1},
            "widgetData": {"type": "status", "state": "expired", "message": "The sign-in expired",
                           "details": [{"key": "Account", "value": "ops@example.org"}]})"),
        cell("pr", "Grid windowing", R"("type": "github/pull", "icon": "arrow.triangle.branch",
            "viewConfig": {"widgetSize": 4, "widgetRows": 2, "sortOrder": 2},
            "previewData": {"head": "grid-window", "base": "main", "additions": 412, "deletions": 37,
                            "changedFiles": 9, "bodyPreview": "Creates delegates only for the tiles near the viewport.",
                            "labels": ["performance", "grid", "needs review"]})"),
        cell("facts", "Release facts", R"("type": "tarvik/key-value", "icon": "list.bullet",
            "viewConfig": {"widgetSize": 2, "widgetRows": 2, "sortOrder": 3},
            "widgetData": {"type": "key_value", "title": "Winter release", "pairs": [{"key": "Version", "value": "2.4"}]})"),
        cell("gauge", "Queue depth", R"("type": "ops/gauge", "icon": "gauge",
            "viewConfig": {"widgetSize": 2, "widgetRows": 2, "sortOrder": 4},
            "widgetData": {"type": "gauge", "pairs": [{"key": "Depth", "value": "17"}]})"),
        cell("plan", "Launch plan", R"("type": "tarvik/plan", "icon": "checklist",
            "viewConfig": {"widgetSize": 4, "widgetRows": 1, "sortOrder": 5},
            "widgetData": {"type": "plan", "title": "Launch", "steps": [{"id": "1", "label": "Draft", "status": "completed"},
                                                                        {"id": "2", "label": "Ship", "status": "pending"}]})"),
        cell("map", "Offices", R"("type": "tarvik/map", "icon": "map",
            "viewConfig": {"widgetSize": 4, "widgetRows": 2, "sortOrder": 6},
            "widgetData": {"type": "map", "pins": [{"lat": 52.5, "lng": 13.4}, {"lat": 48.1, "lng": 11.6}]})"),
        cell("note", "Launch notes", R"("type": "tarvik/note", "description": "Draft announcement",
            "viewConfig": {"widgetSize": 4, "widgetRows": 2, "sortOrder": 7},
            "widgetData": {"type": "document", "title": "Launch notes", "content": "The winter release is here."})"),
        cell("empty", "Quiet cell", R"("type": "tarvik/widget", "description": "",
            "viewConfig": {"widgetSize": 2, "widgetRows": 1, "sortOrder": 8})"),
        cell(
            "linked", "Research",
            R"("type": "tarvik/scene", "externalId": "s-research", "icon": "books.vertical", "color": "8B5CF6",
            "description": "Experiments and reading notes",
            "viewConfig": {"widgetSize": 4, "widgetRows": 2, "sortOrder": 9},
            "widgetData": {"type": "key_value", "pairs": [{"key": "Cells", "value": "14"}, {"key": "Jobs", "value": "3"}]})"),
        cell("ada", "Ada Lovelace", R"("type": "hr/member", "icon": "person.fill", "color": "E5484D",
            "viewConfig": {"widgetSize": 1, "widgetRows": 1, "sortOrder": 10})"),
        cell("docs", "Handbook", R"("type": "drive/folder", "icon": "folder", "color": "F5A524",
            "viewConfig": {"widgetSize": 1, "widgetRows": 1, "sortOrder": 11})"),
        cell("sub", "Archive", R"("type": "tarvik/scene", "externalId": "s-archive", "icon": "archivebox",
            "viewConfig": {"widgetSize": 1, "widgetRows": 1, "sortOrder": 12})"),
        cell("runner", "Jobs", R"("type": "tarvik/runner", "icon": "bolt",
            "widgetData": {"type": "jobs", "totalOpen": 4, "totalRunning": 1, "totalDone": 9, "totalItems": 14,
                           "totalPrivateHidden": 2, "items": [
              {"id": "job-run", "title": "Refresh the launch checklist", "state": "running", "count": 12,
               "detail": "2026-12-19T08:40:00.000Z",
               "preview": "Reading the open pull requests and the release notes",
               "icons": [{"id": "c1", "icon": "checklist", "color": "30A46C"}, {"id": "c2", "icon": "doc.text"},
                         {"id": "c3", "icon": "map", "color": "4285F4"}, {"id": "c4", "icon": "chart.bar", "color": "F5A524"},
                         {"id": "c5", "icon": "calendar", "color": "E5484D"}],
               "avatars": [{"name": "Ada"}, {"name": "Planner", "icon": "sparkles", "color": "8B5CF6"}]},
              {"id": "job-failed", "title": "Import the supplier price list", "state": "failed", "count": 3,
               "detail": "2026-12-18T16:05:00.000Z",
               "preview": "The file could not be read: the sheet is protected",
               "icons": [{"id": "c1", "icon": "tablecells", "color": "30A46C"}],
               "avatars": [{"name": "Grace"}, {"name": "Importer", "icon": "arrow.down.doc.fill", "color": "E5484D"}]},
              {"id": "job-done", "title": "Summarise this week's support tickets for the team meeting", "state": "completed",
               "count": 1, "detail": "2026-12-12T10:00:00.000Z", "avatars": [{"name": "Linus"}]},
              {"id": "job-wait", "title": "Draft the newsletter", "state": "waiting", "count": 0,
               "preview": "Which products should lead the issue?",
               "avatars": [{"name": "Writer", "icon": "pencil", "color": "4285F4"}]}]})"),
        cell("signups", "Sign-ups", R"("type": "tarvik/chart", "icon": "chart.bar",
            "viewConfig": {"widgetSize": 4, "widgetRows": 2, "sortOrder": 13},
            "widgetData": {"type": "chart", "chartType": "bar", "title": "Weekly sign-ups", "series": [
                {"label": "Web", "color": "4285F4", "dataPoints": [{"x": 1740787200, "y": 12}, {"x": 1740873600, "y": 18},
                    {"x": 1740960000, "y": 9}, {"x": 1741046400, "y": 22}]},
                {"label": "Mobile", "color": "34A853", "dataPoints": [{"x": 1740787200, "y": 6}, {"x": 1740873600, "y": 8},
                    {"x": 1740960000, "y": 11}, {"x": 1741046400, "y": 7}]}]})"),
        cell("revenue", "Revenue", R"("type": "tarvik/metric", "icon": "dollarsign.circle",
            "viewConfig": {"widgetSize": 2, "widgetRows": 2, "sortOrder": 14},
            "widgetData": {"type": "metric", "label": "Monthly revenue", "value": "$48.2k", "trend": "up",
                           "trendValue": "+12%", "sparkline": [31, 33, 32, 36, 40, 39, 44, 48]})"),
        cell("team", "Team", R"("type": "hr/table", "icon": "tablecells",
            "viewConfig": {"widgetSize": 4, "widgetRows": 3, "sortOrder": 15},
            "widgetData": {"type": "table", "headers": ["Name", "Team", "Since"], "rows": [
                ["Ada Lovelace", "Research", "2019"], ["Ben Okri", "Sales", "2021"], ["Cleo Park", "Design", "2022"],
                ["Dan Wu", "Support", "2023"]], "rowIds": ["r1", "r2", "r3", "r4"], "totalRows": 12})"),
        cell("inbox", "Inbox", R"("type": "mail/inbox", "icon": "tray",
            "viewConfig": {"widgetSize": 4, "widgetRows": 2, "sortOrder": 16},
            "widgetData": {"type": "list", "items": [
                {"title": "Contract draft", "subtitle": "Maya Lin", "externalId": "m1", "icon": "doc.text", "unread": true},
                {"title": "Venue booked", "subtitle": "Events", "externalId": "m2", "icon": "calendar"},
                {"title": "Invoice 1042", "subtitle": "Billing", "externalId": "m3", "icon": "creditcard"}]})"),
        cell("acme", "Acme Corp", R"("type": "crm/account", "icon": "building.2",
            "viewConfig": {"widgetSize": 4, "widgetRows": 4, "sortOrder": 17},
            "widgetData": {"type": "record", "title": "Acme Corp", "badge": {"text": "Customer", "color": "3FB950"},
                "highlights": [{"label": "ARR", "value": "$120k", "trend": "up", "trend_value": "+8%"},
                               {"label": "Seats", "value": "48"}],
                "pairs": [{"key": "Owner", "value": "Maya Lin"}, {"key": "Plan", "value": "Business"}],
                "footer": [{"label": "Total", "value": "$124k", "emphasized": true}]})"),
        cell("roadmap", "Roadmap", R"("type": "tarvik/kanban", "icon": "rectangle.split.3x1",
            "viewConfig": {"widgetSize": 8, "widgetRows": 4, "sortOrder": 18},
            "widgetData": {"type": "kanban", "columns": [
                {"key": "todo", "label": "To do", "color": "8B949E", "count": 3,
                 "items": [{"title": "Dark mode for reports", "subtitle": "Design"}, {"title": "CSV export"}]},
                {"key": "doing", "label": "In progress", "color": "4285F4", "count": 1,
                 "items": [{"title": "New onboarding", "subtitle": "Maya"}]},
                {"key": "done", "label": "Done", "color": "3FB950", "count": 12, "items": [{"title": "Billing page"}]}]})"),
        cell("ast_schedule_j1", "Nightly digest",
             R"("type": "tarvik/schedule", "externalId": "j1", "icon": "moon.stars",
            "fields": {"enabled": true, "current_status": "healthy", "schedule_summary": "Every day at 06:00",
                       "next_run_at": "2026-12-20T06:00:00.000Z", "stats": {"total_runs": 41, "fail_count": 2}})"),
        cell("ast_schedule_j2", "Weekly report", R"("type": "tarvik/schedule", "externalId": "j2",
            "fields": {"enabled": false, "current_status": "paused", "schedule_summary": "Mondays at 09:00",
                       "stats": {"total_runs": 12, "fail_count": 0}})"),
        cell("ast_schedule_j3", "Price check",
             R"("type": "tarvik/schedule", "externalId": "j3", "color": "E5484D",
            "fields": {"enabled": true, "current_status": "failing", "schedule_summary": "Every hour",
                       "last_run_status": "failed", "last_error": "The shop answered 503\ntrace"})"),
    };
}

} // namespace

// Keeps the order of the texts, so a cell's index here is its place in that list: 0 is "status", 3
// is "facts".
std::vector<model::Asset> gridFixtureCells() {
    std::vector<model::Asset> out;
    // The temporary vector of texts lives until the loop ends, as the range of a for statement
    // does, so the reference to each text stays good.
    for (const std::string& json : gridFixtureTexts())
        out.push_back(decoded(json));
    return out;
}

// Gives one job for each look a card can take: running with all its details, streaming, failed,
// completed, in a layer of its own, promoted, and one with next to nothing set. The fields a job
// leaves out matter as much as those it sets, so filling one in for tidiness would lose a case.
std::vector<model::Job> jobCardFixtureJobs() {
    // The clock is read once, so all the jobs are aged from the same instant and the gaps between
    // them are exact. The times themselves differ from run to run; only the ages are stable, so a
    // test should rely on "95 minutes ago" and not on a date.
    const double now = model::TKDate::systemNow().unixSeconds();
    // Sets what every job here has: id, scene, title and times. An absent `runStatus` leaves the
    // model's own default in place, which is a different case from an empty or a named status.
    auto job = [now](const char* id, const char* title, std::optional<const char*> runStatus,
                     double minutesAgo) {
        model::Job j;
        j.id = QString::fromUtf8(id);
        j.sceneId = QStringLiteral("s-launch");
        j.title = QString::fromUtf8(title);
        if (runStatus)
            j.runStatus = QString::fromUtf8(*runStatus);
        // Minutes become seconds before they are taken off: 95 minutes is 5700 seconds, 60 * 26
        // minutes is 26 hours and 60 * 24 * 3 minutes is three days.
        j.createdAt = model::TKDate::fromUnix(now - minutesAgo * 60);
        // Both times are equal, so a card shows the same age whichever of the two it reads.
        j.updatedAt = j.createdAt;
        return j;
    };
    // Takes the job by value and hands it back, so it can wrap a call to `job` in one expression.
    // Jobs that are not wrapped keep the model's default list of touched cells.
    auto touching = [](model::Job j, std::vector<QString> ids) {
        j.affectedAssetIds = std::move(ids);
        return j;
    };
    std::vector<model::Job> jobs;
    // Touches five cells, more than any other job here. It shares "map" with the streaming job,
    // "facts" with the failed one and "note" with the one in a layer, so those cells have more
    // than one job each.
    model::Job running = touching(job("j-run", "Refresh the launch checklist", "running", 3),
                                  {u"status"_s, u"plan"_s, u"map"_s, u"note"_s, u"facts"_s});
    running.messageCount = 12;
    running.userName = u"Ada"_s;
    running.agentIcon = u"sparkles"_s;
    running.agentColor = u"8B5CF6"_s;
    running.lastMessage = u"Reading the open pull requests and the release notes"_s;
    jobs.push_back(running);

    model::Job streaming =
        touching(job("j-stream", "Answer the question about the office move", "streaming", 1), {u"map"_s});
    // An icon with no colour, no user and no last message: the card has to do without them.
    streaming.agentIcon = u"cpu"_s;
    jobs.push_back(streaming);

    model::Job failed =
        touching(job("j-failed", "Import the supplier price list", "failed", 95), {u"facts"_s});
    failed.messageCount = 3;
    failed.userName = u"Grace"_s;
    failed.agentIcon = u"arrow.down.doc.fill"_s;
    failed.agentColor = u"E5484D"_s;
    failed.lastMessage = u"The file could not be read: the sheet is protected"_s;
    jobs.push_back(failed);

    // The longest title of the set, on a job that has a prompt but no last message and no agent
    // icon.
    model::Job done = job("j-done", "Summarise this week's support tickets for the team meeting on Monday",
                          "completed", 60 * 26);
    done.messageCount = 1;
    done.userName = u"Linus"_s;
    done.prompt = u"Group the tickets by product and list the three most common problems"_s;
    jobs.push_back(done);

    model::Job privateJob = touching(job("j-private", "Plan the surprise party", "waiting", 40), {u"note"_s});
    // The only job given a layer; the others leave `layerId` at its default.
    privateJob.layerId = u"layer-me"_s;
    privateJob.userName = u"Ada"_s;
    privateJob.messageCount = 4;
    jobs.push_back(privateJob);

    // Has no run status, so its state comes from `status` alone, set on the next line.
    model::Job shared = job("j-shared", "Compare the two quotes", std::nullopt, 60 * 24 * 3);
    shared.status = model::JobStatus::done;
    // Promoted at the moment it was created, three days before now.
    shared.promotedAt = shared.createdAt;
    shared.agentIcon = u"sparkles"_s;
    shared.messageCount = 7;
    jobs.push_back(shared);

    // Only the fields set by `job` are filled in: no people, no cells, no messages and no run
    // status.
    jobs.push_back(job("j-bare", "A job with no cells and no people", std::nullopt, 8));
    return jobs;
}

// The page's root is the scrolling area itself. `section` is a required property, so it must be
// given when the page is created. The content's height follows the grid's, which lets the page
// scroll as tiles are laid out, and the grid is handed the Flickable as its `scrollArea`. Inside
// the grid the section is read as `scroll.section`, because a bare `section` there would name the
// grid's own property and bind it to itself.
QString gridPageQml() {
    return QStringLiteral(R"(import QtQuick
import Tarvik.Scene
Flickable {
    id: scroll
    required property AssetGridSectionModel section
    contentWidth: width
    contentHeight: content.height
    AssetGridSection { id: content; width: scroll.width; section: scroll.section; scrollArea: scroll }
})");
}

// Every cell is a status tile; only its size, state, message and name vary. `count` must not be
// negative, since it is converted to an unsigned size for `reserve`; 0 gives an empty list.
std::vector<model::Asset> manyGridCells(int count) {
    // Sizes in a fixed mix: icons, rows, small, medium and large tiles.
    const std::pair<int, int> sizes[] = {{1, 1}, {4, 1}, {2, 2}, {4, 2}, {4, 4}, {2, 1}, {1, 1}, {4, 2}};
    std::vector<model::Asset> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // Sizes repeat every 8 cells and states every 3, so the pair repeats only every 24. Cell
        // 10 takes sizes[2], 2 by 2, and is healthy as 10 % 3 is 1; cell 9 takes sizes[1], 4 by 1,
        // and is failed. The 8 must match the length of `sizes`.
        const auto [cols, rows] = sizes[i % 8];
        const std::string id = "cell-" + std::to_string(i);
        const std::string members =
            R"("type": "bench/cell", "viewConfig": {"widgetSize": )" + std::to_string(cols) +
            R"(, "widgetRows": )" + std::to_string(rows) + R"(, "sortOrder": )" + std::to_string(i) +
            R"(}, "widgetData": {"type": "status", "state": ")" + (i % 3 ? "healthy" : "failed") +
            R"(", "message": "Cell )" + std::to_string(i) + R"( reports"})";
        // The pointers come from strings that outlive the call: `id` and `members` are locals, and
        // the temporary name lasts until the full expression ends.
        out.push_back(decoded(cell(id.c_str(), ("Cell " + std::to_string(i)).c_str(), members.c_str())));
    }
    return out;
}

namespace {

// Text members a tile shows, which a cell's copy makes its own.
bool isShownText(std::string_view key) {
    // Only these keys may be altered. Members that choose how a payload is read, such as "type",
    // "state", "chartType" or a pair's "key", are left off so that a copy stays a payload of the
    // same kind.
    static constexpr std::string_view keys[] = {"message", "title",  "subtitle",    "value",
                                                "label",   "text",   "bodyPreview", "content",
                                                "preview", "detail", "name"};
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// Makes a copy of a kind's payload its own, as cells of one kind in a real scene are: the shown
// texts carry the copy's number and lists have other lengths. Copy 0 is the payload as it is; copy
// `v` of a list of n entries has 1 + (n - 1 + v) mod (n + 1) of them (the extra ones repeat the
// first ones). Chart points keep their count and move up and down instead.
void makeOwn(boost::json::value& value, int v, std::string_view key = {}) {
    // Needed to keep copy 0 untouched: the list lengths would come out the same with v = 0, but
    // shown texts would gain " 0" and chart points after the first would move.
    if (v == 0)
        return;
    if (value.is_string()) {
        // A string that stands directly in an array is judged by the array's key, so the entries
        // of "labels" keep their text.
        if (!isShownText(key))
            return;
        // Copied out first, because `value` is about to be overwritten.
        const std::string text(value.as_string());
        // A number stays a number (a gauge reads its value).
        const bool number = !text.empty() && std::all_of(text.begin(), text.end(),
                                                         [](char c) { return c >= '0' && c <= '9'; });
        // In copy 2 a gauge's "17" becomes "19", while "All checks pass" becomes "All checks pass
        // 2". "2.4" holds a point, so it counts as text and becomes "2.4 2". A text of digits
        // alone must fit a long long, or `stoll` throws.
        value = number ? std::to_string(std::stoll(text) + v) : text + " " + std::to_string(v);
    } else if (value.is_object()) {
        // Values change in place while the loop runs and no member is added or removed, so the
        // iteration and the key views passed down stay valid.
        boost::json::object& object = value.as_object();
        for (auto& member : object)
            makeOwn(member.value(), v, member.key());
        // A table's row ids follow its rows.
        if (const auto* rows = object.if_contains("rows");
            rows && rows->is_array() && object.contains("rowIds")) {
            // Rebuilt only after the loop above, when "rows" has its final length. Four rows
            // become five in copy 1, so the ids run from r1 to r5. "totalRows" is a number and
            // stays as it was.
            boost::json::array ids;
            for (std::size_t r = 0; r < rows->as_array().size(); ++r)
                ids.push_back(boost::json::value("r" + std::to_string(r + 1)));
            object["rowIds"] = std::move(ids);
        }
    } else if (value.is_array()) {
        boost::json::array& array = value.as_array();
        // Handled before the resizing below and returned from at once, so the x values and the
        // number of points stay as written.
        if (key == "dataPoints") {
            // Adds 0, 3, 6, 9 or 12 to y, shifted by one point per copy. In copy 1 the values 12,
            // 18, 9, 22 become 15, 24, 18, 34. The added pattern comes round every five copies.
            // Points that have no numeric y are passed over.
            for (std::size_t p = 0; p < array.size(); ++p)
                if (auto* y = array[p].is_object() ? array[p].as_object().if_contains("y") : nullptr;
                    y && y->is_number())
                    *y = y->to_number<double>() + double((v + int(p)) % 5) * 3;
            return;
        }
        // An empty list stays empty, which also keeps `e % n` below from dividing by zero.
        // "rowIds" is left alone here because the enclosing object rebuilds it to match its rows.
        if (key != "headers" && key != "rowIds" && !array.empty()) {
            const std::size_t n = array.size();
            // For a list of three, copies 1 to 4 have 4, 1, 2 and 3 entries, and then the lengths
            // repeat. The result lies between 1 and n + 1, so a list with entries is never
            // emptied.
            const std::size_t length = 1 + (n - 1 + std::size_t(v)) % (n + 1);
            boost::json::array resized;
            for (std::size_t e = 0; e < length; ++e)
                resized.push_back(array[e % n]);
            array = std::move(resized);
        }
        // Runs after the resizing, so repeated entries get the copy's number too. The elements are
        // passed the array's own key, and objects among them then go by the keys of their members.
        for (boost::json::value& element : array)
            makeOwn(element, v, key);
    }
}

} // namespace

// Returns JSON objects and not assets, so a caller can serialise them itself; mixedKindCells
// decodes the same objects. The same `count` gives the same cells each time. It must not be
// negative, as it sizes the `reserve` below.
boost::json::array mixedKindCellObjects(int count) {
    // The fixture's payload kinds; cells that stand for other scenes, schedules or jobs are left out
    // (their tiles load what they name).
    std::vector<boost::json::object> kinds;
    // Parsed once per call; the objects kept in `kinds` then serve as templates that are not
    // altered.
    for (const std::string& json : gridFixtureTexts()) {
        boost::json::object cell = boost::json::parse(json).as_object();
        // A view into `cell`, so it must not be read once `cell` has been moved into `kinds`.
        // Every fixture text has to have a string "type", or `as_string` throws.
        const std::string_view type = cell["type"].as_string();
        // Drops the two scenes, the three schedules and the runner, which leaves 17 kinds.
        if (type == "tarvik/scene" || type == "tarvik/schedule" || type == "tarvik/runner")
            continue;
        kinds.push_back(std::move(cell));
    }
    boost::json::array out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // A full copy of the template, so the changes below do not carry over to the next cell of
        // this kind.
        boost::json::object cell = kinds[std::size_t(i) % kinds.size()];
        // Replaces the fixture's id, which would otherwise turn up again on each round through the
        // kinds.
        cell["id"] = "cell-" + std::to_string(i);
        cell["name"] = std::string(cell["name"].as_string()) + " " + std::to_string(i);
        // Counts full rounds through the kinds. With 17 kinds, cell 20 is the second "Release
        // facts": its copy is 1, its name "Release facts 20" and its title "Winter release 1". The
        // name carries the cell's index and the payload the copy's number. The first 17 cells keep
        // their payloads as written.
        const int copy = i / int(kinds.size());
        for (const char* payload : {"widgetData", "previewData"})
            if (boost::json::value* data = cell.if_contains(payload))
                makeOwn(*data, copy);
        // Puts the cells in the order of their index; the fixture's own numbers would repeat on
        // each round.
        if (auto* view = cell.if_contains("viewConfig"); view && view->is_object())
            view->as_object()["sortOrder"] = i;
        out.push_back(std::move(cell));
    }
    return out;
}

// Writes each object back to text so that it goes through the same decoder as the other fixtures.
std::vector<model::Asset> mixedKindCells(int count) {
    std::vector<model::Asset> out;
    out.reserve(std::size_t(count));
    for (const boost::json::value& cell : mixedKindCellObjects(count))
        out.push_back(decoded(boost::json::serialize(cell)));
    return out;
}

// Unlike mixedKindCells, repeats the same two payloads unchanged: cells of a kind differ only in
// id, name and place. The table names 40 rows in total but carries six.
std::vector<model::Asset> chartAndTableCells(int count) {
    // A line chart of two series of eight points in 4×2 tiles, a table of six rows in 4×3 tiles.
    const std::string chart =
        R"("widgetData": {"type": "chart", "chartType": "line", "title": "Latency", "series": [
        {"label": "p50", "color": "4285F4", "dataPoints": [{"x": 1740787200, "y": 38}, {"x": 1740790800, "y": 41},
            {"x": 1740794400, "y": 36}, {"x": 1740798000, "y": 44}, {"x": 1740801600, "y": 40},
            {"x": 1740805200, "y": 39}, {"x": 1740808800, "y": 42}, {"x": 1740812400, "y": 37}]},
        {"label": "p99", "color": "F85149", "dataPoints": [{"x": 1740787200, "y": 380}, {"x": 1740790800, "y": 410},
            {"x": 1740794400, "y": 360}, {"x": 1740798000, "y": 440}, {"x": 1740801600, "y": 400},
            {"x": 1740805200, "y": 390}, {"x": 1740808800, "y": 420}, {"x": 1740812400, "y": 370}]}]})";
    const std::string table =
        R"("widgetData": {"type": "table", "headers": ["Name", "Team", "Role", "Since"], "rows": [
        ["Ada Lovelace", "Research", "Lead", "2019"], ["Ben Okri", "Sales", "Account exec", "2021"],
        ["Cleo Park", "Design", "Designer", "2022"], ["Dan Wu", "Support", "Agent", "2023"],
        ["Eve Stone", "Finance", "Controller", "2020"], ["Finn Roe", "Ops", "SRE", "2018"]],
        "rowIds": ["r1", "r2", "r3", "r4", "r5", "r6"], "totalRows": 40})";
    std::vector<model::Asset> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // Even indices are charts and odd ones tables, so an odd `count` gives one chart more than
        // tables. The same flag picks the tile's height and its payload, 2 rows for a chart and 3
        // for a table, which keeps the two matched.
        const bool isChart = i % 2 == 0;
        const std::string id = "cell-" + std::to_string(i);
        const std::string members =
            R"("type": "bench/cell", "viewConfig": {"widgetSize": 4, "widgetRows": )" +
            std::string(isChart ? "2" : "3") + R"(, "sortOrder": )" + std::to_string(i) + "}, " +
            (isChart ? chart : table);
        out.push_back(decoded(cell(id.c_str(), ("Cell " + std::to_string(i)).c_str(), members.c_str())));
    }
    return out;
}

} // namespace tarvik::testing
